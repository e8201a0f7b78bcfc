#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/alt_charts.h"
#include "chart/candle_fixture.h"
#include "chart/param_frames.h"

namespace wex {
namespace {

// The fixture's window: plot from x 1050 to 14880, y 420 (below the frame strip) to 8775;
// rows of 270 twips (30 rows), columns of 210 twips (65 usable).
class XoChartTest : public test::CandleChartTest {
  protected:
    XoChartTest() {
        ws.texts.messageTexts[2] = "Warning";
        ws.texts.messageTexts[41] = "Too large";
        ws.view.chartType = ChartType::Xo;
    }
    void Closes(const std::vector<float>& closes) {
        LoadBars(static_cast<int>(closes.size()));
        for (size_t i = 0; i < closes.size(); ++i)
            ws.bars.close[static_cast<int>(i) + 1] = closes[i];
    }
    bool HasText(const std::string& text) const {
        const auto texts = canvas.Of(Op::Text);
        return std::any_of(texts.begin(), texts.end(),
                           [&](const Call& c) { return c.text.find(text) != std::string::npos; });
    }
    static constexpr int kLeft = 1050;
    static constexpr int kBottom = 8775;
    static constexpr int kRow = 270;
    static constexpr int kColumn = 210;
};

// p = 3 over the last ten bars (the first, 5.0, lies outside): lo = 10 and the levels are
// 10.3, 10.609, 10.927 ... Boxes 0 (six bars without a direction), 1, 2, 1, 0: two X rising in
// the first column, two O falling in the second.
TEST_F(XoChartTest, LevelsAndMarks) {
    Closes({5.0F, 10.0F, 10.0F, 10.0F, 10.0F, 10.0F, 10.0F, 10.4F, 10.7F, 10.5F, 10.2F});
    SetSpinValue(state.alt, kSpinBoxPercent, 3);
    SetSpinValue(state.alt, kSpinXoBars, 10);
    DrawXoChart(cx);

    EXPECT_TRUE(HasText("10.30"));
    EXPECT_TRUE(HasText("10.61"));
    EXPECT_TRUE(HasText("10.93"));
    EXPECT_FALSE(HasText("5.15"));
    EXPECT_EQ(ws.view.winFirst, 2);
    EXPECT_EQ(ws.view.winLast, 11);

    const auto xs = Calls(Op::Line, Color(ColorScheme::upColor));
    ASSERT_EQ(xs.size(), 4U);  // two crossing diagonals each
    const int px = 15;
    // Box 1 of column 0: from x 1050, y 8505 - 270 to 8505.
    EXPECT_EQ(xs[0].x1, kLeft + px);
    EXPECT_EQ(xs[0].y1, kBottom - 2 * kRow + px);
    EXPECT_EQ(xs[0].x2, kLeft + kColumn - px);
    EXPECT_EQ(xs[0].y2, kBottom - kRow - px);
    EXPECT_EQ(xs[2].y1, kBottom - 3 * kRow + px);  // box 2

    const auto os = Calls(Op::Circle, Color(ColorScheme::downColor));
    ASSERT_EQ(os.size(), 2U);
    EXPECT_EQ(os[0].x1, kLeft + kColumn + kColumn / 2);
    EXPECT_EQ(os[0].y1, kBottom - kRow - kRow / 2);
    EXPECT_EQ(os[1].y1, kBottom - kRow / 2);
    EXPECT_EQ(os[0].x2, (180 + 105) / 4);
    EXPECT_TRUE(ui.messages.empty());

    // The frame is on again after the draw; the other chart's frame is hidden.
    EXPECT_TRUE(state.alt.frame2.enabled);
    EXPECT_FALSE(state.alt.frame1.visible);
}

// A span the rows cannot hold, and more turns than columns, give warning 41 and no marks.
TEST_F(XoChartTest, WarnsWhenTheChartDoesNotFit) {
    struct Case {
        std::vector<float> closes;
        int percent;
        const char* what;
    };
    std::vector<float> zigzag;
    for (int i = 0; i < 70; ++i) zigzag.push_back(i % 2 == 0 ? 10.0F : 10.5F);
    const std::vector<Case> cases = {
        {{10.0F, 14.0F}, 1, "1.01 to the 30th is 1.35: 14 is out of reach"},
        {zigzag, 3, "68 turns for 65 columns"},
    };
    for (const Case& c : cases) {
        canvas.calls.clear();
        ui.messages.clear();
        Closes(c.closes);
        SetSpinValue(state.alt, kSpinBoxPercent, c.percent);
        DrawXoChart(cx);
        ASSERT_EQ(ui.messages.size(), 1U) << c.what;
        EXPECT_EQ(ui.messages[0].text, "Too large") << c.what;
        EXPECT_EQ(ui.messages[0].title, "Warning") << c.what;
        EXPECT_EQ(ui.messages[0].kind, MessageKind::Warning) << c.what;
        EXPECT_TRUE(Calls(Op::Line, Color(ColorScheme::upColor)).empty()) << c.what;
        EXPECT_TRUE(Calls(Op::Circle, Color(ColorScheme::downColor)).empty()) << c.what;
    }
}

}  // namespace
}  // namespace wex
