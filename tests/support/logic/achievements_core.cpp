/*
 * Writes achievements and their tasks as JSON records, adds them to the quest tests' document and
 * loads the result as definitions. AchievementsCore then runs the quest tests' library on such
 * definitions, optionally from a saved state.
 */
#include "tests/logic/progression/achievements_core.h"

namespace cairn::achievements_test {

// Rewards goes in as it stands, so it has to be valid JSON already, while the id and the parameter
// lists are written by helpers.
std::string TaskRecord(const TaskRow& t) {
  return "{\"id\":" + Text(t.Id) + ",\"count\":" + std::to_string(t.Count) + ",\"taskType\":" + std::to_string(t.Type) +
         ",\"rewards\":" + t.Rewards + ",\"param1\":" + Ids(t.Param1) + ",\"param2\":" + Ids(t.Param2) +
         ",\"param3\":\"null\"}";  // a null list reads as an empty one
}

std::string AchievementRecord(const std::string& id, const std::vector<std::string>& tasks, bool hidden) {
  return "{\"id\":" + Text(id) + ",\"achievementTasks\":" + Ids(tasks) +
         ",\"isHidden\":" + (hidden ? "true" : "false") + "}";
}

std::string Document(const std::vector<std::string>& achievements, const std::vector<std::string>& tasks) {
  std::string doc = quests_test::Document();
  // Takes off the closing bracket so that two more collections can follow. This relies on the
  // quest document ending in exactly that character, with no newline after it.
  doc.pop_back();
  return doc + "," + Collection("CommonModules.AchievementsTaskDef", tasks) + "," +
         Collection("CommonModules.AchievementsDef", achievements) + "]";
}

std::shared_ptr<Definitions> Defs(const std::vector<std::string>& achievements, const std::vector<std::string>& tasks,
                                  int32_t version) {
  return std::make_shared<Definitions>(
      Definitions::FromDocument(Document(achievements, tasks), quests_test::Catalogue(), version));
}


// The handlers are bound to this object's address, so it has to stay in place while events can
// still arrive.
AchievementEvents::AchievementEvents(EventManager& events) {
  events.SubscribeTo(BindEventHandler<&AchievementEvents::OnComplete>(this));
  events.SubscribeTo(BindEventHandler<&AchievementEvents::OnTake>(this));
  events.SubscribeTo(BindEventHandler<&AchievementEvents::OnUpdate>(this));
}

// Events is made from c, so c has to be declared before it in the class.
AchievementsCore::AchievementsCore(std::shared_ptr<Definitions> defs, std::optional<ModuleStateList> save)
    : c(quests_test::Library(), std::move(defs), std::move(save)), Events(c.Events()) {}

}  // namespace cairn::achievements_test
