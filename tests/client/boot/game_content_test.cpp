// The game's content as the main job installs it: every template has one installer, run once, so
// an installer run again over the installed game is the resources' duplicate error naming the
// path, never a silent second registration; the plain crab cannot take the island mobs' paths.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "client/ai/bosses/cannibal_tank_template.h"
#include "client/ai/bosses/cannibal_warchief_template.h"
#include "client/ai/bot/bot_templates.h"
#include "client/ai/bot/caster_beast_templates.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/boot/app_settings.h"
#include "client/boot/headless_game_loop.h"
#include "client/character/combat/text_spawner.h"
#include "client/character/components/selector.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_template.h"
#include "client/world/building/building_templates.h"
#include "client/world/mobs/island_mob.h"
#include "client/world/mobs/island_mob_templates.h"
#include "client/world/population/island_scenes.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

// Fills a world with the game's content before each test, then calls installers a second time and
// compares the exact text of the std::invalid_argument they throw. The fixture's constructor does
// the first install, so a test body starts with the paths already taken. One test repeats
// installers that need only the world; the other first adds the content built from the
// definitions, then repeats the building templates alone.
class GameContentTest : public engine::test::EngineTest {
 protected:
  // The members are already constructed when this body runs, so the temporary folder's path can be
  // read. The settings must be complete before the last line hands them to the installer.
  GameContentTest() {
    settings.DataFolder = folder.Path();
    settings.BundledDataFolder = testsupport::BundledDataDir();
    settings.DefinitionsPath = testsupport::BundledDefinitionsPath();
    InstallGameContent(world, settings);
  }

  test::TempFolder folder{"game-content"};
  AppSettings settings;
};

// Works through a table of installers, one attempt per row, and finally checks that the failed
// attempts replaced nothing at the crab's path.
TEST_F(GameContentTest, AnInstallerRunAgainOverTheGameIsTheDuplicateErrorNamingThePath) {
  struct Again {
    const char* installer;
    std::function<void(engine::World&)> install;
    const char* error;
  };
  // A throw ends the installer at the path that collided, so the expected text depends on the
  // order in which an installer registers its templates. Two rows expect crab_red: the island's
  // mobs meet their own earlier template there, the plain crab meets theirs.
  const Again cases[] = {
      {"the selection markers", &InstallSelectorTemplates, "a second template at the resource path \"Selector_V1\""},
      {"the enemies' health bar", &InstallBotHealthBarTemplate, "a second template at the resource path \"HealthBar\""},
      {"the combat texts", &InstallNumbersTemplate, "a second template at the resource path \"Numbers\""},
      {"the island's mobs", &InstallIslandMobTemplates, "a second template at the resource path \"crab_red\""},
      {"the plain crab over the mobs", &InstallCrabTemplates, "a second template at the resource path \"crab_red\""},
      {"the bots", &InstallBotTemplates, "a second template at the resource path \"eel_green\""},
      {"the tank", &InstallCannibalTankTemplate, "a second template at the resource path \"cannibal_tank\""},
      {"the warchief", &InstallCannibalWarchiefTemplate, "a second template at the resource path \"cannibal_warchief\""},
      {"the shaman and the beast", &InstallCasterBeastTemplates, "a second template at the resource path \"shaman\""},
      {"the cannibals' island forms", &InstallCannibalMobTemplates,
       "a second template at the resource path \"cannibal_warchief_mob\""},
      {"the projectiles", &InstallProjectileContent,
       "a second template at the resource path \"Projectiles/ShamanMagic\""},
      {"the islands' population", &InstallIslandPopulationContent,
       "a second template at the resource path \"MainCharacterDead\""},
      {"the item hints", &ui::InstallHints, "a second template at the resource path \"UI/HintView\""},
      {"the HUD", [](engine::World& w) { ui::InstallHud(w); }, "a second template at the resource path \"UI/HUDView\""},
  };
  // Every row runs over the same world, so a row also sees whatever the attempts before it left
  // behind.
  for (const Again& again : cases) {
    SCOPED_TRACE(again.installer);
    try {
      again.install(world);
      // Reached only if the installer returned normally. ADD_FAILURE does not end the test, so the
      // remaining rows still run; an exception of another type is not caught here and does end it.
      ADD_FAILURE() << "installed twice without an error";
    } catch (const std::invalid_argument& e) {
      // Compares the characters; EXPECT_EQ on two const char pointers would compare addresses.
      EXPECT_STREQ(e.what(), again.error);
    }
  }
  // What was installed first stays: the crab's paths hold the island's mob.
  const engine::GameObject* crab = app.Resources().Load<engine::GameObject>(kCrabRedTemplatePath);
  // Must be the fatal form, as the next line dereferences the pointer.
  ASSERT_NE(crab, nullptr);
  // A template at the path proves little by itself, since the plain crab uses the same one; the
  // component shows whose it is.
  EXPECT_NE(crab->GetComponent<IslandMob>(), nullptr);
}

TEST_F(GameContentTest, TheContentTheDefinitionsNameIsInstalledOnce) {
  const std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions();
  // Stands outside the try block: this first install has to succeed, and an exception from it
  // fails the test.
  InstallIslandDefinedContent(world, *definitions);
  EXPECT_NE(app.Resources().Load<engine::GameObject>(kFoundationCellTemplate), nullptr);
  try {
    InstallBuildingTemplates(world, *definitions);
    ADD_FAILURE() << "installed twice without an error";
  } catch (const std::invalid_argument& e) {
    // The repeat stops at a material, not at a template, hence "asset" in this message where the
    // other test's messages say "template".
    EXPECT_STREQ(e.what(), "a second asset at the resource path \"Build_Allowed_mtl\"");
  }
}

}  // namespace
}  // namespace cairn
