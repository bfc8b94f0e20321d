#pragma once
// The items tests' document with what the ability and wear tests add: weapons and armour of
// several rarities, levels, families and tools, item abilities of every effect, the ability
// counts per rarity and the tool records; a core over it.

#include <memory>
#include <string>

#include "core/defs/definition_catalogue.h"
#include "items_core.h"
#include "items_test_defs.h"
#include "logic/game_library.h"

namespace cairn::items_test {

inline void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// A weapon of the given rarity (0 to 3), item level, family, rarity id and available abilities
// (a JSON object of id to weight).
inline std::string GradedWeapon(const std::string& id, int durability, const std::string& itemType, int rarity,
                                int level, const std::string& rarityId, const std::string& abilities) {
  std::string record = WeaponRecord(id, durability, itemType, "", "");
  ReplaceOnce(record, "\"rarity\":1", "\"rarity\":" + std::to_string(rarity));
  ReplaceOnce(record, "\"itemLevel\":3", "\"itemLevel\":" + std::to_string(level));
  ReplaceOnce(record, "\"rarityId\":" + Quoted("uncommon"), "\"rarityId\":" + Quoted(rarityId));
  ReplaceOnce(record, "\"randomAbilities\":{\"sharp\":2}", "\"randomAbilities\":" + abilities);
  return record;
}

inline std::string GradedArmor(const std::string& id, int durability, const std::string& equipType, int rarity,
                               const std::string& rarityId, const std::string& abilities) {
  std::string record = ArmorRecord(id, durability, equipType);
  ReplaceOnce(record, "\"rarity\":0", "\"rarity\":" + std::to_string(rarity));
  ReplaceOnce(record, "\"rarityId\":" + Quoted("common"), "\"rarityId\":" + Quoted(rarityId));
  ReplaceOnce(record, "\"randomAbilities\":{}", "\"randomAbilities\":" + abilities);
  return record;
}

inline std::string Ability(const std::string& id, const std::string& effect, const std::string& impact, float minPower,
                           float maxPower, bool round, const std::string& tags, const std::string& buffsToTarget) {
  return "{\"id\":" + Quoted(id) + ",\"effectType\":" + Quoted(effect) + ",\"impactType\":" + Quoted(impact) +
         ",\"minPower\":" + std::to_string(minPower) + ",\"maxPower\":" + std::to_string(maxPower) +
         ",\"roundPowerToInteger\":" + (round ? "true" : "false") + ",\"tags\":" + tags +
         ",\"buffIdsToPlayer\":[],\"buffIdsToTarget\":" + buffsToTarget + ",\"specialPropertyId\":" + Quoted(id) + "}";
}

inline std::string AbilityCollections(const std::string& abilities, const std::string& counts) {
  return "{\"TypeName\":\"CommonModules.ItemsAbility\",\"Data\":[" + abilities +
         "]},{\"TypeName\":\"CommonModules.ItemAbilitiesByRarity\",\"Data\":[" + counts + "]}";
}

// The abilities of every effect: "keen" (weapon damage by tag "beast", Pct 0.1 to 0.3),
// "thirst" (vampirism, Pct), "ward" (armour wear, Abs), "whole" (rounded, 1 to 5), and one of
// each other effect.
inline std::string AllAbilities() {
  return Ability("keen", "IncreaseDamageByWeapon", "Pct", 0.1f, 0.3f, false, "[\"beast\"]", "[]") + "," +
         Ability("thirst", "Vampirism", "Pct", 0.05f, 0.05f, false, "[]", "[]") + "," +
         Ability("ward", "SaveArmorDurability", "Abs", 0.1f, 0.3f, false, "[]", "[]") + "," +
         Ability("steel", "SaveWeaponDurability", "Abs", 0.5f, 0.5f, false, "[]", "[]") + "," +
         Ability("whole", "AdditionalExperience", "Abs", 1, 5, true, "[]", "[]") + "," +
         Ability("venom", "BuffToTarget", "Pct", 0.2f, 0.2f, false, "[]", "[\"poison\",\"slow\"]") + "," +
         Ability("mirror", "ReflectDamage", "Abs", 2, 2, false, "[]", "[]") + "," +
         Ability("hunter", "AdditionalDamageToEnemy", "Abs", 3, 3, false, "[\"wolf\"]", "[]") + "," +
         Ability("fury", "PowerUpVampirism", "Abs", 0.5f, 0.5f, false, "[]", "[]") + "," +
         Ability("herbal", "IncreaseHealFromConsumables", "Pct", 0.25f, 0.25f, false, "[\"food\"]", "[]") + "," +
         Ability("brew", "IncreasePotionBuffDuration", "Abs", 4, 4, false, "[\"potion\"]", "[]") + "," +
         Ability("haste", "DecreaseConsumableCooldown", "Pct", 0.2f, 0.2f, false, "[]", "[]");
}

// Weapons: blade (rare, level 5, one-handed sword, durability 3, rolls keen and thirst: 3 of
// rarity "rare"), saber (rare, level 7), cudgel (uncommon, level 9, one-handed club), greataxe
// (mythical, two-handed), pick, pick_fine and pick_rough (tools: uncommon, mythical and uncommon
// one-handed axes; pick_rough a two-handed axe), husk (full durability 0); armour: cap (helm, rolls
// ward once: rarity "single"), boots_worn (boots), ring_gold (a ring), amulet_a and amulet_b
// (amulets, norarity and rare), bare (a helm of rarity "none": count 0); tools: pick, pick_fine,
// pick_rough and the bare hands; an experience boost boost_xp.
inline std::string AbilitiesDocument() {
  std::string doc = Document();
  doc.pop_back();
  return doc + ",{\"TypeName\":\"CommonModules.Weapon\",\"Data\":[" +
         GradedWeapon("blade", 3, "OnehandedSword", 2, 5, "rare", "{\"keen\":1,\"thirst\":1}") + "," +
         GradedWeapon("saber", 50, "OnehandedSword", 2, 7, "plain", "{}") + "," +
         GradedWeapon("cudgel", 50, "OnehandedClub", 1, 9, "plain", "{}") + "," +
         GradedWeapon("greataxe", 50, "TwohandedAxe", 3, 1, "plain", "{}") + "," +
         GradedWeapon("pick", 3, "OnehandedAxe", 1, 1, "plain", "{}") + "," +
         GradedWeapon("pick_fine", 40, "OnehandedAxe", 3, 1, "plain", "{}") + "," +
         GradedWeapon("pick_rough", 40, "TwohandedAxe", 1, 1, "plain", "{}") + "," +
         GradedWeapon("husk", 0, "OnehandedClub", 0, 1, "plain", "{}") +
         "]},{\"TypeName\":\"CommonModules.ArmorDef\",\"Data\":[" +
         GradedArmor("cap", 10, "Helm", 0, "single", "{\"ward\":1}") + "," +
         GradedArmor("boots_worn", 3, "Boots", 0, "plain", "{}") + "," +
         GradedArmor("ring_gold", 5, "Ring1", 0, "rare", "{\"keen\":1}") + "," +
         GradedArmor("amulet_a", 5, "Amulet", 0, "plain", "{}") + "," +
         GradedArmor("amulet_b", 5, "Amulet", 2, "plain", "{}") + "," +
         GradedArmor("bare", 5, "Helm", 0, "none", "{\"keen\":1}") + "]}," +
         AbilityCollections(AllAbilities(), "{\"rarityId\":" + Quoted("rare") + ",\"abilitiesCount\":3},{\"rarityId\":" +
                                                Quoted("single") + ",\"abilitiesCount\":1},{\"rarityId\":" +
                                                Quoted("none") + ",\"abilitiesCount\":0}") +
         ",{\"TypeName\":\"CommonModules.ExpBoostItem\",\"Data\":[{\"id\":" + Quoted("boost_xp") +
         ",\"rarity\":0,\"stackSize\":10,\"durationMin\":30,\"expBoostKoeff\":2}]}" +
         ",{\"TypeName\":\"CommonModules.ToolConfig\",\"Data\":[" +
         "{\"id\":" + Quoted("weapon_hand") + ",\"type\":0,\"resDmg\":1,\"level\":0}," +
         "{\"id\":" + Quoted("pick") + ",\"type\":1,\"resDmg\":5,\"level\":1}," +
         "{\"id\":" + Quoted("pick_fine") + ",\"type\":1,\"resDmg\":5,\"level\":1}," +
         "{\"id\":" + Quoted("pick_rough") + ",\"type\":1,\"resDmg\":5,\"level\":1}]}]";
}

// Checked as the game's load checks a document.
inline std::shared_ptr<Definitions> AbilitiesDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    static const DefinitionCatalogue catalogue = MakeCatalogue();
    auto store = std::make_shared<Definitions>(Definitions::FromDocument(AbilitiesDocument(), catalogue, 1));
    CheckGameDefinitions(*store);
    return store;
  }();
  return defs;
}

inline std::unique_ptr<ItemsCore> AbilitiesCore() {
  return std::make_unique<ItemsCore>(ItemsLibrary(), AbilitiesDefs());
}

}  // namespace cairn::items_test
