#pragma once
// The crab's data-driven AI as a template document: it idles until it finds the player, strikes
// it (chasing it as it swings), follows it once lost and strikes again when found, and dies when
// its body does. Every few seconds of striking it slams instead: it stands, a red circle fills
// round it for a second and the next blow hurts the player when inside. A rest once the player
// is dead is authored too; the definitions' states variant "crab_npc" leaves it out of the
// bundled crab, and with it the attack's way there.
//
//   InstallCrabNpcTemplate(world);
//   resources.Load<NpcTemplateAsset>(kCrabNpcTemplatePath)->AuthorOn(npcAiStates);
//
// Main thread only.

namespace cairn {

namespace engine {
class World;
}  // namespace engine

inline constexpr const char* kCrabNpcTemplatePath = "AI/Crab";

// Registers the template, with the game's content. Its slam's marking is a cast marking
// (cast_marking_templates.h).
void InstallCrabNpcTemplate(engine::World& world);

}  // namespace cairn
