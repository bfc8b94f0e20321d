#pragma once
// A core of the game's modules for the survival and buff tests, with fakes for what is built
// elsewhere: the player's health (alive at will, recording starvation hits), the travel target,
// the premium status, the player level and the consumable modifiers of equipped items. The
// definitions are the items tests' with a few buffs and a herb that removes and adds buffs.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/modules/module_declaration.h"
#include "core/records/value_types.h"
#include "logic/items/item_ability_sources.h"
#include "logic/items/items_core.h"        // the items tests' core, in tests/
#include "logic/items/items_test_defs.h"  // the items tests' records, in tests/

namespace cairn::survival_test {

using items_test::ItemsCore;
using items_test::Quoted;

// What the fakes answer and record.
struct World {
  float Health = 100;
  std::vector<std::string> Hits;
  bool Premium = false;
  int32_t Level = 1;
  List<ByTagsModifier> BuffDurations;
  List<ByTagsModifier> HealthValues;
};

// The world, and the fakes over it: the player's health as the survival modules see it, and the
// premium status, level and consumable modifiers.
class WorldInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};

const CodeLibrary& SurvivalLibrary();

struct BuffSpec {
  std::string Id;
  std::string Effect;
  int64_t Duration = 3;
  int32_t MaxStack = -1;
  std::string Impact = "Abs";
  float Value = 1;
  std::vector<std::string> CrowdingOut = {};
  float SecondsPerTick = 1;
  bool DeleteOnExit = false;
};

std::string IdList(const std::vector<std::string>& ids);

std::string BuffFields(const BuffSpec& b);
std::string PeriodRecord(const BuffSpec& b);
std::string PermanentRecord(const BuffSpec& b);

// Period: poison (3 ticks a second, at most 2 stacks), endless regeneration, bleeding of 0 ticks,
// a burn of 0.0004 s per tick. Permanent: evasion (+0.1 Pct for 30 s), a shield against poison
// (crowds it out, gone at session start), a resist buff (Pct 0.2) and a slow.
std::vector<std::string> BuffCollections();

// The items tests' document with the buffs, each (member, value) of `changes` set to another
// value (as the settings records write them: "\"hungerDamage\":\"2.0\"" becomes "...\"2.7\"").
std::string SurvivalDocument(const std::vector<std::pair<std::string, std::string>>& changes = {});

std::shared_ptr<Definitions> SurvivalDefs(const std::string& document = SurvivalDocument());

std::shared_ptr<Definitions> SharedSurvivalDefs();

// A core of the test library; its commands' times are set through `time` (each Run adds 1 s).
struct SurvivalCore {
  SurvivalCore();
  explicit SurvivalCore(std::shared_ptr<Definitions> defs);
  SurvivalCore(std::shared_ptr<Definitions> defs, ModuleStateList save);
  template <class M>
  M& Get() const {
    return *c.Get<M>();
  }
  World& W() const { return *c.Get<World>(); }
  // A command one second after the last (or `time` moved on); the clock stands at its time
  // afterwards, so direct reads see the game as the command left it.
  template <class R = TVoid, class... A>
  CommandResult<R> Run(std::string_view module, std::string_view method, const A&... args) {
    c.Timer->Now = c.time + 1000;
    return c.Run<R>(module, method, args...);
  }
  // Moves the clock of direct reads (outside commands) to the last command's time plus ms.
  void ReadAt(int64_t ms) const { c.Timer->Now = c.time + ms; }

  ItemsCore c;
};

}  // namespace cairn::survival_test
