/*
 * Turns a lighting profile and a time of day into global shader values. Every change of time goes
 * through LoadPostProcessingProfile, which stores the profile and time and writes their values;
 * SetProfilerShadowSettings reads the stored pair to place the shadow camera. Awake publishes the
 * manager for its world, and Update animates the damage vignette and the night light's position
 * from the default profile. The functions at the end link this to the game logic's time of day and
 * to locations.
 */
#include "client/character/rendering/render_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/character/player_controller.h"
#include "client/character/rendering/lighting_profile.h"
#include "client/character/rendering/shadow_mapper.h"
#include "client/core/game_core.h"
#include "client/ui/shell/settings_controller.h"
#include "engine/async/task.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/time_of_day_module_cmd.h"
#include "logic/locations/time_of_day_module.h"

namespace cairn {

namespace {

// The shader property ids, looked up once for the process.
struct LightingIds {
  int noiseUniform = engine::ShaderPropertyId("_noiseUniform");
  int minFogLevel = engine::ShaderPropertyId("_minFogLevel");
  int maxFogLevel = engine::ShaderPropertyId("_maxFogLevel");
  int colorFog = engine::ShaderPropertyId("_colorFog");
  int baseTextureAngle = engine::ShaderPropertyId("_baseTextureAngle");
  int groundLevel = engine::ShaderPropertyId("_groundLevel");
  int lightColor = engine::ShaderPropertyId("_lightColor");
  int shadowColor = engine::ShaderPropertyId("_shadowColor");
  int lightPower = engine::ShaderPropertyId("_lightPower");
  int sqrtLightPower = engine::ShaderPropertyId("_sqrtLightPower");
  int groundColor = engine::ShaderPropertyId("_groundColor");
  int shadowCorrection = engine::ShaderPropertyId("_shadowCorrection");
  int saturation = engine::ShaderPropertyId("_saturation");
  int gain = engine::ShaderPropertyId("_gain");
  int lift = engine::ShaderPropertyId("_lift");
  int vignette = engine::ShaderPropertyId("_vignette");
  int gammaAdj = engine::ShaderPropertyId("_gammaAdj");
  int vignetteColor = engine::ShaderPropertyId("_vignetteColor");
  int shadowBlur = engine::ShaderPropertyId("_shadowBlur");
  int shadowBias = engine::ShaderPropertyId("_shadowBias");
  int areaLight = engine::ShaderPropertyId("_AreaLight");
  int charPosition = engine::ShaderPropertyId("_charPosition");
};

const LightingIds& Ids() {
  // Built at the first call rather than at program start, so no property is looked up before the
  // lighting is first used.
  static const LightingIds ids;
  return ids;
}

constexpr const char* kNightKeyword = "_NIGHTMODE_ON";

}  // namespace

// The remaining state is not copied. The settings connection above all belongs to one object,
// since its handler captures that object's this pointer.
renderManager::renderManager(const renderManager& original)
    : engine::Behaviour(original),
      shadersMode(original.shadersMode),
      pppDefault(original.pppDefault),
      _DamageState(original._DamageState) {}

// Null until a manager has woken in this world; if several wake, the last one is returned.
renderManager* renderManager::Instance(engine::World& world) {
  return world.Statics().Get<engine::InstanceSlot<renderManager>>().Instance.Get();
}

void renderManager::Awake() {
  GetWorld().Statics().Get<engine::InstanceSlot<renderManager>>().Instance = this;
  // Stands before the _inited check, so each Awake returns to the default profile, while the
  // settings and first globals are handled once.
  _currentProfile = pppDefault;
  if (_inited) return;
  _inited = true;
  UpdateSettings();
  // Writes only the values that do not depend on the time of day; light, shadow and ground colours
  // wait for a profile load.
  if (pppDefault) InitShaderGlobals(GetWorld(), *pppDefault);
}

void renderManager::OnEnable() {
  // The handler captures this, so the connection is kept for OnDisable to remove; left in place,
  // it would call into a manager that is disabled or gone.
  settingsConnection_ = ui::SettingsController::onSettingsUpdated(GetWorld()).Add([this] { UpdateSettings(); });
}

void renderManager::OnDisable() {
  if (settingsConnection_) ui::SettingsController::onSettingsUpdated(GetWorld()).Remove(*settingsConnection_);
  settingsConnection_.reset();
}

void renderManager::Start() { StartRoutine(FadeIn(kFadeInSeconds)); }

async::Task<void> renderManager::FadeIn(float time) {
  // Makes 31 passes, with i going 0, 0.033 and so on up to about 0.99, each followed by a wait of
  // a thirtieth of the time. Gain and lift rise together from zero, which brings the picture up
  // from dark.
  for (float i = 0.0f; i <= 1.0f; i += 0.033f) {
    if (pppDefault) {
      engine::ShaderGlobals& globals = engine::ShaderGlobals::Of(GetWorld());
      globals.SetFloat(Ids().lift, pppDefault->_lift * i);
      globals.SetFloat(Ids().gain, pppDefault->_gain * i);
    }
    co_await WaitSeconds(time / 30.0f);
  }
}

void renderManager::Update() {
  if (!pppDefault) return;
  engine::World& world = GetWorld();
  engine::ShaderGlobals& globals = engine::ShaderGlobals::Of(world);
  if (_DamageState) {
    const float s = std::sin(3.0f * world.Time().Time());
    // The squared sine stays between 0 and 1 and repeats about every 1.05 seconds. At time 0 it is
    // 0, the normal vignette; at about 0.52 it is 1, the full damage colour. The min keeps
    // rounding from overshooting, as the blend does not clamp.
    const float k = std::min(1.0f, s * s);
    globals.SetColor(Ids().vignetteColor, engine::Color::LerpUnclamped(pppDefault->m_vignetteColor, pppDefault->m_DamageColor, k));
  }
  // The light follows the player each frame, and only at night. Without a player the last written
  // position stays.
  if (_nightMode) {
    if (PlayerController* player = PlayerController::Instance(world)) {
      const engine::Vector3 at = player->GetTransform().Position() + pppDefault->_lightOffset;
      globals.SetVector(Ids().charPosition, {at.x, at.y, at.z, 0.0f});
    }
  }
}

// Runs from Awake and again on each settings update. Levels 2 and 3 both give High, and an unknown
// level gives Medium.
void renderManager::UpdateSettings() {
  const int g = static_cast<int>(
      ui::SettingsController::GetSettingsByType(GetWorld(), ui::SettingsController::SettingsType::GraphicSettings));
  switch (g) {
    case 0: shadersMode = shadersSettings::Low; break;
    case 1: shadersMode = shadersSettings::Medium; break;
    case 2:
    case 3: shadersMode = shadersSettings::High; break;
    default: shadersMode = shadersSettings::Medium; break;
  }
  // The enumerator's number is itself the shader detail limit, so changing the values of
  // shadersSettings changes what is drawn.
  engine::ShaderGlobals::Of(GetWorld()).SetGlobalMaximumLOD(static_cast<int>(shadersMode));
}

// Without a default profile it logs an error and leaves the current lighting untouched.
void renderManager::LoadDefaultWithTimeOfDay(TimeOfDay timeOfDay) {
  if (!pppDefault) {
    GetWorld().Log().LogError("renderManager on " + GetGameObject().Name() + ": no default lighting profile");
    return;
  }
  LoadPostProcessingProfile(pppDefault, timeOfDay, true);
}

void renderManager::SetNight() { LoadDefaultWithTimeOfDay(TimeOfDay::Night); }
void renderManager::SetMorning() { LoadDefaultWithTimeOfDay(TimeOfDay::Morning); }
void renderManager::SetAfternoon() { LoadDefaultWithTimeOfDay(TimeOfDay::Afternoon); }
void renderManager::SetEvening() { LoadDefaultWithTimeOfDay(TimeOfDay::Evening); }

void renderManager::LoadPostProcessingProfile(std::shared_ptr<const renderPostProcessingProfile> profile, TimeOfDay t,
                                              bool updateShadows) {
  // A null profile is refused before any state changes, so the previous profile and time stay in
  // force.
  if (!profile) {
    GetWorld().Log().LogError("renderManager on " + GetGameObject().Name() + ": no lighting profile to apply");
    return;
  }
  const renderPostProcessingProfile& p = *profile;
  // The lock is applied first, so the time that is checked, stored and used below is the locked
  // one. The avatar profile asked for Night thus loads as Afternoon, without the night keyword.
  if (p._lockDayOftime) t = p._lockedDayOfTime;
  // Checked before anything is written, so a value that is no time of day changes nothing.
  static_cast<void>(p._lightColor.GetValueFromTimeOfDay(t));
  // The reference p stays valid after the move, because _currentProfile now owns the same object.
  // Taking the pointer by value also keeps a profile alive when it is loaded over itself.
  _currentProfile = std::move(profile);
  _timeOfDay = t;

  engine::World& world = GetWorld();
  engine::ShaderGlobals& globals = engine::ShaderGlobals::Of(world);
  InitShaderGlobals(world, p);
  if (t == TimeOfDay::Night) {
    globals.EnableKeyword(kNightKeyword);
    globals.SetFloat(Ids().areaLight, p._AreaLight);
    _nightMode = true;
  } else {
    // A global keyword stays on until it is switched off, so each daytime load has to clear what a
    // night load set.
    globals.DisableKeyword(kNightKeyword);
    _nightMode = false;
  }
  const float power = p._lightPower.GetValueFromTimeOfDay(t);
  globals.SetColor(Ids().lightColor, p._lightColor.GetValueFromTimeOfDay(t));
  globals.SetColor(Ids().shadowColor, p._shadowColor.GetValueFromTimeOfDay(t));
  globals.SetFloat(Ids().lightPower, power);
  // The root is sent along with the power: 1.6 goes out with about 1.265. The power must not be
  // negative, or this becomes NaN.
  globals.SetFloat(Ids().sqrtLightPower, std::sqrt(power));
  globals.SetColor(Ids().groundColor, p._groundColor.GetValueFromTimeOfDay(t));
  globals.SetFloat(Ids().shadowCorrection, p._shadowCorrection.GetValueFromTimeOfDay(t));

  globals.SetFloat(Ids().saturation, p._Saturation);
  globals.SetFloat(Ids().gain, p._gain);
  globals.SetFloat(Ids().lift, p._lift);
  globals.SetFloat(Ids().vignette, p._Vignette);
  globals.SetVector(Ids().gammaAdj, {p.Red, p.Green, p.Blue, 0.0f});
  globals.SetColor(Ids().vignetteColor, p.m_vignetteColor);

  // Has to follow the assignments of _currentProfile and _timeOfDay, which it reads; earlier it
  // would place the shadow camera for the previous lighting. The factor 1 keeps the profile's own
  // size.
  if (updateShadows) SetProfilerShadowSettings(1.0f);

  globals.SetFloat(Ids().shadowBlur, p._shadowBlur);
  globals.SetFloat(Ids().shadowBias, p._shadowBias);
}

void renderManager::InitShaderGlobals(engine::World& world, const renderPostProcessingProfile& p) {
  engine::ShaderGlobals& globals = engine::ShaderGlobals::Of(world);
  globals.SetTexture(Ids().noiseUniform, p._noiseUniform);
  if (p._fog) {
    globals.SetFloat(Ids().minFogLevel, p._minFogLevel);
    globals.SetFloat(Ids().maxFogLevel, p._maxFogLevel);
    globals.SetColor(Ids().colorFog, p._colorFog);
  }
  globals.SetFloat(Ids().baseTextureAngle, p._terrainGlobalUV ? p._baseTextureAngle : 0.0f);
  globals.SetFloat(Ids().groundLevel, p._groundLevel);
}

// Uses the profile and time of the latest load, not the default profile. A multiplier of 1.5 turns
// a size of 16 into 24. Without a shadow mapper or a current profile nothing happens.
void renderManager::SetProfilerShadowSettings(float cameraSizeMultiplier) {
  rendering::shadowMapper* mapper = rendering::shadowMapper::Instance(GetWorld());
  if (mapper == nullptr || !_currentProfile) return;
  const renderPostProcessingProfile& p = *_currentProfile;
  mapper->SetShadowSettings(p._shadowAngle.GetValueFromTimeOfDay(_timeOfDay), p._shadowOffset.GetValueFromTimeOfDay(_timeOfDay),
                            p._shadowOrthoSize * cameraSizeMultiplier);
}

// Changes only the shader value, not the profile, so it lasts until ResetBias or the next profile
// load writes the bias again.
void renderManager::SetBias(float biasValue) { engine::ShaderGlobals::Of(GetWorld()).SetFloat(Ids().shadowBias, biasValue); }

// Takes the bias from the default profile even while another profile is loaded.
void renderManager::ResetBias() {
  if (pppDefault) engine::ShaderGlobals::Of(GetWorld()).SetFloat(Ids().shadowBias, pppDefault->_shadowBias);
}

// Empty until the game core exists and is initialised, so callers have to handle an unknown time;
// the inventory avatar then leaves the lighting alone.
std::optional<TimeOfDay> CurrentLogicTimeOfDay(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) return std::nullopt;
  return MemberOf<TimeOfDayModuleCmd>(core->SharedLogicCommands())->GetTimeOfDay();
}

// Always applies the manager's default profile. In a scene without a manager it logs an error and
// returns.
void TimeOfDayLocationController::SetupTime(engine::World& world, TimeOfDay timeOfDay) {
  renderManager* lighting = renderManager::Instance(world);
  if (lighting == nullptr) {
    world.Log().LogError("TimeOfDayLocationController: the scene has no lighting manager");
    return;
  }
  lighting->LoadDefaultWithTimeOfDay(timeOfDay);
}

}  // namespace cairn
