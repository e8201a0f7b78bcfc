/*
 * Writes and reads the little-endian records declared beside it. AppendCountedText converts UTF-8
 * to GBK and puts the character count in front. RecordReader walks a byte view with a position and
 * an ok flag, and each read checks the remaining length first. Text steps over lead and trail
 * bytes by the rule GbkCharacterCount uses.
 */
#include "core/binary_record.h"

#include "core/encoding.h"

namespace wex {
namespace {

bool IsLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

}  // namespace

int32_t GbkCharacterCount(std::string_view gbk) {
    int32_t characters = 0;
    for (size_t i = 0; i < gbk.size(); ++characters) {
        // A lead byte takes the next byte as its trail; as the last byte it counts alone. For
        // bytes 0x41 0xB0 0xA1, i moves 0→1→3, giving two characters.
        i += IsLeadByte(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size() ? 2 : 1;
    }
    return characters;
}

void AppendCountedText(std::string& out, const std::string& utf8) {
    const std::string gbk = Utf8ToGbk(utf8);
    AppendLe32(out, GbkCharacterCount(gbk));
    out += gbk;
}

int32_t RecordReader::Int() {
    if (left() < 4) return Fail();
    const int32_t value = ReadLe32(bytes_.data() + pos_);
    pos_ += 4;
    return value;
}

std::string RecordReader::Text(int32_t characters) {
    // Every character takes at least one byte.
    if (!ok_ || characters < 0 || static_cast<uint64_t>(characters) > left()) {
        Fail();
        return {};
    }
    const size_t start = pos_;
    for (int32_t c = 0; c < characters; ++c) {
        const size_t width =
            pos_ < bytes_.size() && IsLeadByte(static_cast<unsigned char>(bytes_[pos_])) ? 2 : 1;
        // Unlike GbkCharacterCount, a lead byte at the very end fails the record instead of
        // counting as one character.
        if (bytes_.size() - pos_ < width) {
            Fail();
            return {};
        }
        pos_ += width;
    }
    return GbkToUtf8(bytes_.substr(start, pos_ - start));
}

bool RecordReader::Texts(std::vector<std::string>& rows, int32_t limit) {
    const int32_t count = Int();
    // Each text needs at least its 4-byte length.
    if (!ok_ || count < 0 || count > limit || static_cast<uint64_t>(count) > left() / 4) {
        Fail();
        return false;
    }
    rows.clear();
    rows.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && ok_; ++i) rows.push_back(Text());
    return ok_;
}

}  // namespace wex
