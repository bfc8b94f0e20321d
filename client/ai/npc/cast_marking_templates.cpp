#include "client/ai/npc/cast_marking_templates.h"

#include "client/character/components/cast_indicators.h"
#include "engine/app/application.h"
#include "engine/math/color.h"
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

}  // namespace cairn
