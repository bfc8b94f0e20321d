#pragma once
// The item screens' fixture: the bundled definitions with a weapon ("ember_blade": elemental
// penetration 0.15, physical penetration 0.1, no critical chance but a multiplier), an armour
// piece ("reed_helm": accuracy and a fractional evasion bonus), a consumable with ticks and
// buffs ("berry_tonic": health 4 x 5 ticks, thirst 10 x 1, the permanent buffs "stone_skin"
// (flat physical defence), "dazed" (of no stat), the period buff "poison" and "haste"), the
// recipes "ember_blade_craft" (needs its recipe) and "reed_helm_craft" (open), both with the
// background icon "forge_bg", a loot box that always holds the bundled rare spear
// ("spear_cache": "tide_spear", which rolls its two abilities when made); and the bundled
// English texts with their names and descriptions.

#include <memory>
#include <string>

namespace cairn {
class Definitions;
namespace engine {
class World;
}
}  // namespace cairn

namespace cairn::testsupport {

std::shared_ptr<Definitions> ItemUiDefinitions();
// The bundled definitions with the records of a document of tests/support/client/ (its name).
std::shared_ptr<Definitions> BundledDefinitionsWith(const std::string& recordsFile);
// The app's "Localization/en" with the fixture's names, English chosen.
void UseItemUiTexts(engine::World& world);
// The bundled English texts with more entries ("\"key\": \"text\", ..."), English chosen.
void UseEnglishTextsWith(engine::World& world, const std::string& moreEntries = {});
// A picture in the item atlas for every item of the definitions (before the first icon is asked).
void AddItemIcons(engine::World& world, const Definitions& definitions);

}  // namespace cairn::testsupport
