#include "indicators/indicators.h"
#include "indicators/kernels.h"

namespace wex {

void ClearLines(IndicatorContext& cx) {
    using kernels::kSeriesFirst;
    using kernels::kSeriesLast;
    kernels::Fill(cx.lines.line1, kSeriesFirst, kSeriesLast, 0.0F);
    kernels::Fill(cx.lines.line2, kSeriesFirst, kSeriesLast, 0.0F);
    kernels::Fill(cx.lines.line3, kSeriesFirst, kSeriesLast, 0.0F);
    kernels::SetResult(cx.lines, cx.view, 0, cx.lines.firstValid, 1);  // firstValid stays
}

bool ComputeIndicator(IndicatorContext& cx, int id, int first, int last) {
    if (id < 1 || id > 18) return false;
    const auto p = cx.params.p[static_cast<size_t>(id - 1)];
    switch (id) {
        case 1:
            CalcRsi(cx, first, last, p[0], p[1]);
            break;
        case 2:
            CalcObv(cx, first, last, p[0]);
            break;
        case 3:
            CalcKdj(cx, first, last, p[0], p[1], p[2]);
            break;
        case 4:
            CalcMacd(cx, first, last, p[0], p[1], p[2]);
            break;
        case 5:
            CalcWr(cx, first, last, p[0]);
            break;
        case 6:
            CalcBias(cx, first, last, p[0], p[1]);
            break;
        case 7:
            CalcDmi(cx, first, last, p[0]);
            break;
        case 8:
            CalcMtm(cx, first, last, p[0], p[1]);
            break;
        case 9:
            CalcSar(cx, first, last, p[0], p[1], p[2]);
            break;
        case 10:
            CalcVr(cx, first, last, p[0]);
            break;
        case 11:
            CalcArbr(cx, first, last, p[0]);
            break;
        case 12:
            CalcBoll(cx, first, last, p[0], p[1], p[2]);
            break;
        case 13:
            CalcZwc(cx, first, last, p[0], p[1], p[2]);
            break;
        case 14:
            CalcZwn(cx, first, last);
            break;
        case 16:
            CalcZwx(cx, first, last, p[0]);
            break;
        case 18: {
            // No cursor inside the range (none set yet, or left from a longer series): the
            // last bar, as the chart shows right after a load.
            int asOf = cx.view.cursorBar;
            if (asOf < first || asOf > last) asOf = last;
            CalcZwo(cx, first, asOf);
            break;
        }
        default:
            ClearLines(cx);
            break;  // 15 and 17
    }
    return true;
}

bool ComputeIndicator(Workspace& ws, int id, int first, int last) {
    IndicatorContext cx = ContextOf(ws);
    return ComputeIndicator(cx, id, first, last);
}

}  // namespace wex
