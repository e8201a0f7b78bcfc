/*
 * Checks MaDialogModel against the three moving-average periods in ws.view. The boxes open checked
 * for the periods in use, and each Click rewrites the three periods from the checked boxes in list
 * order. Close reports whether a date changed and sets ws.view.redrawFlag only then.
 */
#include "ui/ma_dialog_model.h"

#include <gtest/gtest.h>

namespace wex {
namespace {

class MaDialogModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ws.view.maChoices = {5, 10, 30, 40, 60, 120};
        ws.view.maPeriod1 = 5;
        ws.view.maPeriod2 = 10;
        ws.view.maPeriod3 = 30;
        // Cleared so that a set flag after Close can only have come from Close.
        ws.view.redrawFlag = false;
        // Used as the caption prefix of each box, followed by its period, as MA120 shows.
        ws.texts.dialogTexts[4] = "MA";
    }
    std::array<int32_t, 3> Periods() const {
        return {ws.view.maPeriod1, ws.view.maPeriod2, ws.view.maPeriod3};
    }
    Workspace ws;
};

TEST_F(MaDialogModelTest, OpensOnThePeriodsInUse) {
    MaDialogModel m(ws, "01-02-2020", "12-31-2020");
    EXPECT_TRUE(m.Checked(0) && m.Checked(1) && m.Checked(2));
    EXPECT_FALSE(m.Checked(3) || m.Checked(4) || m.Checked(5));
    EXPECT_EQ(m.BoxCaption(5), "MA120");
}

TEST_F(MaDialogModelTest, PeriodRules) {
    MaDialogModel m(ws, "01-02-2020", "12-31-2020");
    m.Click(4);  // four checked: the first three count
    EXPECT_EQ(Periods(), (std::array<int32_t, 3>{5, 10, 30}));
    m.Click(0);  // 10, 30, 60
    EXPECT_EQ(Periods(), (std::array<int32_t, 3>{10, 30, 60}));
    m.Click(1);
    m.Click(2);  // only 60 checked: the first two unchecked boxes follow
    EXPECT_EQ(Periods(), (std::array<int32_t, 3>{60, 5, 10}));
}

TEST_F(MaDialogModelTest, DatesNormaliseAndOnlyAChangeAsksForAReload) {
    MaDialogModel same(ws, "01-02-2020", "12-31-2020");
    EXPECT_FALSE(same.Close());
    EXPECT_FALSE(ws.view.redrawFlag);

    MaDialogModel m(ws, "01-02-2020", "12-31-2020");
    // A one-digit month or day is padded to two digits.
    m.SetStartText("3-5-2019");
    EXPECT_EQ(m.StartText(), "03-05-2019");
    EXPECT_TRUE(m.Close());
    EXPECT_TRUE(ws.view.redrawFlag);
}

}  // namespace
}  // namespace wex
