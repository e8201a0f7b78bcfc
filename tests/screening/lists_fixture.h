#pragma once
// A workspace with two small markets, the list texts the titles use and a recording chart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_paths.h"
#include "screening/chart_host.h"
#include "session/workspace.h"
#include "support/temp_dir.h"

namespace wex::test {

class RecordingChart : public ChartHost {
  public:
    void ReloadAndRedraw(Workspace& ws) override {
        ++reloads;
        lastRedrawFlag = ws.view.redrawFlag;
    }
    int reloads = 0;
    bool lastRedrawFlag = false;
};

class ListsTest : public ::testing::Test {
  protected:
    ListsTest() {
        ws.paths = MakeAppPaths(dir.path());
        EnsureWorkingDirectories(ws.paths);
        ws.ui = &ui;
        SetSecurities({"600000浦发银行", "600001邯郸钢铁", "600004白云机场", "600005武钢股份"},
                      {"000001平安银行", "000002万科Ａ", "000004国华网安"});
        for (int n = 0; n <= 300; ++n) ws.texts.captionTexts[n] = "T" + std::to_string(n);
        ws.texts.captionTexts[119] = "至";
        for (int n = 0; n < 100; ++n) ws.texts.messageTexts[n] = "M" + std::to_string(n);
    }

    // Market 1 holds the first group, market 3 the second; codes are the first six bytes.
    void SetSecurities(const std::vector<std::string>& shanghai,
                       const std::vector<std::string>& shenzhen) {
        ws.securities.entries = shanghai;
        ws.securities.entries.insert(ws.securities.entries.end(), shenzhen.begin(), shenzhen.end());
        ws.securities.initials.assign(ws.securities.entries.size(), "");
        ws.securities.position = 0;
        const auto count = static_cast<int32_t>(shanghai.size());
        Market& sh = ws.markets[0];
        sh.codeLength = 6;
        sh.firstIndex = shanghai.empty() ? -1 : 0;
        sh.lastIndex = count - 1;
        Market& sz = ws.markets[2];
        sz.codeLength = 6;
        sz.firstIndex = shenzhen.empty() ? -1 : count;
        sz.lastIndex = shenzhen.empty() ? -1 : ws.securities.Count() - 1;
    }

    // Rows of a slot as a search would leave them: index, key1 and the visible list.
    void FillSlot(int slot, const std::vector<int32_t>& indexes) {
        ResultList& list = ws.resultLists.lists[static_cast<size_t>(slot)];
        for (size_t r = 0; r < indexes.size(); ++r) {
            list.securityIndex[r] = indexes[r];
            list.key1[r] = static_cast<float>(r) + 0.5F;
            list.rows.push_back(ws.securities.entries[static_cast<size_t>(indexes[r])]);
        }
    }

    TempDir dir;
    Workspace ws;
    RecordingUserInterface ui;
    RecordingChart chart;
};

}  // namespace wex::test
