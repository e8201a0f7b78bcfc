/*
 * Backs the moving-average dialog. The check boxes start from whichever choice periods the view is
 * using, and each click toggles one box and rewrites the view's three periods at once. The date
 * texts are normalized when set and compared with their opening values on Close to decide whether
 * the chart must be redrawn.
 */
#include "ui/ma_dialog_model.h"

#include <vector>

#include "core/encoding.h"
#include "data/date_text.h"

namespace wex {

MaDialogModel::MaDialogModel(Workspace& ws, std::string startText, std::string endText)
    : ws_(ws),
      startText_(std::move(startText)),
      endText_(std::move(endText)),
      openedStart_(startText_),
      openedEnd_(endText_) {
    const ViewState& v = ws_.view;
    for (int i = 0; i < kBoxes; ++i) {
        const int32_t p = v.maChoices[static_cast<size_t>(i)];
        // A choice equal to any of the three current periods starts checked, so repeated choices
        // all start checked.
        checked_[static_cast<size_t>(i)] = p == v.maPeriod1 || p == v.maPeriod2 || p == v.maPeriod3;
    }
}

std::string MaDialogModel::BoxCaption(int box) const {
    return ws_.texts.Dialog(4) + Trim(std::to_string(ws_.view.maChoices[static_cast<size_t>(box)]));
}

void MaDialogModel::Click(int box) {
    if (box < 0 || box >= kBoxes) return;
    checked_[static_cast<size_t>(box)] = !checked_[static_cast<size_t>(box)];
    Recompute();
}

// For example, with boxes 2 and 4 checked the periods become choices 2, 4 and 0. This relies on
// kBoxes being at least three, because periods[0..2] are read in every case.
void MaDialogModel::Recompute() {
    // Checked boxes first, in order; unchecked ones fill the rest; beyond three nothing counts.
    std::vector<int32_t> periods;
    for (int pass = 0; pass < 2 && periods.size() < 3; ++pass) {
        const bool wantChecked = pass == 0;
        for (int i = 0; i < kBoxes && periods.size() < 3; ++i) {
            if (checked_[static_cast<size_t>(i)] == wantChecked)
                periods.push_back(ws_.view.maChoices[static_cast<size_t>(i)]);
        }
    }
    ws_.view.maPeriod1 = periods[0];
    ws_.view.maPeriod2 = periods[1];
    ws_.view.maPeriod3 = periods[2];
}

void MaDialogModel::SetStartText(std::string text) {
    // The text is normalized against today's date before it is stored, so Close compares
    // normalized text with the text the dialog opened with.
    NormalizeDateText(text, TodayDate());
    startText_ = std::move(text);
}

void MaDialogModel::SetEndText(std::string text) {
    NormalizeDateText(text, TodayDate());
    endText_ = std::move(text);
}

// Close only sets redrawFlag when a date changed; it never clears it.
bool MaDialogModel::Close() {
    const bool changed = startText_ != openedStart_ || endText_ != openedEnd_;
    if (changed) ws_.view.redrawFlag = true;
    return changed;
}

}  // namespace wex
