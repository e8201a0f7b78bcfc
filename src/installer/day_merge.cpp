#include "installer/day_merge.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace wex::installer {

namespace {
constexpr size_t kSlackRecords = 16;  // room for inserts before the first reallocation
}

int32_t DayMergeBuffer::DateAt(const char* record) {
    const auto* u = reinterpret_cast<const unsigned char*>(record);
    return static_cast<int32_t>(static_cast<uint32_t>(u[0]) | (static_cast<uint32_t>(u[1]) << 8) |
                                (static_cast<uint32_t>(u[2]) << 16) |
                                (static_cast<uint32_t>(u[3]) << 24));
}

char* DayMergeBuffer::PrepareAssign(size_t size) {
    data_.resize(size + kSlackRecords * kRecord);
    return data_.data();
}

void DayMergeBuffer::Assigned(size_t bytesRead) {
    const size_t whole = bytesRead / kRecord * kRecord;
    changed_ = whole != bytesRead;
    // The records as read, then the gap.
    data_.resize(whole + kSlackRecords * kRecord);
    gapBegin_ = whole;
    gapEnd_ = data_.size();
    scan_ = 0;
    restart_ = false;
    sorted_ = true;
    const size_t n = size();
    for (size_t i = 1; i < n && sorted_; ++i) sorted_ = DateAt(At(i - 1)) < DateAt(At(i));
}

void DayMergeBuffer::Assign(std::string_view contents) {
    char* out = PrepareAssign(contents.size());
    if (!contents.empty()) std::memcpy(out, contents.data(), contents.size());
    Assigned(contents.size());
}

const char* DayMergeBuffer::At(size_t index) const {
    const size_t offset = index * kRecord;
    return data_.data() + (offset < gapBegin_ ? offset : offset + (gapEnd_ - gapBegin_));
}

char* DayMergeBuffer::At(size_t index) {
    return const_cast<char*>(std::as_const(*this).At(index));
}

void DayMergeBuffer::MoveGap(size_t index) {
    const size_t target = index * kRecord;
    if (target > gapBegin_) {
        const size_t bytes = target - gapBegin_;
        std::memmove(data_.data() + gapBegin_, data_.data() + gapEnd_, bytes);
        gapBegin_ += bytes;
        gapEnd_ += bytes;
    } else if (target < gapBegin_) {
        const size_t bytes = gapBegin_ - target;
        std::memmove(data_.data() + gapEnd_ - bytes, data_.data() + target, bytes);
        gapBegin_ -= bytes;
        gapEnd_ -= bytes;
    }
}

void DayMergeBuffer::Insert(size_t index, const DayBytes& record) {
    MoveGap(index);
    if (gapBegin_ == gapEnd_) {
        // Grow the gap by half the records (at least the slack): amortised O(1) per insert.
        const size_t grow = std::max(kSlackRecords, size() / 2) * kRecord;
        data_.insert(data_.begin() + static_cast<std::ptrdiff_t>(gapBegin_), grow, '\0');
        gapEnd_ += grow;
    }
    std::memcpy(data_.data() + gapBegin_, record.data(), kRecord);
    gapBegin_ += kRecord;
    changed_ = true;
}

void DayMergeBuffer::Merge(const DayBytes& record) {
    const int32_t date = DateAt(record.data());
    const size_t n = size();
    const bool restart = restart_;
    restart_ = false;
    if (n == 0) {
        Insert(0, record);
        scan_ = 0;
        sorted_ = true;
        return;
    }
    if (DateAt(At(n - 1)) < date) {
        Insert(n, record);
        scan_ = n;
        return;
    }
    // The first record from the scan start on whose date is not below the new one; there is
    // one, since the last record's date is not. A date that belongs before the scan start is
    // searched from the first record: searching on would put it after a later date, or twice.
    size_t j = restart ? 0 : scan_;
    if (j > 0 && DateAt(At(j - 1)) >= date) j = 0;
    if (sorted_) {
        size_t high = n;
        while (j < high) {
            const size_t mid = j + (high - j) / 2;
            if (DateAt(At(mid)) < date) {
                j = mid + 1;
            } else {
                high = mid;
            }
        }
    } else {
        while (j < n && DateAt(At(j)) < date) ++j;
    }
    scan_ = j;
    if (j < n && DateAt(At(j)) == date) {
        char* at = At(j);
        if (std::memcmp(at, record.data(), kRecord) != 0) {
            std::memcpy(at, record.data(), kRecord);
            changed_ = true;
        }
        return;
    }
    // A file that came out of order stays as it is; its searches go record by record.
    if (j > 0 && DateAt(At(j - 1)) >= date) sorted_ = false;
    Insert(j, record);
}

std::pair<std::string_view, std::string_view> DayMergeBuffer::Parts() const {
    return {std::string_view(data_.data(), gapBegin_),
            std::string_view(data_.data() + gapEnd_, data_.size() - gapEnd_)};
}

std::string DayMergeBuffer::Contents() const {
    const auto [before, after] = Parts();
    std::string out;
    out.reserve(before.size() + after.size());
    out.append(before);
    out.append(after);
    return out;
}

}  // namespace wex::installer
