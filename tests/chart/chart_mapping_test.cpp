#include "chart/chart_mapping.h"

#include <gtest/gtest.h>

namespace wex::test {
namespace {

TEST(BarMappingTest, SlotsOfABar) {
    // Slot 90 twips (6 pixels of 15), body gap 30: bar 102 is the third visible slot.
    const BarMapping m{600, 100, 90, 30};
    const struct {
        int bar;
        int left, right, centre, boundary, cursor;
    } cases[] = {
        {100, 600, 660, 645, 690, 630},
        {102, 780, 840, 825, 870, 810},
        {99, 510, 570, 555, 600, 540},  // left of the first visible bar
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.Left(c.bar), c.left) << c.bar;
        EXPECT_EQ(m.Right(c.bar), c.right) << c.bar;
        EXPECT_EQ(m.Centre(c.bar), c.centre) << c.bar;
        EXPECT_EQ(m.Boundary(c.bar), c.boundary) << c.bar;
        EXPECT_EQ(m.CursorX(c.bar), c.cursor) << c.bar;
        // Every x of a slot reads back as its bar (not before the first visible one).
        if (c.bar >= m.firstVisible) {
            EXPECT_EQ(m.BarAt(c.left), c.bar);
            EXPECT_EQ(m.BarAt(c.boundary - 1), c.bar);
            EXPECT_EQ(m.BarAt(c.cursor), c.bar);
        }
    }
    EXPECT_EQ(m.BarAt(0), 100);
    EXPECT_EQ((BarMapping{600, 100, 0, 15}.BarAt(5000)), 100);  // no slot width: no division
}

TEST(BarMappingTest, ZoomWidthsGapsAndMarks) {
    ViewState view;
    view.layout.plotLeft = 300;
    view.firstVisible = 40;
    const struct {
        int zoom;
        int slotWidth, bodyGap;
        int markX;  // bar 41
    } cases[] = {
        {1, 15, 15, 300 + 15 + 8 - 15},   // 1 pixel: 7.5 rounds to the even 8
        {3, 45, 15, 300 + 45 + 22 - 15},  // 3 pixels: 22.5 rounds to even; gap of 1 pixel
        {4, 60, 30, 300 + 60 + 30 - 15},  // from 4 pixels a gap of 2
        {6, 90, 30, 300 + 90 + 45 - 15},
        {0, 15, 15, 300 + 15 + 8 - 15},       // below the first level: the first
        {25, 930, 30, 300 + 930 + 465 - 15},  // beyond the last: the last (62 pixels)
    };
    for (const auto& c : cases) {
        view.zoomLevel = c.zoom;
        const BarMapping m = MapBars(view, 15);
        EXPECT_EQ(m.slotWidth, c.slotWidth) << c.zoom;
        EXPECT_EQ(m.bodyGap, c.bodyGap) << c.zoom;
        EXPECT_EQ(m.plotLeft, 300);
        EXPECT_EQ(m.firstVisible, 40);
        EXPECT_EQ(m.MarkX(41, 15), c.markX) << c.zoom;
    }
}

TEST(ValueMappingTest, EveryHeightRuleOfAPane) {
    // A pane from 1000 to 2000 showing 10..20.
    const struct {
        float value;
        int valueY, exactY, markY, roundedY;
    } cases[] = {
        {20.0F, 1000, 1000, 1000, 1000},
        {10.0F, 2000, 2000, 2000, 2000},
        {12.5F, 1750, 1750, 1750, 1750},
        {10.0015F, 2000, 2000, 2000, 2000},  // 0.15 twip: down, nearest, nearest, half up
        {19.9995F, 1001, 1000, 1000, 1000},  // 999.95 twips up
        {10.006F, 2000, 1999, 1999, 1999},   // 0.6 twip
        {25.0F, 500, 500, 500, 500},         // above the scale: outside the pane
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueY(c.value, 1000, 2000, 20.0F, 10.0F), c.valueY) << c.value;
        EXPECT_EQ(ExactY(c.value, 1000, 2000, 20.0F, 10.0F), c.exactY) << c.value;
        EXPECT_EQ(MarkY(c.value, 1000, 2000, 20.0F, 10.0F), c.markY) << c.value;
        EXPECT_EQ(RoundedY(c.value, 1000, 2000, 10.0F, 10.0F), c.roundedY) << c.value;
    }
    // A scale of no height counts as one unit high; the panel rule has no such guard.
    EXPECT_EQ(ValueY(7.0F, 1000, 2000, 7.00005F, 7.0F), 2000);
    EXPECT_EQ(ExactY(7.0F, 1000, 2000, 7.00005F, 7.0F), 1000);
    EXPECT_EQ(MarkY(7.0F, 1000, 2000, 7.00005F, 7.0F), 2000);
}

TEST(ValueMappingTest, CrosshairReadsBackTheValue) {
    const struct {
        int y;
        float value;
    } cases[] = {{1000, 20.0F}, {2000, 10.0F}, {1500, 15.0F}, {1250, 17.5F}, {500, 25.0F}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ValueAtY(c.y, 1000, 2000, 20.0F, 10.0F), c.value);
    EXPECT_EQ(ValueAtY(1000, 1000, 1000, 20.0F, 10.0F), 20.0F);  // a pane of no height
}

}  // namespace
}  // namespace wex::test
