#pragma once
// The user-interface texts of Echines.txt, by section and entry number.
#include <array>
#include <string>
#include <vector>

namespace wex {

struct TextTables {
    static constexpr int kCaptionCount = 301;  // entries 0..300
    static constexpr int kMessageCount = 1000;
    static constexpr int kLanguageCount = 100;
    static constexpr int kDialogCount = 1000;

    std::vector<std::string> languageTable = std::vector<std::string>(kLanguageCount);
    std::vector<std::string> messageTexts = std::vector<std::string>(kMessageCount);
    std::vector<std::string> captionTexts = std::vector<std::string>(kCaptionCount);
    std::vector<std::string> dialogTexts = std::vector<std::string>(kDialogCount);

    // Language column chosen by LanguageTable entry 1 (1 English, 2 Chinese).
    int languageColumn = 2;

    // Safe look-ups: an entry outside the table reads as empty.
    const std::string& Message(int n) const;
    const std::string& Caption(int n) const;
    const std::string& Dialog(int n) const;
};

// Parses one line into (entry, text) for column k; false when the line has no closing "#".
bool ParseTextLine(const std::string& line, int column, int& entry, std::string& text);

// The display format of prices: "#." followed by n "#" (CaptionTexts 201).
std::string PriceFormat(const TextTables& texts);

}  // namespace wex
