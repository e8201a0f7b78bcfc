#include "installer/day_merge.h"

#include <algorithm>

namespace wex::installer {

int32_t DayMergeBuffer::DateOf(const DayBytes& r) {
    const auto* u = reinterpret_cast<const unsigned char*>(r.data());
    return static_cast<int32_t>(static_cast<uint32_t>(u[0]) | (static_cast<uint32_t>(u[1]) << 8) |
                                (static_cast<uint32_t>(u[2]) << 16) |
                                (static_cast<uint32_t>(u[3]) << 24));
}

void DayMergeBuffer::Assign(std::string_view contents) {
    const size_t n = contents.size() / sizeof(DayBytes);
    front_.clear();
    back_.resize(n);
    for (size_t i = 0; i < n; ++i)
        std::copy_n(contents.data() + i * sizeof(DayBytes), sizeof(DayBytes),
                    back_[n - 1 - i].data());
    sorted_ = true;
    for (size_t i = 1; i < n && sorted_; ++i)
        sorted_ = DateOf(back_[n - 1 - i]) > DateOf(back_[n - i]);
    restart_ = false;
    changed_ = contents.size() % sizeof(DayBytes) != 0;
}

const DayBytes& DayMergeBuffer::At(size_t index) const {
    if (index < front_.size()) return front_[index];
    return back_[back_.size() - 1 - (index - front_.size())];
}

void DayMergeBuffer::MoveScanStart(size_t index) {
    while (front_.size() < index) {
        front_.push_back(back_.back());
        back_.pop_back();
    }
    while (front_.size() > index) {
        back_.push_back(front_.back());
        front_.pop_back();
    }
}

void DayMergeBuffer::Merge(const DayBytes& record) {
    const int32_t date = DateOf(record);
    const size_t n = size();
    const bool restart = restart_;
    restart_ = false;
    if (n == 0) {
        back_.push_back(record);
        sorted_ = true;
        changed_ = true;
        return;
    }
    const DayBytes& last = back_.empty() ? front_.back() : back_.front();
    if (DateOf(last) < date) {
        MoveScanStart(n);
        back_.push_back(record);
        changed_ = true;
        return;
    }
    // The first record from the scan start on whose date is not below the new one; there is
    // one, since the last record's date is not.
    size_t j = restart ? 0 : front_.size();
    if (sorted_) {
        size_t high = n;
        while (j < high) {
            const size_t mid = j + (high - j) / 2;
            if (DateOf(At(mid)) < date) {
                j = mid + 1;
            } else {
                high = mid;
            }
        }
    } else {
        while (j < n && DateOf(At(j)) < date) ++j;
    }
    MoveScanStart(j);
    if (j < n && DateOf(back_.back()) == date) {
        if (back_.back() != record) {
            back_.back() = record;
            changed_ = true;
        }
        return;
    }
    // Searching from the scan start can put a record after a later date: the order is then
    // kept as merged, and later searches go record by record.
    if (!front_.empty() && DateOf(front_.back()) >= date) sorted_ = false;
    back_.push_back(record);
    changed_ = true;
}

std::string DayMergeBuffer::Contents() const {
    std::string out;
    out.reserve(size() * sizeof(DayBytes));
    for (const DayBytes& r : front_) out.append(r.data(), r.size());
    for (auto it = back_.rbegin(); it != back_.rend(); ++it) out.append(it->data(), it->size());
    return out;
}

}  // namespace wex::installer
