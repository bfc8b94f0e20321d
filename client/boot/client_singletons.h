#pragma once
// The client's scene-independent singleton components that the final container holds, by the
// names the rest of the client finds them under. The tick controllers (tick_controllers.h), the
// advert manager (client/ads/advertisement_manager.h), the combat texts
// (client/character/combat/combat_indicate_shower.h), the effect pools, the enemy projectiles
// (client/ai/projectiles/projectile_controller.h) and home healing are the real ones. Until the
// window system, the sound, the controllers of the player and of the offers and the rest are
// written, each other one is an empty component of its name: the final container's order and the
// loading progress it adds are the game's own already, and the real component takes its
// stand-in's place.

#include "client/ads/advertisement_manager.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/boot/singleton_component.h"
#include "client/boot/tick_controllers.h"
#include "client/character/combat/combat_indicate_shower.h"
#include "client/character/components/home_regen_manager.h"
#include "client/character/effects/effects_controller.h"
#include "client/character/effects/vfx_pool.h"
#include "client/notifications/push_on_pop_up_tracker.h"

namespace cairn::client {

#define CAIRN_CLIENT_SINGLETON(Name) \
  class Name final : public cairn::SingletonComponent<Name> {}

CAIRN_CLIENT_SINGLETON(UiWindowsManager);
CAIRN_CLIENT_SINGLETON(PremiumController);
using cairn::CombatIndicateShower;
using effects::EffectsController;
CAIRN_CLIENT_SINGLETON(RateUsController);
CAIRN_CLIENT_SINGLETON(DailyRewardController);
CAIRN_CLIENT_SINGLETON(SoundController);
using cairn::ProjectileController;
using effects::VFXPool;
CAIRN_CLIENT_SINGLETON(SpawnController);
CAIRN_CLIENT_SINGLETON(RewardForOnlineTimeManager);
CAIRN_CLIENT_SINGLETON(SpecialOfferController);
CAIRN_CLIENT_SINGLETON(NoAdsOfferController);
CAIRN_CLIENT_SINGLETON(ExternalOfferSystem);
CAIRN_CLIENT_SINGLETON(SoundPlayer);
CAIRN_CLIENT_SINGLETON(BuffsClientController);
using cairn::HomeRegenManager;
CAIRN_CLIENT_SINGLETON(RedirectController);
CAIRN_CLIENT_SINGLETON(PetsEnclosureController);
CAIRN_CLIENT_SINGLETON(TutorialController);
CAIRN_CLIENT_SINGLETON(AudioPackage);
CAIRN_CLIENT_SINGLETON(NotificationsManager);

#undef CAIRN_CLIENT_SINGLETON

}  // namespace cairn::client
