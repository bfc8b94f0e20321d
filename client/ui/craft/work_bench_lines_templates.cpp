// The work bench's lines' templates, built in code, and their registration.

#include <string>

#include "client/ui/craft/work_bench_lines.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::ui {

namespace {

// The returned component belongs to the new child object; callers only store a reference to it in
// one of the groups.
WorkBenchLine& Line(engine::GameObject& parent, const std::string& name, bool needsFuel, WorkBenchLine::RenderMode mode) {
  engine::World& world = parent.GetWorld();
  engine::GameObject& object = world.CreateObject(name, &parent.GetTransform());
  auto& line = object.AddComponent<WorkBenchLine>();
  line._needsFuel = needsFuel;
  line._renderMode = mode;
  return line;
}

// The fuel line, a line from each ingredient slot to the result, the second slot's own, for both
// layouts.
void BuildRefineryLines(engine::GameObject& root) {
  auto& references = root.AddComponent<LinesRendererReferences>();
  using Mode = WorkBenchLine::RenderMode;
  // Both layouts live side by side on one object, five lines without fuel and six with it. IsLit
  // keeps the layout that does not match the bench dark, so changing benches needs no rebuilding.
  for (const bool fuel : {false, true}) {
    const std::string layout = fuel ? "Fuel" : "NoFuel";
    if (fuel) references.fuelLines.emplace_back(Line(root, layout + "FuelLine", true, Mode::Always));
    // This mode and the OnlyBothSlotActive one below exclude each other, so a layout lights at
    // most one of the two.
    references.leftSlotLines.emplace_back(Line(root, layout + "LeftOne", fuel, Mode::OnlyOneSlotActive));
    references.leftSlotLines.emplace_back(Line(root, layout + "LeftRight", fuel, Mode::LeftSlotCurrect));
    references.rightSlotLines.emplace_back(Line(root, layout + "RightBoth", fuel, Mode::OnlyBothSlotActive));
    references.rightSlotLines.emplace_back(Line(root, layout + "RightRight", fuel, Mode::RightSlotCurrect));
    // Kept in the right group, so it can light when either slot's picture is shown.
    references.rightSlotLines.emplace_back(Line(root, layout + "BothRight", fuel, Mode::BothSlotCurrect));
  }
}

void BuildGlowLines(engine::GameObject& root) {
  auto& references = root.AddComponent<LinesGlowRendererReferences>();
  // The position in the list is the result slot's index, so the order must stay as it is.
  for (int i = 0; i < 4; ++i) {
    references._lines.emplace_back(Line(root, "Glow" + std::to_string(i), false, WorkBenchLine::RenderMode::Always));
  }
}

}  // namespace

// Must run before the first panel is set up, because MakeShared loads by these paths. Only the
// builders are registered here; no lines object is made yet.
void InstallWorkBenchLines(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate(WorkBenchLinesRendererController::kLinesTemplate, BuildRefineryLines);
  resources.AddTemplate(LinesGlowRendererController::kGlowTemplate, BuildGlowLines);
}

}  // namespace cairn::ui
