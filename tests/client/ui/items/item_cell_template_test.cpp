// The item cell's look, built once for every screen: at each size a screen uses, the parts lie
// inside the cell and the corner marks, the count and the durability bar keep clear of each
// other; the parts not asked for are not made; the durability fill runs red, yellow, green.

#include "client/ui/items/item_cell_template.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/ui/items/item_special_properties_group.h"
#include "client/ui/raft_colors.h"
#include "client/ui/shell/small_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

class ItemCellTemplateTest : public engine::test::EngineTest {
 protected:
  engine::RectTransform& Cell(float side) {
    engine::GameObject& object = world.CreateObject("Cell");
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({side, side});
    return rect;
  }

  static engine::Rect RectOf(const engine::Component& part) {
    return part.GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
  }
};

constexpr ItemCellOptions kEveryPart{.Buildable = true, .Effects = true, .Properties = true, .Cooldown = true};

TEST_F(ItemCellTemplateTest, AtEverySizeAScreenUsesThePartsLieInsideTheCellAndTheMarksCountAndBarKeepApart) {
  // The sides of the requirement row's and the shop entry's reward cells, the loot-box strip,
  // the bench slot and the diary's cell, the pocket cell and its face, the mail list's, equipment
  // and reward cells, the mail and what-creates cells and the recipe cell.
  for (const float side : {90.0f, 92.0f, 100.0f, 110.0f, 126.0f, 136.0f, 140.0f, 150.0f, 160.0f, 170.0f, 180.0f, 200.0f,
                           230.0f, 300.0f}) {
    SCOPED_TRACE(side);
    engine::RectTransform& cell = Cell(side);
    const ItemCellParts parts = BuildItemCellParts(cell, side, kEveryPart);
    ASSERT_NE(parts.Rarity, nullptr);
    ASSERT_NE(parts.Icon, nullptr);
    ASSERT_NE(parts.Buildable, nullptr);
    ASSERT_EQ(parts.Effects.size(), static_cast<std::size_t>(kItemCellEffects));
    ASSERT_NE(parts.Properties, nullptr);
    ASSERT_EQ(parts.Properties->_propertiesList.size(), static_cast<std::size_t>(kItemCellProperties));
    ASSERT_NE(parts.Count, nullptr);
    ASSERT_NE(parts.DurabilityBar, nullptr);
    ASSERT_NE(parts.DurabilityFill, nullptr);
    ASSERT_NE(parts.Cooldown, nullptr);

    const engine::Rect whole = cell.WorldRect();
    std::vector<std::pair<std::string, engine::Rect>> marks;
    for (std::size_t i = 0; i < parts.Effects.size(); ++i) {
      marks.emplace_back("effect " + std::to_string(i), RectOf(*parts.Effects[i]));
    }
    for (std::size_t i = 0; i < parts.Properties->_propertiesList.size(); ++i) {
      marks.emplace_back("property " + std::to_string(i), RectOf(*parts.Properties->_propertiesList[i].Get()));
    }
    marks.emplace_back("count", RectOf(*parts.Count));
    marks.emplace_back("durability", parts.DurabilityBar->GetComponent<engine::RectTransform>()->WorldRect());
    std::vector<std::pair<std::string, engine::Rect>> inside = marks;
    inside.emplace_back("rarity", RectOf(*parts.Rarity));
    inside.emplace_back("icon", RectOf(*parts.Icon));
    inside.emplace_back("buildable", RectOf(*parts.Buildable));
    for (const auto& [name, rect] : inside) {
      EXPECT_GE(rect.XMin(), whole.XMin()) << name;
      EXPECT_LE(rect.XMax(), whole.XMax()) << name;
      EXPECT_GE(rect.YMin(), whole.YMin()) << name;
      EXPECT_LE(rect.YMax(), whole.YMax()) << name;
    }
    for (std::size_t a = 0; a < marks.size(); ++a) {
      for (std::size_t b = a + 1; b < marks.size(); ++b) {
        EXPECT_FALSE(marks[a].second.Overlaps(marks[b].second)) << marks[a].first << " and " << marks[b].first;
      }
    }
    // The buildable mark stands where the first property would: a buildable item has none.
    EXPECT_FALSE(RectOf(*parts.Buildable).Overlaps(RectOf(*parts.Effects[0])));
    EXPECT_FALSE(RectOf(*parts.Buildable).Overlaps(RectOf(*parts.Count)));

    // The marks wait for the cell's behaviour to show them; the bar stands until it hides it.
    EXPECT_FALSE(parts.Buildable->Enabled());
    for (engine::Image* effect : parts.Effects) EXPECT_FALSE(effect->Enabled());
    for (const auto& property : parts.Properties->_propertiesList) EXPECT_FALSE(property->GetGameObject().ActiveSelf());
    EXPECT_FALSE(parts.Cooldown->GetGameObject().ActiveSelf());
    EXPECT_TRUE(parts.DurabilityBar->ActiveSelf());
    // Nothing drawn takes a touch away from the cell's face.
    EXPECT_FALSE(parts.Rarity->RaycastTarget());
    EXPECT_FALSE(parts.Icon->RaycastTarget());
    EXPECT_FALSE(parts.DurabilityFill->RaycastTarget());
  }
}

TEST_F(ItemCellTemplateTest, APartNotAskedForIsNotMade) {
  struct Case {
    const char* name;
    ItemCellOptions options;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"the plain cell", {}, {"Buildable", "Effect0", "Properties", "Cooldown"}},
      {"a picture only", {.Rarity = false, .Count = false, .Durability = false}, {"Rarity", "Count", "Durability", "Properties"}},
      {"no bar", {.Durability = false}, {"Durability", "Cooldown"}},
      {"a reward's count in rich text on its box", {.RichCount = true, .CountBack = true, .Durability = false}, {"Durability"}},
      {"a box asked for without a count", {.Count = false, .CountBack = true}, {"Count", "CountBack"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::RectTransform& cell = Cell(160);
    const ItemCellParts parts = BuildItemCellParts(cell, 160, c.options);
    EXPECT_NE(parts.Icon, nullptr);
    EXPECT_EQ(parts.Rarity != nullptr, c.options.Rarity);
    EXPECT_EQ(parts.Buildable != nullptr, c.options.Buildable);
    EXPECT_EQ(parts.Effects.empty(), !c.options.Effects);
    EXPECT_EQ(parts.Properties != nullptr, c.options.Properties);
    EXPECT_EQ(parts.Count != nullptr, c.options.Count && !c.options.RichCount);
    EXPECT_EQ(parts.RichCount != nullptr, c.options.Count && c.options.RichCount);
    EXPECT_EQ(parts.CountBack != nullptr, c.options.Count && c.options.CountBack);
    if (parts.CountBack != nullptr) {
      // The box lies exactly under the count, drawn before it.
      const engine::Transform& count = *parts.RichCount->GetTransform().Parent();
      EXPECT_EQ(RectOf(*parts.CountBack), count.GetGameObject().GetComponent<engine::RectTransform>()->WorldRect());
      EXPECT_LT(parts.CountBack->GetTransform().GetSiblingIndex(), count.GetSiblingIndex());
    }
    EXPECT_EQ(parts.DurabilityBar != nullptr, c.options.Durability);
    EXPECT_EQ(parts.DurabilityFill != nullptr, c.options.Durability);
    EXPECT_EQ(parts.Cooldown != nullptr, c.options.Cooldown);
    for (const std::string& name : c.absent) EXPECT_EQ(cell.GetTransform().Find(name), nullptr) << name;
  }
}

TEST_F(ItemCellTemplateTest, TheDurabilityFillRunsFromRedWhenBrokenThroughYellowAtHalfToGreenWhenWhole) {
  const engine::Gradient gradient = DurabilityGradient();
  EXPECT_EQ(gradient.Evaluate(0.0f), RaftColors::LightRed);
  EXPECT_EQ(gradient.Evaluate(0.5f), RaftColors::Yellow);
  EXPECT_EQ(gradient.Evaluate(1.0f), RaftColors::Green);
  const engine::Color quarter = gradient.Evaluate(0.25f);
  EXPECT_NEAR(quarter.r, (RaftColors::LightRed.r + RaftColors::Yellow.r) / 2, 1e-4f) << "blended between its neighbours";
  EXPECT_NEAR(quarter.g, (RaftColors::LightRed.g + RaftColors::Yellow.g) / 2, 1e-4f);
  EXPECT_FLOAT_EQ(quarter.a, 1.0f);
}

}  // namespace
}  // namespace cairn::ui
