#include "session/startup.h"

#include <set>

#include "core/encoding.h"
#include "core/file_util.h"
#include "data/date_text.h"
#include "data/security_list.h"
#include "session/config_colors.h"
#include "session/config_mark.h"
#include "session/config_stat.h"
#include "session/config_system.h"
#include "session/securities.h"
#include "session/view_settings.h"
#include "session/workspace_texts.h"

namespace wex {

namespace {

std::string DirectoryOf(const std::string& path) {
    const std::string native = NativeSeparators(path);
    const size_t slash = native.rfind('/');
    return slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
}

// Removes what saves cut short by a kill or a crash left: the temporary files in the
// directories the program writes its own files to (a few dozen names, not the day files).
void RemoveStaleTemporaryFiles(const Workspace& ws) {
    std::set<std::string> dirs = {ws.paths.programDir, ws.paths.generalDir, ws.paths.txtDir};
    for (const Market& market : ws.markets) {
        if (!market.nameFile.empty()) dirs.insert(DirectoryOf(market.nameFile));
        const std::string ownCode =
            TrimRight(market.ownCodeSource.substr(0, market.ownCodeSource.find('+')));
        if (!ownCode.empty()) dirs.insert(DirectoryOf(ownCode));
    }
    for (const std::string& dir : dirs)
        if (!dir.empty()) RemoveStaleTempFiles(dir);
}

}  // namespace

bool InitialiseEngine(Workspace& ws, const std::string& programDir) {
    ws.paths = MakeAppPaths(programDir);
    EnsureWorkingDirectories(ws.paths);
    if (!LoadTextSection(ws, 1000)) {
        // No text table yet, so this one message cannot come from it.
        if (ws.ui != nullptr) {
            ws.ui->ShowMessage("File " + ws.paths.programDir + "Echines.txt no exist.", "Error",
                               MessageKind::Error);
        }
        return false;
    }
    LoadTextSection(ws, 2000);
    LoadTextSection(ws, 3000);

    ReadBackgroundList(ws);
    ReadMarkFile(ws);
    ReadConfiguration(ws);
    RemoveStaleTemporaryFiles(ws);
    ReadStatParams(ws);
    BuildSecurityList(ws);
    LoadColourScheme(ws, -9999, 0);
    LoadViewSettings(ws);

    // The start-up date range: about 2048 trading days back from today.
    const int32_t today = TodayDate();
    ws.view.startDate = AddDays(today, -2867);
    ws.view.endDate = today;
    ws.startDateText = FormatDateText(today, -2867);
    ws.endDateText = FormatDateText(today, 0);
    ws.view.redrawFlag = true;
    ws.view.adjustMode = false;
    ws.view.dataPeriod = DataPeriod::Day;
    ws.view.selectedScore = -1;
    return true;
}

}  // namespace wex
