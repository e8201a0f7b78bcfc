#include "ui/system_params_model.h"

#include "core/config_mark.h"
#include "core/config_system.h"
#include "core/encoding.h"
#include "core/text_file.h"
#include "data/security_list.h"

namespace wex {

SystemParamsModel::SystemParamsModel(Workspace& ws) : ws_(ws) {
    ReadConfiguration(ws_);
    dataFormat = ws_.view.dataFormat;
    directories = ws_.sources.foreignDirs;
    boxes = ws_.parameterTexts.boxes;
    ChooseMarket(1);
}

std::string SystemParamsModel::MarketCaption(int market) const {
    if (market < 1 || market > 4) return {};
    return ws_.markets[static_cast<size_t>(market - 1)].title;
}

bool SystemParamsModel::MarketEnabled(int market) const {
    return market >= 1 && market <= 4 && ws_.markets[static_cast<size_t>(market - 1)].enabled != 0;
}

std::string SystemParamsModel::CodeFilePath(int market) const {
    // Only the first of several joined sources is edited.
    const std::string& source = ws_.markets[static_cast<size_t>(market - 1)].ownCodeSource;
    return TrimRight(source.substr(0, source.find('+')));
}

void SystemParamsModel::ChooseMarket(int market) {
    if (market < 1 || market > 4) return;
    market_ = market;
    lines_.clear();
    selectedLine = -1;
    const std::string path = CodeFilePath(market);
    if (path.empty()) return;
    if (const auto read = ReadTextLines(path)) lines_ = *read;
}

bool SystemParamsModel::LengthIsRight(const std::string& text) const {
    const auto& m = ws_.markets[static_cast<size_t>(market_ - 1)];
    if (Utf8ToGbk(text).size() == static_cast<size_t>(m.codeLength + m.nameLength)) return true;
    if (ws_.ui != nullptr) {
        ws_.ui->ShowMessage(ws_.texts.Dialog(62), ws_.texts.Message(2), MessageKind::Warning);
    }
    return false;
}

bool SystemParamsModel::SaveLines() {
    const std::string path = CodeFilePath(market_);
    return !path.empty() && WriteTextLines(path, lines_);
}

namespace {
bool Ask(Workspace& ws, int entry) {
    return ws.ui != nullptr &&
           ws.ui->AskOkCancel(ws.texts.Dialog(entry), ws.texts.Message(2), true);
}
}  // namespace

bool SystemParamsModel::AddLine() {
    if (!LengthIsRight(text2) || !Ask(ws_, 63)) return false;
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

bool SystemParamsModel::DeleteLine() {
    if (selectedLine < 0 || selectedLine >= static_cast<int>(lines_.size())) return false;
    if (!Ask(ws_, 64)) return false;
    lines_.erase(lines_.begin() + selectedLine);
    if (selectedLine >= static_cast<int>(lines_.size()))
        selectedLine = static_cast<int>(lines_.size()) - 1;
    return SaveLines();
}

bool SystemParamsModel::RebuildEnabled() const {
    const SecurityList& list = ws_.securities;
    return list.Count() > 0 && !(list.Count() == 1 && list.entries[0] == "<NONE>");
}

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
    ChooseMarket(market_);
    return ok;
}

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
    return ok;
}

}  // namespace wex
