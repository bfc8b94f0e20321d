#pragma once
// What the rate-us flow reads of the running game before it asks: the triggers of a game event
// (from the rate-us module), how often the counted thing happened (from the statistics), and
// whether the moment is right. The verifier always runs all four checks and keeps the reasons
// of those that failed, so a trigger can tell whether only a window in front holds it back.
// All are direct reads through the game core's facade; none changes anything.
//
//   rate_us::RequirementsVerifier verifier(world);
//   std::vector<rate_us::Reason> failed;
//   if (verifier.VerifyRequirements(failed)) ...

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logic/common/trigger_finders.h"
#include "logic/progression/action_types.h"
#include "logic/progression/rate_us_module.h"

namespace cairn {

namespace engine {
class World;
}  // namespace engine

namespace rate_us {

enum class Reason : int32_t { Configurable = 0, Connection = 1, Windows = 2, Module = 3 };

class StatisticCountSource final : public ICountSource<RateUsTriggerType> {
 public:
  explicit StatisticCountSource(engine::World& world) : world_(world) {}
  // Exits from a location and kills of a mob are counted; every other type is 0.
  static ActionType ConvertToAction(RateUsTriggerType triggerType);
  int32_t GetCount(RateUsTriggerType triggerType, const std::string& itemId) const override;

 private:
  engine::World& world_;
};

class TriggersSource final : public ITriggersSource<const RateUsTrigger*, RateUsTriggerType> {
 public:
  explicit TriggersSource(engine::World& world) : world_(world) {}
  // Null when the type has no trigger. The list by item is this source's own copy, valid until
  // its next call.
  const std::vector<const RateUsTrigger*>* GetTriggers(RateUsTriggerType type, const std::string& itemId) const override;
  const std::vector<const RateUsTrigger*>* GetTriggers(RateUsTriggerType type) const override;

 private:
  engine::World& world_;
  mutable std::optional<std::vector<const RateUsTrigger*>> byItem_;
};

class RequirementsVerifier {
 public:
  // The requirements are the module's, taken now.
  explicit RequirementsVerifier(engine::World& world);

  // True when every check holds; failReasons gets the reason of each failed one, in check order.
  bool VerifyRequirements(std::vector<Reason>& failReasons) const;
  // One configurable requirement against the game now.
  bool Holds(const RateUsRequirement& requirement) const;

 private:
  bool EnemiesFarEnough(const RateUsRequirement& requirement) const;

  engine::World& world_;
  std::vector<const RateUsRequirement*> requirements_;
};

}  // namespace rate_us
}  // namespace cairn
