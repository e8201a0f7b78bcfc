/*
 * Serves look-ups into the text tables and parses their file lines: every table read goes through
 * one bounds check, and a line's text is picked by counting "#" markers.
 */
#include "core/text_tables.h"

#include "core/numeric.h"

namespace wex {

namespace {
const std::string& At(const std::vector<std::string>& table, int n) {
    static const std::string empty;
    // The shared static empty string lets callers keep a reference without a copy.
    if (n < 0 || static_cast<size_t>(n) >= table.size()) return empty;
    return table[static_cast<size_t>(n)];
}
}  // namespace

const std::string& TextTables::Message(int n) const {
    return At(messageTexts, n);
}
const std::string& TextTables::Caption(int n) const {
    return At(captionTexts, n);
}
const std::string& TextTables::Dialog(int n) const {
    return At(dialogTexts, n);
}

bool ParseTextLine(const std::string& line, int column, int& entry, std::string& text) {
    size_t pos = 0;
    for (int k = 0; k < column; ++k) {
        pos = line.find('#', pos);
        if (pos == std::string::npos) return false;
        ++pos;
    }
    const size_t close = line.find('#', pos);
    if (close == std::string::npos) return false;
    // For "012#Open#Abrir#", column 1 gives entry 12 and "Open", column 2 gives "Abrir".
    entry = ValInt(std::string_view(line).substr(0, 3));
    text = line.substr(pos, close - pos);
    return true;
}

std::string PriceFormat(const TextTables& texts) {
    const int n = ValInt(texts.Caption(201));
    // A count of 2 gives "#.##"; a negative count gives "#.".
    return "#." + std::string(static_cast<size_t>(std::max(0, n)), '#');
}

}  // namespace wex
