#pragma once
// The client's scene-independent singleton components that the final container holds, by the
// names the rest of the client finds them under. The tick controllers (tick_controllers.h), the
// advert manager (client/ads/advertisement_manager.h), the combat texts
// (client/character/combat/combat_indicate_shower.h), the effect pools, the enemy projectiles
// (client/ai/projectiles/projectile_controller.h), home healing and the location sounds' player
// (client/sound/sound_player.h) and the pets' provision reminders
// (client/world/leave/pets_enclosure_controller.h) and the premium controller
// (client/ui/shop/premium_controller.h), the special offers' triggers
// (client/ui/shop/special_offer_controller.h), the tutorial's controller
// (client/tutorial/tutorial_controller_component.h), the daily reward's and the online time's
// controllers, the rate-us prompt's and the redirect items' (client/play/) and the HUD's notifications
// (client/ui/hud/notifications_manager.h) and the external offers
// (client/offers/external_offer_system.h) are the real ones, as are the window manager
// (client/ui/ui_windows_manager.h), the sound controller (client/sound/sound_controller.h), the
// triggered mob waves' controller (client/world/population/spawn_controller.h) and the buff
// ticks (BuffsTickController), which the installer names in their own namespaces. Each
// other one belongs to a part of the game not written yet and is an empty component of its name
// (a StandInComponent) until then: the final container's order and the loading progress it adds
// are the game's own already, and the real component takes its stand-in's place. The audio
// package is the platform's, which this build has none of.

#include "client/ads/advertisement_manager.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/boot/singleton_component.h"
#include "client/boot/tick_controllers.h"
#include "client/character/combat/combat_indicate_shower.h"
#include "client/character/components/home_regen_manager.h"
#include "client/character/effects/effects_controller.h"
#include "client/character/effects/vfx_pool.h"
#include "client/notifications/push_on_pop_up_tracker.h"
#include "client/offers/external_offer_system.h"
#include "client/play/daily_reward_controller.h"
#include "client/play/rate_us_controller.h"
#include "client/play/redirect_controller.h"
#include "client/play/reward_for_online_time_manager.h"
#include "client/sound/sound_player.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/ui/shop/premium_controller.h"
#include "client/ui/shop/special_offer_controller.h"
#include "client/world/leave/pets_enclosure_controller.h"

namespace cairn::client {

// What marks a stand-in, so that a check of the container can tell it from a real component.
struct StandInComponent {};

#define CAIRN_CLIENT_SINGLETON(Name) \
  class Name final : public cairn::SingletonComponent<Name>, public StandInComponent {}

using cairn::CombatIndicateShower;
using effects::EffectsController;
using cairn::ProjectileController;
using effects::VFXPool;
CAIRN_CLIENT_SINGLETON(NoAdsOfferController);
using cairn::HomeRegenManager;
CAIRN_CLIENT_SINGLETON(AudioPackage);

#undef CAIRN_CLIENT_SINGLETON

}  // namespace cairn::client
