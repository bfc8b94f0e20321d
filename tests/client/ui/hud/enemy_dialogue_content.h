#pragma once
// Content of the enemy panel and dialogue tests: the bundled definitions with a boss made from the
// crab's record ("crab_king": level 8, 120 health, its own portrait) beside the regular crab, and a
// three-line dialogue chain "guide" (3 s, 3 s and 2 s; the second line shows the first's portrait
// and title); English texts and portraits for them.

#include <memory>
#include <string>
#include <utility>

#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/item_ui_fixture.h"

namespace cairn::testsupport {

inline std::shared_ptr<Definitions> PanelAndDialogueDefinitions() {
  static const std::shared_ptr<Definitions> defs = [] {
    const std::string king = BundledCrabRecord({{R"("id": "\"crab\"")", R"("id": "\"crab_king\"")"},
                                                {R"("hp": "25")", R"("hp": "120")"},
                                                {R"("lvl": "1")", R"("lvl": "8")"},
                                                {R"("isBoss": "false")", R"("isBoss": "true")"},
                                                {R"("overrideHpBarIcon": "null")", R"("overrideHpBarIcon": "\"crab_king_portrait\"")"}});
    return BundledDefinitionsWith({
        R"({"TypeName": "CommonModules.EnemyConfig", "Data": [)" + king + "]}",
        R"({"TypeName": "CommonModules.Dialogue", "Data": [
    {"id": "\"guide_hello\"", "chainId": "\"guide\"", "showTime": "3.0", "overrideIcon": "\"\"", "overrideName": "\"\""},
    {"id": "\"guide_path\"", "chainId": "\"guide\"", "showTime": "3.0", "overrideIcon": "\"guide_hello_icon\"", "overrideName": "\"guide_hello_key\""},
    {"id": "\"guide_bye\"", "chainId": "\"guide\"", "showTime": "2.0", "overrideIcon": "\"\"", "overrideName": "\"guide_hello_key\""}]})"});
  }();
  return defs;
}

// The app's "Localization/en" with the names and lines above, English chosen (unless the app has
// its texts already, as on the character test island); the lines' and the boss's portraits
// (where the game's placeholders have not given them already).
inline void UsePanelAndDialogueTexts(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  const std::pair<const char*, int> portraits[] = {{"guide_hello_icon", 80}, {"guide_bye_icon", 80}, {"crab_king_portrait", 64}};
  for (const auto& [portrait, height] : portraits) {
    if (!resources.Contains(portrait)) resources.AddPicture(portrait, 64, height);
  }
  if (world.App().Resources().Contains("Localization/en")) return;
  UseEnglishTextsWith(world,
                      "\"crab_key\": \"Red crab\", \"crab_king_key\": \"Crab king\""
                      ",\"guide_hello_key\": \"Old fisher\", \"guide_hello_description\": \"Ahoy! The tide brought you here.\""
                      ",\"guide_path_description\": \"Follow the shore to the palms.\""
                      ",\"guide_bye_description\": \"Mind the crabs.\"");
}

}  // namespace cairn::testsupport
