#pragma once
// The catalogue of the condition dialog gform12: every condition switch (0..160) and every
// numeric parameter (0..140) with its tab, texts, range and values. The dialog model, the set
// file and the text listing all read this one table. Texts are entries of the dialog's text
// section.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace wex {

inline constexpr int kConditionCount = 161;         // switches 0..160 (Check5)
inline constexpr int kParamCount = 141;             // parameters 0..140 (UpDown1 / Text8)
inline constexpr int kConditionTextSection = 212;   // Echines.txt section of gform12
inline constexpr int kBarCapacity = 2288;           // bars a BarSeries holds
inline constexpr int32_t kKeptOnClear = INT32_MIN;  // "清除选项" leaves the parameter alone

// The twelve tabs of SSTab1, in their order; None for the switches nothing shows.
enum class ConditionTab : int8_t {
    None = -1,
    Basic = 0,
    Index = 1,
    Price = 2,
    PriceVolume = 3,
    MacdSarObv = 4,
    KdjRsi = 5,
    BollBias = 6,
    Limits = 7,
    Pattern = 8,
    Special = 9,
    ResultChart = 10,
    ResultLists = 11,
};
inline constexpr int kConditionTabCount = 12;

// Entries of the dialog's text section that are not per condition or parameter.
namespace cond_text {
inline constexpr int kTabCaption = 1;  // + tab number
inline constexpr int kNameLabel = 13;
inline constexpr int kDefaultName = 14;  // followed by the two-digit set number
inline constexpr int kClear = 15;
inline constexpr int kSave = 16;
inline constexpr int kChooseData = 17;
inline constexpr int kVerify = 18;
inline constexpr int kStop = 19;
inline constexpr int kStore = 20;
inline constexpr int kOverlay = 21;
inline constexpr int kPatternCurrent = 22;  // Option4(0)
inline constexpr int kPatternSaved = 23;    // Option4(1)
inline constexpr int kOverwriteQuestion = 24;
inline constexpr int kNoteTitle = 25;
inline constexpr int kTimeLabel = 26;
inline constexpr int kMinimumRequired = 27;
inline constexpr int kBack = 28;
inline constexpr int kSetListFrame = 29;
inline constexpr int kOccurrenceFrame = 30;
inline constexpr int kConditionTextFrame = 31;
inline constexpr int kIndexPresetBase = 30;  // + Command10 index 2..7: entries 32..37
// Frames and notes of the tabs.
inline constexpr int kFrameIndexMa = 50;   // "设置指数均线"
inline constexpr int kFramePriceMa = 51;   // "设置价格均线"
inline constexpr int kFrameVolumeMa = 52;  // volume MA1..MA3
inline constexpr int kFramePosition = 53;  // "一定时段内价位区间" (index and price tabs)
inline constexpr int kFrameIndexChange = 54;    // "一定时段内收盘指数涨跌幅度/振幅"
inline constexpr int kFramePriceChange = 55;    // "一定时段内的价格涨跌幅度/振幅"
inline constexpr int kFrameSuccessive = 56;     // "收盘价连续涨跌(不含走平)次数"
inline constexpr int kFramePriceControls = 57;  // "价格杂项控制"
inline constexpr int kNoteThreeAbove = 58;      // "以上三项均指" (before parameter 57)
inline constexpr int kNoteClose = 59;           // "以上均指收盘价" (BOLL tab)
inline constexpr int kGridTimeOrder = 60;       // "时间顺序", then "先" 61 and "后" 62
inline constexpr int kFrameZwx = 63;
inline constexpr int kFrameZwn = 64;
inline constexpr int kFrameGaps = 65;
inline constexpr int kFrameObv = 66;
// The verification run and its result tabs.
inline constexpr int kNotSaved = 72;          // "本次运行结果未存盘！"
inline constexpr int kNotSavedHint = 73;      // its second line
inline constexpr int kStored = 74;            // after "&I:存入"
inline constexpr int kNoPatternInUse = 75;    // overlay without pattern conditions
inline constexpr int kNothingToOverlay = 76;  // fewer than two usable securities
inline constexpr int kOverlayDone = 77;
inline constexpr int kStoreFrame = 78;          // the frame of "&I:存入"
inline constexpr int kOverlayFrame = 79;        // the frame of "&A:叠加"
inline constexpr int kOverlayRedetermine = 80;  // Check1
inline constexpr int kStatOption = 81;          // + option 0..3 of the chart tab
inline constexpr int kConditionCaption = 100;   // + condition number
inline constexpr int kParamLabel = 300;         // + parameter number
}  // namespace cond_text

// One piece of a caption composed at run time: a text entry, or the decimal value of a
// parameter.
struct CaptionPiece {
    int16_t entry = 0;   // text entry, when param < 0
    int16_t param = -1;  // parameter number
};

struct ConditionEntry {
    ConditionTab tab = ConditionTab::None;
    int16_t captionEntry = 0;  // fixed caption; 0 when composed or absent
    // Composed caption (conditions 1..12, 21..32, 41..46); pieceCount 0 otherwise.
    std::array<CaptionPiece, 5> pieces{};
    int8_t pieceCount = 0;
    // The parameters the condition uses, listed with it.
    std::array<int16_t, 5> params{};
    int8_t paramCount = 0;
    bool pattern = false;  // 131..134: listed with their threshold only
};

struct ParamEntry {
    ConditionTab tab = ConditionTab::None;
    int16_t labelEntry = 0;
    int32_t min = 0;
    int32_t max = 0;
    int32_t step = 1;
    int32_t clearValue = kKeptOnClear;  // the "清除选项" default
    int32_t designValue = 0;            // what a freshly opened dialog shows
};

const ConditionEntry& ConditionAt(int id);  // 0..160
const ParamEntry& ParamAt(int id);          // 0..140

// The ascending moving-average triples and the strictly ordered lower/upper pairs.
std::span<const std::array<int, 3>> MaTriples();
std::span<const std::pair<int, int>> OrderedPairs();
// The condition that excludes `id` (its opposite), or -1.
int OppositeCondition(int id);
// The single-choice group holding `id` (gaps 47..50, OBV 75..79) as [first, last], or {-1, -1}.
std::pair<int, int> SingleChoiceGroup(int id);
// Pattern-similarity conditions 131..134.
inline constexpr int kFirstPatternCondition = 131;
inline constexpr int kLastPatternCondition = 134;
inline constexpr int kTrendLengthParam = 120;
inline constexpr int kShortLengthParam = 123;

// Index presets Command10(2..7): the conditions each enables after clearing 1..12.
std::span<const int> IndexPreset(int button);

// The tabs whose enabled conditions the text listing shows, in its order.
std::span<const ConditionTab> ListedTabs();

}  // namespace wex
