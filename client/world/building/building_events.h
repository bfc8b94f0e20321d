#pragma once
// The client events of base building that the anchors and the build units push; the building
// window and the notifications turn them into messages.

#include <cstdint>

#include "core/events/event.h"

namespace cairn {

class BuildableObject;
enum class CanBuildResult : int32_t;
enum class BuildObjectUpgradeState : int32_t;

// A unit's moving flag was written, either way.
struct OnSetMoveMode {
  bool IsMoving = false;
  CAIRN_EVENT(OnSetMoveMode, "Core.Building");
};

// A build or a move was refused; Item is the unit's definition.
struct CanNotBuildOnCurrentAnchorEvent {
  const ::cairn::BuildableObject* Item = nullptr;
  CanBuildResult Reason{};
  CAIRN_EVENT(CanNotBuildOnCurrentAnchorEvent, "Core.Building");
};

// A new preview found no anchor and destroyed itself.
struct CanNotAutoFindPrebuildAnchor {
  const ::cairn::BuildableObject* BuildableObject = nullptr;
  CAIRN_EVENT(CanNotAutoFindPrebuildAnchor, "Core.Building");
};

// An upgrade was refused, with the logic's reason.
struct CanNotUpgradeBuildEvent {
  ::cairn::BuildObjectUpgradeState BuildObjectUpgradeState{};
  CAIRN_EVENT(CanNotUpgradeBuildEvent, "Core.Building");
};

}  // namespace cairn
