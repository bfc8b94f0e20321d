#pragma once
// The daily loop's test game: the shop tests' core (premium kinds, a fake player level) with
// daily quests of 1, 2 and 3 marathon points, marathon thresholds, a three-day calendar and its
// triggers, played through the game's facade on the double executor.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/event_handler.h"
#include "double_game.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/shop_core.h"    // the shop tests' core, in tests/
#include "logic/items/mail_storage_module.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/quests_core.h"  // the quest records, in tests/

namespace cairn::daily_test {

using quests_test::Collection;
using quests_test::QuestRecord;
using quests_test::Text;

constexpr int64_t kDay = DailyQuestsModule::kDay;
constexpr int64_t kHour = DailyQuestsModule::kHour;
constexpr int64_t kMidnight = 1'798'761'600'000;  // 2027-01-01 00:00 UTC

struct Constants {
  int MinLevel = 1;
  int Max = 8;         // MaxDailyMarathonPoints
  int MaxPremium = 6;  // MaxDailyMarathonPointsPremium
};

std::string MarathonReward(int points, bool premium, int level, const std::string& reward);

std::string CalendarDay(const std::string& id, int day, const std::string& reward);

std::string Trigger(int type, const std::string& item, int count);

// The daily quests: one_a, one_b (1 point), two (2), three_a, three_b (3), and main, a quest of
// no day. Every one needs 1000 stone, so only SetCompleted completes it.
std::string Document(const Constants& k = {}, const std::vector<std::string>& days = {},
                            const std::vector<std::string>& marathon = {});

// The player level the daily quests read: the shop world's, in place of the experience module's.
class FakeLevel final : public IExperienceModule {
 public:
  using CairnInterfaces = di::Interfaces<IExperienceModule>;
  using CairnInject = di::Inject<shop_test::ShopWorld&>;
  explicit FakeLevel(shop_test::ShopWorld& world) : world_(&world) {}
  int32_t GetLvl() const override { return world_->Level; }

 private:
  shop_test::ShopWorld* world_;
};

class FakeLevelInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override { di::AddSingletonWithInterfaces<FakeLevel>(services); }
};

const CodeLibrary& Library();

std::shared_ptr<Definitions> Defs(const std::string& doc);

// Records the daily loop's events by name, with their fields.
class DailyEvents {
 public:
  explicit DailyEvents(EventManager& events);
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string> Take() { return std::exchange(Names, {}); }

  std::vector<std::string> Names;

 private:
  static std::string PointsOf(const DailyQuestsReward* r) { return std::to_string(r->MarathonProgressPoints); }
  void OnTaken(const DailyQuestTakenEvent&) { Names.push_back("Taken"); }
  void OnPoints(const SetDailyMarathonPointsEvent& e) {
    Names.push_back("Points " + e.QuestID + " +" + std::to_string(e.PointsGet) + " =" + std::to_string(e.PointsAll));
  }
  void OnFinish(const FinishDailyQuestsMarathonEvent&) { Names.push_back("Finish"); }
  void OnAchieved(const DailyQuestMarathonRewardAchievedEvent& e) { Names.push_back("Achieved " + PointsOf(e.DailyQuestsReward)); }
  void OnRenew(const RenewDailyQuestsModuleEvent&) { Names.push_back("Renew"); }
  void OnReset(const ResetDailyQuestEvent& e) { Names.push_back("Reset " + e.QuestConfig->Id); }
  void OnMark(const DailyQuestRemoveMarkEvent&) { Names.push_back("RemoveMark"); }
  void OnRewardTake(const DailyQuestMarathonRewardTakeEvent& e) { Names.push_back("RewardTake " + PointsOf(e.DailyQuestsReward)); }
  void OnTakeDone(const TakeDailyQuestMarathonRewardEvent&) { Names.push_back("TakeDone"); }
  void OnCalendar(const GetDailyRewardEvent&) { Names.push_back("DailyReward"); }

  Lifetime lifetime_;
};

struct DailyGame {
  explicit DailyGame(const std::string& doc = Document(), int64_t now = kMidnight + 10 * kHour);

  DailyQuestsModule& Quests() const { return *c.Get<DailyQuestsModule>(); }
  DailyQuestsModuleState& QuestsState() const { return static_cast<DailyQuestsModuleState&>(Quests().ModuleState()); }
  DailyRewardsModule& Rewards() const { return *c.Get<DailyRewardsModule>(); }
  DailyRewardsState& RewardsState() const { return static_cast<DailyRewardsState&>(Rewards().ModuleState()); }
  QuestModule& QuestFlags() const { return *c.Get<QuestModule>(); }
  Commands& Facade() { return game.Facade; }
  shop_test::ShopWorld& World() const { return *c.Get<shop_test::ShopWorld>(); }
  int64_t Money() const { return c.Get<MoneyModule>()->GetMoneyAmount(); }
  int32_t Mailed(const std::string& id) const { return c.Get<MailStorageModule>()->Count(GameItemHashName(id)); }
  void At(int64_t time) { c.Timer->Now = time; }

  // The active daily quests' ids, by points.
  std::vector<std::string> Active() const {
    std::vector<std::string> ids;
    for (const QuestConfig* q : Quests().GetActiveQuests()) ids.push_back(q->Id);
    return ids;
  }
  void Complete(const std::string& id);
  // Every command so far ran on both cores without failure, and they agree.
  void ExpectAgreed() const {
    EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
    EXPECT_TRUE(game.CoresAgree());
  }

  items_test::ItemsCore c;
  commerce_test::DoubleGame game;
  DailyEvents Events;
};

}  // namespace cairn::daily_test
