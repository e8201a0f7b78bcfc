#pragma once
// The system-parameters dialog: data format and directories, the 27 parameter boxes, and the
// editor of a market's self-built code file.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "session/config_mark.h"
#include "session/workspace.h"

namespace wex {

class SystemParamsModel {
  public:
    // Opening runs the configuration reader again and loads the editor on the market and own
    // source chosen at the last opening, else on the current security's market.
    explicit SystemParamsModel(Workspace& ws);

    // Data format (Option34) and the directory of each format (Text38).
    int dataFormat = 0;
    std::array<std::string, kDataFormatCount> directories;
    // The 27 parameter boxes, in file order (Text9 ... Text33).
    std::array<std::string, 27> boxes;
    // Check1: takes effect at once.
    bool OwnCodeFile() const { return ws_.view.ownCodeFile; }
    void SetOwnCodeFile(bool on) { ws_.view.ownCodeFile = on; }

    // Market buttons Option1(0..3): caption and enabled state; choosing one loads the editor.
    std::string MarketCaption(int market) const;
    bool MarketEnabled(int market) const;
    int Market() const { return market_; }
    void ChooseMarket(int market);

    // Combo1: the own code sources of the chosen market (joined by "+" in "twex.ini"); choosing
    // one loads the editor from that file.
    const std::vector<std::string>& Sources() const { return sources_; }
    int Source() const { return source_; }
    void ChooseSource(int source);

    // The code-file editor: List1 lines, the selected line, Text2.
    const std::vector<std::string>& Lines() const { return lines_; }
    int selectedLine = -1;
    std::string text2;
    // Change and delete need a line; adding needs only a file to write, so a missing code
    // file can be started from an empty list.
    bool EditingEnabled() const { return !lines_.empty(); }
    bool AddEnabled() const { return !EditedFilePath().empty(); }
    // Command4 add / Command6 change / Command5 delete; ask and warn through ws.ui.
    bool AddLine();
    bool ChangeLine();
    bool DeleteLine();
    // Command3: enabled when the security list has entries; rewrites every enabled market's
    // code file from the list.
    bool RebuildEnabled() const;
    bool RebuildCodeFiles();

    // Command1: save and apply; afterRebuild lets the chart rebuild its indicator titles.
    bool SaveAndApply(const std::function<void()>& afterApply = {});

  private:
    bool LengthIsRight(const std::string& text) const;
    bool SaveLines();
    std::string CodeFilePath(int market) const;
    std::string EditedFilePath() const;
    int OpeningMarket() const;
    void LoadLines();
    // Reads the chosen source again, keeping the choice.
    void Reload();

    Workspace& ws_;
    int market_ = 1;
    int source_ = 0;
    std::vector<std::string> sources_;
    std::vector<std::string> lines_;
};

}  // namespace wex
