#pragma once
// How the engine talks to the user. The GUI implements it with message boxes and a status bar,
// wexcli prints to stderr, tests record the calls.
#include <functional>
#include <string>
#include <vector>

namespace wex {

enum class MessageKind { Error = 1, Warning = 2, Information = 3 };

class UserInterface {
  public:
    virtual ~UserInterface() = default;
    virtual void ShowMessage(const std::string& text, const std::string& title,
                             MessageKind kind) = 0;
    // OK/Cancel question; true for OK.
    virtual bool AskOkCancel(const std::string& text, const std::string& title,
                             bool defaultCancel) = 0;
    virtual void SetStatus(const std::string& text) = 0;
    // Progress of a long run, 0..total.
    virtual void Progress(int done, int total) = 0;
    // Runs `work` where it does not hold the window up (another thread), then `done` on the
    // window's thread. Without a window: both at once, in order.
    virtual void StartTask(std::function<void()> work, std::function<void()> done) {
        work();
        done();
    }
    // Runs `f` on the window's thread, soon; without a window at once.
    virtual void Post(std::function<void()> f) { f(); }
    // The hourglass pointer on (true) or back (false); calls nest and come in pairs.
    virtual void SetBusy(bool /*busy*/) {}
};

// Shows the hourglass pointer for as long as it lives, so every way out of a piece of work
// (an early return, an exception) restores the pointer.
class BusyPointer {
  public:
    explicit BusyPointer(UserInterface* ui) : ui_(ui) {
        if (ui_ != nullptr) ui_->SetBusy(true);
    }
    ~BusyPointer() {
        if (ui_ != nullptr) ui_->SetBusy(false);
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    UserInterface* ui_;
};

// Records every call; answers questions with a fixed reply.
class RecordingUserInterface : public UserInterface {
  public:
    struct Message {
        std::string text;
        std::string title;
        MessageKind kind;
        int busy = 0;  // hourglass depth while it was shown
    };
    std::vector<Message> messages;
    std::vector<std::string> questions;
    std::vector<std::string> statuses;
    bool answer = true;
    int busy = 0;       // current hourglass depth
    int busyCalls = 0;  // times the hourglass was switched on

    void ShowMessage(const std::string& text, const std::string& title, MessageKind kind) override {
        messages.push_back({text, title, kind, busy});
    }
    bool AskOkCancel(const std::string& text, const std::string& /*title*/,
                     bool /*defaultCancel*/) override {
        questions.push_back(text);
        return answer;
    }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void Progress(int /*done*/, int /*total*/) override {}
    void SetBusy(bool on) override {
        busy += on ? 1 : -1;
        if (on) ++busyCalls;
    }
};

// Prints messages to stderr; answers questions with OK.
class ConsoleUserInterface : public UserInterface {
  public:
    void ShowMessage(const std::string& text, const std::string& title, MessageKind kind) override;
    bool AskOkCancel(const std::string& text, const std::string& title,
                     bool defaultCancel) override;
    void SetStatus(const std::string& text) override;
    void Progress(int done, int total) override;
};

}  // namespace wex
