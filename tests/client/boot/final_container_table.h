#pragma once
// The final container's client components in the order the start-up sets them up, written out
// by hand from the game's table of them: for each, the component the table names, the name its
// set-up logs ("Setupping <name>"), whether the game holds the real component or a stand-in, and
// for a stand-in the part of the game that brings the real one. A row's kind is checked as it
// compiles: a stand-in row's type is a client::StandInComponent, a real row's is not. The audio
// package comes a frame after the 25th entry and logs no set-up of its own.

#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <type_traits>
#include <vector>

#include "client/boot/client_singletons.h"
#include "client/config/remote_config_manager.h"
#include "client/ui/hud/notifications_manager.h"
#include "client/sound/sound_controller.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/population/spawn_controller.h"
#include "core/di/service_collection.h"
#include "engine/scene/world.h"

namespace cairn::testsupport {

enum class Held { Real, StandIn };

// A container's answer for a type: its object, or null.
using Resolver = std::function<std::shared_ptr<void>(di::ServiceKey)>;

struct FinalContainerEntry {
  int Number;                  // in the game's table; 0 for the audio package
  std::string_view Component;  // as the table names it
  std::string_view SetUpAs;    // as the set-up logs it; empty: no line of its own
  Held Kind;
  std::string_view AwaitedPart;  // a stand-in's: what brings the real component
  // What the container gives for the entry's type: the world's single live instance of it, null
  // (not registered), or another object.
  enum class Answer { TheInstance, None, Another };
  Answer (*Resolve)(const Resolver& container, engine::World& world);
};

template <class T, Held Kind>
FinalContainerEntry ContainerEntry(int number, std::string_view component, std::string_view setUpAs,
                                   std::string_view awaitedPart = {}) {
  static_assert((Kind == Held::StandIn) == std::is_base_of_v<client::StandInComponent, T>,
                "the row's kind is not the component's: a stand-in row names a StandInComponent, a real one does not");
  return {number,
          component,
          setUpAs,
          Kind,
          awaitedPart,
          [](const Resolver& container, engine::World& world) {
            const std::shared_ptr<void> held = container(di::ServiceKey(typeid(T)));
            if (held == nullptr) return FinalContainerEntry::Answer::None;
            const bool live = T::HasInstance(world) && static_cast<T*>(held.get()) == &T::Instance(world);
            return live ? FinalContainerEntry::Answer::TheInstance : FinalContainerEntry::Answer::Another;
          }};
}

inline const std::vector<FinalContainerEntry>& FinalContainerTable() {
  using H = Held;
  static const std::vector<FinalContainerEntry> table = {
      ContainerEntry<ui::UiWindowsManager, H::Real>(1, "UiWindowsManager", "UiWindowsManager"),
      ContainerEntry<client::PremiumController, H::Real>(2, "PremiumController", "PremiumController"),
      ContainerEntry<CombatIndicateShower, H::Real>(3, "CombatIndicateShower", "CombatIndicateShower"),
      ContainerEntry<effects::EffectsController, H::Real>(4, "EffectsController", "EffectsController"),
      ContainerEntry<client::RateUsController, H::Real>(5, "RateUsController", "RateUsController"),
      ContainerEntry<client::DailyRewardController, H::Real>(6, "DailyRewardController", "DailyRewardController"),
      ContainerEntry<SoundController, H::Real>(7, "SoundController", "SoundController"),
      ContainerEntry<ProjectileController, H::Real>(8, "ProjectileController", "ProjectileController"),
      ContainerEntry<client::AdvertisementManager, H::Real>(9, "AdvertisementManager", "AdvertisementManager"),
      ContainerEntry<client::ConsumablesTickController, H::Real>(10, "ConsumablesTickController",
                                                                 "ConsumablesTickController"),
      ContainerEntry<effects::VFXPool, H::Real>(11, "VFXPool", "VFXPool"),
      ContainerEntry<client::TickController, H::Real>(12, "TickController", "TickController"),
      ContainerEntry<SpawnController, H::Real>(13, "SpawnController", "SpawnController"),
      ContainerEntry<client::RewardForOnlineTimeManager, H::Real>(14, "RewardForOnlineTimeManager",
                                                                  "RewardForOnlineTimeManager"),
      ContainerEntry<client::AdvertisementManager, H::Real>(15, "AdvertisementManager", "AdvertisementManager"),
      ContainerEntry<client::SpecialOfferController, H::Real>(16, "SpecialOfferController", "SpecialOfferController"),
      ContainerEntry<client::NoAdsOfferController, H::StandIn>(17, "NoAdsOfferController", "NoAdsOfferController",
                                                               "the no-ads offer"),
      ContainerEntry<client::ExternalOfferSystem, H::Real>(18, "ExternalOfferSystem", "ExternalOfferSystem"),
      ContainerEntry<RemoteConfigManager, H::Real>(19, "RemoteConfigManager", "RemoteConfigManager"),
      ContainerEntry<client::SoundPlayer, H::Real>(20, "SoundPlayer", "SoundPlayer"),
      ContainerEntry<BuffsTickController, H::Real>(21, "BuffsClientController", "BuffsTickController"),
      ContainerEntry<HomeRegenManager, H::Real>(22, "HomeRegenManager", "HomeRegenManager"),
      ContainerEntry<client::RedirectController, H::Real>(23, "RedirectController", "RedirectController"),
      ContainerEntry<client::PetsEnclosureController, H::Real>(24, "PetsEnclosureController", "PetsEnclosureController"),
      ContainerEntry<client::TutorialController, H::Real>(25, "TutorialController", "TutorialController"),
      ContainerEntry<client::AudioPackage, H::StandIn>(0, "the audio package", "", "the platform's audio"),
      ContainerEntry<client::PushOnPopUpTracker, H::Real>(26, "PushOnPopUpTracker", "PushOnPopUpTracker"),
      ContainerEntry<ui::NotificationsManager, H::Real>(27, "NotificationsManager", "NotificationsManager"),
  };
  return table;
}

}  // namespace cairn::testsupport
