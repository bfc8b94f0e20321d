// A part of the analytics catalogue's cases (see analytics_row_cases.h).
#include "tests/client/analytics/analytics_row_cases.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ads/advertisement_events.h"
#include "client/core/game_core.h"
#include "client/events/energy_dialog_events.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/settings_controller.h"
#include "client/ui/shell/shell_links.h"
#include "core/events/client_events.h"
#include "core/events/logic_events.h"
#include "core/events/unpushed_logic_events.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/shop_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/pets/pets_state.h"
#include "logic/progression/quest_items_module.h"
#include "logic/survival/death_events.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/experience_module.h"
#include "net/auth/identity_provider.h"
#include "net/auth/social_manager.h"
#include "net/contract/network_manager.h"

namespace cairn::analytics_test {

// Gathers rows for purchases, pets, sign-in, notifications and the game's life cycle, including
// rows whose values would come from the running game. Those expect null, or no call, because the
// table assumes the logic core does not exist yet. The two purchase events are too large to write
// inline, so they are filled first and then copied into their rows by Push; changing them after
// that point would not affect the rows. Expected lists are ordered, which matters for events such
// as core initialization that make three calls.
std::vector<RowCase> RowCases4() {
  using namespace start_scene_ui_events;
  // Only a source for the purchase event below. Its Id has to be set before it is assigned to
  // purchase.Resource, since that is how pack_small reaches both expected calls.
  auto shop = std::make_shared<ShopResource>();
  shop->Id = "pack_small";
  PurchaseElementEvent purchase;
  purchase.Type = PurchaseType::Game;
  purchase.Resource = *shop;
  // Items are listed after the resource id in the result call, as name=count: this entry turns
  // resource_id=pack_small into "resource_id=pack_small wood=5". The purchase type shows up in the
  // second call, "ProcessInAppPurchase pack_small Game 0".
  purchase.Items.push_back({"wood", 5});
  // Needs no type and no items. Its row still expects the type Real in the in-app purchase call,
  // so that word does not come from a field set here, and its result call ends after
  // resource_id=premium_month.
  PremiumPurchaseEvent premium;
  premium.PremiumResource.Id = "premium_month";
  // Left out of the purchase, social sign-in and level-up rows, and of those that set a parameter
  // or open and close the session, because those calls are expected without the level field.
  std::string l = L;
  // LevelUpEvent is pushed with 3, 4 and 10 because an extra milestone call exists only for
  // certain levels: 3 and 10 add LVL_UP_3 and LVL_UP_10, while 4 gives LevelUp 4 alone. An
  // incompatible server sets DOWNLOAD_SOURCE to 0 for BrokenClient and does nothing for
  // WrongGameVersion. Floats are written without trailing zeros, so 0.3F and 1.0F give Before=0.3
  // After=1. The space before the equals sign in "SecondWeapon =" and "GearScore =" is part of the
  // expected text. The social rows build their text with SocialTypeName, so they follow whatever
  // name it returns.
  return {
      {"OpenShopEvent", Push(OpenShopEvent{ui::Shop::ShopType::MailStorage}), {"STORE_OPEN" + l + " ShopType=MailStorage"}},
      {"ClickGlobalMapLocationOfferButtonEvent", Push(ClickGlobalMapLocationOfferButtonEvent{}),
       {"STORE_OPEN" + l + " ShopType=GlobalMapLocationOffer"}},
      {"FinishInteractWithPetEvent", Push(FinishInteractWithPetEvent{"cat", "isle", false}),
       {"GET_PET_FROM_LOCATION" + l + " result=fail location=isle template=cat"}},
      {"NewPetEvent", Push(NewPetEvent{1}), {"PET_TRY_USE" + l + " result=success"}},
      {"TakePetFailEvent", Push(TakePetFailEvent{}), {"PET_TRY_USE" + l + " result=fail"}},
      {"ReleasePetEvent", Push(ReleasePetEvent{1, PetGender::Female, 4}), {"PET_DELETE" + l + " pet_lvl=4 sex=Female"}},
      {"PetGrowthSpeedUpEvent", Push(PetGrowthSpeedUpEvent{1, true}), {"PET_GROWTH_SPEED_UP" + l + " result=success"}},
      {"QuestItemModuleEvents.QuestItemFound", Push(quest_item_events::QuestItemFound{"map"}),
       {"QUEST_ITEM_RECEIVED" + l + " ItemID=map LocationID=null"}},
      {"ShowRewardedEnergy", Push(ShowRewardedEnergy{true, "a", "b"}),
       {"VIEWING_ADS_ENERGY" + l + " IsTravel=yes FromLocationID=a ToLocationID=b"}},
      {"OnPhraseCompleted", Push(OnPhraseCompleted{"p1", false}), {"DIALOGUE_PHRASE" + l + " PhraseID=p1 Skipped=no"}},
      {"PurchaseElementEvent", Push(purchase), {"BUY_RESOURCE_RESULT resource_id=pack_small wood=5", "ProcessInAppPurchase pack_small Game 0"}},
      {"PremiumPurchaseEvent", Push(premium), {"BUY_RESOURCE_RESULT resource_id=premium_month", "ProcessInAppPurchase premium_month Real 0"}},
      {"SettingsController.SettingsChangeEvent",
       Push(ui::SettingsController::SettingsChangeEvent{ui::SettingsController::SettingsType::SoundLevel, 0.3F, 1.0F}),
       {"SETTINGS_CHANGE" + l + " SettingName=SoundLevel Before=0.3 After=1"}},
      {"OnDeathRegistrationEvent", Push(OnDeathRegistrationEvent{"shark", "isle"}), {"PLAYER_DEATH" + l + " reason=shark LocationID=isle"}},
      {"SocialSignOutEvent", Push(auth::SocialSignOutEvent{auth::SocialType::GoogleMobile}),
       {"AUTH_EXIT SocialType=" + auth::SocialTypeName(auth::SocialType::GoogleMobile)}},
      {"SocialAuthFailEvent", Push(auth::SocialAuthFailEvent{auth::SocialType::GoogleMobile}),
       {"AUTH_ENTER_FAIL SocialType=" + auth::SocialTypeName(auth::SocialType::GoogleMobile)}},
      {"SocialAuthCanceledEvent", Push(auth::SocialAuthCanceledEvent{auth::SocialType::GoogleMobile}),
       {"AUTH_ENTER_CANCELED SocialType=" + auth::SocialTypeName(auth::SocialType::GoogleMobile)}},
      {"SocialAuthPartialEvent", Push(auth::SocialAuthPartialEvent{auth::SocialType::GoogleMobile}),
       {"AUTH_ENTER_PARTIAL SocialType=" + auth::SocialTypeName(auth::SocialType::GoogleMobile)}},
      {"SocialAuthEvent", Push(auth::SocialAuthEvent{}), {"AUTH_ENTER SocialType=null"}},
      {"TutorialAnalyticsCompletedEvent", Push(TutorialAnalyticsCompletedEvent{"tut_axe", CompletedType::Skip}),
       {"TUTORIAL_COMPLETE" + l + " TutorialID=tut_axe CompleteType=Skip"}},
      {"OnEnterLocationEvent", Push(OnEnterLocationEvent{"isle", "axe", "shield", 12}),
       {"LOCATION_ENTER" + l + " SceneName=isle MainWeapon=axe SecondWeapon =shield GearScore =12"}},
      {"PushNotificationOpenEvent", Push(PushNotificationOpenEvent{"p", "9"}), {"PUSH_OPENED" + l + " PushID=p Push_time=9"}},
      {"PushNotificationSendEvent", Push(PushNotificationSendEvent{"p", "9"}), {"PUSH_SENT" + l + " PushID=p Push_time=9"}},
      {"PushNotificationWorksEvent", Push(PushNotificationWorksEvent{"p", "9"}), {"PUSH_WORKS" + l + " PushID=p Push_time=9"}},
      {"PushNotificationShownEvent", Push(PushNotificationShownEvent{"p", "9"}), {"PUSH_SHOWN" + l + " PushID=p Push_time=9"}},
      {"PushNotificationDisableEvent", Push(PushNotificationDisableEvent{"p", "9"}), {"PUSH_DISABLE" + l + " PushID=p Push_time=9"}},
      {"OnLootItemEvent", Push(OnLootItemEvent{"wood", SourceType::Chest, "chest_small", 4}),
       {"TAKE_ITEM" + l + " ItemId=wood SourceType=Chest SourceId=chest_small Count=4"}},
      // Rows that read the facade: before the logic core exists its values are null, and a pet's
      // level-up, which needs the pet's level, is not sent.
      {"RegisterSessionStartEvent", Push(RegisterSessionStartEvent{}), {"PlayerHistoryData IsOddId=null StartTime=null"}},
      {"EnergyRecoveryByImperialsEvent", Push(EnergyRecoveryByImperialsEvent{5}),
       {"ENERGY_BUY_IMPERIALS" + l + " IsTravel=null FromLocationID=null ToLocationID=null Cost=5"}},
      {"PetStageChanged", Push(PetStageChanged{1}), {"PET_GROW_UP" + l + " sex=null"}},
      {"PetLevelChangeEvent", Push(PetLevelChangeEvent{1}), {}},
      {"PetStorageElementsMoveEvent", Push(PetStorageElementsMoveEvent{1, PetStorageType::Main, PetStorageType::Guard}),
       {"PET_MOVE_FROM_TO" + l + " sex=null from=Main to=Guard"}},
      {"ItemsTradeChangeEvent", Push(ItemsTradeChangeEvent{3}), {}},
      {"FactoryRecoveryEvent", Push(FactoryRecoveryEvent{4}), {"PREBUILD_COMPLETE" + l + " prebuildID=null"}},
      {"LevelUpEvent", Push(LevelUpEvent{3}), {"LevelUp 3", "LVL_UP_3 (empty)"}},
      {"LevelUpEvent", Push(LevelUpEvent{4}), {"LevelUp 4"}},
      {"LevelUpEvent", Push(LevelUpEvent{10}), {"LevelUp 10", "LVL_UP_10 (empty)"}},
      {"DeleteUserEvent", Push(DeleteUserEvent{}), {"ProcessDeleteUser 0"}},
      {"GameCoreDestroyEvent", Push(GameCoreDestroyEvent{}), {"OnSessionEnd"}},
      {"ChangeNickNameEvent", Push(auth::ChangeNickNameEvent{"Robinson"}), {"SetParam NickName Robinson"}},
      {"GameCoreInitializeEvent", Push(GameCoreInitializeEvent{}),
       {"SetParam DOWNLOAD_SOURCE 1", "System_Start_Game (empty)", "ConfigsLoaded DefinitionVersion=null BundlesVersion=null"}},
      {"GameIncompatibleWithServerEvent", Push(contract::GameIncompatibleWithServerEvent{contract::GameIncompatibleReason::BrokenClient, std::nullopt}),
       {"SetParam DOWNLOAD_SOURCE 0"}},
      {"GameIncompatibleWithServerEvent", Push(contract::GameIncompatibleWithServerEvent{contract::GameIncompatibleReason::WrongGameVersion, std::nullopt}), {}},

  };
}

}  // namespace cairn::analytics_test
