#pragma once
// Client events with fields whose pushers (screens, interactions, notifications, the start scene)
// are not written yet, declared with the fields their handlers read, so the parts that hear them
// (analytics) are in place; each pusher includes this header. A nested event stands in a
// namespace named after its owner (start_scene_ui_events::ClickAuthEvent for
// StartSceneUI.ClickAuthEvent), as the logic's nested events do.

#include <cstdint>
#include <optional>
#include <string>

#include "client/events/energy_dialog_events.h"
#include "core/events/event.h"
#include "core/records/enum.h"
#include "net/auth/social_client.h"

namespace cairn {

// Declared with their modules; the hearers that name them include those headers.
enum class TriggerType : int32_t;
namespace ui::Shop {
enum class ShopType : std::int32_t;
}

// (global)
// Never pushed; heard all the same.
struct ShowRaidUI {
  std::string LocationId;
  CAIRN_EVENT(ShowRaidUI, "");
};

// Core.Building
struct OnCraftInBuildModeEvent {
  std::string ProductId;
  CAIRN_EVENT(OnCraftInBuildModeEvent, "Core.Building");
};

// Core.Character.Advertiser
struct AdvertiserInteractionEvent {
  bool IsAdsAvailable = false;
  CAIRN_EVENT(AdvertiserInteractionEvent, "Core.Character.Advertiser");
};

// Core.Environments
struct OnUseSingleFurniture {
  std::string ConfigId;
  CAIRN_EVENT(OnUseSingleFurniture, "Core.Environments");
};

// An island's trade point was used; the id is its IslandTrade record's.
struct OnUseIslandTradeObject {
  std::string ConfigId;
  CAIRN_EVENT(OnUseIslandTradeObject, "Core.Environments");
};

// A reference record: the trigger makes a new one for each crossing.
struct CrossLocationTriggerEvent : ReferenceRecord<CrossLocationTriggerEvent> {
  std::string TriggerId;
  std::string LocationId;
  bool SendAnalytics = false;
  CAIRN_EVENT(CrossLocationTriggerEvent, "Core.Environments");
};

// Core.Interactions
namespace fake_interaction_events {
struct InteractionWithFakeMechanicEvent {
  std::string InteractionName;
  CAIRN_EVENT(InteractionWithFakeMechanicEvent, "Core.Interactions", FakeInteraction);
};
}  // namespace fake_interaction_events
// What a box the player used is: a plain one, or built furniture.
enum class BoxInteractionType : int32_t { None = 0, Furniture = 1 };
struct OnUseBox {
  std::string BoxId;
  std::string LocationId;
  ::cairn::BoxInteractionType BoxInteractionType = ::cairn::BoxInteractionType::None;
  CAIRN_EVENT(OnUseBox, "Core.Interactions");
};
struct OnUseFactory {
  std::string ConfigId;
  bool IsBroken = false;
  CAIRN_EVENT(OnUseFactory, "Core.Interactions");
};
struct OnUseTargetWithProgressBar {
  std::string BoxId;
  std::string LocationId;
  CAIRN_EVENT(OnUseTargetWithProgressBar, "Core.Interactions");
};

// Core.OfferSystem
struct ExternalOfferCheckEvent {
  std::string OfferId;
  bool Result = false;
  std::optional<std::string> Reason;  // none: no reason given
  CAIRN_EVENT(ExternalOfferCheckEvent, "Core.OfferSystem");
};
struct ExternalOfferShownEvent {
  std::string OfferId;
  std::string PriceType;
  CAIRN_EVENT(ExternalOfferShownEvent, "Core.OfferSystem");
};
struct ExternalOfferClaimClickEvent {
  std::string OfferId;
  std::string PriceType;
  CAIRN_EVENT(ExternalOfferClaimClickEvent, "Core.OfferSystem");
};
struct ExternalOfferReceivedEvent {
  std::string OfferId;
  std::string Rewards;
  CAIRN_EVENT(ExternalOfferReceivedEvent, "Core.OfferSystem");
};

// Core.UI
struct CustomizationViewClosed {
  bool IsSaved = false;
  CAIRN_EVENT(CustomizationViewClosed, "Core.UI");
};
struct OnPhraseCompleted {
  std::string PhraseId;
  bool IsSkipped = false;
  CAIRN_EVENT(OnPhraseCompleted, "Core.UI");
};
struct SpecialOfferShownEvent {
  std::string OfferId;
  std::string InappId;
  CAIRN_EVENT(SpecialOfferShownEvent, "Core.UI");
};
struct ViewShopItemEvent {
  std::string ShopItemID;
  bool IsByOffer = false;
  CAIRN_EVENT(ViewShopItemEvent, "Core.UI");
};
// The kind of the storage an item was looted from.
enum class SourceType : int32_t { None = 0, Chest = 1, Mob = 2 };
CAIRN_ENUM(SourceType, "Core.UI.SourceType", None, Chest, Mob)
// Once per looted item id when another storage closes.
struct OnLootItemEvent {
  std::string ItemId;
  cairn::SourceType SourceType = cairn::SourceType::None;
  std::string SourceId;  // the opened object's definition id
  int32_t Count = 0;
  CAIRN_EVENT(OnLootItemEvent, "Core.UI");
};
namespace start_scene_ui_events {
struct ClickAuthEvent {
  bool IsAuto = false;
  CAIRN_EVENT(ClickAuthEvent, "Core.UI", StartSceneUI);
};
struct FirstTimeAuth {
  auth::SocialType SocialType = auth::SocialType::None;
  CAIRN_EVENT(FirstTimeAuth, "Core.UI", StartSceneUI);
};
struct AuthSuccessEvent {
  CAIRN_EVENT(AuthSuccessEvent, "Core.UI", StartSceneUI);
};
// Why an attempt ended without sign-in (AuthFailEvent::Reason).
enum class AuthFailReason : int32_t { TermOfServiceNotAccepted = 0, AuthFail = 1, NotEnoughSpace = 2 };
CAIRN_ENUM(AuthFailReason, "Core.UI.StartSceneUI.AuthFailEvent.Reason", TermOfServiceNotAccepted, AuthFail, NotEnoughSpace)
struct AuthFailEvent {
  using Reason = AuthFailReason;
  Reason ReasonOfFail = Reason::TermOfServiceNotAccepted;
  CAIRN_EVENT(AuthFailEvent, "Core.UI", StartSceneUI);
};
}  // namespace start_scene_ui_events
namespace terms_of_service_accept_window_events {
struct TermsOfServiceAcceptWindowShowEvent {
  CAIRN_EVENT(TermsOfServiceAcceptWindowShowEvent, "Core.UI", TermsOfServiceAcceptWindow);
};
}  // namespace terms_of_service_accept_window_events
namespace write_developers_pop_up_events {
struct EmailToDevelopersSendEvent {
  CAIRN_EVENT(EmailToDevelopersSendEvent, "Core.UI", WriteDevelopersPopUp);
};
}  // namespace write_developers_pop_up_events
namespace auto_harvest_ui_events {
struct AutoHarvestEnabledEvent {
  CAIRN_EVENT(AutoHarvestEnabledEvent, "Core.UI", AutoHarvestUI);
};
// Why the mode was switched off (AutoHarvestUI.DisableReason).
enum class DisableReason : int32_t {
  BtnClick = 0, Death = 1, LocationEmpty = 2, FullInventory = 3, ResetOnLocationEnter = 4, NoTool = 5,
  SwitchWeaponButtonClick = 6,
};
CAIRN_ENUM(DisableReason, "Core.UI.AutoHarvestUI.DisableReason", BtnClick, Death, LocationEmpty, FullInventory,
           ResetOnLocationEnter, NoTool, SwitchWeaponButtonClick)
struct AutoHarvestDisableEvent {
  DisableReason Reason = DisableReason::BtnClick;
  std::string ExtraData;
  CAIRN_EVENT(AutoHarvestDisableEvent, "Core.UI", AutoHarvestUI);
};
}  // namespace auto_harvest_ui_events

// Core.UI.Shop
// The shop tab just opened.
struct OpenShopEvent {
  ui::Shop::ShopType ShopType{};
  CAIRN_EVENT(OpenShopEvent, "Core.UI.Shop");
};

// Core.UI.DailyQuest
struct HowCompleteQuestBtnClickedEvent {
  std::string QuestId;
  std::string QuestType;  // the quest's type name
  CAIRN_EVENT(HowCompleteQuestBtnClickedEvent, "Core.UI.DailyQuest");
};

// Core.UI.GlobalMap
namespace global_map_ui_helper_events {
struct FailTravelWithTransportEvent {
  std::string FromLocationId;
  std::string ToLocationId;
  CAIRN_EVENT(FailTravelWithTransportEvent, "Core.UI.GlobalMap", GlobalMapUiHelper);
};
}  // namespace global_map_ui_helper_events
struct NewLocationPopUpShowEvent {
  std::string LocationId;
  CAIRN_EVENT(NewLocationPopUpShowEvent, "Core.UI.GlobalMap");
};
struct NewLocationPopUpClosedEvent {
  std::string LocationId;
  bool IsAgree = false;
  CAIRN_EVENT(NewLocationPopUpClosedEvent, "Core.UI.GlobalMap");
};

// Core.UI.Inventory
namespace inventory_view_abstract_events {
struct DeleteFromInventoryViewEvent {
  std::string ItemId;
  CAIRN_EVENT(DeleteFromInventoryViewEvent, "Core.UI.Inventory", InventoryViewAbstract);
};
}  // namespace inventory_view_abstract_events

// Core.UI.Premium
struct ViewPremiumWindowEvent {
  std::string PremiumShopResId;
  std::string Source;
  CAIRN_EVENT(ViewPremiumWindowEvent, "Core.UI.Premium");
};
struct PremiumBoughtFromWindow {
  std::string PremiumShopResId;
  std::string Source;
  CAIRN_EVENT(PremiumBoughtFromWindow, "Core.UI.Premium");
};

// PushNotifications
#define CAIRN_PUSH_NOTIFICATION_EVENT(Name) \
  struct Name {                             \
    std::string Id;                         \
    std::string PushTime;                   \
    CAIRN_EVENT(Name, "PushNotifications"); \
  }
CAIRN_PUSH_NOTIFICATION_EVENT(PushNotificationOpenEvent);
CAIRN_PUSH_NOTIFICATION_EVENT(PushNotificationSendEvent);
CAIRN_PUSH_NOTIFICATION_EVENT(PushNotificationWorksEvent);
CAIRN_PUSH_NOTIFICATION_EVENT(PushNotificationShownEvent);
CAIRN_PUSH_NOTIFICATION_EVENT(PushNotificationDisableEvent);
#undef CAIRN_PUSH_NOTIFICATION_EVENT

// PushNotifications.Android
// The dialog that asks to enable notifications, shown for a game moment and closed.
struct PushesOnPopUpShow {
  int32_t ShownCount = 0;
  TriggerType TriggerId{};
  std::string ItemId;
  CAIRN_EVENT(PushesOnPopUpShow, "PushNotifications.Android");
};
struct PushesOnPopUpClose {
  bool IsAgree = false;  // the agree button was pressed
  int32_t ShownCount = 0;
  TriggerType TriggerId{};
  std::string ItemId;
  CAIRN_EVENT(PushesOnPopUpClose, "PushNotifications.Android");
};

}  // namespace cairn
