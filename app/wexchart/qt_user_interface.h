#pragma once
// The engine's questions and messages as Qt message boxes; status and progress go to whatever
// the main window connects.
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>

#include "core/user_interface.h"

namespace wex {

class QtUserInterface : public UserInterface {
  public:
    QtUserInterface();
    ~QtUserInterface() override;
    QtUserInterface(const QtUserInterface&) = delete;
    QtUserInterface& operator=(const QtUserInterface&) = delete;

    // Boxes are centred on this window once it exists.
    void SetParent(QWidget* parent) { parent_ = parent; }
    void SetStatusSink(std::function<void(const std::string&)> sink) {
        statusSink_ = std::move(sink);
    }
    void SetProgressSink(std::function<void(int, int)> sink) { progressSink_ = std::move(sink); }

    void ShowMessage(const std::string& text, const std::string& title, MessageKind kind) override;
    bool AskOkCancel(const std::string& text, const std::string& title,
                     bool defaultCancel) override;
    void SetStatus(const std::string& text) override;
    void Progress(int done, int total) override;
    // The work on a thread of its own, `done` back on the window's thread when it returned.
    void StartTask(std::function<void()> work, std::function<void()> done) override;
    // Queued to the window's thread.
    void Post(std::function<void()> f) override;
    // The window closes: waits for the tasks still running (their runs were told to stop) and
    // drops what they would still have shown.
    void WaitForTasks();
    int runningTasks() const { return static_cast<int>(tasks_.size()); }
    // The wait cursor over the whole application.
    void SetBusy(bool busy) override;

  private:
    // Queued calls and finished tasks are taken on the thread that made it: the window's.
    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
    std::set<QThread*> tasks_;
    QPointer<QWidget> parent_;
    std::function<void(const std::string&)> statusSink_;
    std::function<void(int, int)> progressSink_;
};

}  // namespace wex
