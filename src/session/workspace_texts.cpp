/*
 * Loads one numbered section of Echines.txt into the matching text table, and builds file message
 * boxes from the message table. Section 1000 fills the language table and sets the column that
 * every other section reads. It therefore has to be loaded before the others for their texts to
 * come from the right column.
 */
#include "session/workspace_texts.h"

#include "core/numeric.h"
#include "core/text_file.h"
#include "session/workspace.h"

namespace wex {

bool LoadTextSection(Workspace& ws, int section) {
    const std::string path = ws.paths.programDir + "Echines.txt";
    const auto lines = ReadTextLines(path);
    if (!lines) return false;
    TextTables& t = ws.texts;
    // Any section other than 1000, 2000 or 3000 goes into dialogTexts, so loading one dialog
    // section overwrites the previous one's entries wherever both have one.
    std::vector<std::string>* target = &t.dialogTexts;
    if (section == 1000)
        target = &t.languageTable;
    else if (section == 2000)
        target = &t.messageTexts;
    else if (section == 3000)
        target = &t.captionTexts;
    const int column = section == 1000 ? 1 : t.languageColumn;
    const std::string marker = "<" + std::to_string(section) + ">";
    // The marker line itself is parsed too. Reading stops at the first "<NNNN>" line after the
    // marker, or at the end of the file.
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
        // For example, a languageTable[1] of "2" makes later sections read column 2; a value below
        // 1 becomes column 1.
        t.languageColumn = ValInt(t.languageTable[1]);
        if (t.languageColumn < 1) t.languageColumn = 1;
    }
    // After every dialog section, entry 0 of the dialog table is replaced with the text file's
    // path.
    if (target == &t.dialogTexts) t.dialogTexts[0] = path;
    return true;
}

void ShowFileMessage(Workspace& ws, const std::string& text, int kind) {
    // Kinds other than 1 and 2 show nothing, and with no window nothing is shown. The kind also
    // picks the box title, message 1 or message 2.
    if (ws.ui == nullptr || (kind != 1 && kind != 2)) return;
    const std::string message = ws.texts.Message(3) + " " + text + " " + ws.texts.Message(4);
    ws.ui->ShowMessage(message, ws.texts.Message(kind),
                       kind == 1 ? MessageKind::Error : MessageKind::Warning);
}

}  // namespace wex
