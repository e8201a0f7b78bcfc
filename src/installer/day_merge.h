#pragma once
// The records of one day file while an install merges ".STK" records into it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wex::installer {

using DayBytes = std::array<char, 40>;  // one own-format day record

// Merges records the way the installer always has: a record newer than the last one is
// appended; any other is looked for from the scan start on, replacing the first record of the
// same date or going in before the first later one; the scan start then moves to it. Reading
// the file afresh puts the scan start back at the first record.
//
// The records before the scan start are kept in `front_`, the others in `back_` in reverse
// order, so inserting at the scan start and moving it forward cost O(1): an install reads and
// writes each day file once, whatever the order of its records in the ".STK" file.
class DayMergeBuffer {
  public:
    // The file's contents: its whole records (a shorter tail, which no reader reads, is
    // dropped); the scan start goes to the first record.
    void Assign(std::string_view contents);
    // The scan start goes back to the first record, as if the file had just been read.
    void RestartScan() { restart_ = true; }
    void Merge(const DayBytes& record);

    size_t size() const { return front_.size() + back_.size(); }
    // True when the contents differ from those assigned.
    bool changed() const { return changed_; }
    std::string Contents() const;

  private:
    static int32_t DateOf(const DayBytes& r);
    // The record at `index` (0-based, any side of the scan start).
    const DayBytes& At(size_t index) const;
    // Moves the scan start to the record `index`.
    void MoveScanStart(size_t index);

    std::vector<DayBytes> front_;
    std::vector<DayBytes> back_;  // reversed: back_.back() is the record at the scan start
    bool restart_ = false;
    bool sorted_ = true;  // dates strictly ascending: the scan may search by halving
    bool changed_ = false;
};

}  // namespace wex::installer
