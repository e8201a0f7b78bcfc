#include "core/text_tables.h"

#include "core/numeric.h"
#include "core/text_file.h"
#include "core/workspace.h"

namespace wex {

namespace {
const std::string& At(const std::vector<std::string>& table, int n) {
    static const std::string empty;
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
    entry = ValInt(std::string_view(line).substr(0, 3));
    text = line.substr(pos, close - pos);
    return true;
}

bool LoadTextSection(Workspace& ws, int section) {
    const std::string path = ws.paths.programDir + "Echines.txt";
    const auto lines = ReadTextLines(path);
    if (!lines) return false;
    TextTables& t = ws.texts;
    std::vector<std::string>* target = &t.dialogTexts;
    if (section == 1000)
        target = &t.languageTable;
    else if (section == 2000)
        target = &t.messageTexts;
    else if (section == 3000)
        target = &t.captionTexts;
    const int column = section == 1000 ? 1 : t.languageColumn;
    const std::string marker = "<" + std::to_string(section) + ">";
    bool inSection = false;
    for (const auto& line : *lines) {
        if (!inSection) {
            if (line.find(marker) == std::string::npos) continue;
            inSection = true;
        } else if (line.find("<NNNN>") != std::string::npos) {
            break;
        }
        int entry = 0;
        std::string text;
        if (!ParseTextLine(line, column, entry, text)) continue;
        // Entries beyond the table are ignored rather than growing it.
        if (entry >= 0 && static_cast<size_t>(entry) < target->size())
            (*target)[static_cast<size_t>(entry)] = text;
    }
    if (section == 1000) {
        t.languageColumn = ValInt(t.languageTable[1]);
        if (t.languageColumn < 1) t.languageColumn = 1;
    }
    if (target == &t.dialogTexts) t.dialogTexts[0] = path;
    return true;
}

void ShowFileMessage(Workspace& ws, const std::string& text, int kind) {
    if (ws.ui == nullptr || (kind != 1 && kind != 2)) return;
    const std::string message = ws.texts.Message(3) + " " + text + " " + ws.texts.Message(4);
    ws.ui->ShowMessage(message, ws.texts.Message(kind),
                       kind == 1 ? MessageKind::Error : MessageKind::Warning);
}

std::string PriceFormat(const TextTables& texts) {
    const int n = ValInt(texts.Caption(201));
    return "#." + std::string(static_cast<size_t>(std::max(0, n)), '#');
}

}  // namespace wex
