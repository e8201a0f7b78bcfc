// The shipped initials table "py.dat": real security names give the initials traders type.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/encoding.h"
#include "data/pinyin.h"

namespace wex {
namespace {

std::string ShippedTable() {
    std::ifstream in(WEX_PY_DAT, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedPinyinTable, RealNamesGiveTheInitialsTradersType) {
    const std::string table = ShippedTable();
    ASSERT_GE(table.size(), kPinyinTableSize) << WEX_PY_DAT;
    // Listed names and the initials quote screens search them by; the comment names the
    // character whose reading in names differs from its most common word.
    const struct {
        const char* name;
        const char* initials;
    } cases[] = {
        {"浦发银行", "PFYH"},  // 行 háng
        {"招商银行", "ZSYH"}, {"工商银行", "GSYH"}, {"建设银行", "JSYH"},
        {"兴业银行", "XYYH"}, {"华夏银行", "HXYH"}, {"平安银行", "PAYH"},
        {"宁波银行", "NBYH"}, {"长江电力", "CJDL"},  // 长 cháng
        {"长城汽车", "CCQC"}, {"长安汽车", "CAQC"}, {"长春高新", "CCGX"},
        {"长江证券", "CJZQ"}, {"重庆啤酒", "CQPJ"},                        // 重 chóng
        {"重庆钢铁", "CQGT"}, {"重药控股", "CYKG"}, {"西藏药业", "XZYY"},  // 藏 zàng
        {"西藏天路", "XZTL"}, {"藏格矿业", "ZGKY"}, {"厦门钨业", "XMWY"},  // 厦 xià
        {"厦门国贸", "XMGM"}, {"乐普医疗", "LPYL"},                        // 乐 lè
        {"乐山电力", "LSDL"}, {"朝阳科技", "CYKJ"},                        // 朝 cháo
        {"广发证券", "GFZQ"},                                              // 广 guǎng
        {"广汇能源", "GHNY"}, {"中信证券", "ZXZQ"}, {"贵州茅台", "GZMT"},
        {"五粮液", "WLY"},    {"格力电器", "GLDQ"}, {"美的集团", "MDJT"},
        {"上汽集团", "SQJT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InitialsOf(Utf8ToGbk(c.name), table), c.initials) << c.name;
}

}  // namespace
}  // namespace wex
