// A label placed in the scene (apart from the screen's labels, whose header cannot be compiled
// with the scene's): its key's text with line breaks and normalised capitals.

#include <gtest/gtest.h>

#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

class SceneLabelTest : public engine::test::EngineTest {};

TEST_F(SceneLabelTest, ASceneLabelGetsLineBreaksAndNormalisedCapitalsAndFollowsTheLanguage) {
  GameLocalization::Of(world).SetTexts(GameLocalization::LanguageType::en, {{"sign_key", "CAMP\\nAHEAD"}});
  auto& object = world.CreateObject("Sign");
  object.AddComponent<engine::TextMesh>().SetText("sign_key");
  object.AddComponent<LocalizedLabel>()._normalizeCaps = true;
  Step();
  EXPECT_EQ(object.GetComponent<engine::TextMesh>()->Text(), "Camp\nahead");
  GameLocalization::Of(world).SetTexts(GameLocalization::LanguageType::ru, {{"sign_key", "ЛАГЕРЬ"}});
  EXPECT_EQ(object.GetComponent<engine::TextMesh>()->Text(), "Лагерь");
}

}  // namespace
}  // namespace cairn::ui
