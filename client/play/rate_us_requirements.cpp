/*
 * Reads the running game through the core's command facade to decide whether a rating may be asked
 * for now. The two sources supply the count and the candidate triggers for an event;
 * RequirementsVerifier judges the moment, with Holds deciding one configured requirement and
 * VerifyRequirements joining those results with the connection, window and module checks. FacadeOf
 * throws when there is no game core, so a verifier cannot even be constructed before one exists.
 */
#include "client/play/rate_us_requirements.h"

#include <stdexcept>

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/play/calm_moment.h"
#include "engine/app/application.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/rate_us_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/progression/config_utils.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/experience_module.h"

namespace cairn::rate_us {
namespace {

Commands& FacadeOf(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr) throw std::logic_error("the rate-us flow reads a game that is not running");
  return core->SharedLogicCommands();
}

}  // namespace

ActionType StatisticCountSource::ConvertToAction(RateUsTriggerType triggerType) {
  switch (triggerType) {
    case RateUsTriggerType::ExitLocationGM: return ActionType::ExitLocation;
    case RateUsTriggerType::KillMob: return ActionType::Kill;
    default: return ActionType::None;
  }
}

int32_t StatisticCountSource::GetCount(RateUsTriggerType triggerType, const std::string& itemId) const {
  const ActionType action = ConvertToAction(triggerType);
  // A type without a statistic ends here and does not touch the facade, so it gives 0 even with no
  // core.
  if (action == ActionType::None) return 0;
  return MemberOf<StatisticModuleCmd>(FacadeOf(world_))->GetStatisticCount(action, std::string_view(itemId));
}

const std::vector<const RateUsTrigger*>* TriggersSource::GetTriggers(RateUsTriggerType type,
                                                                     const std::string& itemId) const {
  // Held in a member because the interface returns a pointer, which a local list would leave
  // dangling.
  byItem_ = MemberOf<RateUsModuleCmd>(FacadeOf(world_))->GetTriggers(type, Nullable<std::string>(itemId));
  return byItem_ ? &*byItem_ : nullptr;
}

const std::vector<const RateUsTrigger*>* TriggersSource::GetTriggers(RateUsTriggerType type) const {
  return MemberOf<RateUsModuleCmd>(FacadeOf(world_))->GetTriggers(type);
}

// Only pointers to the requirements are kept, so what they point at has to outlive the verifier.
RequirementsVerifier::RequirementsVerifier(engine::World& world)
    : world_(world), requirements_(MemberOf<RateUsModuleCmd>(FacadeOf(world))->GetAllRequirements()) {}

bool RequirementsVerifier::Holds(const RateUsRequirement& requirement) const {
  Commands& cmd = FacadeOf(world_);
  // The game's value goes first and the requirement's counter second; swapped, a greater-than
  // would act as a less-than.
  const auto compare = [&](int64_t value) { return CompareByType(requirement.CompareType, value, requirement.CompareCounter); };
  const auto& rateUs = MemberOf<RateUsModuleCmd>(cmd);
  const auto& statistics = MemberOf<StatisticModuleCmd>(cmd);
  switch (requirement.RequirementType) {
    case RateUsRequirementType::InGameTime: return compare(rateUs->GetInGameTime());
    case RateUsRequirementType::Level: return compare(MemberOf<ExperienceModuleCmd>(cmd)->GetLvl());
    case RateUsRequirementType::Sessions:
      return compare(statistics->GetStatisticCount(ActionType::SessionCount, std::string_view("sessions")));
    case RateUsRequirementType::EnemiesDistance: return EnemiesFarEnough(requirement);
    case RateUsRequirementType::SessionTime: return compare(rateUs->GetSessionTime());
    case RateUsRequirementType::DeathTime:
      // Before the first death there is no time since death to compare, so the requirement is met
      // whatever its counter.
      if (statistics->GetStatisticCount(ActionType::Death, std::string_view("death")) == 0) return true;
      return compare(rateUs->GetTimeAfterDeath());
  }
  return true;  // a type this game does not know is skipped
}

// Each living mob that is not neutral has to pass the comparison; with no such mob around, the
// requirement holds.
bool RequirementsVerifier::EnemiesFarEnough(const RateUsRequirement& requirement) const {
  PlayerController* player = PlayerController::Instance(world_);
  // Without a player, distances are measured from the world's origin.
  const engine::Vector3 at = player != nullptr ? player->GetCurrentPosition() : engine::Vector3{0, 0, 0};
  bool holds = true;
  AimingTargets::Of(world_).Enemy.ForEach([&](AimingTarget& target) {
    const IMob* mob = target.AsIMob();
    // Returning true means carry on: these targets are passed over and leave the result untouched.
    if (mob == nullptr || mob->IsDead() || target.IsNeutralMob()) return true;
    // The cast drops the fraction, so a distance of 14.9 is compared as 14.
    const auto distance = static_cast<int64_t>(engine::Vector3::Distance(mob->Transform().Position(), at));
    holds = CompareByType(requirement.CompareType, distance, requirement.CompareCounter);
    // A false ends the walk at the first mob that fails; if it went on, a later mob that passes
    // would overwrite the failure.
    return holds;
  });
  return holds;
}

bool RequirementsVerifier::VerifyRequirements(std::vector<Reason>& failReasons) const {
  // Cleared first, so a caller can reuse one vector and not see reasons from an earlier check.
  failReasons.clear();
  bool configurable = true;
  for (const RateUsRequirement* requirement : requirements_) {
    if (!Holds(*requirement)) configurable = false;  // every one is evaluated
  }
  // However many configured requirements fail, this reason is added once. Being offline with a
  // window in front, and nothing else wrong, gives {Connection, Windows}.
  if (!configurable) failReasons.push_back(Reason::Configurable);
  if (world_.App().InternetReachability() == engine::NetworkReachability::NotReachable)
    failReasons.push_back(Reason::Connection);
  if (!ui::CalmMomentWait::IsInFront(world_, ui::CalmMomentWait::PlayScreenKey(world_)))
    failReasons.push_back(Reason::Windows);
  if (!MemberOf<RateUsModuleCmd>(FacadeOf(world_))->CheckRequirements()) failReasons.push_back(Reason::Module);
  return failReasons.empty();
}

}  // namespace cairn::rate_us
