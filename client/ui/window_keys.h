/*
 * Gives callers compile-time names for window keys and holds nothing that runs. A constant travels
 * from the caller through OpenWindowByKey or WindowByKey to WindowTypes::Find, which yields the
 * window's type. A misspelled constant fails to compile, but a wrong text shows only at run time,
 * as the logged error that nobody registered the key. Each view points at a string literal, which
 * lives as long as the program, so it can be stored or captured without copying the text.
 */
#pragma once
// The keys windows are asked for by: each the simple name of the window class its screen
// registers (WindowTypes::Register), written once here so that a caller, an opener, the tutorial
// and the bot name one constant instead of repeating the class's name. The texts are the class
// names because the redirect items, the banners and the remote offers' documents name windows by
// them: never change a text, only add a key when a screen registers a new window.
//
//   OpenWindowByKey(world, window_keys::kQuestUI, "the quest button");
//
// Light on purpose: anything may include it.

#include <string_view>

namespace cairn::ui::window_keys {

// The list is sorted by the bytes of the texts, capitals before small letters, which is why
// HUDView stands before HintView. A new key put in its sorted place lands beside its near twins,
// where a duplicate is easy to see.
inline constexpr std::string_view kAchievementsUI = "AchievementsUI";
inline constexpr std::string_view kAdsNpcView = "AdsNpcView";
inline constexpr std::string_view kAnimatedHandTutorialUI = "AnimatedHandTutorialUI";
inline constexpr std::string_view kBuildingUI = "BuildingUI";
inline constexpr std::string_view kBuyPetPopUp = "BuyPetPopUp";
inline constexpr std::string_view kBuySingleShopResourceWindow = "BuySingleShopResourceWindow";
inline constexpr std::string_view kChangeGenderView = "ChangeGenderView";
inline constexpr std::string_view kChangeNameView = "ChangeNameView";
inline constexpr std::string_view kChangeNickNameView = "ChangeNickNameView";
// This text is the beginning of the next one, so a key has to be compared whole, never by its
// prefix. Both spell Ui with a small i, unlike the keys that end in UI.
inline constexpr std::string_view kConfirmBuyForInternalUi = "ConfirmBuyForInternalUi";
inline constexpr std::string_view kConfirmBuyForInternalUiWithoutIcon = "ConfirmBuyForInternalUiWithoutIcon";
inline constexpr std::string_view kCumulativeBoxPopUp = "CumulativeBoxPopUp";
inline constexpr std::string_view kCustomizationView = "CustomizationView";
inline constexpr std::string_view kDailyQuestUI = "DailyQuestUI";
inline constexpr std::string_view kDailyRewardView = "DailyRewardView";
inline constexpr std::string_view kDeadPopUp = "DeadPopUp";
inline constexpr std::string_view kDeathTradeInvitationPopUp = "DeathTradeInvitationPopUp";
inline constexpr std::string_view kDiaryUI = "DiaryUI";
inline constexpr std::string_view kElevatorWindowUI = "ElevatorWindowUI";
inline constexpr std::string_view kEnclosureFeederUI = "EnclosureFeederUI";
inline constexpr std::string_view kEnclosureUI = "EnclosureUI";
inline constexpr std::string_view kFirstPurchaseRewardView = "FirstPurchaseRewardView";
inline constexpr std::string_view kGameResetView = "GameResetView";
inline constexpr std::string_view kGlobalMapUI = "GlobalMapUI";
inline constexpr std::string_view kHUDView = "HUDView";
inline constexpr std::string_view kHintView = "HintView";
// The tab bar's CRAFT tab maps to this key: switching the tab on opens the window, switching it
// off hides it.
inline constexpr std::string_view kInHandCraftView = "InHandCraftView";
inline constexpr std::string_view kLevelUpPopUp = "LevelUpPopUp";
inline constexpr std::string_view kLocationPopUp = "LocationPopUp";
// Written LootBox here and Lootbox in the next two; the case is part of the text, so the spellings
// are not interchangeable.
inline constexpr std::string_view kLootBoxRewardWindow = "LootBoxRewardWindow";
inline constexpr std::string_view kLootboxOpenWindow = "LootboxOpenWindow";
inline constexpr std::string_view kLootboxWindow = "LootboxWindow";
// This key and the next differ only in their endings and name two separate windows; taking one for
// the other compiles without a warning.
inline constexpr std::string_view kMailStorageUI = "MailStorageUI";
inline constexpr std::string_view kMailStorageView = "MailStorageView";
inline constexpr std::string_view kMiniOfferUI = "MiniOfferUI";
inline constexpr std::string_view kMotorcycleBagUI = "MotorcycleBagUI";
inline constexpr std::string_view kMultiPackWindow = "MultiPackWindow";
inline constexpr std::string_view kNewContentUI = "NewContentUI";
inline constexpr std::string_view kNewLocationPopUp = "NewLocationPopUp";
inline constexpr std::string_view kNewPetAbilitiesPopUp = "NewPetAbilitiesPopUp";
inline constexpr std::string_view kNewPetPopUp = "NewPetPopUp";
// When asked for through the typed WindowByKey, the registered window must also derive from the
// class named there, or the cast fails and the caller gets null and a logged error.
inline constexpr std::string_view kOtherStorageUI = "OtherStorageUI";
inline constexpr std::string_view kPackOrLootboxBigWindow = "PackOrLootboxBigWindow";
inline constexpr std::string_view kPackOrLootboxWindow = "PackOrLootboxWindow";
inline constexpr std::string_view kParsingWorkBenchUI = "ParsingWorkBenchUI";
inline constexpr std::string_view kPetsAbilitiesPopUp = "PetsAbilitiesPopUp";
inline constexpr std::string_view kPetsMainUI = "PetsMainUI";
inline constexpr std::string_view kPlayerDamageLight = "PlayerDamageLight";
inline constexpr std::string_view kPlayerInventoryUI = "PlayerInventoryUI";
inline constexpr std::string_view kPremiumRewardsPopUp = "PremiumRewardsPopUp";
inline constexpr std::string_view kPremiumWindow = "PremiumWindow";
// Opening by this key uses the window's opener when one is registered, while the tab bar hides the
// window directly through the manager.
inline constexpr std::string_view kQuestUI = "QuestUI";
inline constexpr std::string_view kRateUsPopUp = "RateUsPopUp";
inline constexpr std::string_view kReceivedResourcesViewPopUp = "ReceivedResourcesViewPopUp";
inline constexpr std::string_view kRecipeCategoriesPopUp = "RecipeCategoriesPopUp";
inline constexpr std::string_view kRenameStorageView = "RenameStorageView";
inline constexpr std::string_view kRequiresSourcesView = "RequiresSourcesView";
inline constexpr std::string_view kResourcesTraderUI = "ResourcesTraderUI";
inline constexpr std::string_view kRevivalTraderUI = "RevivalTraderUI";
inline constexpr std::string_view kRewardForOnlineUI = "RewardForOnlineUI";
inline constexpr std::string_view kSettingsUI = "SettingsUI";
inline constexpr std::string_view kShopUI = "ShopUI";
inline constexpr std::string_view kSpecialOfferPopUp = "SpecialOfferPopUp";
inline constexpr std::string_view kTradeCompleteView = "TradeCompleteView";
inline constexpr std::string_view kUnlockForKeyUI = "UnlockForKeyUI";
// The parameter form of ShowWindowByKey takes its key from the name of the record's Window class
// and does not read these constants. A text that strayed from its class name would make the two
// ways of asking look for different windows.
inline constexpr std::string_view kUpgradePopUp = "UpgradePopUp";
// InstallWindowSystem registers this one by its class, so it can be asked for once that has run.
inline constexpr std::string_view kWaitView = "WaitView";
inline constexpr std::string_view kWaitingPopUp = "WaitingPopUp";
inline constexpr std::string_view kWhatCreatesUI = "WhatCreatesUI";
inline constexpr std::string_view kWhatCreatesUIRarity = "WhatCreatesUIRarity";
inline constexpr std::string_view kWorkBenchView = "WorkBenchView";
inline constexpr std::string_view kWriteDevelopersPopUp = "WriteDevelopersPopUp";

}  // namespace cairn::ui::window_keys
