#pragma once
// The records of one day file while an install merges ".STK" records into it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wex::installer {

using DayBytes = std::array<char, 40>;  // one own-format day record

// Merges records the way the installer always has: a record newer than the last one is
// appended; any other is looked for from the scan start on, replacing the first record of the
// same date or going in before the first later one; the scan start then moves to it. Reading
// the file afresh puts the scan start back at the first record.
//
// The records lie in one block of memory with a gap, read from the file as they are with the
// gap after them: appending costs nothing, and the gap moves only to where a record goes in, so
// records going in one after another cost O(1) each. An install reads and writes each day file
// once, whatever the order of its records in the ".STK" file.
class DayMergeBuffer {
  public:
    // Makes room for a file of `size` bytes and returns where to read it to; Assigned then
    // takes the bytes actually read. The scan start goes to the first record.
    char* PrepareAssign(size_t size);
    // Keeps the whole records of the bytes read (a shorter tail, which no reader reads, is
    // dropped: the contents then count as changed).
    void Assigned(size_t bytesRead);
    void Assign(std::string_view contents);

    // The scan start goes back to the first record, as if the file had just been read.
    void RestartScan() { restart_ = true; }
    void Merge(const DayBytes& record);

    size_t size() const { return (data_.size() - (gapEnd_ - gapBegin_)) / kRecord; }
    // True when the contents differ from those assigned.
    bool changed() const { return changed_; }
    // The contents as two runs of bytes (before and after the gap), to be written as they are.
    std::pair<std::string_view, std::string_view> Parts() const;
    std::string Contents() const;

  private:
    static constexpr size_t kRecord = sizeof(DayBytes);
    static int32_t DateAt(const char* record);
    // The record at `index` (0-based, either side of the gap).
    char* At(size_t index);
    const char* At(size_t index) const;
    // Moves the gap to before the record `index`.
    void MoveGap(size_t index);
    // Puts the record in as record `index`.
    void Insert(size_t index, const DayBytes& record);

    std::vector<char> data_;
    size_t gapBegin_ = 0;  // byte offsets; [gapBegin_, gapEnd_) holds no record
    size_t gapEnd_ = 0;
    size_t scan_ = 0;  // the record at the scan start
    bool restart_ = false;
    bool sorted_ = true;  // dates strictly ascending: the scan may search by halving
    bool changed_ = false;
};

}  // namespace wex::installer
