#pragma once
// The client events of base building with fields, pushed by the build manager, the anchors and
// the build units; the building window and the notifications turn them into messages. The
// events without fields (ActivateBuildMode, RemovePrebuildEvent, ...) are in
// core/events/client_events.h.

#include <cstdint>

#include "core/events/event.h"

namespace cairn {

class BuildableObject;
class BuildUnit;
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

// A new preview was created.
struct GenerateNewPrebuildEvent {
  ::cairn::BuildUnit* ActualPreBuild = nullptr;
  CAIRN_EVENT(GenerateNewPrebuildEvent, "Core.Building");
};

// A built unit became selected.
struct OnSelectNewActualBuild {
  ::cairn::BuildUnit* ActualBuild = nullptr;
  CAIRN_EVENT(OnSelectNewActualBuild, "Core.Building");
};

// A tap on an anchor of the wrong kind.
struct WrongAnchorClickEvent {
  const ::cairn::BuildableObject* Item = nullptr;
  CAIRN_EVENT(WrongAnchorClickEvent, "Core.Building");
};

// The logic refused a removal.
struct CantRemoveBuildEvent {
  const ::cairn::BuildableObject* Item = nullptr;
  bool IsFactoryPrebuild = false;
  CAIRN_EVENT(CantRemoveBuildEvent, "Core.Building");
};

// The logic refused moving.
struct CanNotOnMoveBuildModeEvent {
  const ::cairn::BuildableObject* Item = nullptr;
  CAIRN_EVENT(CanNotOnMoveBuildModeEvent, "Core.Building");
};

}  // namespace cairn
