#pragma once
// A recording user interface whose pending events run a piece of the test, as a click on a
// dialog (its stop button, its close box) would while a run reports its progress.
#include <functional>
#include <utility>

#include "core/user_interface.h"

namespace wex::test {

class EventsUi : public RecordingUserInterface {
  public:
    std::function<void()> onEvents;
    void Post(std::function<void()> f) override {
        f();
        if (onEvents) onEvents();
    }
};

}  // namespace wex::test
