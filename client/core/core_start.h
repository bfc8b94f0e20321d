#pragma once
// The start of a component that needs the initialised core: its set-up runs now when the core is
// initialised, else its handler hears the core's GameCoreInitializeEvent and sets up then. In a
// world without a core (or without its event bridge yet) nothing happens. Main thread only.
//
//   void SoundPlayer::OnAwake() {
//     SetUpNowOrOnCoreInitialize<&SoundPlayer::OnGameCoreInitialize>(*this, [this] { Setup(); });
//   }

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"

namespace cairn {

// How the start went: no core to start with, set up at once, or waiting for the core.
enum class CoreStart { NoCore, SetUpNow, OnInitialize };

template <auto OnInitialize, class C, class SetUp>
CoreStart SetUpNowOrOnCoreInitialize(C& component, SetUp&& setUp) {
  GameCore* core = GameCore::Instance(component.GetWorld());
  if (core == nullptr) return CoreStart::NoCore;
  if (core->IsInitialized()) {
    setUp();
    return CoreStart::SetUpNow;
  }
  if (!core->HasGameEvents()) return CoreStart::NoCore;
  core->GameEvents().SubscribeTo(BindEventHandler<OnInitialize>(&component));
  return CoreStart::OnInitialize;
}

}  // namespace cairn
