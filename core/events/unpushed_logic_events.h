#pragma once
// Logic events that are heard (analytics) but that no module of ours pushes yet: the tutorial's
// analytics report, whose saver is not written, and the empty location's removal, which nothing
// raises. Declared with the fields their hearers read.

#include <cstdint>
#include <string>

#include "core/events/event.h"
#include "core/records/enum.h"

namespace cairn {

// CommonModules
struct DeactivateEmptyLocationEvent {
  std::string LocationId;
  CAIRN_EVENT(DeactivateEmptyLocationEvent, "CommonModules");
};

// CommonModules.TutorialLogic
// How a tutorial step ended.
enum class CompletedType : int32_t { Passed = 0, Skip = 1 };
CAIRN_ENUM(CompletedType, "CommonModules.TutorialLogic.CompletedType", Passed, Skip)
// A step's analytics id, reported once per device history.
struct TutorialAnalyticsCompletedEvent {
  std::string TutorialId;
  CompletedType TutorialCompletedType = CompletedType::Passed;
  CAIRN_EVENT(TutorialAnalyticsCompletedEvent, "CommonModules.TutorialLogic");
};

}  // namespace cairn
