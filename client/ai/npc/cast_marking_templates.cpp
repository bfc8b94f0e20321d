/*
 * Registers six marking templates, a sector and a plane each in red, green and blue, and makes
 * ready-to-use copies of them by name. Both functions work on the world's one resource store, so
 * InstallCastMarkingTemplates must run before InstantiateCastMarking can find any of the names it
 * registers.
 */
#include "client/ai/npc/cast_marking_templates.h"

#include <stdexcept>
#include <string>

#include "client/character/components/cast_indicators.h"
#include "engine/app/application.h"
#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

void InstallCastMarkingTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  AddSectorCastIndicatorTemplate(resources, kRedCastMarking, engine::Color::Red());
  AddSectorCastIndicatorTemplate(resources, kGreenCastMarking, engine::Color::Green());
  AddSectorCastIndicatorTemplate(resources, kBlueCastMarking, engine::Color::Blue());
  AddPlaneCastIndicatorTemplate(resources, kRedPlaneCastMarking, engine::Color::Red());
  AddPlaneCastIndicatorTemplate(resources, kGreenPlaneCastMarking, engine::Color::Green());
  AddPlaneCastIndicatorTemplate(resources, kBluePlaneCastMarking, engine::Color::Blue());
}

CastIndicator& InstantiateCastMarking(engine::World& world, engine::Transform& parent, const char* templatePath) {
  const engine::GameObject* prefab = world.App().Resources().Load<engine::GameObject>(templatePath);
  // Checked before anything is instantiated, so an unknown name throws without adding an object to
  // the scene.
  if (prefab == nullptr) throw std::runtime_error(std::string("no cast indicator template ") + templatePath);
  engine::GameObject& copy = world.Instantiate(*prefab, &parent);
  CastIndicator* indicator = copy.GetComponentInChildren<CastIndicator>(true);
  if (indicator == nullptr) throw std::runtime_error(std::string("the template ") + templatePath + " holds no cast indicator");
  indicator->Init();
  // The offset goes on the indicator's own object, which may sit below the copy's root, and is
  // relative to that object's parent.
  indicator->GetTransform().SetLocalPosition({0.0f, 0.1f, 0.0f});
  // Hidden last, after Init; whoever casts with the marking has to switch it on.
  indicator->SetActiveState(false);
  return *indicator;
}

}  // namespace cairn
