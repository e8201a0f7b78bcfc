#pragma once
// A recording user interface whose pending events run a piece of the test, as a click on a
// dialog (its stop button, its close box) would while a run lets events through.
#include <functional>

#include "core/user_interface.h"

namespace wex::test {

class EventsUi : public RecordingUserInterface {
  public:
    std::function<void()> onEvents;
    void ProcessEvents() override {
        if (onEvents) onEvents();
    }
};

}  // namespace wex::test
