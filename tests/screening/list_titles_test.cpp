#include "screening/list_titles.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "screening/lists_fixture.h"

namespace wex {
namespace {

using test::ListsTest;

TEST_F(ListsTest, TitlesFollowTheirSlotsRules) {
    for (ResultList& list : ws.resultLists.lists) list.dateText = "01-05-2001";
    auto& slots = ws.resultLists.lists;
    slots[3].params = {1, 40, 0, 0, 0};
    slots[10].params = {2, 20, 120, 0, 0};
    slots[12].params = {4, 120, 20, 40, 60};
    slots[14].params = {3, -1, 5, 30, 0};
    slots[14].editedParams = {3, 1, 6, 30, 0};
    slots[8].fromText = "01-01-2000";
    slots[8].toText = "12-31-2000";
    slots[22].dateText = "";
    const std::vector<std::string> sectors(16, "S");

    struct Case {
        int slot;
        std::string title;  // from the title table, with T[n] = "Tn" and T[119] = "至"
    };
    const std::vector<Case> cases{
        {0, "T10"},
        {1, "T11"},
        {2, "T111 (01-05-2001)"},
        {3, "40T112(01-05-2001)"},
        {5, "T114"},  // never dated
        {8, "T117(01-01-2000至12-31-2000)"},
        {9, "T118"},  // no span: nothing added
        {10, "T12020/120T121(01-05-2001)"},
        {12, "120T12320/40/60T124(01-05-2001)"},
        {13, "T125"},  // never dated
        {14, "-1T126T1275T12830T129(01-05-2001)"},
        {17, "T132(01-05-2001)"},
        {18, "T133(01-05-2001)"},
        {19, "S(01-05-2001)"},
        {22, "S"},
    };
    const auto titles = BuildListTitles(ws, TitleParams::Stored, sectors);
    for (const Case& c : cases) EXPECT_EQ(titles[static_cast<size_t>(c.slot)], c.title);
    EXPECT_EQ(BuildListTitles(ws, TitleParams::Edited, sectors)[14],
              "1T126T1276T12830T129(01-05-2001)");
}

TEST_F(ListsTest, SectorNamesComeFromTheirFilesOrTheDefault) {
    // The name field is 40 characters; a double-byte character takes two bytes, so a long
    // Chinese name runs past byte 40 and what follows the field is not part of it.
    std::string field = "  " + Utf8ToGbk("银行板块") + std::string(34, ' ');
    dir.Write("mass/Mass02.dat", field + "rest of the file");
    const std::string longName = "沪深两市银行保险证券信托租赁期货基金房地产钢铁煤炭有色化工业";
    ASSERT_EQ(Utf8Length(longName), 30U);
    dir.Write("mass/Mass04.dat", Utf8ToGbk(longName) + std::string(10, ' ') + "\x01");
    const auto names = FillNameListFromFiles(4, ws.paths.massDir + "Mass", "板块");
    EXPECT_EQ(names, (std::vector<std::string>{"板块01", "银行板块", "板块03", longName}));

    ws.texts.captionTexts[136] = "板块";
    FillSlot(20, {1});
    RefreshListTitles(ws);
    EXPECT_EQ(ws.resultLists.titles[19], "板块01");
    EXPECT_EQ(ws.resultLists.titles[20], "银行板块");
    EXPECT_EQ(ws.resultLists.titles[34], "板块16");
    // Only slots with rows can be chosen; slot 0 while there are securities.
    EXPECT_TRUE(ws.resultLists.slotEnabled[0]);
    EXPECT_TRUE(ws.resultLists.slotEnabled[20]);
    EXPECT_FALSE(ws.resultLists.slotEnabled[19]);
    SetSecurities({}, {});
    ws.securities.entries = {"<NONE>"};
    RefreshListTitles(ws);
    EXPECT_FALSE(ws.resultLists.slotEnabled[0]);
}

}  // namespace
}  // namespace wex
