#pragma once
// What a screen shows, surveyed for the layout rules (client/ui/layout_rules.h): every active
// element under a root that draws, catches rays or takes taps, back to front as the painter and
// the ray caster order them, its text measured by the world's text generator. CheckScreen runs
// the rules and, when any fault is found, saves the screen's picture under
// build/<preset>/layout_pictures/<name>.png (the faults' rectangles outlined) and says where.
//
//   const auto faults = testsupport::CheckScreen(world, hud.GetGameObject(), "hud_fight");
//   EXPECT_TRUE(faults.empty()) << testsupport::DescribeFaults("hud_fight", faults);

#include <string>
#include <vector>

#include "client/ui/layout_rules.h"

namespace cairn::engine {
class GameObject;
class World;
}  // namespace cairn::engine

namespace cairn::testsupport {

std::vector<ui::layout::Element> SurveyScreen(engine::World& world, const engine::GameObject& root);
std::vector<ui::layout::Fault> CheckScreen(engine::World& world, const engine::GameObject& root, const std::string& name);
// Several roots read as one screen, each element drawn in its canvas's order: a view on a canvas
// of its own (a talk) over the window it stands over.
std::vector<ui::layout::Element> SurveyScreen(engine::World& world, const std::vector<const engine::GameObject*>& roots);
std::vector<ui::layout::Fault> CheckScreen(engine::World& world, const std::vector<const engine::GameObject*>& roots,
                                           const std::string& name);
std::string DescribeFaults(const std::string& name, const std::vector<ui::layout::Fault>& faults);

}  // namespace cairn::testsupport
