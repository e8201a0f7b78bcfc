#pragma once
// The moving-average and calculation-range dialog: which three periods are in use, and the
// calculation dates.
#include <array>
#include <string>

#include "session/workspace.h"

namespace wex {

class MaDialogModel {
  public:
    static constexpr int kBoxes = 6;

    // Opens on the current periods and the main window's date texts.
    MaDialogModel(Workspace& ws, std::string startText, std::string endText);

    // DialogTexts entry 4 followed by the period of box i.
    std::string BoxCaption(int box) const;
    bool Checked(int box) const { return checked_[static_cast<size_t>(box)]; }
    // A click by the user: the box toggles and the three periods are recomputed.
    void Click(int box);

    const std::string& StartText() const { return startText_; }
    const std::string& EndText() const { return endText_; }
    // Leaving a date box (or Enter) normalises its text.
    void SetStartText(std::string text);
    void SetEndText(std::string text);

    // Closing: true when a date changed; then redrawFlag is set and the caller copies the
    // texts back into the main window (and forgets the cached reference index).
    bool Close();

  private:
    void Recompute();

    Workspace& ws_;
    std::array<bool, kBoxes> checked_{};
    std::string startText_, endText_;
    std::string openedStart_, openedEnd_;
};

}  // namespace wex
