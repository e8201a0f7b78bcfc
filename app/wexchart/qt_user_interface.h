#pragma once
// The engine's questions and messages as Qt message boxes; status and progress go to whatever
// the main window connects.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/user_interface.h"

namespace wex {

class QtUserInterface : public UserInterface {
  public:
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
    void ProcessEvents() override;
    // The wait cursor over the whole application.
    void SetBusy(bool busy) override;

  private:
    QPointer<QWidget> parent_;
    std::function<void(const std::string&)> statusSink_;
    std::function<void(int, int)> progressSink_;
};

}  // namespace wex
