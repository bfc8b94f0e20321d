/*
 * Sets up a game core for survival tests in which health, premium status, level and most modifiers
 * come from a plain World object that the test can edit. SurvivalLibrary adds the fakes to the
 * items test library, and SurvivalDocument appends buff and consumable records to the items test
 * document. SurvivalCore joins the two, passing the library, the parsed definitions and optionally
 * a save to the core it holds. The library and the default definitions are built once and shared
 * between cores.
 */
#include "tests/logic/survival/survival_core.h"

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/service_collection_extensions.h"
#include "logic/commerce/premium_status.h"
#include "logic/game_modules.h"
#include "logic/survival/experience_access.h"
#include "logic/survival/player_health_access.h"

namespace cairn::survival_test {

namespace {

// The health as the survival modules see it: registered after the game's own, so it answers
// them in its place (the game's health module still owns the Health stat).
class FakeHealth final : public IPlayerHealth {
 public:
  using CairnInterfaces = di::Interfaces<IPlayerHealth>;
  using CairnInject = di::Inject<World&>;
  explicit FakeHealth(World& w) : w_(&w) {}
  float GetHealth() const override { return w_->Health; }
  void ProceedCrystalDamage(float damage, const std::string& key) override {
    // The cast drops the fraction, so 7.9 damage under the key "spike" is kept as "spike 7".
    // World::Health is not lowered by a hit; a test that wants less health sets it itself.
    w_->Hits.push_back(key + " " + std::to_string(static_cast<int>(damage)));
  }

 private:
  World* w_;
};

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
  // Hands out the list inside World, not a copy, so a later edit by the test shows through a
  // reference taken earlier.
  const List<ByTagsModifier>& BuffsDurationModifiers() const override { return w_->BuffDurations; }
  const List<ByTagsModifier>& HealthValueModifiers() const override { return w_->HealthValues; }

 private:
  World* w_;
};

}  // namespace

// World is registered here because both fakes take a World& by injection. FakeWorldSources itself
// is missing from this list because it goes in as a module.
void WorldInstaller::InstallServices(di::ServiceCollection& services) {
  services.AddSingleton<World>();
  di::AddSingletonWithInterfaces<FakeHealth>(services);
}

const CodeLibrary& SurvivalLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = items_test::MakeLibrary();
    GameModules(lib).Add<FakeWorldSources>().AddServiceInstaller<WorldInstaller>();
    return lib;
  }();
  return library;
}

// The size exceeds 1 once an id follows the bracket, so the first id gets no comma: poison and
// bleed give ["poison","bleed"], an empty list gives []. Ids are not escaped.
std::string IdList(const std::vector<std::string>& ids) {
  std::string out = "[";
  for (const std::string& id : ids) out += (out.size() > 1 ? "," : "") + std::string("\"") + id + "\"";
  return out + "]";
}

// Leaves the object without its closing brace, so that each caller can add its own fields and then
// has to close it. std::to_string writes a float with six decimals: 0.1f becomes 0.100000, and
// 0.0004f still survives as 0.000400.
std::string BuffFields(const BuffSpec& b) {
  return "{\"id\":" + Quoted(b.Id) + ",\"effectType\":" + Quoted(b.Effect) +
         ",\"maxStackCount\":" + std::to_string(b.MaxStack) + ",\"duration\":" + std::to_string(b.Duration) +
         ",\"overrideIcon\":" + Quoted("") + ",\"combinationType\":" + Quoted("Addition") +
         ",\"buffClassification\":" + Quoted("Negative") + ",\"impactType\":" + Quoted(b.Impact) +
         ",\"impactValue\":" + std::to_string(b.Value) + ",\"substrateIcon\":" + Quoted("") +
         ",\"disableIcon\":false,\"vfxid\":" + Quoted("") + ",\"crowdingOut\":" + IdList(b.CrowdingOut) +
         ",\"deleteOnExit\":" + (b.DeleteOnExit ? "true" : "false");
}

std::string PeriodRecord(const BuffSpec& b) {
  return BuffFields(b) + ",\"secondsPerTick\":" + std::to_string(b.SecondsPerTick) +
         ",\"pctOfStat\":" + Quoted("None") + "}";
}

std::string PermanentRecord(const BuffSpec& b) { return BuffFields(b) + "}"; }

// Each string is one whole collection object. Ids tie the records together: herb names evasion and
// poison, and shield crowds out poison and bleed, so renaming a buff means changing those lists
// too.
std::vector<std::string> BuffCollections() {
  return {
      "{\"TypeName\":\"CommonModules.PeriodBuff\",\"Data\":[" +
          PeriodRecord({.Id = "poison", .Effect = "PoisonType", .Duration = 3, .MaxStack = 2}) + "," +
          PeriodRecord({.Id = "regen", .Effect = "RegenerationType", .Duration = -1, .SecondsPerTick = 2}) + "," +
          PeriodRecord({.Id = "bleed", .Effect = "BleedingType", .Duration = 0}) + "," +
          PeriodRecord({.Id = "burn", .Effect = "BurningType", .Duration = 4, .SecondsPerTick = 0.0004f}) + "]}",
      "{\"TypeName\":\"CommonModules.PermanentBuff\",\"Data\":[" +
          PermanentRecord({.Id = "evasion", .Effect = "EvasionType", .Duration = 30, .Impact = "Pct", .Value = 0.1f}) +
          "," +
          PermanentRecord({.Id = "shield",
                           .Effect = "PhysDamageResistType",
                           .Duration = 10,
                           .MaxStack = 1,
                           .Impact = "Pct",
                           .Value = 0.2f,
                           .CrowdingOut = {"poison", "bleed"},
                           .DeleteOnExit = true}) +
          "," + PermanentRecord({.Id = "slow", .Effect = "MoveSlow", .Duration = 5, .Impact = "Pct", .Value = -0.3f}) +
          "]}",
      "{\"TypeName\":\"CommonModules.Consumables\",\"Data\":[{\"id\":" + Quoted("herb") +
          ",\"rarity\":0,\"stackSize\":5,\"healthTickValue\":10,\"healthTicks\":5,\"staminaTickValue\":4,"
          "\"staminaTicks\":2,\"consumableType\":" +
          Quoted("Bandage") +
          ",\"buffs\":[\"evasion\"],"
          "\"effectsToRemove\":[\"poison\"],\"immunityCombinationType\":" +
          Quoted("Addition") +
          ",\"onUseDrop\":{},\"hungerTickValue\":3,\"hungerTicks\":2,\"thirstTickValue\":5,\"thirstTicks\":1,"
          "\"cooldownTime\":1,\"cooldownColor\":" +
          Quoted("#00FF00") + ",\"tags\":[\"herbal\",\"green\"]}]}",
  };
}

std::string SurvivalDocument(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::string doc = items_test::Document();
  // Drops the closing bracket of the array so that collections can be appended; the return puts it
  // back.
  doc.pop_back();
  for (const std::string& c : BuffCollections()) doc += "," + c;
  for (const auto& [from, to] : changes) {
    // Only the first match is replaced, and the changes run in order, so a later one sees the text
    // an earlier one left. A text that isn't found throws, which stops a test from running on
    // unchanged records.
    const size_t at = doc.find(from);
    if (at == std::string::npos) throw std::logic_error("no " + from + " in the test document");
    doc.replace(at, from.size(), to);
  }
  return doc + "]";
}

std::shared_ptr<Definitions> SurvivalDefs(const std::string& document) {
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  return std::make_shared<Definitions>(Definitions::FromDocument(document, catalogue, 1));
}

// Parsed on the first call and then shared, so a test with records of its own passes SurvivalDefs
// a changed document instead.
std::shared_ptr<Definitions> SharedSurvivalDefs() {
  static const std::shared_ptr<Definitions> defs = SurvivalDefs();
  return defs;
}


SurvivalCore::SurvivalCore() : c(SurvivalLibrary(), SharedSurvivalDefs()) {}

SurvivalCore::SurvivalCore(std::shared_ptr<Definitions> defs) : c(SurvivalLibrary(), std::move(defs)) {}

SurvivalCore::SurvivalCore(std::shared_ptr<Definitions> defs, ModuleStateList save)
    : c(SurvivalLibrary(), std::move(defs), std::optional<ModuleStateList>(std::move(save))) {}

}  // namespace cairn::survival_test
