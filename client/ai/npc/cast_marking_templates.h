#pragma once
// The ground markings the NPCs' area records name: the sectors "[vfx]_castEffect_Red",
// "_Green" and "_Blue" (the bots' and bosses' indicators too) and the rectangles
// "[vfx]_castEffect_Plane_Red", "_Green" and "_Blue" for rectangle records.
//
//   InstallCastMarkingTemplates(world);   // before the first NPC casts

namespace cairn {
class CastIndicator;
namespace engine {
class Transform;
class World;
}  // namespace engine

inline constexpr const char* kRedCastMarking = "[vfx]_castEffect_Red";
inline constexpr const char* kGreenCastMarking = "[vfx]_castEffect_Green";
inline constexpr const char* kBlueCastMarking = "[vfx]_castEffect_Blue";
inline constexpr const char* kRedPlaneCastMarking = "[vfx]_castEffect_Plane_Red";
inline constexpr const char* kGreenPlaneCastMarking = "[vfx]_castEffect_Plane_Green";
inline constexpr const char* kBluePlaneCastMarking = "[vfx]_castEffect_Plane_Blue";

// Registers each, with the game's content; a second registration throws.
void InstallCastMarkingTemplates(engine::World& world);
// A copy of the marking as a child of parent, 0.1 above its origin, set up and hidden, as a
// bot keeps one for its casts. Throws std::runtime_error for a template that is not installed or
// holds no indicator.
CastIndicator& InstantiateCastMarking(engine::World& world, engine::Transform& parent, const char* templatePath);

}  // namespace cairn
