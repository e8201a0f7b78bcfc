#pragma once
// The lists workspace with day files for its Shanghai stocks, a template directory and the
// texts the template dialogs show.
#include <array>
#include <string>

#include "chart/templates.h"
#include "data/bar_loader.h"
#include "data/date_text.h"
#include "data/day_file.h"
#include "screening/lists_fixture.h"
#include "screening/selection_dialog_model.h"
#include "session/workspace_bars.h"
#include "support/day_series.h"

namespace wex::test {

inline constexpr int kDayBars = 120;

// n daily records from 2 January 2020 whose closes fall steadily (prices x 1000).
inline std::string FallingDayFile(int n, int32_t base) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        DayRecord r;
        r.date = AddDays(20200102, i);
        r.close = base - 20 * i;
        r.open = r.close + 10;
        r.high = r.close + 30;
        r.low = r.close - 30;
        r.amount = 90000;
        r.volume = 1000 + 7 * i;
        EncodeDayRecord(r, out);
    }
    return out;
}

class TemplateDialogsTest : public ListsTest {
  protected:
    TemplateDialogsTest() {
        // Market 1 holds the stocks (codes beginning with 6); market 3 is not searched.
        Market& sh = ws.markets[0];
        sh.enabled = 1;
        sh.dayDir = dir.path() + "day\\";
        sh.prefixStart = 1;
        sh.prefixLength = 1;
        sh.stockPrefixes = "6";
        for (int i = 0; i < 3; ++i) {
            const std::string code = ws.securities.entries[static_cast<size_t>(i)].substr(0, 6);
            dir.Write("day/" + code + ".DAY", RisingDayFile(kDayBars, 10000 * (i + 1)));
        }
        dir.Write("day/600005.DAY", FallingDayFile(kDayBars, 30000));
        ws.startDateText = "01-01-2019";
        ws.endDateText = "12-31-2021";
        ws.view.startDate = 20190101;
        ws.view.endDate = 20211231;
        FillSelectionDialog(ws, SelectionFill::All);
        ws.texts.captionTexts[201] = "2";  // two decimals
        ws.texts.messageTexts[51] = "----";
    }

    // Security `index` loaded as the main window's chart.
    void LoadChart(int index) {
        ws.securities.position = index;
        std::string status;
        LoadBarSeries(ws, -1, 1, status, ws.securities.entries[static_cast<size_t>(index)]);
    }

    // The chart of security `index` with four marks, stored as template n.
    void StoreTemplate(int n, int index, const std::array<int32_t, 4>& marks) {
        LoadChart(index);
        ws.view.markBars = marks;
        ws.view.markCount = 4;
        ASSERT_TRUE(SaveTemplate(ws, n, TemplateSaveMode::Overwrite));
    }
};

}  // namespace wex::test
