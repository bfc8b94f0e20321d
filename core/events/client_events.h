/*
 * Declares empty value types whose only content is their identity: a handler learns what happened
 * from the event's type alone. CAIRN_EVENT gives each one the marker that the EventType concept
 * demands, plus the namespace and name that are checked against the catalogue at compile time.
 * None derives from ReferenceRecord, so a deferred push carries a copy, which has no state to go
 * stale.
 */
#pragma once
// The client events that carry no data, pushed and handled through the client's event bridge.
// Events with fields are declared beside the client code that pushes them; events nested in a
// class (`AttackStateBehaviour.AttackEnd`) with that class.

#include "core/events/event.h"

namespace cairn {

// (global)
struct MotorcycleGetOutButtonClickEvent {
  CAIRN_EVENT(MotorcycleGetOutButtonClickEvent, "");
};
struct TermsOfServiceAcceptedEvent {
  CAIRN_EVENT(TermsOfServiceAcceptedEvent, "");
};
struct TermsOfServiceDeclineEvent {
  // The first argument must be the enclosing struct. Naming another catalogued event here could
  // still pass the macro's own assertion; the mismatch shows only where AgreesWithEventCatalogue
  // compares EventSelf with the type.
  CAIRN_EVENT(TermsOfServiceDeclineEvent, "");
};

// Core
struct DeleteUserEvent {
  CAIRN_EVENT(DeleteUserEvent, "Core");
};
struct GameCoreDestroyEvent {
  CAIRN_EVENT(GameCoreDestroyEvent, "Core");
};
struct GameCoreInitializeEvent {
  CAIRN_EVENT(GameCoreInitializeEvent, "Core");
};

// Core.Building
struct ActivateBuildMode {
  // With two arguments, CAIRN_EVENT_TOP lands in the selector's fourth slot, so EventName becomes
  // "ActivateBuildMode". Renaming the struct therefore changes the looked-up name;
  // CAIRN_EVENT_STORED_AS keeps the old spelling.
  CAIRN_EVENT(ActivateBuildMode, "Core.Building");
};
struct DeactivateBuildMode {
  CAIRN_EVENT(DeactivateBuildMode, "Core.Building");
};
struct OnTapFreePlaceBuildingEvent {
  CAIRN_EVENT(OnTapFreePlaceBuildingEvent, "Core.Building");
};
struct RemovePrebuildEvent {
  CAIRN_EVENT(RemovePrebuildEvent, "Core.Building");
};
struct TapOnRegionCellEvent {
  CAIRN_EVENT(TapOnRegionCellEvent, "Core.Building");
};

// Core.CairnCharacter
struct NoResourcesToCollectEvent {
  CAIRN_EVENT(NoResourcesToCollectEvent, "Core.CairnCharacter");
};

// Core.Environments
struct UnlockableObjectUnlock {
  CAIRN_EVENT(UnlockableObjectUnlock, "Core.Environments");
};

// Core.GlobalMap
struct ResetOnMotorcycleAnimationEvent {
  CAIRN_EVENT(ResetOnMotorcycleAnimationEvent, "Core.GlobalMap");
};

// Core.Interactions
struct EndLongUseEvent {
  CAIRN_EVENT(EndLongUseEvent, "Core.Interactions");
};
struct EndUseEvent {
  CAIRN_EVENT(EndUseEvent, "Core.Interactions");
};
struct StopUseEvent {
  CAIRN_EVENT(StopUseEvent, "Core.Interactions");
};

// Core.Loading
struct EndLoaderEvent {
  // No field links an end to a particular StartLoaderEvent, so a handler cannot match them by
  // content.
  CAIRN_EVENT(EndLoaderEvent, "Core.Loading");
};
struct StartLoaderEvent {
  CAIRN_EVENT(StartLoaderEvent, "Core.Loading");
};

// Core.Transport
struct MotoCantGetOutHighSpeed {
  CAIRN_EVENT(MotoCantGetOutHighSpeed, "Core.Transport");
};
// The obstacle case is told from MotoCantGetOutHighSpeed by type only, so reacting to both takes
// two handlers.
struct MotoCantGetOutObstacle {
  CAIRN_EVENT(MotoCantGetOutObstacle, "Core.Transport");
};
struct MotoNoFuelEvent {
  CAIRN_EVENT(MotoNoFuelEvent, "Core.Transport");
};
struct MotoNoFuelGetInEvent {
  CAIRN_EVENT(MotoNoFuelGetInEvent, "Core.Transport");
};
struct TryMoveWithNoCharge {
  CAIRN_EVENT(TryMoveWithNoCharge, "Core.Transport");
};

// Core.UI
struct CanNotShowRevivalTraderAdsEvent {
  CAIRN_EVENT(CanNotShowRevivalTraderAdsEvent, "Core.UI");
};
struct CustomizationViewOpen {
  CAIRN_EVENT(CustomizationViewOpen, "Core.UI");
};
struct LongShowingWaitView {
  CAIRN_EVENT(LongShowingWaitView, "Core.UI");
};
struct SessionStartEvent {
  CAIRN_EVENT(SessionStartEvent, "Core.UI");
};
struct SpecialOffersAtSessionStartFinishedEvent {
  CAIRN_EVENT(SpecialOffersAtSessionStartFinishedEvent, "Core.UI");
};

// Core.UI.LocationView
struct ClickGlobalMapLocationOfferButtonEvent {
  CAIRN_EVENT(ClickGlobalMapLocationOfferButtonEvent, "Core.UI.LocationView");
};

// Core.UI.Shop
struct ShowSpendMoneyFalseDialogueEvent {
  CAIRN_EVENT(ShowSpendMoneyFalseDialogueEvent, "Core.UI.Shop");
};

// SocialNetworks
struct ContinueOfflineEvent {
  // The string is a catalogue key, not a C++ scope: this struct lives in cairn like the others, so
  // struct names must be unique across all the groups.
  CAIRN_EVENT(ContinueOfflineEvent, "SocialNetworks");
};

// Sound
struct OnSoundControllerInitializedEvent {
  CAIRN_EVENT(OnSoundControllerInitializedEvent, "Sound");
};

}  // namespace cairn
