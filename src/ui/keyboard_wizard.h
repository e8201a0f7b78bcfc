#pragma once
// The keyboard wizard: characters typed on the main window find a security by code or name
// initials, or an indicator by its short name.
#include <string>
#include <vector>

#include "session/workspace.h"

namespace wex {

class KeyboardWizard {
  public:
    static constexpr size_t kMaxLength = 6;

    enum class Action { None, Run, Escape };
    // One typed character (key press). Returns Run when the wizard must run (Enter, Space),
    // Escape for Esc; the buffer changes as the key says.
    Action KeyPress(const Workspace& ws, char key);

    struct Result {
        enum class Kind { Nothing, Indicator, Securities } kind = Kind::Nothing;
        int indicatorIndex = -1;     // 0..17 for Kind::Indicator
        std::vector<int> positions;  // SecurityList positions found, in list order
    };
    // Runs the wizard on the buffer (Text1text); the buffer is cleared.
    Result Run(const Workspace& ws);

    const std::string& Buffer() const { return buffer_; }
    void Clear() { buffer_.clear(); }

  private:
    std::string buffer_;
};

}  // namespace wex
