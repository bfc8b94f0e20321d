/*
 * Logs each start, then fails it at once if unscripted, or goes busy and leaves the scripted
 * answer to the scheduler.
 */
#include "platform/sdk/fake_engine_services.h"

#include <utility>

namespace cairn::sdk {

void FakeEngineServices::Initialize(std::function<void()> done, std::function<void(std::string)> failed) {
  Add("Initialize");
  if (!answer_) {
    if (unscripted_) unscripted_({"Initialize", ""});
    failed("unscripted");
    return;
  }
  // A copy, so scripting again meanwhile does not alter this start.
  const Answer answer = *answer_;
  state_ = EngineServicesState::Initializing;
  answers_.After(answer.After, [this, answer, done = std::move(done), failed = std::move(failed)] {
    // Set before either callback, which may ask for the state.
    state_ = answer.Started && !answer.Breaks ? EngineServicesState::Initialized : EngineServicesState::Uninitialized;
    if (answer.Breaks) {
      failed(*answer.Breaks);
    } else {
      done();
    }
  });
}

}  // namespace cairn::sdk
