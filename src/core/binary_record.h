#pragma once
// The program's binary files are little-endian records of 32-bit fields and counted GBK texts:
// reading and writing them in one place, with explicit offsets and no struct casts.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wex {

inline int32_t ReadLe32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<int32_t>(static_cast<uint32_t>(u[0]) | (static_cast<uint32_t>(u[1]) << 8) |
                                (static_cast<uint32_t>(u[2]) << 16) |
                                (static_cast<uint32_t>(u[3]) << 24));
}

inline void AppendLe32(std::string& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

inline void AppendFloat(std::string& out, float value) {
    AppendLe32(out, std::bit_cast<int32_t>(value));
}

// Number of GBK characters: a lead byte and its trail byte count once.
int32_t GbkCharacterCount(std::string_view gbk);

// A counted text: the number of GBK characters, then their bytes.
void AppendCountedText(std::string& out, const std::string& utf8);

// Reads a record front to back; a read past the end, or a count the rest cannot hold, fails the
// whole record (and every later read gives 0 or "").
class RecordReader {
  public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    size_t left() const { return ok_ ? bytes_.size() - pos_ : 0; }

    int32_t Int();
    float Float() { return std::bit_cast<float>(Int()); }
    // `characters` GBK characters (a lead byte takes its trail byte with it), as UTF-8.
    std::string Text(int32_t characters);
    std::string Text() { return Text(Int()); }
    // A count of at most `limit`, then that many counted texts.
    bool Texts(std::vector<std::string>& rows, int32_t limit);

  private:
    int32_t Fail() {
        ok_ = false;
        return 0;
    }

    std::string_view bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace wex
