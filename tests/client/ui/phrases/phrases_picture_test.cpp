// A picture of the HUD's remarks: three flat bubbles stacked, the newest at the start position
// (build/<preset>/ui_pictures/hud_phrase_bubbles.png).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/core/game_core.h"
#include "client/ui/phrases/phrase_elements.h"
#include "client/ui/phrases/phrases_shower.h"
#include "client/ui/template_parts.h"
#include "core/defs/definitions.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class PhrasesPictureTest : public testsupport::UiTest {};

TEST_F(PhrasesPictureTest, StackedBubblesOnTheHud) {
  testsupport::UseEnglishTextsWith(world, R"("phrases_test_key": "-")");
  testsupport::AddItemIcons(world, *game.Root().GetDefinitions());
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  engine::RectTransform& hud = Stretched(canvas.Rect(), "HUD");
  FlatImage(hud, {0.25f, 0.45f, 0.35f, 1.0f});
  AddHudPhrasesShower(hud.GetGameObject());
  PhrasesShower& shower = *hud.GetGameObject().GetComponentInChildren<PhrasesShower>(true);
  Step();
  const GameItemDef* wood = nullptr;
  // If the lookup failed, wood would stay null and the third phrase would carry no item, so the
  // test stops here.
  ASSERT_TRUE(game.Root().GetDefinitions()->TryGetValue("wood", wood));
  // Each phrase gets a frame of its own, as one frame puts only one phrase into a bubble; the
  // newest then takes the start position and the earlier ones move up.
  shower.EnqueueText(PhraseShowData("My pockets are full.", {0, 33, 0}, false, "", nullptr, 0.5f, 3.0f, 0.5f, 0.5f));
  Step();
  shower.EnqueueText(PhraseShowData("I need water, now!", {0, 33, 0}, false, "", nullptr, 0.5f, 3.0f, 0.5f, 0.5f));
  Step();
  shower.EnqueueText(PhraseShowData("+3 wood", {0, 33, 0}, false, "", wood, 0.5f, 3.0f, 0.5f, 0.5f));
  // 0.6 s outlasts the 0.5 s fade but stays far below the 4 s a flat bubble lasts, so the first
  // bubble is still up when the picture is taken.
  RunFor(0.6f);  // the newest has faded in
  const std::string path = SavePicture("hud_phrase_bubbles");
  // Only the file's existence is checked; the look itself is left to the eye.
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

}  // namespace
}  // namespace cairn::ui
