#include "chart/overlay.h"

namespace wex {

void ApplyColours(Overlay& overlay, const ColorScheme& colors) {
    using R = ColorScheme::Role;
    for (OverlayLabel& label : overlay.label2) {
        label.color = colors[R::labelColor];
        label.backColor = colors[R::labelBackColor];
    }
    overlay.label6[0].color = colors[R::priceTitleColor];
    overlay.label4.color = colors[R::priceTitleColor];
    overlay.label6[1].color = colors[R::volumeTitleColor];
    for (size_t k = 2; k < overlay.label6.size(); ++k)
        overlay.label6[k].color = colors[R::panelTitleColor];

    for (OverlayLine& line : overlay.line1) line.color = colors[R::overlayColor];
    for (OverlayLine& line : overlay.line4) line.color = colors[R::overlayColor];
    // Marking lines 0..3 mark bars, 4 the selected result row, 5 and 6 the ends of a matched
    // window; 7..13 are copies of 0..6 and look the same.
    for (size_t k = 0; k < overlay.line5.size(); ++k) {
        const size_t kind = k % 7;
        overlay.line5[k].color = colors[kind <= 3   ? R::markLineColor
                                        : kind == 4 ? R::rowMarkColor
                                                    : R::windowMarkColor];
    }
}

}  // namespace wex
