#pragma once
// A core of the game's modules for the survival and buff tests, with fakes for what is built
// elsewhere: the player's health (alive at will, recording starvation hits), the travel target,
// the premium status, the player level and the consumable modifiers of equipped items. The
// definitions are the items tests' with a few buffs and a herb that removes and adds buffs.

#include <memory>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "core/di/service_collection_extensions.h"
#include "logic/commerce/premium_status.h"
#include "logic/items/item_ability_sources.h"
#include "logic/items/items_core.h"  // the items tests' core, in tests/
#include "logic/survival/buffs_module.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/experience_access.h"
#include "logic/survival/hunger_and_thirst_module.h"
#include "logic/survival/period_buff_container.h"
#include "logic/survival/permanent_buffs.h"
#include "logic/survival/player_health_access.h"
#include "logic/survival/stamina_and_stat_ticks.h"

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

class WorldInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};

// The health as the survival modules see it: registered after the game's own, so it answers
// them in its place (the game's health module still owns the Health stat).
class FakeHealth final : public IPlayerHealth {
 public:
  using CairnInterfaces = di::Interfaces<IPlayerHealth>;
  using CairnInject = di::Inject<World&>;
  explicit FakeHealth(World& w) : w_(&w) {}
  float GetHealth() const override { return w_->Health; }
  void ProceedCrystalDamage(float damage, const std::string& key) override {
    w_->Hits.push_back(key + " " + std::to_string(static_cast<int>(damage)));
  }

 private:
  World* w_;
};

inline void WorldInstaller::InstallServices(di::ServiceCollection& services) {
  services.AddSingleton<World>();
  di::AddSingletonWithInterfaces<FakeHealth>(services);
}

class FakeWorldSources final : public ISharedModule,
                               public IPremiumStatus,
                               public IExperienceModule,
                               public IConsumablesModifier {
 public:
  CAIRN_MODULE(FakeWorldSources, "Tests.Survival.FakeWorldSources");
  using CairnInterfaces = di::Interfaces<IPremiumStatus,
                                         IExperienceModule, IConsumablesModifier>;
  using CairnInject = di::Inject<World&>;
  explicit FakeWorldSources(World& w) : w_(&w) {}
  bool IsActive() const override { return w_->Premium; }
  int32_t GetLvl() const override { return w_->Level; }
  AbsPctModificator CooldownModifier() const override { return {}; }
  const List<ByTagsModifier>& BuffsDurationModifiers() const override { return w_->BuffDurations; }
  const List<ByTagsModifier>& HealthValueModifiers() const override { return w_->HealthValues; }

 private:
  World* w_;
};

inline const CodeLibrary& SurvivalLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = items_test::MakeLibrary();
    GameModules(lib).Add<FakeWorldSources>().AddServiceInstaller<WorldInstaller>();
    return lib;
  }();
  return library;
}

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

inline std::string IdList(const std::vector<std::string>& ids) {
  std::string out = "[";
  for (const std::string& id : ids) out += (out.size() > 1 ? "," : "") + std::string("\"") + id + "\"";
  return out + "]";
}

inline std::string BuffFields(const BuffSpec& b) {
  return "{\"id\":" + Quoted(b.Id) + ",\"effectType\":" + Quoted(b.Effect) +
         ",\"maxStackCount\":" + std::to_string(b.MaxStack) + ",\"duration\":" + std::to_string(b.Duration) +
         ",\"overrideIcon\":" + Quoted("") + ",\"combinationType\":" + Quoted("Addition") +
         ",\"buffClassification\":" + Quoted("Negative") + ",\"impactType\":" + Quoted(b.Impact) +
         ",\"impactValue\":" + std::to_string(b.Value) + ",\"substrateIcon\":" + Quoted("") +
         ",\"disableIcon\":false,\"vfxid\":" + Quoted("") + ",\"crowdingOut\":" + IdList(b.CrowdingOut) +
         ",\"deleteOnExit\":" + (b.DeleteOnExit ? "true" : "false");
}
inline std::string PeriodRecord(const BuffSpec& b) {
  return BuffFields(b) + ",\"secondsPerTick\":" + std::to_string(b.SecondsPerTick) + ",\"pctOfStat\":" + Quoted("None") + "}";
}
inline std::string PermanentRecord(const BuffSpec& b) { return BuffFields(b) + "}"; }

// Period: poison (3 ticks a second, at most 2 stacks), endless regeneration, bleeding of 0 ticks,
// a burn of 0.0004 s per tick. Permanent: evasion (+0.1 Pct for 30 s), a shield against poison
// (crowds it out, gone at session start), a resist buff (Pct 0.2) and a slow.
inline std::vector<std::string> BuffCollections() {
  return {
      "{\"TypeName\":\"CommonModules.PeriodBuff\",\"Data\":[" +
          PeriodRecord({.Id = "poison", .Effect = "PoisonType", .Duration = 3, .MaxStack = 2}) + "," +
          PeriodRecord({.Id = "regen", .Effect = "RegenerationType", .Duration = -1, .SecondsPerTick = 2}) + "," +
          PeriodRecord({.Id = "bleed", .Effect = "BleedingType", .Duration = 0}) + "," +
          PeriodRecord({.Id = "burn", .Effect = "BurningType", .Duration = 4, .SecondsPerTick = 0.0004f}) + "]}",
      "{\"TypeName\":\"CommonModules.PermanentBuff\",\"Data\":[" +
          PermanentRecord({.Id = "evasion", .Effect = "EvasionType", .Duration = 30, .Impact = "Pct", .Value = 0.1f}) +
          "," +
          PermanentRecord({.Id = "shield", .Effect = "PhysDamageResistType", .Duration = 10, .MaxStack = 1,
                           .Impact = "Pct", .Value = 0.2f, .CrowdingOut = {"poison", "bleed"}, .DeleteOnExit = true}) +
          "," + PermanentRecord({.Id = "slow", .Effect = "MoveSlow", .Duration = 5, .Impact = "Pct", .Value = -0.3f}) +
          "]}",
      "{\"TypeName\":\"CommonModules.Consumables\",\"Data\":[{\"id\":" + Quoted("herb") +
          ",\"rarity\":0,\"stackSize\":5,\"healthTickValue\":10,\"healthTicks\":5,\"staminaTickValue\":4,"
          "\"staminaTicks\":2,\"consumableType\":" + Quoted("Bandage") + ",\"buffs\":[\"evasion\"],"
          "\"effectsToRemove\":[\"poison\"],\"immunityCombinationType\":" + Quoted("Addition") +
          ",\"onUseDrop\":{},\"hungerTickValue\":3,\"hungerTicks\":2,\"thirstTickValue\":5,\"thirstTicks\":1,"
          "\"cooldownTime\":1,\"cooldownColor\":" + Quoted("#00FF00") + ",\"tags\":[\"herbal\",\"green\"]}]}",
  };
}

// The items tests' document with the buffs, each (member, value) of `changes` set to another
// value (as the settings records write them: "\"hungerDamage\":\"2.0\"" becomes "...\"2.7\"").
inline std::string SurvivalDocument(const std::vector<std::pair<std::string, std::string>>& changes = {}) {
  std::string doc = items_test::Document();
  doc.pop_back();
  for (const std::string& c : BuffCollections()) doc += "," + c;
  for (const auto& [from, to] : changes) {
    const size_t at = doc.find(from);
    if (at == std::string::npos) throw std::logic_error("no " + from + " in the test document");
    doc.replace(at, from.size(), to);
  }
  return doc + "]";
}

inline std::shared_ptr<Definitions> SurvivalDefs(const std::string& document = SurvivalDocument()) {
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  return std::make_shared<Definitions>(Definitions::FromDocument(document, catalogue, 1));
}

inline std::shared_ptr<Definitions> SharedSurvivalDefs() {
  static const std::shared_ptr<Definitions> defs = SurvivalDefs();
  return defs;
}

// A core of the test library; its commands' times are set through `time` (each Run adds 1 s).
struct SurvivalCore {
  SurvivalCore() : c(SurvivalLibrary(), SharedSurvivalDefs()) {}
  explicit SurvivalCore(std::shared_ptr<Definitions> defs) : c(SurvivalLibrary(), std::move(defs)) {}
  SurvivalCore(std::shared_ptr<Definitions> defs, ModuleStateList save)
      : c(SurvivalLibrary(), std::move(defs), std::optional<ModuleStateList>(std::move(save))) {}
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
