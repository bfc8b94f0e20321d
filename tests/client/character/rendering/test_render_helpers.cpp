// The character's render helpers: the inventory avatar's camera, mask, shadow map and lighting;
// the character's and the scene's shader values; the customization colours; the interior and
// hiding triggers; the weapon trail's switch; the passage animation.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/character/animation/animator_hashes.h"
#include "client/character/rendering/character_globals.h"
#include "client/character/rendering/inventory_avatar.h"
#include "client/character/rendering/lighting_profile.h"
#include "client/character/rendering/model_sets.h"
#include "client/character/rendering/render_manager.h"
#include "client/character/rendering/scene_triggers.h"
#include "client/character/rendering/shadow_mapper.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/frame_time.h"
#include "logic/locations/time_of_day_module.h"
#include "tests/client/character/rendering/trigger_boxes.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"

namespace cairn {
namespace {

using engine::Color;
using engine::ShaderGlobals;
using engine::Vector3;
using rendering::renderInventoryAvatar;
using rendering::shadowMapper;

// Builds small scenes from the character's rendering components, runs them for a few frames or
// physics steps, and reads back what they leave behind. Results show up in shared state: the
// world's shader globals, the main camera's mask and position, material properties and the active
// flags of objects. The fixture helpers wire up a camera, the lighting, the shadow camera and the
// avatars, mostly on inactive objects whose activation then starts them with their fields set.
// Order matters, since some tests depend on whether the game or the lighting exists before the
// component that uses it.
constexpr std::int32_t kSceneMask = 0b1011;

// Gives the four times of day consecutive light powers, so one number read from the shader globals
// tells both the profile and the time. A base of 100 reads 102 in the afternoon, and a base of 10
// reads 13 in the evening.
std::shared_ptr<renderPostProcessingProfile> Profile(const char* name, float lightPower) {
  auto p = std::make_shared<renderPostProcessingProfile>(name);
  p->_lightPower = {lightPower, lightPower + 1, lightPower + 2, lightPower + 3};
  return p;
}

class RenderHelpersTest : public engine::test::EngineTest {
 protected:
  ShaderGlobals& globals = ShaderGlobals::Of(world);

  engine::Camera& MainCamera() {
    engine::GameObject& o = world.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    engine::Camera& camera = o.AddComponent<engine::Camera>();
    camera.SetCullingMask(kSceneMask);
    return camera;
  }
  renderManager& Lighting() {
    engine::GameObject& o = world.CreateObject("Lighting");
    // The default profile has to be assigned before the component wakes, so the object stays
    // inactive until then.
    o.SetActive(false);
    renderManager& lighting = o.AddComponent<renderManager>();
    lighting.pppDefault = Profile("island", 10);
    o.SetActive(true);
    return lighting;
  }
  shadowMapper& ShadowMap() {
    engine::GameObject& o = world.CreateObject("ShadowCamera");
    // The camera is added first and both components wake together, so the mapper finds a camera on
    // its own object.
    o.SetActive(false);
    o.AddComponent<engine::Camera>();
    shadowMapper& mapper = o.AddComponent<shadowMapper>();
    o.SetActive(true);
    return mapper;
  }
  // An avatar camera, hidden until shown, lit by a profile locked to the afternoon.
  renderInventoryAvatar& Avatar(const char* name) {
    engine::GameObject& o = world.CreateObject(name);
    // Left inactive on return: the test's own SetActive(true) is what shows the avatar, after the
    // scene around it is ready.
    o.SetActive(false);
    o.AddComponent<engine::Camera>();
    auto& avatar = o.AddComponent<renderInventoryAvatar>();
    auto profile = Profile("avatar", 100);
    // The lock makes the avatar's light independent of the scene's time, so a scene set to evening
    // still switches to afternoon while the avatar shows.
    profile->_lockDayOftime = true;
    profile->_lockedDayOfTime = TimeOfDay::Afternoon;
    avatar.ppProfile = profile;
    avatar.backLightColor = Color(1, 0.5f, 0, 1);
    avatar.backLightPos = {1, 2, 3};
    return avatar;
  }
};

TEST_F(RenderHelpersTest, AvatarsHideTheSceneUntilTheLastGoesThenTheCameraShadowsAndLightComeBack) {
  engine::Camera& main = MainCamera();
  renderManager& lighting = Lighting();
  shadowMapper& mapper = ShadowMap();
  // Evening differs from the avatar's locked afternoon, so the final check can tell a restored
  // time from one left over.
  lighting.SetEvening();
  renderInventoryAvatar& first = Avatar("Inventory avatar");
  renderInventoryAvatar& second = Avatar("Chest avatar");
  engine::Camera& firstCamera = *first.GetComponent<engine::Camera>();

  first.GetGameObject().SetActive(true);
  EXPECT_EQ(main.CullingMask(), 0);
  EXPECT_EQ(mapper.UsedMainCamera(), &firstCamera);
  EXPECT_EQ(lighting.CurrentProfile(), first.ppProfile);
  EXPECT_EQ(lighting.CurrentTimeOfDay(), TimeOfDay::Afternoon);
  // The avatar profile starts at 100 and the afternoon is its third value, hence 102.
  EXPECT_FLOAT_EQ(globals.GetFloat("_lightPower"), 102.0f);
  EXPECT_EQ(globals.GetColor("_backLightColor"), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(globals.GetVector("_backLightPos"), engine::Vector4(1, 2, 3, 0));
  // A reference to the avatar's own pointer, used again after the avatar is hidden to see what
  // became of the image.
  const auto& image = first.rt();
  EXPECT_EQ(firstCamera.TargetTexture(), image);
  EXPECT_EQ(image->Width(), 1200);
  EXPECT_EQ(image->Height(), 1600);
  EXPECT_EQ(image->DepthBits(), 16);
  EXPECT_EQ(image->Format(), engine::RenderTextureFormat::ARGB32);
  EXPECT_EQ(firstCamera.ReplacementShader(), "Game/Tech/renderInventoryAvatar");
  EXPECT_EQ(firstCamera.ReplacementTag(), "RenderType");

  // A second avatar over the first: the scene's evening must survive both.
  second.GetGameObject().SetActive(true);
  EXPECT_EQ(renderInventoryAvatar::EnabledCount(world), 2);
  // Created by hand, so that the check after hiding proves the image was released and not merely
  // never created.
  image->Create();
  first.GetGameObject().SetActive(false);
  EXPECT_FALSE(image->IsCreated());
  EXPECT_EQ(firstCamera.ReplacementShader(), "");
  EXPECT_EQ(main.CullingMask(), 0) << "another avatar still shows";
  // Hiding the first avatar must not bring back the scene's profile while the second one still
  // counts as enabled.
  EXPECT_EQ(lighting.CurrentProfile(), second.ppProfile);

  second.GetGameObject().SetActive(false);
  EXPECT_EQ(main.CullingMask(), kSceneMask);
  EXPECT_EQ(mapper.UsedMainCamera(), &main);
  EXPECT_EQ(lighting.CurrentProfile(), lighting.pppDefault);
  EXPECT_EQ(lighting.CurrentTimeOfDay(), TimeOfDay::Evening);
  // The default profile starts at 10 and the evening is its fourth value, hence 13. This shows
  // that the shader value was written again, not just the manager's fields.
  EXPECT_FLOAT_EQ(globals.GetFloat("_lightPower"), 13.0f);
}

TEST_F(RenderHelpersTest, AnAvatarShownBeforeTheLightingReturnsItToTheLogicsTimeOfDay) {
  testsupport::LocalGame game(world);  // a new game: noon
  MainCamera();
  renderInventoryAvatar& avatar = Avatar("Inventory avatar");
  avatar.GetGameObject().SetActive(true);
  // The lighting appears only after the avatar is shown, so there was no scene time for the avatar
  // to remember when it was enabled.
  renderManager& lighting = Lighting();
  // Night must not survive the hiding: the expected afternoon is what the new game's noon maps to.
  lighting.SetNight();
  avatar.GetGameObject().SetActive(false);
  EXPECT_EQ(lighting.CurrentTimeOfDay(), TimeOfDay::Afternoon);
  EXPECT_EQ(lighting.CurrentProfile(), lighting.pppDefault);
}

TEST_F(RenderHelpersTest, TheCharacterAndSceneValuesGoToTheShaders) {
  auto logoTexture = std::make_shared<engine::Texture2D>("logo", 64, 64);
  engine::GameObject& character = world.CreateObject("Character");
  // The components are added and filled while the object is inactive, so none of them writes a
  // value before its fields are set.
  character.SetActive(false);
  auto& logo = character.AddComponent<rendering::playerLogo>();
  logo._playerLogoTexture = logoTexture;
  logo._playerLogoColor = Color(0.2f, 0.4f, 0.6f, 1);
  character.AddComponent<rendering::playerTattoo>();  // no texture: writes nothing
  character.AddComponent<rendering::Distance>();
  auto& token = character.AddComponent<rendering::renderGMTokenColor>();
  token._Low = Color(1, 0, 0, 1);
  auto& obstacles = character.AddComponent<rendering::renderObstacleColorManager>();
  obstacles.enemyObstacleColor = Color(0, 0, 1, 1);
  character.GetTransform().SetPosition({3, 4, 5});
  character.SetActive(true);
  StepFrames(1);
  EXPECT_EQ(globals.GetTexture("_playerLogoTexture"), logoTexture);
  EXPECT_EQ(globals.GetColor("_playerLogoColor"), Color(0.2f, 0.4f, 0.6f, 1));
  // A tattoo without a texture leaves its colour key out of the globals altogether, instead of
  // writing a default.
  EXPECT_FALSE(globals.Has("_playerTattooColor"));
  EXPECT_EQ(globals.GetVector("_charPosition"), engine::Vector4(3, 4, 5, 0));
  EXPECT_EQ(globals.GetColor("_enemyObstacleColor"), Color(0, 0, 1, 1));
  // Checks only that the key was written; the test assigns no wood texture to the obstacle
  // manager.
  EXPECT_TRUE(globals.Has("_woodTxr"));

  // Moving and animated values follow each frame.
  character.GetTransform().SetPosition({-1, 0, 2});
  // The field is changed directly, as an animation would do it, so the new colour reaches the
  // shader only if the component reads the field again on the next frame.
  token._Low = Color(0, 1, 0, 1);
  StepFrames(1);
  EXPECT_EQ(globals.GetVector("_charPosition"), engine::Vector4(-1, 0, 2, 0));
  EXPECT_EQ(globals.GetColor("_Low"), Color(0, 1, 0, 1));
}

TEST_F(RenderHelpersTest, TheDamageStateFollowsThePlayersHealthOnceTheGameRuns) {
  engine::GameObject& o = world.CreateObject("Damage");
  // Added before a game exists: the component has to wait through such frames without writing, and
  // start once a player is there.
  o.AddComponent<rendering::playerVisualDamage>();
  StepFrames(1);
  EXPECT_FALSE(globals.Has("_damageState")) << "no game yet";
  testsupport::LocalGame game(world);
  StepFrames(1);
  EXPECT_FLOAT_EQ(globals.GetFloat("_damageState"), 0.0f) << "a new game's player is unhurt";
}

TEST_F(RenderHelpersTest, CustomizationColoursAndTattoosGoOnTheCharactersMaterials) {
  auto settings = std::make_shared<rendering::renderCustomizationSettings>();
  auto tattoo = std::make_shared<engine::Texture2D>("tattoo_wolf", 32, 32);
  // Each list is indexed by the customization choice, and the first frame applies index 0 of each.
  settings->_SkinColor = {Color(0.9f, 0.7f, 0.6f, 1), Color(0.5f, 0.35f, 0.25f, 1)};
  // A null entry means no tattoo. Choosing it turns the body's keyword off, while choosing index 1
  // turns it on and sets the texture.
  settings->_Tatto = {nullptr, tattoo};
  settings->_TattoColor = {Color(0, 0, 0, 1)};
  settings->_HairBeardColor = {Color(0.1f, 0.1f, 0.1f, 1), Color(0.8f, 0.5f, 0.2f, 1)};
  engine::GameObject& o = world.CreateObject("Customization");
  auto& manager = o.AddComponent<rendering::renderCustomizationManager>();
  manager.rCustom = settings;
  manager.body_Material = std::make_shared<engine::Material>("body");
  manager.hair_Material = std::make_shared<engine::Material>("hair");
  manager.beard_Material = std::make_shared<engine::Material>("beard");
  // Switched on by hand, so that finding it off after a frame shows the manager cleared it for the
  // empty first tattoo.
  manager.body_Material->EnableKeyword("_ASSETTYPE_BODY");
  StepFrames(1);
  EXPECT_EQ(manager.body_Material->GetColor("_color"), Color(0.9f, 0.7f, 0.6f, 1));
  EXPECT_FALSE(manager.body_Material->IsKeywordEnabled("_ASSETTYPE_BODY")) << "the first tattoo is none";
  EXPECT_EQ(manager.body_Material->GetColor("_playerTattooColor"), Color(0, 0, 0, 1));

  manager.UpdateTatto(1);
  // One choice colours two materials: hair and beard both take entry 1 of the shared list.
  manager.UpdateHairBeardColor(1);
  EXPECT_TRUE(manager.body_Material->IsKeywordEnabled("_ASSETTYPE_BODY"));
  EXPECT_EQ(manager.body_Material->GetTexture("_playerTattooTexture"), tattoo);
  EXPECT_EQ(manager.hair_Material->GetColor("_color"), Color(0.8f, 0.5f, 0.2f, 1));
  EXPECT_EQ(manager.beard_Material->GetColor("_color"), Color(0.8f, 0.5f, 0.2f, 1));

  // A choice the settings do not have is an error and changes nothing.
  manager.UpdateSkinColor(5);
  manager.UpdateTattoColor(-1);
  EXPECT_EQ(engine.TakeErrors().size(), 2u);
  EXPECT_EQ(manager.body_Material->GetColor("_color"), Color(0.9f, 0.7f, 0.6f, 1));
}

// Kinematic boxes moved by hand across a trigger box.
class RenderTriggersTest : public RenderHelpersTest {
 protected:
  // One default fixed step a frame, so that a single Step call advances the physics far enough to
  // notice a move.
  static constexpr float kStep = engine::FrameTime::kDefaultFixedDeltaTime;
  static constexpr Vector3 kInside = testsupport::kInsideTriggerBox;
  static constexpr Vector3 kOutside = testsupport::kOutsideTriggerBox;

  engine::GameObject& Zone() { return testsupport::TriggerBox(world); }
  engine::GameObject& Mover(const char* name, const char* tag = nullptr) {
    return testsupport::KinematicMover(world, name, tag);
  }
  // Sets the position directly and then steps once, so trigger callbacks have run by the time the
  // caller checks their effects.
  void MoveTo(engine::GameObject& o, Vector3 position) {
    o.GetTransform().SetPosition(position);
    Step(kStep);
  }
};

TEST_F(RenderTriggersTest, ThePlayerEnteringAnInteriorGetsNightAndTheLogicsTimeWhenLeaving) {
  testsupport::LocalGame game(world);  // a new game: noon
  engine::Camera& main = MainCamera();
  renderManager& lighting = Lighting();
  // Morning is neither the interior's night nor the game's noon, so each later check can tell
  // where the time came from.
  lighting.SetMorning();
  engine::GameObject& roof = world.CreateObject("Roof");
  engine::GameObject& point = world.CreateObject("Inside");
  point.GetTransform().SetPosition({0.5f, 1, 0.5f});
  auto& transfer = Zone().AddComponent<rendering::renderPlayerTransfer>();
  transfer.movePoint = &point.GetTransform();
  transfer._disableOnEnter = {&roof};
  engine::GameObject& crate = Mover("Crate");
  engine::GameObject& player = Mover("Player", "Player");
  // One step with both boxes still outside, so that the moves that follow are seen as entries.
  Step(kStep);

  MoveTo(crate, kInside);
  EXPECT_TRUE(roof.ActiveSelf()) << "only the player counts";
  EXPECT_EQ(lighting.CurrentTimeOfDay(), TimeOfDay::Morning);

  MoveTo(player, kInside);
  EXPECT_FALSE(roof.ActiveSelf());
  EXPECT_EQ(lighting.CurrentTimeOfDay(), TimeOfDay::Night);
  EXPECT_NEAR3((Vector3{0.5f, 1, 0.5f}), player.GetTransform().Position(), 1e-5f);
  // The main camera is placed at the same point as the player, so the view does not stay behind at
  // the entrance.
  EXPECT_NEAR3((Vector3{0.5f, 1, 0.5f}), main.GetTransform().Position(), 1e-5f);

  MoveTo(player, kOutside);
  EXPECT_TRUE(roof.ActiveSelf());
  // The time on leaving is taken from the game's clock: restoring what was set before the entry
  // would give morning.
  EXPECT_EQ(lighting.CurrentTimeOfDay(), TimeOfDay::Afternoon);
}

TEST_F(RenderTriggersTest, ThePlayerEnteringShowsOrHidesAnObjectAndLeavingChangesNothing) {
  engine::GameObject& wall = world.CreateObject("Wall");
  auto& hide = Zone().AddComponent<rendering::renderHideObjectsOnTrigger>();
  hide.Object = &wall;
  hide.Hide = true;
  engine::GameObject& player = Mover("Player", "Player");
  Step(kStep);
  MoveTo(player, kInside);
  EXPECT_FALSE(wall.ActiveSelf());
  MoveTo(player, kOutside);
  EXPECT_FALSE(wall.ActiveSelf());
  // The flag is read at each entry, so the same trigger now shows the wall it hid before.
  hide.Hide = false;
  MoveTo(player, kInside);
  EXPECT_TRUE(wall.ActiveSelf());
}

TEST_F(RenderHelpersTest, TheWeaponTrailShowsOnlyWhileTheAnimatorsAttackFlagsThatItHasAreOn) {
  engine::AnimatorControllerDefinition d;
  d.Name = "Survivor";
  engine::AnimatorParameterDefinition attack;
  attack.Name = "isAttack";
  attack.Type = engine::AnimatorParameterType::Bool;
  // Only one of the two attack flags exists on this animator; the set must keep the hashes it can
  // find and leave out the other.
  d.Parameters = {attack};  // no "isSpecialAttack"
  engine::AnimatorLayerDefinition layer;
  layer.Name = "Base";
  layer.Machine.DefaultState = "Idle";
  engine::AnimatorStateDefinition idle;
  idle.Name = "Idle";
  layer.Machine.States = {idle};
  d.Layers = {layer};

  engine::GameObject& rig = world.CreateObject("Rig");
  auto& anim = rig.AddComponent<engine::Animator>();
  anim.SetController(engine::AnimatorController::Build(std::move(d)));
  engine::GameObject& sword = world.CreateObject("Sword", &rig.GetTransform());
  engine::GameObject& trail = world.CreateObject("Trail", &sword.GetTransform());
  engine::GameObject& sparks = world.CreateObject("Sparks", &sword.GetTransform());
  auto& set = sword.AddComponent<rendering::WeaponVFXSet>();
  // The standard effect is listed second, so it has to be found by its type and not by its place
  // in the list.
  set._vfxWeapon = {{&sparks, rendering::WeaponVFXSet::vfxType::Elemental}, {&trail, rendering::WeaponVFXSet::vfxType::Standart}};
  StepFrames(1);
  // The remembered parameters hold just the flag that the animator has, so later frames never ask
  // for an unknown one.
  EXPECT_EQ(set._params, (std::vector<std::int32_t>{AnimatorHashes::isAttack}));
  EXPECT_FALSE(trail.ActiveSelf());
  anim.SetBool(AnimatorHashes::isAttack, true);
  StepFrames(1);
  EXPECT_TRUE(trail.ActiveSelf());
  EXPECT_TRUE(sparks.ActiveSelf()) << "only the standard effect is switched";
  anim.SetBool(AnimatorHashes::isAttack, false);
  StepFrames(1);
  EXPECT_FALSE(trail.ActiveSelf());

  // Without a standard effect, or without an animator, it switches itself off.
  auto& bare = world.CreateObject("Club", &rig.GetTransform()).AddComponent<rendering::WeaponVFXSet>();
  // This set sits under the rig and so has an animator, but no standard effect. The next one is
  // the reverse: it has a standard effect but no animator above it.
  bare._vfxWeapon = {{&sparks, rendering::WeaponVFXSet::vfxType::Special}};
  auto& loose = world.CreateObject("Stone").AddComponent<rendering::WeaponVFXSet>();
  loose._vfxWeapon = {{&trail, rendering::WeaponVFXSet::vfxType::Standart}};
  StepFrames(1);
  EXPECT_FALSE(bare.Enabled());
  EXPECT_FALSE(loose.Enabled());
}

TEST_F(RenderHelpersTest, ThePassageOpensOnItsOwnAndItsWiggleRisesThenFallsTwiceAsFast) {
  auto& renderer = world.CreateObject("Loza").AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(std::make_shared<engine::Material>("loza"));
  engine::GameObject& block = world.CreateObject("Block");
  auto& loza = world.CreateObject("Passage").AddComponent<rendering::MoveLoza>();
  loza._meshRenderer = &renderer;
  loza._fieldName = "_open";
  loza._minimumValue = 0;
  loza._maximumValue = 10;
  loza._time = 1.0f;
  loza._pingPongValue = 4;
  loza._pingPongTime = 2.0f;
  loza._disablingObject = &block;
  // Reads the renderer's shared material, where the passage writes the named property.
  const auto value = [&] { return renderer.SharedMaterial()->GetFloat("_open"); };

  // 1.2 s is more than the opening time of 1 s, which leaves room for rounding in the 0.1 s
  // frames.
  RunFor(1.2f, 0.1f);
  EXPECT_FALSE(block.ActiveSelf()) << "a scene start opens the passage after its time";
  EXPECT_EQ(loza.CurrentState(), rendering::MoveLoza::State::Disabled);

  // The wiggle rises from 0 to 4 in 1 s, half of _pingPongTime, so 0.5 s gives 2. At 1.1 s it is
  // already falling. At twice the speed the fall takes 0.5 s, so by 1.7 s it has ended at 0.
  loza.PingPong();
  RunFor(0.5f, 0.1f);
  EXPECT_NEAR(value(), 2.0f, 1e-4f);  // half of the rise
  RunFor(0.6f, 0.1f);
  EXPECT_EQ(loza.CurrentState(), rendering::MoveLoza::State::PingPongBack);
  RunFor(0.6f, 0.1f);
  EXPECT_EQ(loza.CurrentState(), rendering::MoveLoza::State::Disabled);
  EXPECT_NEAR(value(), 0.0f, 1e-4f);

  loza.GoBack();
  // The blocking object returns at once in the call itself, before any frame runs, so the way is
  // shut while the passage still closes.
  EXPECT_TRUE(block.ActiveSelf());
  RunFor(2.0f, 0.1f);
  EXPECT_EQ(loza.CurrentState(), rendering::MoveLoza::State::Back) << "going back does not end by itself";
  EXPECT_NEAR(value(), 0.0f, 1e-4f);
  loza.GoForward();
  RunFor(0.5f, 0.1f);
  // Half of the 1 s opening time gives half of the range from 0 to 10.
  EXPECT_NEAR(value(), 5.0f, 1e-4f);
}

}  // namespace
}  // namespace cairn
