#pragma once
// Developer views: the frame-rate overlay, the buff caster driven by keys, the switch that opens
// and closes the cheat panel, and the visual-effect preset record of the effect test tool.
//
// The buff caster and the panel switch exist only in developer builds (Application::
// IsDeveloperBuild: the editor or a debug build), where the cheat panel does: in any other build
// the caster switches itself off when it wakes, so no key issues a command, and the switch hides
// its button and keeps the panel closed.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/resources/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/ui/immediate_gui.h"

namespace cairn::engine {
class Button;
class GameObject;
}  // namespace cairn::engine

namespace cairn {

// What the cheat panel's component implements, so that the panel switch finds it among its
// parents without knowing the developer tools above the client.
class ICheatPanel {
 public:
  virtual ~ICheatPanel() = default;
};

// Frames per second (now, on average since the scene loaded, the lowest) and memory, in the
// immediate GUI at the left edge, a fifth of the screen down.
class FPS final : public engine::Behaviour {
 public:
  FPS() = default;
  FPS(const FPS& original)
      : engine::Behaviour(original), _guiStyle(original._guiStyle), updateInterval(original.updateInterval) {}

  engine::GuiStyle _guiStyle;
  std::string _textFps;
  float updateInterval = 0.3f;
  float accum = 0.0f;
  int frames = 0;
  float timeleft = 0.0f;
  std::int64_t _frameLast = 0;
  float _timeLast = 0.0f;
  float _timeToStart = 0.0f;
  float _minFps = 0.0f;

 protected:
  void Awake() override;
  void Start() override { ResetCounters(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void ResetCounters();
  void OnGui(engine::ImmediateGui& gui);
  void FollowScreenHeight();

  engine::ImmediateGui::DrawerId drawer_ = 0;
  bool drawing_ = false;
  engine::Signal<>::Connection sceneLoaded_ = 0;
  bool listening_ = false;
};

// Developer builds only (see above): on key release, U casts a random buff of _periodBuffs on
// the player, I one of _periodDebuffs, O "test_regeneration_effect_2"; J, K and L the same on the
// player's current enemy target.
class TestBuffCaster final : public engine::Behaviour {
 public:
  TestBuffCaster() = default;
  TestBuffCaster(const TestBuffCaster&) = default;

  std::vector<std::string> _periodBuffs{"test_regeneration_effect"};
  std::vector<std::string> _periodDebuffs{"test_bleeding_effect"};

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::string RandomOf(const std::vector<std::string>& ids);
  void CastOnPlayer(const std::string& id);
  void CastOnEnemy(const std::string& id);
};

// Developer builds only (see above): each click of the button on its own object flips the cheat
// panel found among its parents between enabled and disabled; the panel starts closed.
class DevelopmentToolsOpenCloseBtn final : public engine::Behaviour {
 public:
  DevelopmentToolsOpenCloseBtn() = default;
  DevelopmentToolsOpenCloseBtn(const DevelopmentToolsOpenCloseBtn&) = default;

  engine::Ref<engine::Button> _btn;

 protected:
  void Awake() override;

 private:
  void Switch();
  engine::Ref<engine::Behaviour> panel_;
};

// A preset of the visual-effect test tool: two effects with where, how turned and in which
// colour each starts.
class vfxCairnUnit final : public engine::Asset {
 public:
  explicit vfxCairnUnit(std::string name = "vfxCairnUnit") : engine::Asset(std::move(name)) {}

  engine::Ref<engine::GameObject> _PrimaryEffect;
  engine::Vector3 _PrimaryEffectStartPosition;
  engine::Vector3 _PrimaryEffectStartRotation;
  engine::Color _PrimaryEffectStartColor = engine::Color::White();
  engine::Ref<engine::GameObject> _SecondaryEffect;
  engine::Vector3 _SecondaryEffectStartPosition;
  engine::Vector3 _SecondaryEffectStartRotation;
  engine::Color _SecondaryEffectStartColor = engine::Color::White();
};

}  // namespace cairn
