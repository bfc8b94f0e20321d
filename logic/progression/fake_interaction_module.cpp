/*
 * Passes the given name on unchanged as an event and keeps no state.
 */
#include "logic/progression/fake_interaction_module.h"

namespace cairn {

void FakeInteractionModule::ProcessFakeInteraction(const std::string& fakeInteractionName) {
  events_->PushEvent(OnFakeInteractionEvent{fakeInteractionName});
}

}  // namespace cairn
