/*
 * Fills one world with the templates its scenes and objects are made from, by handing that world
 * to one installer after another. The function keeps no state and does not check whether it has
 * run before, so a second call on the same world runs each installer again.
 */
#include "client/world/global_map/global_map_content.h"
#include "client/boot/world_content.h"

#include "client/ai/bosses/cannibal_tank_template.h"
#include "client/ai/bosses/cannibal_warchief_template.h"
#include "client/ai/bot/bot_templates.h"
#include "client/ai/bot/caster_beast_templates.h"
#include "client/ai/bot/spider_templates.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/ai/npc/crab_npc_template.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/character/combat/text_spawner.h"
#include "client/character/components/selector.h"
#include "client/character/components/world_marker_templates.h"
#include "client/character/effects/effects_controller.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/world/mobs/island_mob_templates.h"
#include "client/world/objects/island_object_templates.h"
#include "client/world/objects/island_points.h"
#include "client/world/objects/passage_templates.h"
#include "client/world/population/island_scenes.h"

namespace cairn {

// Runs straight through: an exception from one installer skips those after it and leaves the work
// of the earlier ones in the world. A new installer goes below those whose templates it builds on,
// as the cannibals' island forms do.
void InstallWorldContent(engine::World& world) {
  effects::InstallEffectsContent(world);
  InstallProjectileContent(world);
  InstallWorldMarkerTemplates(world);
  InstallSelectorTemplates(world);
  InstallBotHealthBarTemplate(world);
  InstallCastMarkingTemplates(world);
  InstallNumbersTemplate(world);
  InstallIslandMobTemplates(world);
  InstallBotTemplates(world);
  InstallSpiderTemplates(world);
  InstallCannibalTankTemplate(world);
  InstallCannibalWarchiefTemplate(world);
  InstallCasterBeastTemplates(world);
  // The cannibals' island forms, after their kinds.
  InstallCannibalMobTemplates(world);
  InstallCrabNpcTemplate(world);
  InstallIslandObjectTemplates(world);
  InstallPassageTemplates(world);
  InstallIslandPointTemplates(world);
  InstallIslandPopulationContent(world);
  global_map::InstallGlobalMapContent(world);
}

}  // namespace cairn
