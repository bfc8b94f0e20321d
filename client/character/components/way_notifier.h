#pragma once
// Guiding lines in the world: a scrolling line along the navigation mesh toward a target.
//
//   WayNotifier          the line of a template "WayNotifier_<type>": ShowWay snaps both ends
//                        to the mesh (within the search radius) and draws the path's corners
//                        (at most 50), or a straight line of limited length; the line shows
//                        for a while, fades, and loops, clears or destroys itself
//   PlayerWayNotifier    on the player: a straight line at most 4 long toward a target,
//                        redrawn while the player moves
//   ToTargetWayNotifier  on any object: the path from it to a target, redrawn while it moves
//
// InstallWayNotifierTemplates registers the three line templates. Main thread only.

#include <array>
#include <limits>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/navigation/navigation_types.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/transform.h"

namespace cairn {

class PlayerController;
namespace engine {
class Material;
class World;
}  // namespace engine

void InstallWayNotifierTemplates(engine::World& world);

class WayNotifier final : public engine::Behaviour {
 public:
  enum class Type { Default = 0, DefaultGm = 1, EnemyGm = 2 };
  static constexpr int kMaxCorners = 50;

  WayNotifier() = default;
  WayNotifier(const WayNotifier& original);

  // A copy of the type's template, or none (logged) without one.
  static WayNotifier* Get(engine::World& world, Type type, bool clampWayLength, float maxWayLength);
  static std::string TemplateName(Type type);

  void ShowWay(engine::Vector3 start, engine::Vector3 end, float timer, float samplePositionMaxDistance, bool loop);
  void Clear();
  void SetColor(engine::Color color);
  void SetLocalScale(engine::Vector3 scale);
  void SetOffset(float offset) { _yOffset = offset; }
  void SetRendererQueue(int queue);
  void ShowRoute();

  // The template's values.
  void SetUp(engine::LineRenderer& line, float fadeTimer, bool destroyAfterTime);

  engine::LineRenderer* Line() const { return _trailRenderer.Get(); }
  // The line's own material, none before the first way.
  const std::shared_ptr<engine::Material>& RouteMaterial() const { return _routeMaterial; }
  float AlphaFade() const;
  bool ClampWayLength() const { return _clampWayLength; }
  float MaxWayLength() const { return _maxTutorialWayLength; }
  float YOffset() const { return _yOffset; }
  float FadeTimer() const { return _fadeTimer; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Material& RouteMaterialNow();
  void Draw();

  engine::Ref<engine::LineRenderer> _trailRenderer;
  std::shared_ptr<engine::Material> _routeMaterial;
  float _fadeTimer = 0;
  float _currentTimer = 0;
  bool _isLooping = true;
  float _samplePositionMaxDistance = 10;
  bool _destroyAfterTime = false;
  std::array<engine::Vector3, kMaxCorners> _path{};
  int _count = 0;
  bool _clampWayLength = false;
  float _maxTutorialWayLength = std::numeric_limits<float>::infinity();
  engine::NavMeshPath _navMeshPath;
  float _yOffset = 1;
};

class PlayerWayNotifier final : public engine::Behaviour {
 public:
  static constexpr float kMaxWayLength = 4;

  PlayerWayNotifier() = default;
  PlayerWayNotifier(const PlayerWayNotifier& original) : engine::Behaviour(original) {}

  void Setup(engine::Transform& target);
  void Play();
  void Pause();
  WayNotifier* Notifier() const { return _notifier.Get(); }
  bool IsDrawing() const { return _drawWay; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Draw();

  PlayerController* _playerController = nullptr;
  engine::Ref<WayNotifier> _notifier;
  engine::Vector3 _lastPlayerPosition;
  engine::Ref<engine::Transform> _target;
  bool _drawWay = false;
  float _showTimer = 0.5f;
  float _samplePositionMaxDistance = 10;
};

class ToTargetWayNotifier final : public engine::Behaviour {
 public:
  ToTargetWayNotifier() = default;
  ToTargetWayNotifier(const ToTargetWayNotifier& original);

  void Setup(engine::Transform& target, WayNotifier::Type type);
  void Play();
  void Pause();
  WayNotifier* Notifier() const { return _notifier.Get(); }

  // The object's settings.
  engine::Vector3 _targetOffset;
  engine::Color _color{1, 0, 0, 1};
  float _offset = 0.05f;
  engine::Vector3 _localScale{0.1f, 0.1f, 0.1f};
  int _rendererQueue = 3000;
  bool _overrideColor = false;
  float _fromForwardOffset = 0;

 protected:
  void Update() override;

 private:
  void Draw();

  engine::Ref<WayNotifier> _notifier;
  engine::Vector3 _lastPlayerPosition;
  engine::Ref<engine::Transform> _target;
  float _showTimer = 0.5f;
  float _samplePositionMaxDistance = 10;
  bool _drawWay = false;
};

}  // namespace cairn
