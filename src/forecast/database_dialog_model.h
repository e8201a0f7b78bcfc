#pragma once
// The database dialog wexform5 ("创建(未来20日Ｋ线图快速预测)数据库"): builds the quick
// forecast's pattern database over every stock, from scratch or from where a stopped build
// ended, with a stop button and progress. The Qt dialog binds its controls to this model.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forecast/forecast_database.h"
#include "session/run_control.h"

namespace wex {

class ChartHost;
struct Workspace;

inline constexpr int kDatabaseDialogSection = 105;

// Entries of the dialog's texts (section 105).
namespace database_text {
inline constexpr int kLabel = 1;  // Label1
inline constexpr int kRecreateQuestion = 2;
inline constexpr int kDeleting = 3;
inline constexpr int kInterrupted = 4;  // status when a stopped build can go on
inline constexpr int kWriting = 5;      // status while the files are written
inline constexpr int kRecreate = 8;     // Command2
inline constexpr int kContinue = 9;     // Command3
inline constexpr int kStop = 10;        // Command1
inline constexpr int kBack = 11;        // Command5
}  // namespace database_text

class DatabaseDialogModel {
  public:
    // OpenDatabaseDialog: keeps a copy of the dialog texts now loaded (section 105), remembers
    // the main window's view and sets the buttons from "temp.ini".
    explicit DatabaseDialogModel(Workspace& ws);

    const std::string& Text(int entry) const;
    // The menu item's caption after the program title.
    std::string Caption() const;

    // "重新创建": after the OK/Cancel question, deletes the database and builds it anew.
    void Recreate();
    // "接上次": goes on from the position "temp.ini" keeps.
    void Continue();
    // "停止": the build ends after the security being merged; what it merged is written.
    void Stop();

    bool recreateEnabled() const { return !control_.running(); }
    bool continueEnabled() const { return !control_.running() && resumable_; }
    bool stopEnabled() const { return control_.running(); }
    bool backEnabled() const { return !control_.running(); }
    bool running() const { return control_.running(); }

    const std::string& status() const { return control_.status(); }
    int progressDone() const { return control_.progressDone(); }
    int progressTotal() const { return control_.progressTotal(); }
    // What the last build did.
    const DatabaseBuildOutcome& lastOutcome() const { return outcome_; }

    // `changed` (if set) is told whenever what the dialog shows changed.
    void SetChangeListener(std::function<void()> changed) {
        control_.SetChangeListener(std::move(changed));
    }
    // Workers of a build (all cores when not set).
    void SetJobs(int jobs) { jobs_ = jobs; }

    // Closing: refused while a build runs (the build stops); otherwise the view is restored.
    // True when the dialog may close.
    bool RequestClose(ChartHost& chart);
    bool closed() const { return control_.closed(); }

  private:
    void ReadState();  // BuildForecastDatabase(0)
    // The build on the run's thread; a rebuild deletes the old database there first.
    void Run(DatabaseBuildMode mode);
    // The status while the files are written.
    std::string WritingText() const;

    Workspace& ws_;
    std::vector<std::string> texts_;
    RunControl control_;
    bool resumable_ = false;
    int jobs_ = DefaultJobs();
    DatabaseBuildOutcome outcome_;
};

}  // namespace wex
