/*
 * Backs the system-parameters dialog. It copies the editable fields out of the workspace and
 * writes them back on SaveAndApply, which then rereads the configuration and rebuilds the security
 * list. The code-file editor works on one market and one of its own-code sources. Each choice
 * reloads the lines and stores the choice in the workspace, so the next opening returns to it.
 * Line edits are confirmed through ws.ui and written straight to the chosen file.
 */
#include "ui/system_params_model.h"

#include "core/encoding.h"
#include "core/text_file.h"
#include "data/security_list.h"
#include "session/config_mark.h"
#include "session/config_system.h"
#include "session/securities.h"

namespace wex {

SystemParamsModel::SystemParamsModel(Workspace& ws) : ws_(ws) {
    ReadConfiguration(ws_);
    dataFormat = ws_.view.dataFormat;
    directories = ws_.sources.foreignDirs;
    boxes = ws_.parameterTexts.boxes;
    // The saved source is reused only when the opening market is the saved one. ChooseMarket runs
    // first because it rebuilds sources_ and resets the source to 0.
    const int market = OpeningMarket();
    const int source = market == ws_.codeEditorMarket ? ws_.codeEditorSource : 0;
    ChooseMarket(market);
    ChooseSource(source);
}

// Tries, in order: the saved editor market, the market of the current selection, the first enabled
// market from 1 to 4, and finally market 1 even if it is disabled.
int SystemParamsModel::OpeningMarket() const {
    if (MarketEnabled(ws_.codeEditorMarket)) return ws_.codeEditorMarket;
    const int current = FindMarketOfSelection(ws_);
    if (MarketEnabled(current)) return current;
    for (int m = 1; m <= 4; ++m)
        if (MarketEnabled(m)) return m;
    return 1;
}

std::string SystemParamsModel::MarketCaption(int market) const {
    if (market < 1 || market > 4) return {};
    return ws_.markets[static_cast<size_t>(market - 1)].title;
}

bool SystemParamsModel::MarketEnabled(int market) const {
    return market >= 1 && market <= 4 && ws_.markets[static_cast<size_t>(market - 1)].enabled != 0;
}

// The first path is returned even when it is empty; RebuildCodeFiles skips an empty path.
std::string SystemParamsModel::CodeFilePath(int market) const {
    // The rebuild writes a market's whole list into its first source.
    const std::string& source = ws_.markets[static_cast<size_t>(market - 1)].ownCodeSource;
    return NameSourcePaths(source).front();
}

// A source_ past the end, as with an empty sources_, gives an empty path, which turns off adding
// and saving.
std::string SystemParamsModel::EditedFilePath() const {
    return static_cast<size_t>(source_) < sources_.size() ? sources_[static_cast<size_t>(source_)]
                                                          : std::string();
}

void SystemParamsModel::ChooseMarket(int market) {
    if (market < 1 || market > 4) return;
    market_ = market;
    sources_.clear();
    // Empty paths are dropped, so source indices count only the non-empty paths.
    for (std::string& path :
         NameSourcePaths(ws_.markets[static_cast<size_t>(market - 1)].ownCodeSource)) {
        if (!path.empty()) sources_.push_back(std::move(path));
    }
    source_ = 0;
    ws_.codeEditorMarket = market;
    ws_.codeEditorSource = 0;
    LoadLines();
}

void SystemParamsModel::ChooseSource(int source) {
    if (source < 0 || static_cast<size_t>(source) >= sources_.size()) return;
    source_ = source;
    ws_.codeEditorSource = source;
    LoadLines();
}

// Every load clears the selection, including a reload of the same file.
void SystemParamsModel::LoadLines() {
    lines_.clear();
    selectedLine = -1;
    const std::string path = EditedFilePath();
    if (path.empty()) return;
    // A missing file is an empty list: adding the first line creates it.
    if (const auto read = ReadTextLines(path)) lines_ = *read;
}

// Length is counted in GBK bytes and must equal codeLength + nameLength exactly. A 6-byte code and
// an 8-byte name need a 14-byte line, where a Chinese character takes two bytes. The warning
// appears only when a ui exists.
bool SystemParamsModel::LengthIsRight(const std::string& text) const {
    const auto& m = ws_.markets[static_cast<size_t>(market_ - 1)];
    if (Utf8ToGbk(text).size() == static_cast<size_t>(m.codeLength + m.nameLength)) return true;
    if (ws_.ui != nullptr) {
        ws_.ui->ShowMessage(ws_.texts.Dialog(62), ws_.texts.Message(2), MessageKind::Warning);
    }
    return false;
}

bool SystemParamsModel::SaveLines() {
    const std::string path = EditedFilePath();
    return !path.empty() && WriteTextLines(path, lines_);
}

namespace {
// Without a ui, every question counts as cancelled, so confirmed edits do nothing.
bool Ask(Workspace& ws, int entry) {
    return ws.ui != nullptr &&
           ws.ui->AskOkCancel(ws.texts.Dialog(entry), ws.texts.Message(2), true);
}
}  // namespace

// With 3 lines and selectedLine 1, the new text goes in at index 2; with no selection it is
// appended. The new line becomes selected and stays in memory even if the write fails.
bool SystemParamsModel::AddLine() {
    if (!AddEnabled() || !LengthIsRight(text2) || !Ask(ws_, 63)) return false;
    const size_t at = selectedLine < 0
                          ? lines_.size()
                          : std::min(lines_.size(), static_cast<size_t>(selectedLine) + 1);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), text2);
    selectedLine = static_cast<int>(at);
    return SaveLines();
}

bool SystemParamsModel::ChangeLine() {
    if (selectedLine < 0 || selectedLine >= static_cast<int>(lines_.size())) return false;
    if (!LengthIsRight(text2) || !Ask(ws_, 63)) return false;
    lines_[static_cast<size_t>(selectedLine)] = text2;
    return SaveLines();
}

// Deleting the last line moves the selection up by one; an emptied list leaves -1.
bool SystemParamsModel::DeleteLine() {
    if (selectedLine < 0 || selectedLine >= static_cast<int>(lines_.size())) return false;
    if (!Ask(ws_, 64)) return false;
    lines_.erase(lines_.begin() + selectedLine);
    if (selectedLine >= static_cast<int>(lines_.size()))
        selectedLine = static_cast<int>(lines_.size()) - 1;
    return SaveLines();
}

// A list holding only "<NONE>" counts as empty.
bool SystemParamsModel::RebuildEnabled() const {
    const SecurityList& list = ws_.securities;
    return list.Count() > 0 && !(list.Count() == 1 && list.entries[0] == "<NONE>");
}

// Each enabled market with a first index gets entries firstIndex to lastIndex, clipped to the list
// count. A failed write does not stop the other markets, and ok is true only if every write
// succeeded. The editor then reloads to show the rewritten file.
bool SystemParamsModel::RebuildCodeFiles() {
    if (!RebuildEnabled() || !Ask(ws_, 61)) return false;
    bool ok = true;
    for (int m = 1; m <= 4; ++m) {
        const auto& market = ws_.markets[static_cast<size_t>(m - 1)];
        if (market.enabled == 0 || market.firstIndex < 0) continue;
        const std::string path = CodeFilePath(m);
        if (path.empty()) continue;
        std::vector<std::string> lines;
        for (int i = market.firstIndex; i <= market.lastIndex && i < ws_.securities.Count(); ++i)
            lines.push_back(ws_.securities.entries[static_cast<size_t>(i)]);
        ok = WriteTextLines(path, lines) && ok;
    }
    Reload();
    return ok;
}

// ChooseMarket resets the source to 0, so the old index is kept and applied again; if it no longer
// exists, ChooseSource ignores it and source 0 stays.
void SystemParamsModel::Reload() {
    const int source = source_;
    ChooseMarket(market_);
    ChooseSource(source);
}

// Directories are stored with blanks removed. Every step runs even after an earlier failure, and
// the result is false if any write or the reread failed. afterApply runs after the reread and
// before the security list is rebuilt.
bool SystemParamsModel::SaveAndApply(const std::function<void()>& afterApply) {
    ws_.view.dataFormat = dataFormat;
    for (size_t i = 0; i < directories.size(); ++i)
        ws_.sources.foreignDirs[i] = RemoveBlanks(directories[i]);
    ws_.parameterTexts.boxes = boxes;
    bool ok = WriteMarkFile(ws_);
    ok = WriteSystemParameters(ws_) && ok;
    ok = ReadConfiguration(ws_) && ok;
    if (afterApply) afterApply();
    BuildSecurityList(ws_);
    // The boxes show the normalised texts.
    boxes = ws_.parameterTexts.boxes;
    directories = ws_.sources.foreignDirs;
    Reload();
    return ok;
}

}  // namespace wex
