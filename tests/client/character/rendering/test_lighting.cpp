// The scene's lighting: a profile's values for each time of day, the graphics level's shader
// detail and shadow map, the shadow map's matrix and light by value, build mode's shadows and
// bias, the start fade, the damage pulse and the smaller lighting components.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/character/rendering/lighting_profile.h"
#include "client/character/rendering/render_manager.h"
#include "client/character/rendering/scene_lighting.h"
#include "client/character/rendering/shadow_mapper.h"
#include "client/resources/scene_loader.h"
#include "client/ui/shell/settings_controller.h"
#include "engine/app/application.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/locations/time_of_day_module.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Color;
using engine::ShaderGlobals;
using engine::Vector3;
using engine::Vector4;
using rendering::shadowMapper;
using Settings = ui::SettingsController;

// The checks below count on the numeric values running from Night = 0 to Evening = 3, since the
// profile's numbers are computed from them.
constexpr TimeOfDay kTimes[] = {TimeOfDay::Night, TimeOfDay::Morning, TimeOfDay::Afternoon, TimeOfDay::Evening};

// A profile whose per-time values tell the time they belong to: light power 1 + time, and so on.
std::shared_ptr<renderPostProcessingProfile> TellingProfile() {
  // Each per-time value is a simple function of k, the time's number, so a global read back tells
  // which time wrote it. Evening (k = 3), for example, has light power 4, shadow angle 60 and
  // shadow offset 13.
  auto p = std::make_shared<renderPostProcessingProfile>("telling");
  for (TimeOfDay t : kTimes) {
    const float k = static_cast<float>(t);
    // Picks the field for time t out of a per-time parameter and returns it by reference so that
    // it can be assigned. It is generic because the parameters hold colours, floats and vectors;
    // Evening is the default branch.
    auto at = [t](auto& param) -> auto& {
      switch (t) {
        case TimeOfDay::Night: return param.Night;
        case TimeOfDay::Morning: return param.Morning;
        case TimeOfDay::Afternoon: return param.Afternoon;
        default: return param.Evening;
      }
    };
    at(p->_lightColor) = Color(0.1f * k, 0.2f, 0.3f, 1.0f);
    at(p->_shadowColor) = Color(0.0f, 0.1f * k, 0.0f, 1.0f);
    // Starts at 1, so no time of day has a light power of zero.
    at(p->_lightPower) = 1.0f + k;
    at(p->_groundColor) = Color(0.0f, 0.0f, 0.1f * k, 1.0f);
    at(p->_shadowCorrection) = 0.2f * k;
    at(p->_shadowAngle) = Vector3(30.0f + 10.0f * k, 0.0f, 0.0f);
    at(p->_shadowOffset) = Vector3(0.0f, 10.0f + k, 0.0f);
  }
  p->_Saturation = 1.2f;
  p->_gain = 0.9f;
  p->_lift = 0.1f;
  p->_Vignette = 0.7f;
  p->Red = 0.1f;
  p->Green = 0.2f;
  p->Blue = 0.3f;
  p->m_vignetteColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
  p->m_DamageColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
  p->_shadowBias = 0.004f;
  p->_shadowBlur = 0.6f;
  p->_shadowOrthoSize = 16.0f;
  p->_AreaLight = 5.0f;
  p->_fog = true;
  p->_minFogLevel = 1.0f;
  p->_maxFogLevel = 9.0f;
  p->_colorFog = Color(0.5f, 0.6f, 0.7f, 1.0f);
  p->_baseTextureAngle = 0.25f;
  p->_groundLevel = -1.5f;
  return p;
}

// The components under test publish their results as shader globals, so most tests drive a
// component and then read the globals of the same world. The helpers build each object in the
// order its component needs.
class LightingTest : public engine::test::EngineTest {
 protected:
  ShaderGlobals& globals = ShaderGlobals::Of(world);

  // Works in two steps: the level is stored as a setting, then applied to the lighting and shadow
  // map that exist by then. A shadow map made afterwards starts from the stored level.
  void SetGraphics(float level) {
    Settings::SetSettingsByType(world, Settings::SettingsType::GraphicSettings, level, true);
    Settings::ApplySettings(world);
  }
  renderManager& Lighting(std::shared_ptr<const renderPostProcessingProfile> profile = TellingProfile()) {
    engine::GameObject& o = world.CreateObject("Lighting");
    // Kept inactive until the profile is set, so that the component first comes alive with its
    // profile in place. Passing a null profile tests the case without one.
    o.SetActive(false);
    renderManager& lighting = o.AddComponent<renderManager>();
    lighting.pppDefault = std::move(profile);
    o.SetActive(true);
    return lighting;
  }
  engine::Camera& MainCamera(Vector3 at) {
    engine::GameObject& o = world.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition(at);
    return o.AddComponent<engine::Camera>();
  }
  shadowMapper& ShadowMap() {
    engine::GameObject& o = world.CreateObject("ShadowCamera");
    o.SetTag("shadowCamera");
    // Inactive while it is put together, so the mapper wakes up with its tag set and the camera it
    // drives already on the object.
    o.SetActive(false);
    o.AddComponent<engine::Camera>();
    shadowMapper& mapper = o.AddComponent<shadowMapper>();
    o.SetActive(true);
    return mapper;
  }
};

TEST_F(LightingTest, EachTimeOfDayWritesItsOwnValuesAndOnlyNightTurnsOnNightMode) {
  renderManager& lighting = Lighting();
  for (TimeOfDay t : kTimes) {
    SCOPED_TRACE(static_cast<int>(t));
    const float k = static_cast<float>(t);
    TimeOfDayLocationController::SetupTime(world, t);
    EXPECT_EQ(lighting.CurrentTimeOfDay(), t);
    EXPECT_EQ(globals.GetColor("_lightColor"), Color(0.1f * k, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(globals.GetColor("_shadowColor"), Color(0.0f, 0.1f * k, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(globals.GetFloat("_lightPower"), 1.0f + k);
    // The root is published alongside the power itself; at Evening the power is 4 and the root 2.
    EXPECT_FLOAT_EQ(globals.GetFloat("_sqrtLightPower"), std::sqrt(1.0f + k));
    EXPECT_EQ(globals.GetColor("_groundColor"), Color(0.0f, 0.0f, 0.1f * k, 1.0f));
    EXPECT_FLOAT_EQ(globals.GetFloat("_shadowCorrection"), 0.2f * k);
    const bool night = t == TimeOfDay::Night;
    EXPECT_EQ(globals.IsKeywordEnabled("_NIGHTMODE_ON"), night);
    EXPECT_EQ(lighting.NightMode(), night);
  }
  // The time-independent values, the same at every time.
  EXPECT_FLOAT_EQ(globals.GetFloat("_AreaLight"), 5.0f);
  EXPECT_FLOAT_EQ(globals.GetFloat("_saturation"), 1.2f);
  // No frame has run so far, so the start fade has not yet scaled gain and lift. Stepping frames
  // before these checks would make them fail.
  EXPECT_FLOAT_EQ(globals.GetFloat("_gain"), 0.9f);
  EXPECT_FLOAT_EQ(globals.GetFloat("_lift"), 0.1f);
  EXPECT_FLOAT_EQ(globals.GetFloat("_vignette"), 0.7f);
  // The three colour adjustments travel packed in one vector, with w left at 0.
  EXPECT_EQ(globals.GetVector("_gammaAdj"), Vector4(0.1f, 0.2f, 0.3f, 0.0f));
  EXPECT_EQ(globals.GetColor("_vignetteColor"), Color(0.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_FLOAT_EQ(globals.GetFloat("_shadowBlur"), 0.6f);
  EXPECT_FLOAT_EQ(globals.GetFloat("_shadowBias"), 0.004f);
  EXPECT_FLOAT_EQ(globals.GetFloat("_minFogLevel"), 1.0f);
  EXPECT_FLOAT_EQ(globals.GetFloat("_baseTextureAngle"), 0.25f);
  EXPECT_FLOAT_EQ(globals.GetFloat("_groundLevel"), -1.5f);
}

TEST_F(LightingTest, LoadingASceneShowsItsTimeOfDayOnTheScenesLighting) {
  SceneLoaderServices& loading = SceneLoaderServices::Of(world);
  loading.SetupTime(TimeOfDay::Morning);  // a scene without lighting: nothing to show it on
  renderManager& lighting = Lighting();
  loading.SetupTime(TimeOfDay::Evening);
  EXPECT_EQ(lighting.CurrentTimeOfDay(), TimeOfDay::Evening);
  EXPECT_FLOAT_EQ(globals.GetFloat("_lightPower"), 4.0f);
  // The journal notes each request, including the Morning one that had no lighting to show it.
  EXPECT_EQ(loading.Journal, (std::vector<std::string>{"lighting Morning", "lighting Evening"}));
}

TEST_F(LightingTest, ALockedProfileShowsItsTimeWhateverTimeIsAsked) {
  auto locked = TellingProfile();
  locked->_lockDayOftime = true;
  locked->_lockedDayOfTime = TimeOfDay::Evening;
  renderManager& lighting = Lighting(locked);
  // Night is asked for and Evening is shown, with light power 1 + 3 = 4; night mode follows the
  // locked time, not the asked one.
  lighting.LoadDefaultWithTimeOfDay(TimeOfDay::Night);
  EXPECT_EQ(lighting.CurrentTimeOfDay(), TimeOfDay::Evening);
  EXPECT_FLOAT_EQ(globals.GetFloat("_lightPower"), 4.0f);
  EXPECT_FALSE(globals.IsKeywordEnabled("_NIGHTMODE_ON"));
}

TEST_F(LightingTest, AProfileWithoutFogKeepsThePreviousFogAndWithoutGlobalUvAFlatTextureAngle) {
  renderManager& lighting = Lighting();
  lighting.SetMorning();
  auto plain = TellingProfile();
  plain->_fog = false;
  // A value that would stand out if it were written. The checks expect 1 and 9, left over from the
  // first profile.
  plain->_minFogLevel = 100.0f;
  // The profile's angle is 0.25, so the 0 expected below comes from this switch, not from the
  // profile's value.
  plain->_terrainGlobalUV = false;
  lighting.LoadPostProcessingProfile(plain, TimeOfDay::Morning, false);
  EXPECT_FLOAT_EQ(globals.GetFloat("_minFogLevel"), 1.0f);
  EXPECT_FLOAT_EQ(globals.GetFloat("_maxFogLevel"), 9.0f);
  EXPECT_EQ(globals.GetColor("_colorFog"), Color(0.5f, 0.6f, 0.7f, 1.0f));
  EXPECT_FLOAT_EQ(globals.GetFloat("_baseTextureAngle"), 0.0f);
}

TEST_F(LightingTest, AValueThatIsNoTimeOfDayIsRefusedAndChangesNothing) {
  renderManager& lighting = Lighting();
  lighting.SetMorning();
  // The value has to be refused before anything is written: the time stays Morning and the light
  // power stays at Morning's 1 + 1 = 2.
  EXPECT_THROW(lighting.LoadDefaultWithTimeOfDay(static_cast<TimeOfDay>(7)), std::out_of_range);
  EXPECT_EQ(lighting.CurrentTimeOfDay(), TimeOfDay::Morning);
  EXPECT_FLOAT_EQ(globals.GetFloat("_lightPower"), 2.0f);
  EXPECT_THROW(static_cast<void>(TellingProfile()->_lightPower.GetValueFromTimeOfDay(static_cast<TimeOfDay>(-1))),
               std::out_of_range);
  try {
    // 4 is the first value past Evening, as -1 above is the first below Night, so both ends of the
    // range are tried.
    static_cast<void>(TellingProfile()->_lightPower.GetValueFromTimeOfDay(static_cast<TimeOfDay>(4)));
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "timeOfDay: 4") << "names the parameter and the value";
  }
}

TEST_F(LightingTest, WithoutALightingManagerOrProfileTheTimeIsNotShownAndTheFaultIsLogged) {
  TimeOfDayLocationController::SetupTime(world, TimeOfDay::Night);
  renderManager& lighting = Lighting(nullptr);
  lighting.SetNight();
  // Neither the missing manager nor the missing profile throws; together they leave exactly two
  // logged errors.
  EXPECT_EQ(engine.TakeErrors().size(), 2u);
  EXPECT_FALSE(globals.IsKeywordEnabled("_NIGHTMODE_ON"));
}

TEST_F(LightingTest, EachGraphicsLevelGivesItsShaderDetailAndShadowMap) {
  struct Case {
    float level;
    int lod;
    int mapSize;
  };
  MainCamera({0, 0, 0});
  renderManager& lighting = Lighting();
  shadowMapper& mapper = ShadowMap();
  // The levels run upwards on one mapper, so the map goes from none to 1024 and then to 2048. The
  // order matters: the check after the loop expects the last size, 2048, to be kept.
  for (const Case& c : {Case{0, 100, 0}, Case{1, 400, 1024}, Case{2, 600, 1024}, Case{3, 600, 2048}}) {
    SCOPED_TRACE(c.level);
    SetGraphics(c.level);
    EXPECT_EQ(globals.GlobalMaximumLOD(), c.lod);
    EXPECT_EQ(static_cast<int>(lighting.shadersMode), c.lod);
    EXPECT_EQ(mapper.RtSize(), c.mapSize);
    EXPECT_EQ(globals.IsKeywordEnabled("_SHADOWS_ON"), c.mapSize != 0);
    EXPECT_EQ(mapper.cam()->Enabled(), c.mapSize != 0);
    // A size of 0 means no map at all: keyword off, camera off and no texture, so there is nothing
    // further to check.
    if (c.mapSize == 0) {
      EXPECT_EQ(mapper.rt(), nullptr);
      continue;
    }
    const auto& texture = mapper.rt();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), c.mapSize);
    EXPECT_EQ(texture->Height(), c.mapSize);
    EXPECT_EQ(texture->DepthBits(), 16);
    EXPECT_EQ(texture->Format(), engine::RenderTextureFormat::Depth);
    // Compared by pointer, so a global still bound to the texture of an earlier size would fail.
    EXPECT_EQ(globals.GetTexture("_shadowTxr"), texture);
    engine::Camera& camera = *mapper.cam();
    EXPECT_TRUE(camera.Orthographic());
    EXPECT_FLOAT_EQ(camera.Depth(), -9.0f);
    EXPECT_EQ(camera.ClearFlags(), engine::CameraClearFlags::Depth);
    EXPECT_EQ(camera.TargetTexture(), texture);
    EXPECT_EQ(camera.GetDepthTextureMode(), engine::DepthTextureMode::Depth);
  }
  // A level the game does not know: medium detail, and the map keeps its size.
  SetGraphics(7);
  EXPECT_EQ(globals.GlobalMaximumLOD(), 400);
  EXPECT_EQ(mapper.RtSize(), 2048);
}

TEST_F(LightingTest, ResizingTheMapReleasesTheOldTexture) {
  MainCamera({0, 0, 0});
  shadowMapper& mapper = ShadowMap();
  // A pointer of the test's own keeps the old texture alive after the mapper drops it, so its
  // state can still be read.
  const std::shared_ptr<engine::RenderTexture> before = mapper.rt();
  // Created by hand, as otherwise the IsCreated check below would hold even if nothing had been
  // released.
  before->Create();
  SetGraphics(1);
  EXPECT_FALSE(before->IsCreated());
  EXPECT_NE(mapper.rt(), before);
  EXPECT_EQ(mapper.rt()->Width(), 1024);
}

TEST_F(LightingTest, TheGlobalMapKeepsA1024MapAtTheLowestLevel) {
  world.RegisterScene(std::string(shadowMapper::kGlobalMapScene), [](engine::World&) {});
  world.LoadScene(shadowMapper::kGlobalMapScene);
  // The scene has to be active before the mapper chooses its size. In other scenes level 0 gives
  // no map, so the assert stops the test if the load has not taken effect.
  StepFrames(1);
  ASSERT_EQ(world.ActiveScene().Name, shadowMapper::kGlobalMapScene);
  MainCamera({0, 0, 0});
  SetGraphics(0);
  shadowMapper& mapper = ShadowMap();
  EXPECT_EQ(mapper.RtSize(), 1024);
  EXPECT_TRUE(globals.IsKeywordEnabled("_SHADOWS_ON"));
}

TEST_F(LightingTest, TheShadowCameraFollowsTheMainCameraAndGivesTheShadersItsMatrixAndLight) {
  MainCamera({5, 0, 5});
  renderManager& lighting = Lighting();
  shadowMapper& mapper = ShadowMap();
  // Morning: straight down (pitch 90) from 11 above the main camera.
  auto profile = TellingProfile();
  // Replaces the slanted 40 degrees that the telling profile has for Morning with a straight look
  // down, which makes the expected matrix easy to work out by hand.
  profile->_shadowAngle.Morning = {90, 0, 0};
  profile->_shadowOffset.Morning = {0, 11, 0};
  lighting.LoadPostProcessingProfile(profile, TimeOfDay::Morning, true);
  StepFrames(3);  // a physics step places the camera, an update writes the matrix

  engine::Camera& camera = *mapper.cam();
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 16.0f);
  EXPECT_EQ(camera.GetTransform().Position(), Vector3(5, 11, 5));
  // The vector points from the ground towards the light, the reverse of the camera's downward
  // view; w is 0 as for a direction.
  EXPECT_EQ(globals.GetVector("_lightMain"), Vector4(0, 1, 0, 0));

  // Texture space: the view's centre at (0.5, 0.5), its edges at 0 and 1, the near plane at
  // depth 0 and the far plane at 1. The camera looks down with +z of the world as its up.
  const engine::Matrix4x4 m = globals.GetMatrix("_shadowProjectionMatrix");
  const float n = camera.NearClipPlane();
  const float f = camera.FarClipPlane();
  struct Probe {
    Vector3 world;
    Vector4 texture;
  };
  // The orthographic size of 16 is half the view's height, and the map is square, so the view
  // reaches 16 units each way from (5, 5). x = 5 + 16 = 21 lands on 1 and x = 5 - 16 = -11 on 0.
  // The probes sit on the near plane, on the far plane and halfway, giving depths 0, 1 and 0.5.
  for (const Probe& p : {Probe{{5, 11 - n, 5}, {0.5f, 0.5f, 0, 1}}, Probe{{21, 11 - f, 21}, {1, 1, 1, 1}},
                         Probe{{-11, 11 - (n + f) / 2, 5}, {0, 0.5f, 0.5f, 1}}}) {
    const Vector4 got = m * Vector4(p.world.x, p.world.y, p.world.z, 1.0f);
    EXPECT_NEAR(got.x, p.texture.x, 1e-4f);
    EXPECT_NEAR(got.y, p.texture.y, 1e-4f);
    EXPECT_NEAR(got.z, p.texture.z, 1e-4f);
    // An orthographic projection leaves w at 1, so the result can be used without a perspective
    // divide.
    EXPECT_NEAR(got.w, p.texture.w, 1e-6f);
  }

  // Riding widens the shadow camera by half; getting off takes it back.
  lighting.SetProfilerShadowSettings(1.5f);
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 24.0f);
  lighting.SetProfilerShadowSettings(1.0f);
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 16.0f);
}

TEST_F(LightingTest, BuildModeTurnsTheShadowMapOffWithItsOwnBiasAndBackOn) {
  MainCamera({0, 0, 0});
  renderManager& lighting = Lighting();
  shadowMapper& mapper = ShadowMap();
  lighting.SetAfternoon();
  const std::shared_ptr<engine::RenderTexture> texture = mapper.rt();
  // Created first so that the release on switching off can be seen.
  texture->Create();

  mapper.SetShadowsEnabled(false);
  lighting.SetBias(0.02f);
  EXPECT_FALSE(globals.IsKeywordEnabled("_SHADOWS_ON"));
  EXPECT_FALSE(mapper.cam()->Enabled());
  EXPECT_FALSE(texture->IsCreated());
  EXPECT_FLOAT_EQ(globals.GetFloat("_shadowBias"), 0.02f);

  mapper.SetShadowsEnabled(true);
  // The bias and the shadow switch are separate calls, and this one brings back the profile's
  // 0.004 in place of the 0.02 set for building.
  lighting.ResetBias();
  EXPECT_TRUE(globals.IsKeywordEnabled("_SHADOWS_ON"));
  EXPECT_TRUE(mapper.cam()->Enabled());
  EXPECT_NE(mapper.rt(), nullptr);
  EXPECT_FLOAT_EQ(globals.GetFloat("_shadowBias"), 0.004f);
}

TEST_F(LightingTest, WithoutAShadowMapTheShadowSettingsAreLeftAlone) {
  renderManager& lighting = Lighting();
  lighting.SetEvening();
  // With no mapper in the world this call has nothing to widen and must simply return, leaving the
  // Evening values as they were.
  lighting.SetProfilerShadowSettings(1.5f);
  EXPECT_EQ(shadowMapper::Instance(world), nullptr);
  EXPECT_FLOAT_EQ(globals.GetFloat("_lightPower"), 4.0f);
}

TEST_F(LightingTest, TheStartFadeEndsAtNinetyNineHundredthsOfLiftAndGain) {
  Lighting();
  StepFrames(2);
  // Two frames in, the gain is still under a tenth of the profile's 0.9, so the fade starts from
  // near darkness.
  EXPECT_LT(globals.GetFloat("_gain"), 0.9f * 0.1f);
  RunFor(0.5f);
  // The fade stops just short of the profile's values: lift rests at 0.099 and gain at 0.891, not
  // at 0.1 and 0.9.
  EXPECT_NEAR(globals.GetFloat("_lift"), 0.1f * 0.99f, 1e-5f);
  EXPECT_NEAR(globals.GetFloat("_gain"), 0.9f * 0.99f, 1e-5f);
}

TEST_F(LightingTest, TheDamageVignettePulsesBetweenTheProfilesColours) {
  renderManager& lighting = Lighting();
  lighting._DamageState = true;
  for (int frame = 0; frame < 20; ++frame) {
    Step();
    // Read after the step, so the test uses the same clock value as the frame that wrote the
    // colour.
    const float s = std::sin(3.0f * world.Time().Time());
    // The pulse is sin squared of three times the clock, which runs from 0 to 1 and never goes
    // negative. It blends the vignette colour (0, 0, 0, 0.5) into the damage colour (1, 0, 0, 1).
    // At 0.1 s it is about 0.087, giving red 0.087 and alpha 0.544.
    const float k = std::min(1.0f, s * s);
    const Color got = globals.GetColor("_vignetteColor");
    EXPECT_NEAR(got.r, k, 1e-5f);
    EXPECT_NEAR(got.a, 0.5f + 0.5f * k, 1e-5f);
  }
}

TEST_F(LightingTest, TheNightLightFollowsThePlayerOnlyAtNight) {
  testsupport::CharacterIsland isle(world);
  engine::GameObject& player = isle.MakeControlledPlayer(testsupport::CharacterIsland::kStart);
  auto profile = TellingProfile();
  profile->_lightOffset = {0, 3, 0};
  renderManager& lighting = Lighting(profile);
  lighting.SetNight();
  StepFrames(1);
  const Vector3 at = player.GetTransform().Position();
  EXPECT_EQ(globals.GetVector("_charPosition"), Vector4(at.x, at.y + 3, at.z, 0));

  lighting.SetMorning();
  // Moved by day, so that a light still following the player would show up as x + 4. The global
  // instead keeps its last night position.
  player.GetTransform().SetPosition(at + Vector3(4, 0, 0));
  StepFrames(1);
  EXPECT_EQ(globals.GetVector("_charPosition"), Vector4(at.x, at.y + 3, at.z, 0)) << "no longer followed";
}

TEST_F(LightingTest, TheGamesProfilesAreRegistered) {
  engine::Resources& resources = world.App().Resources();
  RegisterLightingProfiles(resources);
  auto island = resources.Load<renderPostProcessingProfile>(renderPostProcessingProfile::kIslandProfilePath);
  auto avatar = resources.Load<renderPostProcessingProfile>(renderPostProcessingProfile::kAvatarProfilePath);
  ASSERT_NE(island, nullptr);
  ASSERT_NE(avatar, nullptr);
  EXPECT_FALSE(island->_lockDayOftime);
  // The avatar's profile is locked, so its look does not change with the time of day asked for,
  // while the island's does.
  EXPECT_TRUE(avatar->_lockDayOftime);
}

// ---- the smaller lighting components ----

TEST_F(LightingTest, TheSelfContainedLightingWritesItsValuesKeywordsAndSky) {
  engine::Camera& main = MainCamera({0, 0, 0});
  engine::GameObject& o = world.CreateObject("Lighting v2");
  auto& v2 = o.AddComponent<rendering::renderManager_v2>();
  v2._fogMode = rendering::renderManager_v2::FogMode::Directional;
  v2._lightType = rendering::renderManager_v2::LightType::Vector;
  v2._lightVector = {0, -1, 0};
  v2._skyMat = std::make_shared<engine::Material>("sky");
  v2._postGrade = rendering::renderManager_v2::PostGrade::None;
  // Switched on beforehand, so PostGrade::None has to turn the keyword off rather than just leave
  // it alone.
  globals.EnableKeyword("_POST_ON");
  app.Quality().SetLevel(2);
  StepFrames(1);
  EXPECT_EQ(engine::RenderSettings::Of(world).Skybox(), v2._skyMat);
  EXPECT_TRUE(globals.IsKeywordEnabled("_FOGDIR_ON"));
  EXPECT_FALSE(globals.IsKeywordEnabled("_FOGHEIGHT_ON"));
  EXPECT_FALSE(globals.IsKeywordEnabled("_POST_ON"));
  // With the light type Vector the given vector reaches the shaders unchanged.
  EXPECT_EQ(globals.GetVector("_lightMain"), Vector4(0, -1, 0, 0));
  EXPECT_FLOAT_EQ(globals.GetFloat("_fogDistance"), 0.07f);
  EXPECT_EQ(main.GetDepthTextureMode(), engine::DepthTextureMode::Depth);
  // This component has its own scale of detail: quality level 2 gives 300 here, where graphics
  // level 2 gives 600 under renderManager.
  EXPECT_EQ(globals.GlobalMaximumLOD(), 300);
}

TEST_F(LightingTest, AFoamRefreshRendersOneFrameWithItsMatrixAndTexture) {
  engine::GameObject& o = world.CreateObject("Foam");
  engine::Camera& camera = o.AddComponent<engine::Camera>();
  auto& foam = o.AddComponent<rendering::foamCamera>();
  foam.replaceShaderEnv = "Game/Tech/foamEnv";
  StepFrames(1);
  // The camera sees each layer except 16.
  EXPECT_EQ(camera.CullingMask(), ~(1 << 16));
  EXPECT_EQ(camera.TargetTexture()->Width(), 1024);
  // The render target exists from the start, but the shaders get no foam texture until a refresh
  // has been requested.
  EXPECT_FALSE(globals.Has("_foamTexture"));

  // The request is a flag kept for the world. The next frame clears it and enables the camera,
  // which then switches itself off once its picture is done.
  rendering::foamCamera::RequestUpdate(world);
  StepFrames(1);
  EXPECT_FALSE(rendering::foamCamera::NeedUpdate(world));
  EXPECT_TRUE(camera.Enabled());
  EXPECT_TRUE(RunUntil([&] { return !camera.Enabled(); }, 5));
  EXPECT_EQ(globals.GetTexture("_foamTexture"), foam.rt());
  EXPECT_EQ(camera.ReplacementShader(), "Game/Tech/foamEnv");
  EXPECT_TRUE(globals.Has("_FoamProjectionMatrix"));
}

TEST_F(LightingTest, TheSnowEventSwapsTheTerrainsMaterialWhileEnabled) {
  auto& terrain = world.CreateObject("Terrain").AddComponent<engine::MeshRenderer>();
  auto grass = std::make_shared<engine::Material>("grass");
  terrain.SetSharedMaterial(grass);
  engine::GameObject& extra = world.CreateObject("Snowmen");
  extra.SetActive(false);
  engine::GameObject& o = world.CreateObject("Snow");
  // Enabling is what performs the swap, so the object stays inactive until the terrain, material
  // and extra content are set.
  o.SetActive(false);
  auto& snow = o.AddComponent<rendering::shaderSpecialEvent>();
  snow.Terrain = &terrain;
  snow.newMaterial = std::make_shared<engine::Material>("snow");
  snow.extraContent = &extra;
  o.SetActive(true);
  // Checked without stepping a frame: the change happens on activation itself.
  EXPECT_TRUE(globals.IsKeywordEnabled("_SNOW_ON"));
  EXPECT_EQ(terrain.SharedMaterial(), snow.newMaterial);
  EXPECT_TRUE(extra.ActiveSelf());
  o.SetActive(false);
  EXPECT_FALSE(globals.IsKeywordEnabled("_SNOW_ON"));
  // The component has to remember the material it replaced, since nothing here hands the grass
  // back to it.
  EXPECT_EQ(terrain.SharedMaterial(), grass);
  EXPECT_FALSE(extra.ActiveSelf());
}

}  // namespace
}  // namespace cairn
