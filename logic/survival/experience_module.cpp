/*
 * Turns granted experience into a saved total and announces the levels it reaches. AddExp scales
 * the grant by the running boost and the modifiers, adds it to the state, then compares the level
 * read from the new total with the last one announced and pushes an event for each step between.
 * LevelUpModule hears these events and decides whether the player still has a level-up to look at.
 * Both modules read levels through GetLvl, so the table must be filled before the first read.
 */
#include "logic/survival/experience_module.h"

#include "core/di/service_collection_extensions.h"

#include <cmath>
#include <string>

#include "core/events/event_handler.h"
#include "core/random/argument_errors.h"
#include "logic/items/game_items_stack.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/player_stats.h"

namespace cairn {

void CheckExperienceDefinitions(const IDefinitions& definitions) {
  CheckUniqueLevels(AllOrNone<ExperienceDef>(definitions), "ExperienceDef");
}

ExperienceModule::ExperienceModule(std::shared_ptr<Experience> state, const IDefinitions& definitions,
                                   EventManager& events, ExpBoostModule& boosts, CommandsHistoryModule& history,
                                   di::IServiceProvider& services)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      boosts_(&boosts),
      history_(&history),
      modifiers_(services) {
  for (const ExperienceDef* def : AllOrNone<ExperienceDef>(definitions)) _lvlToExpMap.Add(def->Lvl, def->XpAbs);
  // Needs the filled table. Starting at the saved total's level keeps a load from announcing old
  // levels again.
  _currentLevel = GetLvl();
}

// Climbs from level 1 until a threshold is missing or above xp, so the result is at least 1 even
// with an empty table. With thresholds 0, 100 and 250, an xp of 120 gives level 2.
int32_t ExperienceModule::GetLvl(float xp) const {
  int32_t level = 1;
  for (int32_t next = 1;; ++next) {
    const int32_t* threshold = _lvlToExpMap.Find(next);
    if (threshold == nullptr || !(xp >= static_cast<float>(*threshold))) break;
    level = next;
  }
  return level;
}

bool ExperienceModule::IsMaxLvl() const { return !_lvlToExpMap.ContainsKey(GetLvl() + 1); }

int32_t ExperienceModule::XpForLevel(int32_t lvl) const {
  const int32_t* threshold = _lvlToExpMap.Find(lvl);
  if (threshold == nullptr) throw ArgumentOutOfRangeError("lvl", "no experience record has the level " + std::to_string(lvl));
  return *threshold;
}

int32_t ExperienceModule::ExpToNextLvl() const {
  const int32_t* threshold = _lvlToExpMap.Find(GetLvl() + 1);
  return threshold != nullptr ? *threshold : -1;
}

void ExperienceModule::AddExp(int32_t counter, XPReason /*reason*/) {
  // A negative count would take experience away, which no caller means to do.
  if (counter < 0) return;
  const int32_t next = ExpToNextLvl();
  AddExpInternal(counter, true);
  // At the maximum level AddExpInternal leaves the total alone, so the level cannot have changed.
  if (next != -1) CheckForNewLevel();
}

// The boost and the modifiers' percentages are summed, not multiplied together, and the flat bonus
// is not scaled. A count of 50 with a boost factor of 2, Pct 0.5 and Abs 3 gives 1.5 * 50 + 3 + 50
// = 128.
void ExperienceModule::AddExpInternal(int32_t count, bool canBeBoosted) {
  float boost = 0;
  if (canBeBoosted && boosts_->IsActive()) boost = boosts_->ExpBoostKoeff() - 1.0f;
  AbsPctModificator sum;
  for (const IPlayerExperienceModifier* modifier : modifiers_.Get()) sum = sum + modifier->Modifier();
  const bool atMax = IsMaxLvl();
  const float c = static_cast<float>(count);
  const float factor = boost + sum.Pct;
  const float scaled = factor * c;
  const float withAbs = sum.Abs + scaled;
  const int32_t gained = TruncateToInt32(std::floor(withAbs + c));
  if (!atMax) State().XP += static_cast<float>(gained);
  events_->PushEvent(XPUpdateEvent{gained, atMax});
}

void ExperienceModule::CheckForNewLevel() {
  const int32_t level = GetLvl();
  if (level == _currentLevel) return;
  // A jump from level 3 to 5 pushes 4, then 5.
  for (int32_t reached = _currentLevel + 1; reached <= level; ++reached) events_->PushEvent(LevelUpEvent{reached});
  _currentLevel = level;
}

LevelUpModule::LevelUpModule(std::shared_ptr<LevelUpModuleState> state, EventManager& events,
                             ExperienceModule& experience, di::LazyDependency<IRecipeUnlocks> recipes)
    : SerializableModuleBase(std::move(state)), events_(&events), experience_(&experience), recipes_(std::move(recipes)) {
  events_->SubscribeTo(BindEventHandler<&LevelUpModule::OnLevelUp>(this));
}

void LevelUpModule::ProcessLvlUpSeen() { State().LastLvlUpSeenXp = experience_->GetXP(); }

void LevelUpModule::OnLevelUp(const LevelUpEvent& e) {
  // A new game's first session announces level 1, which is no level-up to look at.
  if (e.Level <= 1) return;
  const IRecipeUnlocks* recipes = recipes_.Value();
  const int32_t seen = GetLastLvlUpSeenLvl();
  const bool unlocks =
      recipes != nullptr && (recipes->HasNewRecipes(seen, e.Level) || recipes->HasNewFactories(seen, e.Level));
  // Moves the seen level up to the current one, which turns NeedSeeLvlUp false. Without a recipe
  // service this happens on each level above 1.
  if (!unlocks) ProcessLvlUpSeen();
  events_->PushEvent(LevelUpModuleUpdateEvent{});
}

void ExperienceModule::HandleSessionStart() {
  if (history_->Data().LastCommandTimeStamp.Value == 0) events_->PushEvent(LevelUpEvent{GetLvl()});
}

void ExperienceAccessInstaller::InstallServices(di::ServiceCollection& services) {
  di::AddSingletonWithInterfaces<ExperienceAccess>(services);
}

CAIRN_STATE_TYPE_ENTRY(Experience);
CAIRN_STATE_TYPE_ENTRY(LevelUpModuleState);

}  // namespace cairn
