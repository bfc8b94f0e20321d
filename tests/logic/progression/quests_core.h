#pragma once
// A logic core over the game's modules for the statistics and quest tests: the items tests'
// records (stone, fiber, sand, rope, coins among them), the test quests below and fakes for the
// modules not built yet (built counts, travel, experience).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/lifetime.h"
#include "logic/items/items_core.h"  // the items tests' core, in tests/

namespace cairn {
class QuestModule;
class StatisticModule;
struct CollectQuestRewardEvent;
struct ParameterQuestUpdatedEvent;
struct QuestCompletedEvent;
struct QuestRewardTakenEvent;
namespace quest_item_events {
struct QuestItemFound;
}  // namespace quest_item_events
namespace statistic_events {
struct StatsChangedEvent;
}  // namespace statistic_events
}  // namespace cairn

namespace cairn::quests_test {

using items_test::ItemsCore;

// What the fakes answer and what they heard.
struct FakeWorldLog {
  int32_t Built = 0;  // the built count of every building kind
  std::vector<int32_t> Exp;  // experience given, in order
};

std::string Text(const std::string& text);

std::string Ids(const std::vector<std::string>& ids);

struct QuestRow {
  std::string Id;
  std::string Type = "Endless";
  bool FromStart = false;
  bool AutoReward = false;
  bool Tutorial = false;
  bool Main = false;
  std::string Reward = "{\"stone\":2}";
  int32_t Exp = 5;
  int32_t Money = 10;
  std::string PremiumReward = "{}";
  int32_t PremiumExp = 0;
  uint32_t Points = 0;  // the marathon points of a daily quest
};

std::string QuestRecord(const QuestRow& q);

std::string ConditionRecord(const std::string& quest, int action, const std::vector<std::string>& ids,
                            int counter, int comparer = 0);

std::string RequireRecord(const std::string& quest, int type, int compare, const std::string& requirement,
                          int count, int comparer = 0);

std::string Collection(const std::string& type, const std::vector<std::string>& records);

// Action numbers the tests use.
constexpr int kGet = 4, kKill = 7, kQuestCompleted = 17, kPlayerEnergy = 12;

// The test quests:
// - gather: 3 stone gathered, counted since the game began; pays 2 stone, 5 exp, 10 coins;
// - hunt: a wolf killed after the take (FromStart);
// - gated: taken once gather is completed; no conditions;
// - either: one And (sand 1) and two Or conditions (rope 1, shell 1);
// - auto: completes with gather and pays itself, items to the mail;
// - weekly_a, weekly_main (main), weekly_b: weekly quests, one fiber each;
// - quest_running_gigant_1 and _2: tutorial quests, never taken automatically;
// - premium: 50 premium exp instead of 10.
std::string QuestCollections(const std::vector<std::string>& extraRequires = {},
                             const std::vector<std::string>& extraConditions = {},
                             const std::vector<std::string>& extraQuests = {});

// The test document, with extra requirement, condition and quest records after the test quests' own.
std::string Document(const std::vector<std::string>& extraRequires = {},
                     const std::vector<std::string>& extraConditions = {},
                     const std::vector<std::string>& extraQuests = {});

DefinitionCatalogue MakeCatalogue();

const DefinitionCatalogue& Catalogue();

std::shared_ptr<Definitions> SharedDefs();

const CodeLibrary& Library();

// Records the quest and statistics events by name, with their fields.
class QuestEvents {
 public:
  explicit QuestEvents(EventManager& events);
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<std::string> Names;

 private:
  void OnStats(const statistic_events::StatsChangedEvent& e);
  void OnParameter(const ParameterQuestUpdatedEvent& e);
  void OnCompleted(const QuestCompletedEvent& e);
  void OnRewardTaken(const QuestRewardTakenEvent& e);
  void OnCollect(const CollectQuestRewardEvent& e);
  void OnFound(const quest_item_events::QuestItemFound& e);

  Lifetime lifetime_;
};

struct QuestsCore {
  explicit QuestsCore(std::optional<ModuleStateList> save = std::nullopt, std::shared_ptr<Definitions> defs = SharedDefs());

  StatisticModule& Stats() const;
  QuestModule& Quests() const;
  FakeWorldLog& World() const;
  int64_t Money() const;

  // Runs a command of a module and expects it to succeed.
  template <class TRet = TVoid, class... A>
  void Ok(std::string_view module, std::string_view method, const A&... args) {
    const auto result = c.Run<TRet>(module, method, args...);
    ASSERT_EQ(result.ResultCode, CommandResultCode::Success) << method;
  }

  ItemsCore c;
  QuestEvents Events;
};

}  // namespace cairn::quests_test
