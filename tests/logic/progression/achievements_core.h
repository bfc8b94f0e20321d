/*
 * Builds a running logic core from rows of test data and lets a test act on it and look inside.
 * Defs turns record texts into definitions, and AchievementsCore starts from those, either as a
 * new game or from the Save of an earlier core. Tests then push events through c or send commands
 * with Run, and read counters through Wrapper and Stage. Meanwhile the recorder in Events turns
 * achievement events into strings, so a test can compare the whole sequence at once.
 */
#pragma once
// A logic core for the achievement tests: the quest tests' document and library with test
// achievements added, and a recorder of the achievement events.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logic/progression/achievement_module.h"
#include "logic/progression/add_mob_module.h"
#include "quests_core.h"

namespace cairn::achievements_test {

using quests_test::Collection;
using quests_test::Ids;
using quests_test::Text;

// The defaults let a test name just the fields it cares about. Rewards is JSON text that maps item
// ids to counts.
struct TaskRow {
  std::string Id;
  int Type = 0;
  int Count = 1;
  std::vector<std::string> Param1 = {};
  std::vector<std::string> Param2 = {};
  std::string Rewards = "{}";
};

std::string TaskRecord(const TaskRow& t);

std::string AchievementRecord(const std::string& id, const std::vector<std::string>& tasks,
                                     bool hidden = false);

// The quest tests' document with the given achievements and tasks.
std::string Document(const std::vector<std::string>& achievements, const std::vector<std::string>& tasks);

// Loading a save under a higher version than it was made with brings on the definitions change.
std::shared_ptr<Definitions> Defs(const std::vector<std::string>& achievements,
                                         const std::vector<std::string>& tasks, int32_t version = 1);

// Records the achievement events in order.
class AchievementEvents {
 public:
  explicit AchievementEvents(EventManager& events);
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<std::string> Names;

 private:
  void OnComplete(const AchievementCompleteEvent& e) {
    Names.push_back("Complete " + e.AchievementId + " " + std::to_string(e.StageId));
  }
  void OnTake(const AchievementRewardTakeEvent& e) {
    Names.push_back("Take " + e.AchievementId + " " + std::to_string(e.StageId));
  }
  void OnUpdate(const AchievementsUpdateEvent&) { Names.push_back("Update"); }

  Lifetime lifetime_;
};

struct AchievementsCore {
  explicit AchievementsCore(std::shared_ptr<Definitions> defs, std::optional<ModuleStateList> save = std::nullopt);

  AchievementModule& Module() const { return *c.Get<AchievementModule>(); }
  AchievementsModuleState& State() const {
    return static_cast<AchievementsModuleState&>(c.Get<AchievementModule>()->ModuleState());
  }
  const AchievementDataStateWrapper& Wrapper(const std::string& id) const {
    std::shared_ptr<AchievementDataStateWrapper> w;
    if (!Module().GetData().TryGetValue(id, w)) throw std::out_of_range("no wrapper " + id);
    return *w;
  }
  AchievementStageData Stage(const std::string& id, int stage) const {
    // Returns a copy, so writing to the result changes nothing; tests that alter a stage go
    // through State. The index is not checked and must be in range.
    return Wrapper(id).TaskTracker()[static_cast<size_t>(stage)]->StageData();
  }
  ModuleStateList Save() const { return c.Serializer->Deserialize<ModuleStateList>(c.Core->SerializedState()); }

  template <class TRet = TVoid, class... A>
  CommandResultCode Run(std::string_view module, std::string_view method, const A&... args) {
    return c.Run<TRet>(module, method, args...).ResultCode;
  }

  // Must stay above Events: members are built in declaration order, and the recorder needs this
  // core's event manager.
  quests_test::ItemsCore c;
  AchievementEvents Events;
};

}  // namespace cairn::achievements_test
