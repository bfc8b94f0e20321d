#pragma once
// The shop's definition records: entries sold in the shop (a shop entry or a premium entry, both
// item records so they can lie in the mail), premium kinds and constants, the display conditions
// and cumulative-box steps of entries, the rotation pools and the special offers. Every value is
// kept as the document gives it; what a command would fail on later is refused by the load check
// (CheckShopDefinitions).

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/item_defs.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "logic/items/item_interfaces.h"
#include "logic/progression/action_types.h"
#include "logic/progression/config_utils.h"
#include "logic/progression/quest_defs.h"

namespace cairn {

// How an entry was paid.
enum class PurchaseType : int32_t { Free = 0, Game = 1, Real = 2, Ads = 3 };
CAIRN_ENUM(PurchaseType, "CommonModules.PurchaseType", Free, Game, Real, Ads)

// The shop tab of an entry.
enum class ShopType : int32_t {
  None = 0,
  Equip = 1,
  Resources = 2,
  Imperials = 3,
  Special = 4,
  Exp = 5,
  Transport = 6,
  Free = 7,
  Pets = 8
};
CAIRN_ENUM(ShopType, "CommonModules.ShopType", None, Equip, Resources, Imperials, Special, Exp, Transport, Free, Pets)

// The badge of a card.
enum class SpecialOfferType : int32_t { None = 0, New = 1, Limited = 2, Popular = 3, Best = 4, Stock = 5 };
CAIRN_ENUM(SpecialOfferType, "CommonModules.SpecialOfferType", None, New, Limited, Popular, Best, Stock)

enum class ShopResourceType : int32_t { None = 0, Pet = 1 };
CAIRN_ENUM(ShopResourceType, "CommonModules.ShopResourceType", None, Pet)

// The card layout.
enum class OverrideShopElementPrefabType : int32_t {
  None = 0,
  Big = 1,
  Middle = 2,
  Small = 3,
  SmallWithoutDescription = 4,
  WithDescription = 5,
  NoAds = 6
};
CAIRN_ENUM(OverrideShopElementPrefabType, "CommonModules.OverrideShopElementPrefabType", None, Big, Middle, Small,
           SmallWithoutDescription, WithDescription, NoAds)

enum class ShopImageType : int32_t { Default = 0, Portrait = 1 };
CAIRN_ENUM(ShopImageType, "CommonModules.ShopImageType", Default, Portrait)

// The common part of everything sold in the shop: an item of no rarity that stacks to 32,767.
class InappShopItem : public GameItemDef, public IWithIconItem {
 public:
  static constexpr int32_t kStackSize = 32767;

  std::string InappID;  // the store's product id of an entry sold for real money
  float PriceEu = 0;
  float PriceRu = 0;
  int32_t Discount = 0;
  cairn::ShopType ShopType = cairn::ShopType::None;
  int32_t ShopOrder = 0;
  bool Enabled = false;
  std::string ImageName;
  std::string BackgroundSubstrate;

  InappShopItem() : GameItemDef({}, RarityType::norarity, kStackSize) {}
  std::string GetIconName() const override { return ImageName; }
};

// One shop entry.
class ShopResource final : public InappShopItem {
 public:
  cairn::ShopResourceType ShopResourceType = cairn::ShopResourceType::None;
  List<std::string> DropId;  // rolled in order on a purchase
  SpecialOfferType SpecialOffer = SpecialOfferType::None;
  bool DropAll = false;  // every possible item of each table instead of one roll
  bool Ads = false;
  bool IsPack = false;
  bool IsSpecialOffer = false;  // the product of a special offer
  bool IsDiaryRedirect = false;
  bool IsLootbox = false;
  uint32_t InternalPrice = 0;  // coins
  bool IsInternal = false;
  bool SendToInventory = false;
  bool SendDropToMail = false;  // with DropAll: coins go to the mail too
  int32_t PossibleBuyCounter = 0;       // total limit; -1 none
  int32_t DailyPossibleBuyCounter = 0;  // per shop day; -1 none
  int32_t RefreshTimer = 0;             // seconds unavailable after a purchase
  int64_t Lifetime = 0;                 // seconds of what goes into the mail; -1 unlimited
  Dictionary<std::string, int32_t> MultiplierShopResources;
  bool IsCumulative = false;
  bool StoreInsideMailStorageToLaterOpen = false;
  OverrideShopElementPrefabType OverridePrefabType = OverrideShopElementPrefabType::None;
  cairn::ShopImageType ImageType = cairn::ShopImageType::Default;
  std::string Variant2;
  std::string Variant3;

  CAIRN_CLONE(ShopResource)

  bool IsOfferOrDiscount() const { return IsSpecialOffer || Discount > 0; }
  bool IsPackOrLootbox() const { return IsPack || IsLootbox; }
  bool IsFree() const { return IsInternal && InternalPrice == 0; }
  bool HasMultiPackVariant() const { return !Variant2.empty() || !Variant3.empty(); }
  std::string MultiPackDescription() const { return Id + "_multipackwindow_description"; }
  bool IsVariantOf(const std::string& id) const { return HasMultiPackVariant() && (Variant2 == id || Variant3 == id); }

  CAIRN_DEFINITION(ShopResource, "CommonModules.ShopResource", (id, Id), (inappId, InappID), (priceEu, PriceEu),
                   (priceRu, PriceRu), (discount, Discount), (shopType, ShopType), (shopOrder, ShopOrder),
                   (enabled, Enabled), (imageName, ImageName), (backgroundSubstrate, BackgroundSubstrate),
                   (shopResourceType, ShopResourceType), (dropId, DropId), (specialOffer, SpecialOffer),
                   (dropAll, DropAll), (ads, Ads), (isPack, IsPack), (isSpecialOffer, IsSpecialOffer),
                   (isDiaryRedirect, IsDiaryRedirect), (isLootbox, IsLootbox), (internalPrice, InternalPrice),
                   (isInternal, IsInternal), (sendToInventory, SendToInventory), (sendDropToMail, SendDropToMail),
                   (possibleBuyCounter, PossibleBuyCounter), (dailyPossibleBuyCounter, DailyPossibleBuyCounter),
                   (refreshTimer, RefreshTimer), (lifetime, Lifetime),
                   (multiplierShopResources, MultiplierShopResources), (isCumulative, IsCumulative),
                   (storeInsideMailStorageToLaterOpen, StoreInsideMailStorageToLaterOpen),
                   (overridePrefabType, OverridePrefabType), (imageType, ImageType), (variant2, Variant2),
                   (variant3, Variant3))
};

// A premium entry: buying it activates a premium kind.
class PremiumShopResource final : public InappShopItem {
 public:
  std::string PremiumId;  // the PremiumTypeItem activated
  std::string AdditionalPremiumResource;
  uint32_t InternalPrice = 0;
  bool IsInternal = false;

  CAIRN_CLONE(PremiumShopResource)
  bool IsFree() const { return IsInternal && InternalPrice == 0; }

  CAIRN_DEFINITION(PremiumShopResource, "CommonModules.PremiumShopResource", (id, Id), (inappId, InappID),
                   (priceEu, PriceEu), (priceRu, PriceRu), (discount, Discount), (shopType, ShopType),
                   (shopOrder, ShopOrder), (enabled, Enabled), (imageName, ImageName),
                   (backgroundSubstrate, BackgroundSubstrate), (premiumId, PremiumId),
                   (additionalPremiumResource, AdditionalPremiumResource), (internalPrice, InternalPrice),
                   (isInternal, IsInternal))
};

// One premium kind.
class PremiumTypeItem final : public GameItemDef, public IWithIconItem {
 public:
  uint32_t Days = 0;  // length of one activation
  std::string IconName;
  List<std::string> BenefitIcons;
  List<std::string> BenefitDescription;
  std::string Illustration;
  std::string IllustrationSubstrate;
  std::string ExpBoostId;  // a record; an experience boost item is started with each activation

  PremiumTypeItem() : GameItemDef({}, RarityType::norarity, InappShopItem::kStackSize) {}
  CAIRN_CLONE(PremiumTypeItem)
  std::string GetIconName() const override { return IconName.empty() ? Id + "_icon" : IconName; }

  CAIRN_DEFINITION(PremiumTypeItem, "CommonModules.PremiumTypeItem", (id, Id), (days, Days), (iconName, IconName),
                   (benefitIcons, BenefitIcons), (benefitDescription, BenefitDescription),
                   (illustration, Illustration), (illustrationSubstrate, IllustrationSubstrate),
                   (expBoostId, ExpBoostId))
};

// A reward tied to premium (paid by the premium rewards).
class PremiumReward final : public WithIdItemDef {
 public:
  std::string DropId;
  int32_t Timer = 0;  // days between regular payments; below 1 not regular
  bool RewardImmediately = false;
  int64_t StashTime = 0;
  int32_t Count = 0;
  int32_t MinLvl = 0;
  int32_t MaxLvl = 0;

  CAIRN_DEFINITION(PremiumReward, "CommonModules.PremiumReward", (id, Id), (dropId, DropId), (timer, Timer),
                   (rewardImmediately, RewardImmediately), (stashTime, StashTime), (count, Count), (minLvl, MinLvl),
                   (maxLvl, MaxLvl))
};

class PremiumConstants final : public ISingleDefinition {
 public:
  std::string ActiveBannerId;
  std::string NotActiveBannerId;
  float AutoMoveSpeedPct = 0;
  float WindowCooldownTime = 0;  // milliseconds between two offers of the premium window
  int32_t MinShowLvl = 0;
  bool DailyAdsOff = false;

  CAIRN_DEFINITION(PremiumConstants, "CommonModules.PremiumConstants", (activeBannerId, ActiveBannerId),
                   (notActiveBannerId, NotActiveBannerId), (autoMoveSpeedPct, AutoMoveSpeedPct),
                   (windowCooldownTime, WindowCooldownTime), (minShowLvl, MinShowLvl), (dailyAdsOff, DailyAdsOff))
};

// A display condition of an entry: a statistics condition combined with the entry's others by
// AndOrOr.
class ShopResourceConditionConfig final : public IDefinition {
 public:
  std::string ShopResourceId;
  ActionType Action = ActionType::None;
  std::string ItemId;
  int32_t Counter = 0;
  cairn::CompareType CompareType = cairn::CompareType::None;
  ComparerType AndOrOr = ComparerType::And;

  CAIRN_DEFINITION(ShopResourceConditionConfig, "CommonModules.ShopResourceConditionConfig",
                   (shopResourceId, ShopResourceId), (action, Action), (itemId, ItemId), (counter, Counter),
                   (compareType, CompareType), (andOrOr, AndOrOr))
};

// One reward step of a cumulative entry; of the "itemId" map only the first pair counts.
class CumulativeBoxSlot final : public IDefinition {
 public:
  std::string ShopResourceId;
  int32_t XpAbs = 0;  // what this step adds to the running threshold
  std::string ItemId;
  int32_t Count = 0;

  void CairnOnAfterDeserialize() {
    for (const auto& entry : ItemIdMap) {
      ItemId = entry.Key;
      Count = entry.Value;
      break;
    }
  }
  // The document's map had no pair.
  bool HasItem() const { return !ItemIdMap.Empty(); }

  CAIRN_DEFINITION(CumulativeBoxSlot, "CommonModules.CumulativeBoxSlot", (shopResourceId, ShopResourceId),
                   (itemId, ItemIdMap), (xpAbs, XpAbs))

 private:
  Dictionary<std::string, int32_t> ItemIdMap;
};

// A rotation pool: one of its entries is on sale at a time, swapped after the cooldown.
class ShopResourcesRotationPool final : public IDefinition {
 public:
  std::string RotationId;
  List<std::string> Rotation;
  int64_t SwapCooldown = 0;  // milliseconds

  // Seconds to milliseconds in 64 bits: the whole range of the unsigned seconds is kept.
  void CairnOnAfterDeserialize() { SwapCooldown = static_cast<int64_t>(SwapCooldownSeconds) * 1000; }

  CAIRN_DEFINITION(ShopResourcesRotationPool, "CommonModules.ShopResourcesRotationPool", (rotationId, RotationId),
                   (rotation, Rotation), (swapCooldown, SwapCooldownSeconds))

 private:
  uint32_t SwapCooldownSeconds = 0;
};

// The kind of game situation a special offer trigger fires on.
enum class SpecialOfferTriggers : int32_t {
  FinishTravelToLocationOnGM = 0,
  ExitFromLocationToGM = 1,
  PrebuildUIClosed = 2,
  PlayerColliderTrigger = 3,
  EnterToLocation = 4
};
CAIRN_ENUM(SpecialOfferTriggers, "CommonModules.SpecialOfferTriggers", FinishTravelToLocationOnGM,
           ExitFromLocationToGM, PrebuildUIClosed, PlayerColliderTrigger, EnterToLocation)

class SpecialOfferTriggersConfig final : public WithIdItemDef {
 public:
  SpecialOfferTriggers TriggerType = SpecialOfferTriggers::FinishTravelToLocationOnGM;
  std::string Param;  // empty: any situation of the kind
  float FreeFromEnemiesRadius = 0;

  CAIRN_DEFINITION(SpecialOfferTriggersConfig, "CommonModules.SpecialOfferTriggersConfig", (id, Id),
                   (triggerType, TriggerType), (param, Param), (freeFromEnemiesRadius, FreeFromEnemiesRadius))
};

// A timed sale of one shop entry.
class SpecialOfferConfig final : public LocalizableBaseItemDef {
 public:
  std::string OverrideBackgroundSubstrate;
  int32_t Discount = 0;
  int32_t PossibleBuyCounter = 0;  // purchases allowed while it runs
  int64_t Timer = 0;               // show time, seconds
  int64_t CooldownTimer = 0;       // seconds after the show time
  int64_t DelayTimer = 0;          // seconds between the start and the first showing
  std::string ShopResourceId;
  std::string TriggerId;
  bool IsDisposable = false;  // once shown, never restarted

  CAIRN_DEFINITION(SpecialOfferConfig, "CommonModules.SpecialOfferConfig", (id, Id),
                   (overrideBackgroundSubstrate, OverrideBackgroundSubstrate), (discount, Discount),
                   (possibleBuyCounter, PossibleBuyCounter), (timer, Timer), (cooldownTimer, CooldownTimer),
                   (delayTimer, DelayTimer), (shopResourceId, ShopResourceId), (triggerId, TriggerId),
                   (isDisposable, IsDisposable), (iconName, IgnoredIconName), (enabled, IgnoredEnabled))

 private:
  [[maybe_unused]] std::string IgnoredIconName;
  [[maybe_unused]] bool IgnoredEnabled = false;
};

// The load's check of the shop records: refuses (DefinitionsError naming the record) what a
// shop, premium or offer command would fail on later.
class IDefinitions;
void CheckShopDefinitions(const IDefinitions& definitions);

}  // namespace cairn
