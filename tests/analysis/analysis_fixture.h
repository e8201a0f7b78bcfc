#pragma once
// A workspace with one market of stocks (prefix "6") and an index, their fundamentals texts in
// a directory written the Windows way, and a recording chart.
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
    void ReloadAndRedraw(Workspace&) override { ++reloads; }
    int reloads = 0;
};

class AnalysisTest : public ::testing::Test {
  protected:
    AnalysisTest() {
        ws.paths = MakeAppPaths(dir.path());
        EnsureWorkingDirectories(ws.paths);
        ws.ui = &ui;
        for (int n = 0; n < 100; ++n)
            ws.texts.messageTexts[static_cast<size_t>(n)] = "M" + std::to_string(n);
        for (int n = 0; n <= 300; ++n)
            ws.texts.captionTexts[static_cast<size_t>(n)] = "T" + std::to_string(n);
        ws.endDateText = "12-31-2024";
    }

    // Securities "6000nn" (stocks) after the index "000001"; selection of all.
    void SetSecurities(int stocks) {
        ws.securities.entries = {"000001上证指数"};
        for (int i = 0; i < stocks; ++i) ws.securities.entries.push_back(Code(i) + "股票");
        ws.securities.initials.assign(ws.securities.entries.size(), "");
        ws.securities.position = 0;
        Market& m = ws.markets[0];
        m.codeLength = 6;
        m.prefixStart = 1;
        m.prefixLength = 1;
        m.stockPrefixes = "6";
        m.firstIndex = 0;
        m.lastIndex = ws.securities.Count() - 1;
        m.fundamentalsDir = dir.path() + "DATA\\ Base";  // blanks and no final separator
        ws.selection.flags.assign(ws.securities.entries.size(), '1');
    }
    static std::string Code(int i) {
        std::string n = std::to_string(i);
        return "6" + std::string(5 - n.size(), '0') + n;
    }
    // The fundamentals file of stock i, in GBK, under a lower-case directory and extension.
    void WriteF10(int i, const std::string& utf8) {
        dir.WriteGbk("data/base/" + Code(i) + ".txt", utf8);
    }
    void WriteF10Bytes(int i, const std::string& bytes) {
        dir.Write("data/base/" + Code(i) + ".TXT", bytes);
    }

    TempDir dir;
    Workspace ws;
    RecordingUserInterface ui;
    RecordingChart chart;
};

}  // namespace wex::test
