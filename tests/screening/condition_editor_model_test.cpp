#include "screening/condition_editor_model.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "chart/templates.h"
#include "core/file_util.h"
#include "screening/condition_fixture.h"

namespace wex {
namespace {

class ConditionEditorTest : public test::ConditionTest {
  protected:
    ConditionEditorTest() {
        LoadChart(0);
        model.SetChangeListener([this] { ++changes; });
    }
    ConditionEditorModel model{ws};
    int changes = 0;
};

TEST_F(ConditionEditorTest, LeavingAFieldReadsFiveCharactersOfTheLeadingNumberAndClamps) {
    struct Case {
        int param;
        const char* typed;
        int32_t stored;  // hand-derived: first 5 characters, leading number, cut, clamped
    };
    const Case cases[] = {
        {57, "123456", 12345},   // 1..20000: the sixth digit is never read
        {0, "123456", 1000},     // 1..1000
        {46, " 123456 ", 2288},  // 0..2288, blanks trimmed first
        {130, "-5abc", -5},
        {130, "-99999", -1000},  // "-9999" clamped
        {0, "abc", 1},           // no number reads 0, clamped to the minimum
        {0, "", 1},
        {11, "7.9", 7},  // cut, not rounded
        {11, "-7.9", 1},
        {9, "-0.5", 0},
        {124, "1e9", 20000},  // an exponent is read, then clamped
        {124, "2e3xx", 2000},
    };
    for (const Case& c : cases) {
        model.LeaveField(c.param, c.typed);
        EXPECT_EQ(model.Param(c.param), c.stored) << c.param << " \"" << c.typed << '"';
        EXPECT_EQ(model.FieldText(c.param), std::to_string(c.stored));
    }
}

TEST_F(ConditionEditorTest, EverySpinnerStopsAtItsRangeEnds) {
    // A member of a lower/upper pair keeps one step from its partner instead.
    const auto paired = [](int p) {
        for (const auto& [lo, hi] : OrderedPairs()) {
            if (p == lo) return -1;
            if (p == hi) return 1;
        }
        return 0;
    };
    for (int p = 0; p < kParamCount; ++p) {
        const ParamEntry& entry = ParamAt(p);
        model.SetParam(p, entry.max + 1);
        EXPECT_EQ(model.Param(p), paired(p) < 0 ? model.Param(p + 1) - 1 : entry.max) << p;
        model.SetParam(p, INT32_MIN);
        EXPECT_EQ(model.Param(p), paired(p) > 0 ? model.Param(p - 1) + 1 : entry.min) << p;
        model.LeaveField(p, "99999");
        EXPECT_LE(model.Param(p), entry.max) << p;
        model.LeaveField(p, "-99999");
        EXPECT_GE(model.Param(p), entry.min) << p;
    }
}

TEST_F(ConditionEditorTest, MovingAverageTriplesStayAscending) {
    struct Case {
        int param;
        int32_t value;
        std::array<int32_t, 3> after;  // starting from 5, 30, 90
    };
    const Case cases[] = {
        {1, 40, {40, 40, 90}},      // the first raised above the second moves it up
        {1, 100, {100, 100, 100}},  // ... and the second then moves the third
        {2, 3, {3, 3, 90}},         // the middle lowered below the first moves it down
        {2, 95, {5, 95, 95}},       // ... raised above the third moves it up
        {3, 20, {5, 20, 20}},       // the third lowered below the second moves it down
        {3, 2, {2, 2, 2}},         {2, 30, {5, 30, 90}},  // no change
    };
    for (const Case& c : cases) {
        for (const int first : {1, 23}) {
            model.LoadConditionSet(9);  // cleared: 5, 30, 90 and 1, 30, 90
            if (first == 23) model.SetParam(23, 5);
            model.SetParam(first + c.param - 1, c.value);
            EXPECT_EQ((std::array<int32_t, 3>{model.Param(first), model.Param(first + 1),
                                              model.Param(first + 2)}),
                      c.after)
                << "triple " << first << " param " << c.param << " = " << c.value;
        }
    }
    // The captions follow every change of a period.
    model.LoadConditionSet(9);
    model.SetParam(5, 60);
    EXPECT_EQ(model.Caption(23), "价格高于MA60");
    EXPECT_EQ(model.Caption(32), "MA60低于MA60");
    EXPECT_EQ(model.Caption(43), "MA1/MA90(%)≥");
}

TEST_F(ConditionEditorTest, LowerUpperPairsStayStrictlyOrdered) {
    struct Case {
        int param;
        int32_t value;
        int lo;
        int32_t lower, upper;  // after, from the cleared values
    };
    const Case cases[] = {
        {36, 30, 36, 29, 30},    // K lower raised to its upper
        {36, 80, 36, 29, 30},    // ... or above it
        {37, 0, 36, 0, 1},       // K upper lowered to its lower
        {37, 15, 36, 0, 15},     // inside: untouched
        {44, -5, 44, -7, -6},    // BIAS -30/-6
        {10, -10000, 9, 0, 1},   // the upper goes back above its lower
        {9, 10000, 9, 99, 100},  // the lower goes back below its upper
        {125, 100, 125, 99, 100}, {126, 0, 125, 0, 1}, {60, 3, 59, 5, 6},
    };
    for (const Case& c : cases) {
        model.LoadConditionSet(9);
        model.SetParam(c.param, c.value);
        EXPECT_EQ(model.Param(c.lo), c.lower) << c.param << " = " << c.value;
        EXPECT_EQ(model.Param(c.lo + 1), c.upper) << c.param << " = " << c.value;
        EXPECT_LT(model.Param(c.lo), model.Param(c.lo + 1));
    }
    // From the design values (amplitude bounds both 0) a raised lower pushes the upper.
    ConditionEditorModel fresh(ws);
    ASSERT_EQ(fresh.Param(125), 0);
    ASSERT_EQ(fresh.Param(126), 0);
    fresh.SetParam(125, 5);
    EXPECT_EQ(fresh.Param(125), 5);
    EXPECT_EQ(fresh.Param(126), 6);
}

TEST_F(ConditionEditorTest, OppositeConditionsExcludeEachOther) {
    model.LoadConditionSet(9);
    ASSERT_EQ(model.Param(1), 5);
    ASSERT_EQ(model.Param(2), 30);
    EXPECT_EQ(model.Caption(7), "MA5高于MA30");
    EXPECT_EQ(model.Caption(8), "MA5低于MA30");
    model.SetEnabled(8, true);
    model.SetEnabled(7, true);
    EXPECT_TRUE(model.Enabled(7));
    EXPECT_FALSE(model.Enabled(8));
    // Every pair the other way round as well; unpaired neighbours are left alone.
    for (int id = 0; id < kConditionCount; ++id) {
        const int opposite = OppositeCondition(id);
        if (opposite < 0) continue;
        model.SetEnabled(opposite, true);
        model.SetEnabled(id, true);
        EXPECT_FALSE(model.Enabled(opposite)) << id;
        EXPECT_TRUE(model.Enabled(id)) << id;
    }
    model.SetEnabled(83, true);
    model.SetEnabled(84, true);
    EXPECT_TRUE(model.Enabled(83));
    model.SetEnabled(84, false);
    EXPECT_FALSE(model.Enabled(84));
}

TEST_F(ConditionEditorTest, GapAndObvConditionsAreSingleChoices) {
    model.LoadConditionSet(9);
    for (const int id : {47, 48, 50}) model.SetEnabled(id, true);
    EXPECT_TRUE(model.Enabled(50));
    model.SetEnabled(49, true);  // "连续向上跳空(大于等于)(次)"
    EXPECT_EQ(model.Caption(49), "连续向上跳空(大于等于)(次)");
    for (const int id : {47, 48, 50}) EXPECT_FALSE(model.Enabled(id)) << id;
    EXPECT_TRUE(model.Enabled(49));
    model.SetEnabled(75, true);
    model.SetEnabled(79, true);
    EXPECT_FALSE(model.Enabled(75));
    EXPECT_TRUE(model.Enabled(79));
    EXPECT_TRUE(model.Enabled(49));  // other groups untouched
}

TEST_F(ConditionEditorTest, IndexPresetsReplaceTheIndexConditions) {
    model.LoadConditionSet(9);
    const std::vector<std::vector<int>> expected = {{7, 10}, {7}, {7, 9}, {8, 9}, {8}, {8, 10}};
    for (int button = 2; button <= 7; ++button) {
        for (int id = 1; id <= 12; ++id) model.SetEnabled(id, id % 3 == 0);
        model.SetEnabled(13, true);
        model.ApplyIndexPreset(button);
        std::vector<int> on;
        for (int id = 1; id <= 12; ++id) {
            if (model.Enabled(id)) on.push_back(id);
        }
        EXPECT_EQ(on, expected[static_cast<size_t>(button - 2)]) << button;
        EXPECT_TRUE(model.Enabled(13));
    }
}

TEST_F(ConditionEditorTest, LoadingTakesTheStoredValuesAsTheyAreAndCaptionsFollow) {
    ConditionSet stored = ClearedConditionSet(DesignConditionSet(), "指数周线");
    stored.params[1] = 60;  // out of order: no rule runs while a set is loaded
    stored.params[2] = 10;
    stored.params[3] = 250;
    stored.params[36] = 50;  // K lower above its upper
    stored.params[37] = 20;
    stored.periodOption = 1;
    stored.adjustMode = 0;
    stored.enabled[7] = stored.enabled[8] = 1;
    ASSERT_TRUE(WriteConditionSetFile(ws.paths.builderDir, 10, stored));
    changes = 0;
    model.LoadConditionSet(9);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model.name(), "指数周线");
    EXPECT_EQ(model.Param(1), 60);
    EXPECT_EQ(model.Param(2), 10);
    EXPECT_EQ(model.Param(36), 50);
    EXPECT_TRUE(model.Enabled(7) && model.Enabled(8));
    EXPECT_EQ(model.Caption(1), "指数高于MA60");
    EXPECT_EQ(model.Caption(6), "指数低于MA250");
    EXPECT_EQ(model.Caption(12), "MA10低于MA250");
    EXPECT_EQ(ws.selection.periodOption, 1);
    EXPECT_FALSE(ws.selection.adjustChecked);
    // Another set of other periods.
    stored.params[1] = 13;
    ASSERT_TRUE(WriteConditionSetFile(ws.paths.builderDir, 11, stored));
    model.LoadConditionSet(10);
    EXPECT_EQ(model.Caption(1), "指数高于MA13");
    // A missing set: cleared values and the default name; clearing by hand names it 00.
    model.LoadConditionSet(11);
    EXPECT_EQ(model.name(), "用户自定义选股条件12");
    EXPECT_EQ(model.Param(1), 5);
    EXPECT_FALSE(model.Enabled(7));
    EXPECT_EQ(ws.selection.periodOption, 0);
    EXPECT_TRUE(ws.selection.adjustChecked);
    model.LoadConditionSet(9);
    model.ClearConditionSet();
    EXPECT_EQ(model.name(), "用户自定义选股条件00");
    EXPECT_EQ(model.Param(1), 5);
    EXPECT_EQ(model.Param(36), 0);
    EXPECT_EQ(model.Param(35), ParamAt(35).designValue);
}

TEST_F(ConditionEditorTest, DamagedSetFilesLoadAsCleared) {
    ConditionSet stored = ClearedConditionSet(DesignConditionSet(), "坏文件");
    stored.params[0] = 55;
    std::string bytes = EncodeConditionSet(stored);
    for (const std::string& bad : {bytes.substr(0, 2000), bytes.substr(0, bytes.size() - 1),
                                   std::string("\xff\xff\xff\x7f"), std::string()}) {
        dir.Write("builder/Build15.dat", bad);
        model.LoadConditionSet(14);
        EXPECT_EQ(model.name(), "用户自定义选股条件15");
        EXPECT_EQ(model.Param(0), 10);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ConditionEditorTest, SetsOneToEightCannotBeSavedOver) {
    for (int row = 0; row < 40; ++row) {
        model.LoadConditionSet(row);
        EXPECT_EQ(model.saveEnabled(), row >= 8) << row;
    }
    model.LoadConditionSet(3);
    model.SetName("我的条件");
    EXPECT_FALSE(model.SaveConditionSet());
    EXPECT_FALSE(FileExists(ws.paths.builderDir + "Build04.dat"));
    // The shipped sets load as they are and stay read-only.
    ws.paths.builderDir = std::string(WEX_SHIPPED_HOME) + "builder/";
    ConditionEditorModel shipped(ws);
    for (int row = 0; row < 8; ++row) {
        EXPECT_NE(shipped.SetNames()[static_cast<size_t>(row)],
                  DefaultSetName(ws.texts.dialogTexts, row + 1));
        shipped.LoadConditionSet(row);
        EXPECT_EQ(shipped.name(), shipped.SetNames()[static_cast<size_t>(row)]);
        EXPECT_FALSE(shipped.saveEnabled());
        EXPECT_FALSE(shipped.SaveConditionSet());
    }
    // Read-only or not, every set can be verified, stored and overlaid; stop waits for a run.
    EXPECT_TRUE(model.verifyEnabled() && model.storeEnabled() && model.overlayEnabled());
    EXPECT_FALSE(model.stopEnabled());
}

TEST_F(ConditionEditorTest, SavingAsksBeforeOverwritingAndCancelKeepsTheOldSet) {
    model.LoadConditionSet(8);
    model.SetName("均线多头");
    model.SetEnabled(21, true);
    model.SetParam(0, 20);
    ASSERT_TRUE(model.SaveConditionSet());
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(model.SetNames()[8], "均线多头");
    const auto first = ReadWholeFile(ws.paths.builderDir + "Build09.dat");
    ASSERT_TRUE(first.has_value());

    model.SetParam(0, 30);
    ui.answer = false;
    EXPECT_FALSE(model.SaveConditionSet());
    ASSERT_EQ(ui.questions.size(), 1U);
    EXPECT_EQ(ui.questions[0], "此项指标已存在，请确认是否覆盖之？ ");
    EXPECT_EQ(ReadWholeFile(ws.paths.builderDir + "Build09.dat"), first);

    ui.answer = true;
    EXPECT_TRUE(model.SaveConditionSet());
    // A new dialog (as after a restart) lists the name and loads the values.
    ConditionEditorModel again(ws);
    EXPECT_EQ(again.SetNames()[8], "均线多头");
    again.LoadConditionSet(8);
    EXPECT_EQ(again.Param(0), 30);
    EXPECT_TRUE(again.Enabled(21));
    EXPECT_EQ(again.set().params, model.set().params);
}

TEST_F(ConditionEditorTest, APatternSavedFromTheChartReloadsAsTheSavedPattern) {
    model.Open();
    ASSERT_TRUE(ws.currentPatternUsable);
    EXPECT_EQ(model.selectedRow(), 0);
    model.LoadConditionSet(9);
    EXPECT_TRUE(model.PatternOptionEnabled(0));
    EXPECT_FALSE(model.PatternOptionEnabled(1));
    EXPECT_EQ(model.patternOption(), 0);
    EXPECT_TRUE(model.Available(131));
    model.SetEnabled(131, true);
    model.SetEnabled(133, true);
    ASSERT_TRUE(model.SaveConditionSet());
    EXPECT_TRUE(TemplateExists(ws, 210));  // 200 + set 10

    model.LoadConditionSet(0);
    model.LoadConditionSet(9);
    EXPECT_TRUE(model.PatternOptionEnabled(1));
    EXPECT_EQ(model.patternOption(), 1);
    EXPECT_TRUE(model.patternLoaded());
    EXPECT_TRUE(model.Enabled(131));
    const auto info = ReadTemplateInfoFile(ws.paths.templetDir, 210);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(model.Param(kTrendLengthParam), info->end - info->trendStart + 1);
    EXPECT_EQ(model.Param(kShortLengthParam), info->end - info->shortStart + 1);
    EXPECT_FALSE(model.patternDescription().empty());
    const auto text = model.BuildConditionText();
    EXPECT_NE(std::find(text.begin(), text.end(), "    " + model.patternDescription()), text.end());
}

TEST_F(ConditionEditorTest, WithoutAnyPatternThePatternConditionsAreOff) {
    ws.currentPatternUsable = false;
    model.LoadConditionSet(9);
    EXPECT_EQ(model.patternOption(), -1);
    for (int id = 131; id <= 134; ++id) EXPECT_FALSE(model.Available(id)) << id;
    EXPECT_TRUE(model.Available(130));
    EXPECT_EQ(model.Param(kTrendLengthParam), 2);
    // A pattern set whose pattern cannot be loaded is not saved.
    model.SetEnabled(131, true);
    EXPECT_FALSE(model.SaveConditionSet());
    EXPECT_FALSE(FileExists(ws.paths.builderDir + "Build10.dat"));
    // Clearing makes every switch usable again.
    model.ClearConditionSet();
    EXPECT_TRUE(model.Available(131));
}

TEST_F(ConditionEditorTest, OpeningTellsTheListenerOnceTheStatusIsSet) {
    // The dialog refreshes from the listener: by then the status text must be there.
    std::string seen;
    model.SetChangeListener([&] { seen = model.status(); });
    model.Open();
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(seen, ws.texts.Message(5));
}

}  // namespace
}  // namespace wex
