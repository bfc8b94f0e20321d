// A part of the analytics catalogue's rows (see analytics_catalogue_rows.h for why it is split).
#include "client/analytics/analytics_catalogue_rows.h"
#include "client/boot/config.h"
#include "client/boot/game_version_info.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/survival/experience_module.h"
#include "net/auth/identity_provider.h"
#include "net/auth/social_manager.h"
#include "net/contract/network_manager.h"

namespace cairn::analytics_rows {

using auth::ChangeNickNameEvent;
using auth::SocialAuthEvent;
using auth::SocialAuthPartialEvent;

// The rows built with CAIRN_CALLS talk to the provider directly, and what comes of it depends on
// the platform. SetParam and OnSessionEnd are empty in the phones' providers, so the nickname and
// the session end show up only in the log writer's output. LevelUp does push on the phones:
// reaching level 6 sends LVL_UP with lvl=6 and then LVL_UP_6 with no pairs, while level 7 sends
// LVL_UP alone.
void AppendRows8(std::vector<AnalyticsCatalogueRow>& rows) {
  // SocialAuthEvent may carry no client, and the test sends a null SocialType instead of reading
  // through the null pointer. At game core start the correct flag is set first, then
  // System_Start_Game goes out, then ConfigsLoaded with a list of its own, without the level.
  // Without a config or its version info, ConfigsLoaded is still pushed, with both versions null.
  // Incompatibility with the server clears the flag only for the BrokenClient reason; other
  // reasons leave it as it was.
  rows.insert(rows.end(), {
      CAIRN_ROW(SocialAuthPartialEvent, F, "AUTH_ENTER_PARTIAL", Put(p, "SocialType", Name(e.SocialType));),
      CAIRN_ROW(SocialAuthEvent, F, "AUTH_ENTER",
                Put(p, "SocialType", e.SocialClient ? Name(e.SocialClient->SocialNetworkName()) : std::nullopt);),
      CAIRN_ROW(TutorialAnalyticsCompletedEvent, L, "TUTORIAL_COMPLETE",
                Put(p, "TutorialID", e.TutorialId); Put(p, "CompleteType", Name(e.TutorialCompletedType));),
      CAIRN_ROW(OnEnterLocationEvent, L, "LOCATION_ENTER",
                Put(p, "SceneName", e.ID);
                Put(p, "MainWeapon", e.MainWeaponId);
                Put(p, "SecondWeapon ", e.OffHandWeaponId);
                Put(p, "GearScore ", Text(e.GearScore));),
      CAIRN_ROW(PushNotificationOpenEvent, L, "PUSH_OPENED", Put(p, "PushID", e.Id); Put(p, "Push_time", e.PushTime);),
      CAIRN_ROW(PushNotificationSendEvent, L, "PUSH_SENT", Put(p, "PushID", e.Id); Put(p, "Push_time", e.PushTime);),
      CAIRN_ROW(PushNotificationWorksEvent, L, "PUSH_WORKS", Put(p, "PushID", e.Id); Put(p, "Push_time", e.PushTime);),
      CAIRN_ROW(PushNotificationShownEvent, L, "PUSH_SHOWN", Put(p, "PushID", e.Id); Put(p, "Push_time", e.PushTime);),
      CAIRN_ROW(PushNotificationDisableEvent, L, "PUSH_DISABLE", Put(p, "PushID", e.Id); Put(p, "Push_time", e.PushTime);),
      CAIRN_ROW(OnLootItemEvent, L, "TAKE_ITEM",
                Put(p, "ItemId", e.ItemId);
                Put(p, "SourceType", Name(e.SourceType));
                Put(p, "SourceId", e.SourceId);
                Put(p, "Count", Text(e.Count));),
      // Calls other than an event.
      CAIRN_CALLS(LevelUpEvent, "LevelUp, LVL_UP_3 / LVL_UP_6 / LVL_UP_10",
                  m.Provider().LevelUp(e.Level);
                  if (e.Level == 3 || e.Level == 6 || e.Level == 10)
                      m.Provider().PushEvent("LVL_UP_" + std::to_string(e.Level), AnalyticsManager::EmptyParams);),
      CAIRN_CALLS(DeleteUserEvent, "ProcessDeleteUser", m.Provider().ProcessDeleteUser(m.Level());),
      CAIRN_CALLS(GameCoreDestroyEvent, "OnSessionEnd", m.Provider().OnSessionEnd();),
      CAIRN_CALLS(ChangeNickNameEvent, "SetParam NickName", m.Provider().SetParam("NickName", e.NewNickName);),
      CAIRN_CALLS(GameCoreInitializeEvent, "System_Start_Game, ConfigsLoaded",
                  m.SetGameCorrect(true);
                  m.Provider().PushEvent("System_Start_Game", AnalyticsManager::EmptyParams);
                  AnalyticsParams loaded;
                  const auto& info = m.GetConfig() ? m.GetConfig()->GameVersionInfo() : nullptr;
                  Put(loaded, "DefinitionVersion", info ? Text(info->DefinitionsVersion) : std::nullopt);
                  Put(loaded, "BundlesVersion", info ? info->BundleManifest : std::nullopt);
                  m.Provider().PushEvent("ConfigsLoaded", loaded);),
      CAIRN_CALLS(contract::GameIncompatibleWithServerEvent, "SetGameCorrect(false)",
                  if (e.Error == contract::GameIncompatibleReason::BrokenClient) m.SetGameCorrect(false);),
  });
}

}  // namespace cairn::analytics_rows
