/*
 * Holds three developer tools: an on-screen frame-rate and memory readout, a caster that puts test
 * effects on the player or the aimed enemy by key, and a button that switches a cheat panel. The
 * readout gathers samples in Update and rebuilds its text once per interval, while OnGui merely
 * draws the last text. The caster and the button check for a developer build themselves; the
 * readout does not.
 */
#include "client/ui/widgets/developer_views.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/character/effects/temporary_effects.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"

namespace cairn {

namespace {

// "{0:F1}": one decimal, a point whatever the locale.
std::string Fixed1(double value) {
  char buffer[64];
  // Gives "59.9" for 59.94. The output has no terminating zero, so the string is built from the
  // range; a number too long for the buffer comes out as "?".
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

constexpr float kWarmUpSeconds = 1.0f;
// Higher than any real rate, so the first measured value replaces it.
constexpr float kNoMinimumYet = 2147483648.0f;

}  // namespace

// ---- FPS ----

void FPS::Awake() {
  _guiStyle.Alignment = engine::TextAnchor::MiddleLeft;
  _guiStyle.WordWrap = true;
  _guiStyle.RichText = true;
  _guiStyle.Clipping = engine::TextClipping::Clip;
  _guiStyle.Style = engine::FontStyle::Bold;
  FollowScreenHeight();
  // The handler captures this object, so the returned handle is kept and OnDestroy removes it;
  // otherwise a scene load could call into a destroyed component.
  sceneLoaded_ = GetWorld().SceneLoaded().Add([this](const engine::SceneInfo&, engine::LoadSceneMode) { ResetCounters(); });
  listening_ = true;
}

void FPS::OnDestroy() {
  if (listening_) GetWorld().SceneLoaded().Remove(sceneLoaded_);
  listening_ = false;
}

void FPS::OnEnable() {
  drawer_ = engine::ImmediateGui::Of(GetWorld()).AddDrawer([this](engine::ImmediateGui& gui) { OnGui(gui); });
  drawing_ = true;
}

void FPS::OnDisable() {
  if (drawing_) engine::ImmediateGui::Of(GetWorld()).RemoveDrawer(drawer_);
  drawing_ = false;
}

void FPS::FollowScreenHeight() {
  // Taken anew each frame so the text follows a resized screen: a height of 1080 gives a font size
  // of 27.
  _guiStyle.FontSize = static_cast<int>(static_cast<float>(GetWorld().App().Screen().Height()) * 0.025f);
}

void FPS::ResetCounters() {
  const engine::FrameTime& time = GetWorld().Time();
  // Frame number and time at the reset are the base of the average, which therefore covers
  // everything since the last scene load.
  _frameLast = time.FrameCount();
  _timeLast = time.RealtimeSinceStartup();
  accum = 0.0f;
  frames = 0;
  timeleft = updateInterval;
  _timeToStart = kWarmUpSeconds;
  _minFps = kNoMinimumYet;
}

void FPS::Update() {
  FollowScreenHeight();
  const engine::FrameTime& time = GetWorld().Time();
  // Unscaled: a paused game (time scale 0) still draws frames, and time scale over scaled frame
  // time would be 0 / 0 there.
  const float frameTime = time.UnscaledDeltaTime();
  // Frames of the first second after a reset stay out of the current and minimum values, so
  // loading hitches do not set the minimum. They still count in the average, whose base is the
  // reset itself.
  if (_timeToStart > 0.0f) {
    _timeToStart -= frameTime;
    return;
  }
  // A frame of zero length would divide by zero below.
  if (frameTime <= 0.0f) return;
  accum += 1.0f / frameTime;
  ++frames;
  timeleft -= frameTime;
  if (timeleft > 0.0f) return;
  // This is the mean of the per-frame rates, not frames over time: frames of 0.01 s and 0.04 s
  // give (100 + 25) / 2 = 62.5, where two frames in 0.05 s would be 40. The minimum is taken over
  // these means, so a single slow frame is softened.
  const float current = accum / static_cast<float>(frames);
  _minFps = std::min(_minFps, current);
  const float seconds = time.RealtimeSinceStartup() - _timeLast;
  const float average = seconds > 0.0f ? static_cast<float>(time.FrameCount() - _frameLast) / seconds : current;
  const engine::Application& app = GetWorld().App();
  // The integer division drops the fraction before the conversion, so 1999999 bytes show as 1.0MB.
  const auto megabytes = [](std::int64_t bytes) { return static_cast<double>(bytes / 1000000); };
  _textFps = "<color=green>CURR: " + Fixed1(current) + "FPS</color>\n" +
             "<color=white>AVG: " + Fixed1(average) + "FPS</color>\n" +
             "<color=red>MIN: " + Fixed1(_minFps) + "FPS</color>\n" +
             "<color=orange>MEM: " + Fixed1(megabytes(app.AllocatedMemoryBytes())) + "MB</color>\n" +
             "<color=yellow>VMEM: " + Fixed1(megabytes(app.GraphicsDriverMemoryBytes())) + "MB</color>";
  timeleft = updateInterval;
  accum = 0.0f;
  frames = 0;
}

void FPS::OnGui(engine::ImmediateGui& gui) {
  // On a screen 1080 high the box is 216 high and 324 wide, and starts 216 below the top.
  const int h = static_cast<int>(static_cast<float>(GetWorld().App().Screen().Height()) * 0.2f);
  const engine::Rect area{0.0f, static_cast<float>(h), static_cast<float>(static_cast<int>(static_cast<float>(h) * 1.5f)),
                          static_cast<float>(h)};
  gui.Box(area, "", engine::GuiStyle{});
  gui.Box(area, _textFps, _guiStyle);
}

// ---- the buff caster ----

void TestBuffCaster::Awake() {
  if (!GetWorld().App().IsDeveloperBuild()) SetEnabled(false);
}

void TestBuffCaster::Update() {
  // Awake switched it off outside developer builds; enabling it by hand there changes nothing.
  if (!GetWorld().App().IsDeveloperBuild()) return;
  const engine::Input& input = engine::Input::Of(GetWorld());
  if (input.GetKeyUp(engine::KeyCode::U)) CastOnPlayer(RandomOf(_periodBuffs));
  if (input.GetKeyUp(engine::KeyCode::I)) CastOnPlayer(RandomOf(_periodDebuffs));
  if (input.GetKeyUp(engine::KeyCode::O)) CastOnPlayer("test_regeneration_effect_2");
  if (input.GetKeyUp(engine::KeyCode::J)) CastOnEnemy(RandomOf(_periodBuffs));
  if (input.GetKeyUp(engine::KeyCode::K)) CastOnEnemy(RandomOf(_periodDebuffs));
  if (input.GetKeyUp(engine::KeyCode::L)) CastOnEnemy("test_regeneration_effect_2");
}

std::string TestBuffCaster::RandomOf(const std::vector<std::string>& ids) {
  // An empty list gives an empty id, which both cast methods ignore.
  if (ids.empty()) return {};
  return ids[static_cast<std::size_t>(GetWorld().Random().Range(0, static_cast<int>(ids.size())))];
}

void TestBuffCaster::CastOnPlayer(const std::string& id) {
  if (id.empty()) return;
  // Logged before the core is checked, so the line alone does not prove that the effect was added.
  GetWorld().Log().LogError("Cast Effect On Player - " + id);
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsInitialized()) return;
  MemberOf<BuffsModuleCmd>(core->SharedLogicCommands()).AddBuffForPlayer(WithIdItemHashName(id));
}

void TestBuffCaster::CastOnEnemy(const std::string& id) {
  if (id.empty()) return;
  ITemporaryEffectHandler* handler = nullptr;
  if (PlayerController* player = PlayerController::Instance(GetWorld())) {
    if (AimingTarget* target = player->CurrentEnemyTarget()) {
      engine::GameObject& object = target->GetGameObject();
      // Takes the first component on the target that can handle effects. No player, no target and
      // no such component all end in the same log line below.
      for (std::size_t i = 0; i < object.ComponentCount() && handler == nullptr; ++i) {
        handler = engine::ComponentCast<ITemporaryEffectHandler>(object.ComponentAt(i));
      }
    }
  }
  if (handler == nullptr) {
    GetWorld().Log().LogError("Can't Cast Effect On Target - " + id);
    return;
  }
  GetWorld().Log().LogError("Cast Effect On Enemy- " + id);
  handler->AddEffect(id);
}

// ---- the panel switch ----

void DevelopmentToolsOpenCloseBtn::Awake() {
  _btn = GetGameObject().GetComponent<engine::Button>();
  // Climbs from the direct parent, so the nearest panel wins. The break leaves only the inner
  // loop; the test of panel_ here ends the climb, and also skips it when a panel is already set.
  for (engine::Transform* t = GetTransform().Parent(); t != nullptr && !panel_.Get(); t = t->Parent()) {
    engine::GameObject& object = t->GetGameObject();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      engine::Component& c = object.ComponentAt(i);
      if (engine::ComponentCast<ICheatPanel>(c) == nullptr) continue;
      // The panel must also be a behaviour, because it is opened and closed through its enabled
      // flag.
      if (auto* behaviour = engine::ComponentCast<engine::Behaviour>(c)) {
        panel_ = behaviour;
        break;
      }
    }
  }
  // The panel starts closed in every build; outside developer builds the button gets no handler
  // and its object is switched off as well.
  if (engine::Behaviour* panel = panel_.Get()) panel->SetEnabled(false);
  if (engine::Button* button = _btn.Get()) {
    button->OnClick().RemoveAllListeners();
    if (GetWorld().App().IsDeveloperBuild()) button->OnClick().AddListener([this] { Switch(); });
  }
  if (!GetWorld().App().IsDeveloperBuild()) GetGameObject().SetActive(false);
}

void DevelopmentToolsOpenCloseBtn::Switch() {
  if (engine::Behaviour* panel = panel_.Get()) panel->SetEnabled(!panel->Enabled());
}

}  // namespace cairn
