#include "chart/reference_index.h"

#include <cctype>
#include <memory>
#include <string>

#include "data/bar_loader.h"
#include "indicators/primitives.h"

namespace wex {

namespace {

// The view fields a reference load must leave as they were.
struct KeptView {
    int32_t firstBar, lastBar, firstVisible, lastVisible, cursorBar, lastDisplayBar, markCount;
    int32_t loadingFlag;
    std::array<int32_t, 4> markBars;

    explicit KeptView(const ViewState& v)
        : firstBar(v.firstBar),
          lastBar(v.lastBar),
          firstVisible(v.firstVisible),
          lastVisible(v.lastVisible),
          cursorBar(v.cursorBar),
          lastDisplayBar(v.lastDisplayBar),
          markCount(v.markCount),
          loadingFlag(v.loadingFlag),
          markBars(v.markBars) {}

    void Restore(ViewState& v) const {
        v.firstBar = firstBar;
        v.lastBar = lastBar;
        v.firstVisible = firstVisible;
        v.lastVisible = lastVisible;
        v.cursorBar = cursorBar;
        v.lastDisplayBar = lastDisplayBar;
        v.markCount = markCount;
        v.loadingFlag = loadingFlag;
        v.markBars = markBars;
    }
};

void ComputeAverages(ReferenceIndex& ref, int period1, int period2, int period3) {
    const std::array<int, 3> periods = {period1, period2, period3};
    for (size_t k = 0; k < 3; ++k)
        MovingAverage(ref.refClose, ref.refFirst, ref.refLast, periods[k], ref.refMaTable[k]);
    ref.refMaPeriods = periods;
}

}  // namespace

void LoadReferenceIndex(Workspace& ws, ReferenceIndex& ref, int market) {
    ref.refClose.v.fill(0.0F);
    ref.refDates.v.fill(0);
    ref.refFirst = ref.refLast = 0;
    if (market < 1 || market > static_cast<int>(ws.markets.size())) return;
    const Market& m = ws.markets[static_cast<size_t>(market - 1)];
    if (m.enabled == 0) return;

    // The security's series is large: keep it off the stack.
    const auto keptBars = std::make_unique<BarSeries>(ws.bars);
    const KeptView keptView(ws.view);
    const float keptLastClose = ws.lastClose;

    const int position = m.firstIndex + m.indexOffset;
    std::string status = ws.texts.Message(36);
    if (m.firstIndex >= 0 && position >= 0 && position < ws.securities.Count()) {
        LoadBarSeries(ws, -1, market, status, ws.securities.entries[static_cast<size_t>(position)]);
    } else {
        ws.view.loadingFlag = 1;  // no index entry: nothing to load
    }
    if (ws.view.loadingFlag > 0) {
        for (char& c : status) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ws.ui != nullptr) ws.ui->ShowMessage(status, ws.texts.Message(1), MessageKind::Error);
    } else {
        ref.refFirst = ws.view.firstBar;
        ref.refLast = ws.view.lastBar;
        for (int bar = ref.refFirst; bar <= ref.refLast; ++bar) {
            ref.refClose[bar] = ws.bars.close[bar];
            ref.refDates[bar] = ws.bars.date[bar];
        }
    }

    ws.bars = *keptBars;
    keptView.Restore(ws.view);
    ws.lastClose = keptLastClose;
}

const ReferenceIndex& GetReferenceIndex(Workspace& ws, ReferenceIndex& ref, int market, int period1,
                                        int period2, int period3) {
    const bool cached =
        ref.refLast != -1 && ref.refPeriod == ws.view.dataPeriod && ref.refMarket == market;
    if (cached) {
        const std::array<int, 3> periods = {period1, period2, period3};
        if (period1 > 0 && periods != ref.refMaPeriods)
            ComputeAverages(ref, period1, period2, period3);
        return ref;
    }
    LoadReferenceIndex(ws, ref, market);
    ref.refPeriod = ws.view.dataPeriod;
    ref.refMarket = market;
    if (period1 > 0) ComputeAverages(ref, period1, period2, period3);
    return ref;
}

}  // namespace wex
