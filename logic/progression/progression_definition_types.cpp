/*
 * Hands a DefinitionCatalogue the record classes that balance data can hold for quests, daily
 * rewards, pushes, achievements, phrases, loader tips, the diary and banners. The classes come
 * from the module headers included here, while the function's own header only forward-declares the
 * catalogue. The function keeps nothing itself; what it registers goes to the catalogue passed in.
 */
#include "logic/progression/progression_definition_types.h"

#include "core/defs/definition_registration.h"
#include "logic/progression/achievement_defs.h"
#include "logic/progression/diary_state.h"
#include "logic/progression/ads_npc_module.h"
#include "logic/progression/banners_module.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/progression/hud_notification.h"
#include "logic/progression/loader_tips_module.h"
#include "logic/progression/phrases_module.h"
#include "logic/progression/rate_us_module.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/system_news_module.h"
#include "logic/progression/tutorial_quest_module.h"

namespace cairn {

// A record class is passed only as a template argument, so a new one needs its header included
// above and a line here. The calls don't use one another's results.
void RegisterProgressionDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<QuestConfig>();
  catalogue.Register<QuestConditionsConfig>();
  catalogue.Register<QuestRequiresConfig>();
  catalogue.Register<QuestItemDef>();
  catalogue.Register<QuestConstants>();
  catalogue.Register<DailyQuestsReward>();
  catalogue.Register<DailyReward>();
  catalogue.Register<DailyRewardTrigger>();
  catalogue.Register<QuestTraderQuests>();
  catalogue.Register<PushPriority>();
  catalogue.Register<PushNotificationsSettings>();
  catalogue.Register<PushesOnPopUpTrigger>();
  catalogue.Register<HudNotification>();
  catalogue.Register<TutorialItem>();
  catalogue.Register<TutorialSettings>();
  catalogue.Register<AchievementsDef>();
  catalogue.Register<AchievementsTaskDef>();
  catalogue.Register<PhrasePoolDef>();
  catalogue.Register<PlayerPhrasesRequirement>();
  catalogue.Register<PlayerPhrasesTrigger>();
  catalogue.Register<RateUsConstants>();
  catalogue.Register<RateUsTrigger>();
  catalogue.Register<RateUsRequirement>();
  catalogue.Register<LoaderTip>();
  catalogue.Register<LoaderTipsPool>();
  catalogue.Register<LoaderTipsPoolRequirement>();
  catalogue.Register<DiaryChapter>();
  catalogue.Register<DiaryQuest>();
  catalogue.Register<SystemNews>();
  catalogue.Register<AdsNpcModuleSettings>();
  catalogue.Register<BannerDef>();
  catalogue.Register<BagOffersSettings>();
}

// Stands at namespace scope, so it takes effect without RegisterProgressionDefinitionTypes being
// called.
CAIRN_STATE_TYPE_ENTRY(DiaryModuleState);

}  // namespace cairn
