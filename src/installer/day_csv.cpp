/*
 * Turns day-bar CSV text into DayRecords. The first non-blank line is the header: its seven
 * required names are found case-insensitively at any position, and every later non-blank line must
 * have the same number of fields. The date must be eight characters forming a valid day, and the
 * six numbers are scaled to stored integers according to the units. The first problem stops
 * parsing, clears records and reports its line and reason.
 */
#include "installer/day_csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "data/date_text.h"

namespace wex::installer {

namespace {

constexpr std::array<std::string_view, 7> kColumns = {"date",  "open",   "high",  "low",
                                                      "close", "amount", "volume"};

// Only spaces and tabs are trimmed, so any other blank left in a field makes it fail as a number.
std::string_view TrimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Empty fields are kept: "a,,b" gives three fields, and a trailing comma adds an empty last one.
// For the final field comma is npos, and substr clamps that count to the end of the line.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        fields.push_back(TrimBlanks(line.substr(start, comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The whole field must parse to a finite value, so "12.5x", an empty field, "inf" and "nan" are
// refused. "+-1" keeps its "+" and fails.
std::optional<double> NumberOf(std::string_view field) {
    double value = 0;
    const char* end = field.data() + field.size();
    // from_chars takes no leading "+"; a sign of its own is fine.
    const char* begin =
        field.starts_with('+') && !field.starts_with("+-") ? field.data() + 1 : field.data();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (field.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The stored integer of value x factor / divisor, halves to the even neighbour; none when it
// does not fit. Divided, not multiplied by a fraction, so that an exact half stays one.
std::optional<int32_t> StoredOf(double value, double factor, double divisor) {
    const double stored = std::nearbyint(value * factor / divisor);
    // The negated test also refuses NaN. A product too large for a double becomes infinite and is
    // refused here as well.
    if (!(stored >= INT32_MIN && stored <= INT32_MAX)) return std::nullopt;
    return static_cast<int32_t>(stored);
}

}  // namespace

bool ParseDayCsv(std::string_view text, CsvUnits units, std::vector<DayRecord>& records,
                 CsvProblem& problem) {
    records.clear();
    // A leading UTF-8 byte order mark is dropped so it does not stick to the first column name.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::array<size_t, kColumns.size()> columnAt{};
    size_t fieldCount = 0;
    bool header = true;
    int lineNumber = 0;
    const auto fail = [&](std::string what) {
        problem = {lineNumber, std::move(what)};
        records.clear();
        return false;
    };
    const bool plain = units == CsvUnits::YuanAndShares;
    // Per column after the date: factor and divisor to the stored integer.
    const double factors[] = {1000, 1000, 1000, 1000, 1, 1};
    // With YuanAndShares, amount is divided by 1000 and volume by 100: 250 shares are stored as 2,
    // because 2.5 rounds to even. Other units store amount and volume unscaled.
    const double divisors[] = {1, 1, 1, 1, plain ? 1000.0 : 1.0, plain ? 100.0 : 1.0};

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Dropping the carriage return lets CRLF files parse. Blank lines still advance
        // lineNumber, so reported lines match the file.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (TrimBlanks(line).empty()) continue;
        const std::vector<std::string_view> fields = SplitFields(line);

        if (header) {
            header = false;
            // Extra columns are allowed and ignored, but they count toward the field count every
            // row must match.
            fieldCount = fields.size();
            for (size_t c = 0; c < kColumns.size(); ++c) {
                std::optional<size_t> at;
                for (size_t f = 0; f < fields.size(); ++f) {
                    if (LowerAscii(fields[f]) != kColumns[c]) continue;
                    // Names are compared after lowering, so "Close" and "close" count as the same
                    // column twice.
                    if (at) return fail("column \"" + std::string(kColumns[c]) + "\" twice");
                    at = f;
                }
                if (!at) return fail("no column \"" + std::string(kColumns[c]) + "\"");
                columnAt[c] = *at;
            }
            continue;
        }

        if (fields.size() != fieldCount)
            return fail(std::to_string(fields.size()) + " fields where the header has " +
                        std::to_string(fieldCount));
        const auto field = [&](size_t c) { return fields[columnAt[c]]; };
        DayRecord r;
        const std::string_view dateText = field(0);
        int32_t date = 0;
        const auto [ptr, ec] =
            std::from_chars(dateText.data(), dateText.data() + dateText.size(), date);
        if (dateText.size() != 8 || ec != std::errc() || ptr != dateText.data() + 8 ||
            !IsValidDate(date))
            return fail("date \"" + std::string(dateText) + "\" is no day as YYYYMMDD");
        r.date = date;
        int32_t* const targets[] = {&r.open, &r.high, &r.low, &r.close, &r.amount, &r.volume};
        for (size_t c = 1; c < kColumns.size(); ++c) {
            const std::optional<double> value = NumberOf(field(c));
            if (!value)
                return fail(std::string(kColumns[c]) + " \"" + std::string(field(c)) +
                            "\" is no number");
            const std::optional<int32_t> stored = StoredOf(*value, factors[c - 1], divisors[c - 1]);
            if (!stored)
                return fail(std::string(kColumns[c]) + " \"" + std::string(field(c)) +
                            "\" is out of range");
            *targets[c - 1] = *stored;
        }
        records.push_back(r);
    }
    if (header) {
        lineNumber = std::max(lineNumber, 1);
        return fail("no header line");
    }
    return true;
}

}  // namespace wex::installer
