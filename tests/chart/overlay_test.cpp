// The colours of the controls over the chart, by role.
#include "chart/overlay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wex {
namespace {

using R = ColorScheme::Role;

// Every role its own colour; schemes of different seeds differ in every role.
ColorScheme Scheme(uint8_t seed) {
    // Role i gets {i + 1, seed, 200 - i}, e.g. role 0 gets {1, seed, 200}, so roles in one scheme
    // differ in red and blue, and two seeds differ in green.
    ColorScheme scheme;
    for (size_t i = 0; i < ColorScheme::kCount; ++i)
        scheme.colors[i] = Rgb{static_cast<uint8_t>(i + 1), seed, static_cast<uint8_t>(200 - i)};
    return scheme;
}

// control names the entry in failure messages, colour reads that control's colour, and role is the
// role it must take.
struct Row {
    std::string control;
    std::function<Rgb(const Overlay&)> colour;
    R role;
};

// Which role colours which control, control by control.
std::vector<Row> Rows() {
    // Each lambda captures k by value, so each row reads its own slot and not the loop's final
    // index.
    std::vector<Row> rows;
    for (size_t k = 0; k < 2; ++k) {
        const std::string name = "Label2(" + std::to_string(k) + ")";
        rows.push_back({name, [k](const Overlay& o) { return o.label2[k].color; }, R::labelColor});
        rows.push_back({name + " back", [k](const Overlay& o) { return o.label2[k].backColor; },
                        R::labelBackColor});
    }
    // Label6 slot 0 takes the price title colour, slot 1 the volume title colour, and slots 2 to 4
    // the panel title colour.
    const R titles[5] = {R::priceTitleColor, R::volumeTitleColor, R::panelTitleColor,
                         R::panelTitleColor, R::panelTitleColor};
    for (size_t k = 0; k < 5; ++k) {
        rows.push_back({"Label6(" + std::to_string(k) + ")",
                        [k](const Overlay& o) { return o.label6[k].color; }, titles[k]});
    }
    rows.push_back({"Label4", [](const Overlay& o) { return o.label4.color; }, R::priceTitleColor});
    for (size_t k = 0; k < 9; ++k) {
        rows.push_back({"Line1(" + std::to_string(k) + ")",
                        [k](const Overlay& o) { return o.line1[k].color; }, R::overlayColor});
    }
    for (size_t k = 0; k < 2; ++k) {
        rows.push_back({"Line4(" + std::to_string(k) + ")",
                        [k](const Overlay& o) { return o.line4[k].color; }, R::overlayColor});
    }
    // The marked bars, the selected row, the two ends of a matched window; then their copies.
    const R marks[7] = {R::markLineColor, R::markLineColor,   R::markLineColor,  R::markLineColor,
                        R::rowMarkColor,  R::windowMarkColor, R::windowMarkColor};
    // The 14 Line5 slots repeat the seven roles through k % 7: slot 9 takes marks[2],
    // markLineColor, and slot 12 takes marks[5], windowMarkColor.
    for (size_t k = 0; k < 14; ++k) {
        rows.push_back({"Line5(" + std::to_string(k) + ")",
                        [k](const Overlay& o) { return o.line5[k].color; }, marks[k % 7]});
    }
    return rows;
}

TEST(ApplyColoursTest, EveryControlTakesTheColourOfItsRole) {
    Overlay overlay;
    const ColorScheme scheme = Scheme(7);
    ApplyColours(overlay, scheme);
    // Each row's control must hold exactly the scheme's colour for its role.
    for (const Row& row : Rows()) EXPECT_EQ(row.colour(overlay), scheme[row.role]) << row.control;
}

// A new scheme recolours controls already placed and shown, and moves none of them.
TEST(ApplyColoursTest, ANewSchemeRecoloursPlacedControlsInPlace) {
    Overlay overlay;
    ApplyColours(overlay, Scheme(1));
    // These controls get text, positions and visibility after the first scheme, so the second call
    // must recolour them without resetting those fields.
    overlay.label6[0] = {"title", 30, 45, true, {}, {}, false};
    overlay.label2[1] = {"01-05-2024", 300, 900, true, {}, {}, true};
    overlay.line5[12] = {600, 180, 600, 9000, true, {}};
    overlay.line1[3] = {10, 20, 30, 40, true, {}};

    // Seed 99 differs from seed 1 in green for every role, so any control left with its old colour
    // fails the check.
    const ColorScheme next = Scheme(99);
    ApplyColours(overlay, next);
    for (const Row& row : Rows()) EXPECT_EQ(row.colour(overlay), next[row.role]) << row.control;
    EXPECT_EQ(overlay.label6[0].text, "title");
    EXPECT_TRUE(overlay.label6[0].visible);
    EXPECT_EQ(overlay.label2[1].left, 300);
    EXPECT_TRUE(overlay.label2[1].opaque);
    EXPECT_EQ(overlay.line5[12].y2, 9000);
    EXPECT_TRUE(overlay.line5[12].visible);
    EXPECT_EQ(overlay.line1[3].x2, 30);
}

}  // namespace
}  // namespace wex
