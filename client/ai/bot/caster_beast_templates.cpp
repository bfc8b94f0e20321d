/*
 * Defines two skilled enemies, a shaman that casts from afar and a beast that fights close up, on
 * top of the bundled bots' body. Each gets a rig put together by RigText from shared and own JSON
 * pieces, settings copied from the eel's and then extended, and a list of AI states. The states
 * drive the rig through its bools, and the clips answer through SendEvent and SendAnimEvent, so a
 * skill works only when its state, its record and its animator state agree. Rigs are cached per
 * world, settings once for all worlds.
 */
#include "client/ai/bot/caster_beast_templates.h"

#include <string>
#include <utility>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/bot_templates.h"
#include "client/ai/projectiles/projectile_events.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/app/application.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {
namespace {

using namespace engine;
using S = BotAllStates;

// The rigs of one world, both empty until RigOf first reads them.
struct CasterBeastRigs {
  ControllerPtr Shaman;
  ControllerPtr Beast;
};

// What both rigs share: the bundled bots' parameters, and a base layer that walks on the mover's
// "Vert" and lies down in "Dead".
constexpr const char* kSharedParameters = R"({"name": "MoveSpeed", "type": "float", "default": 1}, {"name": "Vert", "type": "float"},
  {"name": "Hor", "type": "float"}, {"name": "State", "type": "float"}, {"name": "IdleID", "type": "float"},
  {"name": "isAttack", "type": "bool"}, {"name": "AttackID", "type": "int"},
  {"name": "AttackInProcces", "type": "bool"}, {"name": "AttackSpeed", "type": "float", "default": 1},
  {"name": "IsTwoHanded", "type": "bool"}, {"name": "inStun", "type": "bool"},
  {"name": "Dead", "type": "bool"}, {"name": "IsDead", "type": "trigger"},
  {"name": "StopCast", "type": "bool", "default": true}, {"name": "MagicAttackEnd", "type": "bool"},
  {"name": "MagicStartCast", "type": "bool"})";
// The shared pieces carry no comma at either end, while the pieces of each rig begin with one,
// since RigText sets them one after the other inside the same brackets.
constexpr const char* kSharedClips = R"({"name": "Idle", "length": 1.5}, {"name": "Walk", "length": 1}, {"name": "Death", "length": 1})";
// Walking starts above 0.1 and stops below it, so a "Vert" of exactly 0.1 keeps the current state.
// "Dead" is entered from any state by the "IsDead" trigger and has no way out.
constexpr const char* kBaseLayer = R"({"name": "Base",
   "machine": {"defaultState": "Idle", "states": [
     {"name": "Idle", "clip": "Idle", "loop": true,
      "transitions": [{"to": "Walk", "duration": 0.1, "conditions": [{"parameter": "Vert", "mode": "greater", "threshold": 0.1}]}]},
     {"name": "Walk", "clip": "Walk", "loop": true, "speedParameter": "MoveSpeed",
      "transitions": [{"to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Vert", "mode": "less", "threshold": 0.1}]}]},
     {"name": "Dead", "tag": "Dead", "clip": "Death"}]},
   "anyState": [{"to": "Dead", "conditions": [{"parameter": "IsDead", "mode": "if"}]}]})";

// Joins the pieces into one JSON text without checking them: a piece that lacks its leading comma
// makes the whole rig unreadable. The base layer goes first and is layer 0, so the first layer of
// a rig's own piece is layer 1 and the next layer 2, the numbers InStoppingState asks for.
std::string RigText(const char* name, const char* parameters, const char* clips, const char* layers) {
  return std::string(R"({"name": ")") + name + R"(", "parameters": [)" + kSharedParameters + parameters + R"(], "clips": [)" +
         kSharedClips + clips + R"(], "layers": [)" + kBaseLayer + layers + "]}";
}

// Layer 1 casts while the AI holds "MagicAttackEnd" and not "StopCast" (the bolt and the bomb;
// tagged "Attack" while it plays) and lets the shot go through SendAnimEvent. Layer 2 channels
// the rage from "MagicStartCast", releases it on "MagicEndCast", and lets out the battle cry.
constexpr const char* kShamanParameters = R"(, {"name": "MagicEndCast", "type": "bool"}, {"name": "BattelCry", "type": "bool"},
  {"name": "MagicCastProceed", "type": "bool"}, {"name": "ApplyCleave", "type": "bool"})";
// The events of Cast, Release and Cry call the same method and carry no other data, so the call
// itself does not tell which skill is let go. Channel has no event and releases nothing by itself.
constexpr const char* kShamanClips = R"(,
  {"name": "Cast", "length": 1, "events": [{"time": 0.6, "function": "SendAnimEvent"}]},
  {"name": "Channel", "length": 1},
  {"name": "Release", "length": 0.6, "events": [{"time": 0.3, "function": "SendAnimEvent"}]},
  {"name": "Cry", "length": 1, "events": [{"time": 0.5, "function": "SendAnimEvent"}]})";
// "StopCast" starts out true, so neither a cast nor a channel begins until the AI clears it; the
// cry does not look at it. Cast returns to Empty at its end and starts again while its bools still
// hold. Release and Cry have no exit time: they stay until the AI sets "StopCast" or clears
// "BattelCry", and a state that forgets this leaves the layer stuck. No state here is tagged
// "Stoped", so InStoppingState is false for this rig.
constexpr const char* kShamanLayers = R"(,
  {"name": "Cast",
   "machine": {"defaultState": "Empty", "states": [
     {"name": "Empty", "loop": true,
      "transitions": [{"to": "Cast", "conditions": [{"parameter": "MagicAttackEnd", "mode": "if"},
                                                    {"parameter": "StopCast", "mode": "ifNot"}]}]},
     {"name": "Cast", "tag": "Attack", "clip": "Cast",
      "transitions": [{"to": "Empty", "conditions": [{"parameter": "StopCast", "mode": "if"}]},
                      {"to": "Empty", "exitTime": 1}]}]}},
  {"name": "Skill",
   "machine": {"defaultState": "Empty", "states": [
     {"name": "Empty", "loop": true,
      "transitions": [{"to": "Cry", "conditions": [{"parameter": "BattelCry", "mode": "if"}]},
                      {"to": "Channel", "conditions": [{"parameter": "MagicStartCast", "mode": "if"},
                                                       {"parameter": "StopCast", "mode": "ifNot"}]}]},
     {"name": "Channel", "clip": "Channel", "loop": true,
      "transitions": [{"to": "Release", "conditions": [{"parameter": "MagicEndCast", "mode": "if"}]},
                      {"to": "Empty", "conditions": [{"parameter": "StopCast", "mode": "if"}]}]},
     {"name": "Release", "clip": "Release",
      "transitions": [{"to": "Empty", "conditions": [{"parameter": "StopCast", "mode": "if"}]}]},
     {"name": "Cry", "clip": "Cry",
      "transitions": [{"to": "Empty", "conditions": [{"parameter": "BattelCry", "mode": "ifNot"}]}]}]}})";

// Layer 1 swings while the attacker lets it ("isAttack", tagged "Stoped", the blow through
// SendEvent) and lashes the tail ("isSpecialAttack" with "MagicStartCast", through SendEvent).
// Layer 2 holds each skill's pose until its bool is cleared: the cleave ("ApplyCleave"), the
// bleeding bite ("BleedingStart") and the leap ("JumpStart": the take-off calls SendAnimEvent,
// then the flight loops until "JumpEnd").
constexpr const char* kBeastParameters = R"(, {"name": "isSpecialAttack", "type": "bool"},
  {"name": "IsWaitingBeforeCast", "type": "bool"}, {"name": "ApplyCleave", "type": "bool"},
  {"name": "BleedingStart", "type": "bool"}, {"name": "JumpStart", "type": "bool"},
  {"name": "JumpEnd", "type": "bool"}, {"name": "JumpLoop", "type": "bool"})";
// The layer 1 clips call SendEvent and the layer 2 clips call SendAnimEvent, which keeps the
// swings' blows apart from the skills'. Flight and Landing call nothing, so the rig does not
// report the touchdown; the AI has to set "JumpEnd" itself.
constexpr const char* kBeastClips = R"(,
  {"name": "Attack", "length": 0.8, "events": [{"time": 0.45, "function": "SendEvent"}]},
  {"name": "Tail", "length": 0.8, "events": [{"time": 0.4, "function": "SendEvent"}]},
  {"name": "Cleave", "length": 0.8, "events": [{"time": 0.4, "function": "SendAnimEvent"}]},
  {"name": "Bite", "length": 0.6, "events": [{"time": 0.3, "function": "SendAnimEvent"}]},
  {"name": "TakeOff", "length": 0.3, "events": [{"time": 0.2, "function": "SendAnimEvent"}]},
  {"name": "Flight", "length": 0.5}, {"name": "Landing", "length": 0.4})";
// The tail needs both of its bools to start but leaves as soon as "isSpecialAttack" is cleared. In
// the leap, TakeOff always plays to its end; Flight then goes to Landing on "JumpEnd", or straight
// to Empty when "JumpStart" is cleared, which is the way out of a broken-off leap. "JumpStart"
// must be cleared before the 0.4 s landing ends, or Empty starts a new take-off. Only the plain
// swing is tagged "Stoped".
constexpr const char* kBeastLayers = R"(,
  {"name": "Attack",
   "machine": {"defaultState": "Empty", "states": [
     {"name": "Empty", "loop": true,
      "transitions": [{"to": "Attack", "conditions": [{"parameter": "isAttack", "mode": "if"}]},
                      {"to": "Tail", "conditions": [{"parameter": "isSpecialAttack", "mode": "if"},
                                                    {"parameter": "MagicStartCast", "mode": "if"}]}]},
     {"name": "Attack", "tag": "Stoped", "clip": "Attack", "speedParameter": "AttackSpeed",
      "transitions": [{"to": "Empty", "exitTime": 1}]},
     {"name": "Tail", "clip": "Tail",
      "transitions": [{"to": "Empty", "conditions": [{"parameter": "isSpecialAttack", "mode": "ifNot"}]}]}]}},
  {"name": "Skill",
   "machine": {"defaultState": "Empty", "states": [
     {"name": "Empty", "loop": true,
      "transitions": [{"to": "Cleave", "conditions": [{"parameter": "ApplyCleave", "mode": "if"}]},
                      {"to": "Bite", "conditions": [{"parameter": "BleedingStart", "mode": "if"}]},
                      {"to": "TakeOff", "conditions": [{"parameter": "JumpStart", "mode": "if"}]}]},
     {"name": "Cleave", "clip": "Cleave",
      "transitions": [{"to": "Empty", "conditions": [{"parameter": "ApplyCleave", "mode": "ifNot"}]}]},
     {"name": "Bite", "clip": "Bite",
      "transitions": [{"to": "Empty", "conditions": [{"parameter": "BleedingStart", "mode": "ifNot"}]}]},
     {"name": "TakeOff", "clip": "TakeOff", "transitions": [{"to": "Flight", "exitTime": 1}]},
     {"name": "Flight", "clip": "Flight", "loop": true,
      "transitions": [{"to": "Landing", "conditions": [{"parameter": "JumpEnd", "mode": "if"}]},
                      {"to": "Empty", "conditions": [{"parameter": "JumpStart", "mode": "ifNot"}]}]},
     {"name": "Landing", "clip": "Landing", "transitions": [{"to": "Empty", "exitTime": 1}]}]}})";

// The bundled bots' walking, waiting and fighting speeds.
std::shared_ptr<AIStatesAsset> BaseAsset() { return std::make_shared<AIStatesAsset>(*EelStatesAsset()); }

// Picks the shaman's or the beast's slot by the flag. The slot is taken by reference, so the rig
// read here stays in the world's statics and the text is joined and parsed once per world and
// kind.
ControllerPtr RigOf(World& world, bool shaman) {
  CasterBeastRigs& rigs = world.Statics().Get<CasterBeastRigs>();
  ControllerPtr& rig = shaman ? rigs.Shaman : rigs.Beast;
  if (!rig) {
    rig = ReadAnimatorController(shaman ? RigText("ShamanRig", kShamanParameters, kShamanClips, kShamanLayers)
                                        : RigText("BeastRig", kBeastParameters, kBeastClips, kBeastLayers),
                                 {});
  }
  return rig;
}

// BuildBotTemplate has to come first: it creates the collider and the animator, and it sets radius
// 0.4 and the bundled rig, which the next two lines replace. The height, the centre and the health
// bar's offset stay as it set them.
void BuildSkilledBot(GameObject& root, float height, float radius, const ControllerPtr& rig,
                     std::shared_ptr<const AIStatesAsset> config, std::vector<S> states) {
  BuildBotTemplate(root, height, BloodType::Normal, std::move(config), std::move(states));
  root.GetComponent<CapsuleCollider>()->SetRadius(radius);
  root.GetComponent<Animator>()->SetController(rig);
}

}  // namespace

std::shared_ptr<const AIStatesAsset> ShamanStatesAsset() {
  static const std::shared_ptr<const AIStatesAsset> asset = [] {
    // BaseAsset copies the eel's settings, so the records filled in below do not reach the eel,
    // while the common speeds are taken over from it.
    std::shared_ptr<AIStatesAsset> a = BaseAsset();
    auto& bolt = a->ShamanMagicAttackStateConfig;
    bolt.MoveSpeedCoefficient = 1.2f;
    bolt.AttackRangeMax = 10;
    bolt.ProjectileSpawnPositionDist = 1.5f;
    bolt.ProjectileType = ProjectileType::ShamanMagic;
    bolt.AttackParameters.PhysD = 3;
    bolt.AttackParameters.Accuracy = 100;
    bolt.AttackParameters.Range = 14;
    auto& bomb = a->ThrowBombStateConfig;
    bomb.CooldownTime = 6;
    bomb.MoveSpeedCoefficient = 1.2f;
    bomb.AttackRange = 10;
    bomb.BombDamageRadius = 2.5f;
    bomb.BombDamage = 5;
    auto& rage = a->ShamanRageStateConfig;
    rage.CooldownTime = 15;
    rage.MoveSpeedCoefficient = 1.4f;
    // The Channel clip is 1 s long and loops, so a channel held for 1.5 s shows it one and a half
    // times.
    rage.CastTime = 1.5f;
    rage.ActivationRange = 10;
    rage.EffectsIDs = {kShamanRageEffect};
    auto& fallback = a->ShamanFallbackStateConfig;
    fallback.CooldownTime = 8;
    fallback.MoveSpeedCoefficient = 1.6f;
    fallback.ActivationRange = 3;
    // By the rule given at FallbackState::TryFindPositionToRun, a player 3 away sends the shaman
    // about 2 x 2 x 3 = 12 back, so this number is a factor and not a length.
    fallback.FallbackDistance = 2;
    a->CastBattelCryConfig.CooldownTime = 20;
    a->CastBattelCryConfig.CrydlayDelay = 0.5f;
    return a;
  }();
  return asset;
}

std::shared_ptr<const AIStatesAsset> BeastStatesAsset() {
  static const std::shared_ptr<const AIStatesAsset> asset = [] {
    std::shared_ptr<AIStatesAsset> a = BaseAsset();
    auto& cleave = a->CastCleaveStateConfig;
    cleave.CooldownTime = 9;
    cleave.MoveSpeedCoefficient = 1.6f;
    cleave.Damage = 4;
    cleave.Accuracy = 100;
    // Equal to the length of the Cleave clip, whose blow falls halfway, at 0.4 s.
    cleave.CastTime = 0.8f;
    cleave.DamageAngle = 120;
    cleave.DamageRadius = 2.5f;
    auto& tail = a->CastTailStrikeStateConfig;
    tail.CooldownTime = 12;
    tail.MoveSpeedCoefficient = 1.6f;
    tail.Damage = 3;
    tail.Accuracy = 100;
    // Shorter than the 0.8 s Tail clip, but the clip's blow at 0.4 s still falls within it.
    tail.CastTime = 0.6f;
    // A full circle, unlike the cleave's 120 degrees, so the side the player stands on does not
    // matter.
    tail.DamageAngle = 360;
    tail.DamageRadius = 2.5f;
    // Scenery blocks a blow; the player's own body, on a layer of its own, does not.
    cleave.ObstacleCheckLayerMask = tail.ObstacleCheckLayerMask = LayerMask::Of(0);
    a->ShamanRageStateConfig.MoveSpeedCoefficient = 1.8f;  // the bleeding bite's approach
    a->BleedingsStateConfig.CooldownTime = 7;
    auto& jump = a->TigerJumpStateConfig;
    jump.CooldownTime = 10;
    jump.Damage = 5;
    jump.Accuracy = 100;
    // The leap's range begins at 4, beyond the 2.5 radius of the cleave and the tail, so the leap
    // and the close blows do not share distances.
    jump.AttackRangeMin = 4;
    jump.AttackRangeMax = 10;
    jump.JumpSpeed = 12;
    jump.AfterCastWaitTime = 0.6f;
    return a;
  }();
  return asset;
}

// There is no MeleeAttack in the list, and no transition of the shaman's rig reads "isAttack":
// adding that state would also need a swing in the rig. The bolt and the bomb share the Cast
// layer, while the rage and the cry share the Skill layer.
void BuildShamanTemplate(GameObject& root) {
  BuildSkilledBot(root, 1.7f, 0.4f, RigOf(root.GetWorld(), true), ShamanStatesAsset(),
                  {S::Idle, S::Patrol, S::ShamanMagicAttack, S::ShamanRage, S::ShamanFallback, S::BattelCry, S::ThrowBomb,
                   S::Evade, S::Stun, S::Dead});
}

// Every skill in this list has its own bools in the beast's rig: "ApplyCleave", "isSpecialAttack"
// with "MagicStartCast", "BleedingStart" and "JumpStart". A state added here needs the same, or
// its clip event never comes.
void BuildBeastTemplate(GameObject& root) {
  BuildSkilledBot(root, 1.1f, 0.5f, RigOf(root.GetWorld(), false), BeastStatesAsset(),
                  {S::Idle, S::Patrol, S::MeleeAttack, S::CastCleave, S::TailStrike, S::CastBleeding, S::TigerJump, S::Evade,
                   S::Stun, S::Dead});
}

// The builders run later, when a template is made, so no rig is parsed here. The clip methods
// belong to the world and are guarded by a flag, so this may run before or after
// InstallBotTemplates without declaring them twice.
void InstallCasterBeastTemplates(World& world) {
  Resources& resources = world.App().Resources();
  resources.AddTemplate(kShamanTemplatePath, BuildShamanTemplate);
  resources.AddTemplate(kBeastTemplatePath, BuildBeastTemplate);
  DeclareBotAiClipMethods(world);
}

}  // namespace cairn
