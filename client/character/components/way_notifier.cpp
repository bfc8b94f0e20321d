/*
 * Draws guiding lines along the ground and keeps them scrolling, fading and restarting. An owner
 * component calls Setup to store its target and obtain a WayNotifier from a template, then Play to
 * show it; from there its Update calls ShowWay again when the owner moves. ShowWay computes the
 * points and resets the fade, and WayNotifier's own Update animates the material between those
 * calls. The templates must be installed before Setup, because without one the owner holds no line
 * and its drawing calls do nothing.
 */
#include "client/character/components/way_notifier.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/character/player_controller.h"
#include "engine/navigation/navigation.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

// Material property names, used both when the templates are built and when a line is animated, so
// the two sides must agree.
constexpr const char* kAlphaFade = "alphaFade";
constexpr const char* kColor = "_color";
// A line whose fade value drops to this or lower counts as gone.
constexpr float kFadedOut = 0.05f;
// Positions closer than this (squared) count as the same place.
constexpr float kMovedSqr = 0.0000000001f;

void AddLineTemplate(engine::Resources& resources, WayNotifier::Type type, engine::Color color, float fadeTimer,
                     bool destroyAfterTime) {
  // The values are captured by copy, because the builder is kept by the resources and can run
  // after this function has returned.
  resources.AddTemplate(WayNotifier::TemplateName(type), [color, fadeTimer, destroyAfterTime](engine::GameObject& root) {
    engine::LineRenderer& line = root.AddComponent<engine::LineRenderer>();
    line.SetWidth(0.4f, 0.4f);
    auto material = std::make_shared<engine::Material>("WayLine", "WayLine");
    material->SetFloat(kAlphaFade, 1.0f);
    material->SetColor(kColor, color);
    line.SetSharedMaterial(std::move(material));
    root.AddComponent<WayNotifier>().SetUp(line, fadeTimer, destroyAfterTime);
  });
}

// Shows the line's object, or hides it and takes its points away.
void ShowLine(WayNotifier* notifier, bool shown) {
  if (notifier == nullptr) return;
  // Hiding also clears, so that a line shown again does not flash its old route before the next
  // draw.
  notifier->GetGameObject().SetActive(shown);
  if (!shown) notifier->Clear();
}

}  // namespace

void InstallWayNotifierTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  AddLineTemplate(resources, WayNotifier::Type::Default, engine::Color{1, 1, 1, 1}, 3.0f, false);
  AddLineTemplate(resources, WayNotifier::Type::DefaultGm, engine::Color{1, 1, 1, 1}, 3.0f, false);
  AddLineTemplate(resources, WayNotifier::Type::EnemyGm, engine::Color{1, 0, 0, 1}, 3.0f, false);
}

// ---- WayNotifier ----

WayNotifier::WayNotifier(const WayNotifier& original)
    : engine::Behaviour(original),
      _trailRenderer(original._trailRenderer),
      _fadeTimer(original._fadeTimer),
      _isLooping(original._isLooping),
      _samplePositionMaxDistance(original._samplePositionMaxDistance),
      _destroyAfterTime(original._destroyAfterTime),
      _clampWayLength(original._clampWayLength),
      _maxTutorialWayLength(original._maxTutorialWayLength),
      _yOffset(original._yOffset) {}

std::string WayNotifier::TemplateName(Type type) {
  switch (type) {
    case Type::Default:
      return "WayNotifier_Default";
    case Type::DefaultGm:
      return "WayNotifier_DefaultGm";
    case Type::EnemyGm:
      return "WayNotifier_EnemyGm";
  }
  // Reached only for a number outside the enum: the value 7 gives "WayNotifier_7".
  return "WayNotifier_" + std::to_string(static_cast<int>(type));
}

WayNotifier* WayNotifier::Get(engine::World& world, Type type, bool clampWayLength, float maxWayLength) {
  const std::string name = TemplateName(type);
  const WayNotifier* original = world.App().Resources().Load<WayNotifier>(name);
  if (original == nullptr) {
    world.Log().LogError("WayNotifier: no line template \"" + name + "\"");
    return nullptr;
  }
  // The copy is made without a parent, so the line does not hang on the object that asked for it.
  WayNotifier& made = world.Instantiate(*original);
  // The length limits belong to this copy alone and are set after copying, which leaves the
  // template unchanged.
  made._clampWayLength = clampWayLength;
  made._maxTutorialWayLength = maxWayLength;
  return &made;
}

void WayNotifier::SetUp(engine::LineRenderer& line, float fadeTimer, bool destroyAfterTime) {
  _trailRenderer = line;
  _fadeTimer = fadeTimer;
  _destroyAfterTime = destroyAfterTime;
}

void WayNotifier::Start() { RouteMaterialNow(); }

// Gives the material this line may change, creating it on first use. It does not depend on Start
// having run, so a colour or render queue can be set right after Get.
engine::Material& WayNotifier::RouteMaterialNow() {
  // The renderer's own copy: fading this line leaves every other line as it is.
  if (!_routeMaterial && _trailRenderer.Get() != nullptr) _routeMaterial = _trailRenderer->GetMaterial();
  // Without a renderer, or when the renderer has no material, a fresh one is made, so callers
  // always receive a valid reference.
  if (!_routeMaterial) {
    _routeMaterial = std::make_shared<engine::Material>("WayLine (Instance)", "WayLine");
    if (_trailRenderer.Get() != nullptr) _trailRenderer->SetSharedMaterial(_routeMaterial);
  }
  return *_routeMaterial;
}

// Before a material has been fetched the line counts as fully visible.
float WayNotifier::AlphaFade() const { return _routeMaterial ? _routeMaterial->GetFloat(kAlphaFade) : 1.0f; }

// Starts a way over: full visibility, a zeroed timer and newly computed points. The timer is the
// number of seconds the line stays at full strength before it fades, and replaces the template's
// value.
void WayNotifier::ShowWay(engine::Vector3 start, engine::Vector3 end, float timer, float samplePositionMaxDistance, bool loop) {
  _count = 0;
  _navMeshPath = engine::NavMeshPath();
  _routeMaterial.reset();
  engine::Material& material = RouteMaterialNow();
  material.SetFloat(kAlphaFade, 1.0f);
  _fadeTimer = timer;
  _currentTimer = 0;
  _samplePositionMaxDistance = samplePositionMaxDistance;

  const engine::Navigation& navigation = engine::Navigation::Of(GetWorld());
  const auto from = navigation.SamplePosition(start, samplePositionMaxDistance, engine::kAllAreas);
  const auto to = navigation.SamplePosition(end, samplePositionMaxDistance, engine::kAllAreas);
  if (!from || !to) return;  // off the mesh: the line keeps what it showed
  _isLooping = loop;

  // A clamped line goes straight toward the target and ignores obstacles. With the ends 10 apart
  // and a limit of 4 it stops 4 units along; with the ends 3 apart it reaches the target.
  if (_clampWayLength) {
    const float length = std::min(engine::Vector3::Distance(from->Position, to->Position), _maxTutorialWayLength);
    _path[0] = from->Position;
    _path[1] = from->Position + (to->Position - from->Position).Normalized() * length;
    _count = 2;
  } else {
    navigation.CalculatePath(from->Position, to->Position, engine::kAllAreas, _navMeshPath);
    const std::vector<engine::Vector3>& corners = _navMeshPath.Corners();
    // The array holds 50 corners, so the count is cut before copying; a path with 60 corners loses
    // its last 10 and ends short of the target.
    _count = static_cast<int>(std::min<std::size_t>(corners.size(), kMaxCorners));
    std::copy_n(corners.begin(), _count, _path.begin());
  }
  if (_count == 0) return;  // no path: the line keeps what it showed
  // Lifts the points above the mesh. This happens once for each computed way, so the redraw at a
  // loop does not lift them again.
  for (int i = 0; i < _count; ++i) _path[static_cast<std::size_t>(i)].y += _yOffset;
  Draw();
}

// Sends the stored points to the renderer without computing the path again, which is what lets a
// loop restart cheaply.
void WayNotifier::Draw() {
  if (engine::LineRenderer* line = _trailRenderer.Get()) line->SetPositions(std::vector<engine::Vector3>(_path.begin(), _path.begin() + _count));
}

// Dropping the positions also puts Update to rest, since it returns early for a line with no
// points.
void WayNotifier::Clear() {
  if (engine::LineRenderer* line = _trailRenderer.Get()) line->SetPositionCount(0);
}

void WayNotifier::SetColor(engine::Color color) { RouteMaterialNow().SetColor(kColor, color); }
void WayNotifier::SetLocalScale(engine::Vector3 scale) { GetTransform().SetLocalScale(scale); }
void WayNotifier::SetRendererQueue(int queue) { RouteMaterialNow().SetRenderQueue(queue); }

// A fixed, looping route between two opposite corners around the world's origin.
void WayNotifier::ShowRoute() { ShowWay({10, 0, 10}, {-10, 0, -10}, 3.0f, 10.0f, true); }

void WayNotifier::Update() {
  engine::LineRenderer* line = _trailRenderer.Get();
  if (line == nullptr || line->PositionCount() == 0) return;
  const float dt = GetWorld().Time().DeltaTime();
  engine::Material& material = RouteMaterialNow();
  _currentTimer += dt;
  // The texture scrolls along the line once a second.
  engine::Vector2 offset = material.MainTextureOffset();
  offset.x -= dt;
  // Going back to zero at -1 keeps the offset from growing without end over a long-lived line.
  material.SetMainTextureOffset(offset.x <= -1.0f ? engine::Vector2{0, 0} : offset);
  // Until the show time is over the line only scrolls.
  if (!(_currentTimer > _fadeTimer)) return;
  // The fade value falls by one per second, so going from 1 to 0.05 takes about 0.95 seconds. With
  // a show time of 0.5 a full cycle lasts roughly 1.45 seconds.
  const float alpha = material.GetFloat(kAlphaFade) - dt;
  material.SetFloat(kAlphaFade, alpha);
  if (alpha > kFadedOut) return;
  // Looping takes precedence: a looping line is never destroyed here, even when its template asks
  // for destruction after the time.
  if (_isLooping) {
    material.SetFloat(kAlphaFade, 1.0f);
    _currentTimer = 0;
    Draw();
  } else if (_destroyAfterTime) {
    GetWorld().Destroy(GetGameObject());
  } else {
    Clear();
  }
}

// ---- PlayerWayNotifier ----

void PlayerWayNotifier::Awake() { _playerController = GetComponent<PlayerController>(); }

void PlayerWayNotifier::Setup(engine::Transform& target) {
  _target = target;
  // Later calls change only the target and keep the existing line. If that line has been
  // destroyed, the handle reads empty and a new one is made.
  if (_notifier.Get() == nullptr) _notifier = WayNotifier::Get(GetWorld(), WayNotifier::Type::Default, true, kMaxWayLength);
}

void PlayerWayNotifier::Play() {
  _drawWay = true;
  // The line's object is made active before the way is drawn.
  ShowLine(_notifier.Get(), true);
  Draw();
}

void PlayerWayNotifier::Pause() {
  _drawWay = false;
  ShowLine(_notifier.Get(), false);
}

void PlayerWayNotifier::Draw() {
  WayNotifier* notifier = _notifier.Get();
  engine::Transform* target = _target.Get();
  if (notifier == nullptr || target == nullptr) return;
  // Remembered so that Update can tell whether the player has moved since this draw.
  _lastPlayerPosition = GetTransform().Position();
  notifier->ShowWay(_lastPlayerPosition, target->Position(), _showTimer, _samplePositionMaxDistance, true);
}

void PlayerWayNotifier::Update() {
  if (!_drawWay) return;
  // The target can vanish while the line is showing; pausing hides the line and stops further
  // checks until Play is called again.
  if (_target.Get() == nullptr) {
    Pause();
    return;
  }
  const bool moving = _playerController != nullptr && (_playerController->IsMoving() || _playerController->IsAutomaticMove());
  // Each redraw restarts the fade, so the line stays at full strength while the player walks and
  // fades and loops only at rest. The position test also catches a shift without walking; the
  // limit equals a distance of 0.00001.
  if (moving || (GetTransform().Position() - _lastPlayerPosition).SqrMagnitude() >= kMovedSqr) Draw();
}

// ---- ToTargetWayNotifier ----

ToTargetWayNotifier::ToTargetWayNotifier(const ToTargetWayNotifier& original)
    : engine::Behaviour(original),
      _targetOffset(original._targetOffset),
      _color(original._color),
      _offset(original._offset),
      _localScale(original._localScale),
      _rendererQueue(original._rendererQueue),
      _overrideColor(original._overrideColor),
      _fromForwardOffset(original._fromForwardOffset) {}

// The type matters only when a line has to be made; an existing line keeps its template. The look
// is applied on each call, so changed settings take effect with the next Setup.
void ToTargetWayNotifier::Setup(engine::Transform& target, WayNotifier::Type type) {
  _target = target;
  if (_notifier.Get() == nullptr) {
    // These lines follow the whole mesh path, so the length limit is infinite and clamping is off.
    _notifier = WayNotifier::Get(GetWorld(), type, false, std::numeric_limits<float>::infinity());
  }
  WayNotifier* notifier = _notifier.Get();
  if (notifier == nullptr) return;
  // Without the override the line keeps the colour of its template.
  if (_overrideColor) notifier->SetColor(_color);
  // This is the height above the mesh and replaces the line's default of 1.
  notifier->SetOffset(_offset);
  notifier->SetLocalScale(_localScale);
  notifier->SetRendererQueue(_rendererQueue);
}

void ToTargetWayNotifier::Play() {
  _drawWay = true;
  ShowLine(_notifier.Get(), true);
  Draw();
}

void ToTargetWayNotifier::Pause() {
  _drawWay = false;
  ShowLine(_notifier.Get(), false);
}

void ToTargetWayNotifier::Draw() {
  WayNotifier* notifier = _notifier.Get();
  engine::Transform* target = _target.Get();
  if (notifier == nullptr || target == nullptr) return;
  // The object's own position is stored, not the shifted start, because Update compares it with
  // the object's own position.
  _lastPlayerPosition = GetTransform().Position();
  // An offset of 2 starts the line two units in front of the object; 0 starts it at the object
  // itself.
  const engine::Vector3 start = _lastPlayerPosition + GetTransform().Forward().Normalized() * _fromForwardOffset;
  notifier->ShowWay(start, target->Position() + _targetOffset, _showTimer, _samplePositionMaxDistance, true);
}

void ToTargetWayNotifier::Update() {
  // Only its own moves redraw: its callers pause it before the target goes.
  if (_drawWay && (GetTransform().Position() - _lastPlayerPosition).SqrMagnitude() >= kMovedSqr) Draw();
}

}  // namespace cairn
