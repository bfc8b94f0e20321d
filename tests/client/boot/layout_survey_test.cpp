// The layout survey measures a label as it is drawn: a plain text by the generator's lines (a
// truncated line draws nothing), a text with tags and a rich text by their runs, which are never
// truncated and may run past their box. Each row a label in a box, and whether the check finds
// it cut.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/ui/layout_rules.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/layout_survey.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector2;

class LayoutSurveyTest : public engine::test::EngineTest {};

struct Case {
  const char* What;
  Vector2 Size;  // the label's box
  std::function<void(engine::GameObject&)> Make;
  bool Cut;
};

const auto kPlain = [](std::string text, int size) {
  return [text, size](engine::GameObject& object) {
    engine::Text& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
  };
};
const auto kRich = [](std::string text, float size) {
  return [text, size](engine::GameObject& object) {
    engine::RichText& label = object.AddComponent<engine::RichText>();
    label.SetText(text);
    label.SetFontSize(size);
  };
};

TEST_F(LayoutSurveyTest, ALabelIsMeasuredAsItIsDrawn) {
  // A Thai line stands on the Latin line: at 40 px it needs more than 40 px, and the room a Latin
  // line takes holds it.
  const std::string thai = "\u0E40\u0E1B\u0E34\u0E14\u0E01\u0E25\u0E48\u0E2D\u0E07";
  const std::vector<Case> cases = {
      {"a plain line in a box taller than it", {600, 80}, kPlain("Open the box", 40), false},
      {"a plain line taller than its box draws nothing", {600, 30}, kPlain("Open the box", 40), true},
      {"a Thai line in a box just its font's size draws nothing", {600, 40}, kPlain(thai, 40), true},
      {"a Thai line in a box a Latin line tall", {600, 48}, kPlain(thai, 40), false},
      {"plain words wider than their box", {600, 80}, kPlain("Openthewholeboxoftreasuresatonce", 40), true},
      {"a tagged text within its box", {600, 80}, kPlain("<color=#ff0000>Open</color> the box", 40), false},
      {"a tagged text drawn unwrapped past its box", {300, 200},
       kPlain("<color=#ff0000>Open</color> the box of treasures now", 40), true},
      {"a rich text within its box", {600, 80}, kRich("<b>Open</b> the box", 40), false},
      {"a rich text running past its box", {300, 80}, kRich("<b>Open</b> the box of treasures now", 40), true},
      {"a rich text's second line below its box", {600, 60}, kRich("Open\nthe box", 40), true},
  };
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  for (const Case& c : cases) {
    engine::RectTransform& box = engine::test::Placed(canvas.Rect(), c.What, {100, 800}, c.Size);
    c.Make(box.GetGameObject());
    bool cut = false;
    for (const ui::layout::Fault& f : ui::layout::Check(testsupport::SurveyScreen(world, box.GetGameObject()), {0, 0, 1080, 1920})) {
      cut = cut || f.Kind == ui::layout::FaultKind::TextCut;
    }
    EXPECT_EQ(cut, c.Cut) << c.What;
    world.Destroy(box.GetGameObject());
    engine.driver.StepFrames(1);
  }
}

}  // namespace
}  // namespace cairn
