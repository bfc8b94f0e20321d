/*
 * Draws attention to a screen element or world object with one of two animated pointers, and
 * reports the player's entry into a zone. A request is built by one of the Data factories and
 * handed to UIElementPointer::Show, which runs the pointer for its mode and hides the other. That
 * pointer picks a variant from the room left on the screen, places itself once, and from then on
 * its Update only animates; a target that moves needs a new Show. Sizes and canvas scale are read
 * once, in SetUp. The template at the end builds the hierarchy these behaviours expect.
 */
#include "client/tutorial/tutorial_pointers.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "client/core/core_reach.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/ui_extensions.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui::tutorial {

namespace {

using engine::Vector2;

// Without a canvas above it the part gets a factor of 1, so its units count as screen pixels.
float CanvasScale(const engine::Component& part) {
  const engine::Canvas* canvas = part.GetComponentInParent<engine::Canvas>(true);
  return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

Vector2 ScreenSize(engine::World& world) {
  return {static_cast<float>(world.App().Screen().Width()), static_cast<float>(world.App().Screen().Height())};
}

}  // namespace

// ---- UIElementPointer ----

UIElementPointer::Data UIElementPointer::Data::FromRectTransform(engine::RectTransform& rect, UIElementPointer::Mode mode,
                                                                 float scaleFactor, bool showIfOutOfScreen,
                                                                 ShowVariant priorityOrientation) {
  const engine::Rect local = rect.GetRect();
  const engine::Vector3 at = rect.GetTransform().Position();
  Data data;
  data.Target = &rect.GetTransform();
  // The local centre is scaled and added to the element's position, so the pivot does not matter.
  // With local x 0, width 100, scale 2 and the element at 300, the centre is 50 * 2 + 300 = 400.
  data.Position = {(local.x + local.width / 2.0f) * scaleFactor + at.x, (local.y + local.height / 2.0f) * scaleFactor + at.y};
  // Left unscaled because both pointers multiply it by their own canvas scale.
  data.HalfSize = {local.width / 2.0f, local.height / 2.0f};
  data.Mode = mode;
  data.ShowIfOutOfScreen = showIfOutOfScreen;
  data.PriorityOrientation = priorityOrientation;
  return data;
}

UIElementPointer::Data UIElementPointer::Data::FromTransform(engine::Transform& transform, float worldDiameter,
                                                             UIElementPointer::Mode mode, bool showIfOutOfScreen) {
  engine::World& world = transform.GetWorld();
  // Measured first because the position and the half size both depend on it.
  const float d = HintsExtensions::GetScreenDiameter(world, transform, worldDiameter);
  Data data;
  data.Target = &transform;
  data.Position = HintsExtensions::GetScreenPosition(world, transform, d);
  data.HalfSize = {d / 2.0f, d / 2.0f};
  data.Mode = mode;
  data.ShowIfOutOfScreen = showIfOutOfScreen;
  return data;
}

// The request is taken by value, so the clamped position that SlidePointer writes back changes
// this copy and not the caller's data.
void UIElementPointer::Show(Data data) {
  // The root goes on first, since a child cannot be active in the scene under an inactive parent.
  GetGameObject().SetActive(true);
  if (data.Mode == Mode::Slide) {
    if (UpDownPointer* upDown = _upDownPointer.Get()) upDown->Hide();
    if (SlidePointer* slide = _slidePointer.Get()) slide->Show(data);
  } else {
    if (UpDownPointer* upDown = _upDownPointer.Get()) upDown->Show(data);
    if (SlidePointer* slide = _slidePointer.Get()) slide->Hide();
  }
}

// Only the root is switched off. Neither pointer's own Hide runs, so the up-down pointer keeps its
// target and timer, and a later Show for the same target does not reset them.
void UIElementPointer::Hide() { GetGameObject().SetActive(false); }

// ---- SlidePointer ----

void SlidePointer::Awake() { SetUp(); }

// Runs once, from Awake or from the first Show, whichever comes first. The image must be assigned
// by then, because its size is not read again; a later change of canvas scale goes unnoticed too.
void SlidePointer::SetUp() {
  if (_isSetup) return;
  _rectTransform = GetComponent<engine::RectTransform>();
  if (engine::Image* image = _image.Get()) _defaultImageSize = image->Rect().Size();
  _scaleFactor = CanvasScale(*this);
  if (engine::RectTransform* rect = _rectTransform.Get()) _defaultSize = rect->Size();
  _isSetup = true;
}

// Left and right share one sprite, and so do the corners of the top and of the bottom; Show tells
// the sides apart by turning the image.
const std::shared_ptr<const engine::Sprite>& SlidePointer::GetSprite(ShowVariant variant) const {
  switch (variant) {
    case ShowVariant::Top:
    case ShowVariant::TopRight:
    case ShowVariant::TopLeft:
      return _topSprite;
    case ShowVariant::Down:
    case ShowVariant::DownRight:
    case ShowVariant::DownLeft:
      return _downSprite;
    case ShowVariant::Left:
    case ShowVariant::Right:
      return _middleSprite;
  }
  throw std::out_of_range("variant");
}

void SlidePointer::Show(UIElementPointer::Data& data) {
  GetGameObject().SetActive(true);
  _priorityOrientation = data.PriorityOrientation;
  _otherHalfSize = data.HalfSize;
  SetUp();
  engine::World& world = GetWorld();
  // Has to come before the position is copied below, so that the choice of side works on the
  // clamped point.
  if (data.ShowIfOutOfScreen) data.Position = HintsExtensions::GetClampedScreenPosition(world, data.Position, {});

  const Vector2 p = data.Position;
  const Vector2 s = _defaultSize;
  const Vector2 o = _otherHalfSize;
  const float f = _scaleFactor;
  const float iw = _defaultImageSize.x;
  const float ih = _defaultImageSize.y;
  const float screenHeight = ScreenSize(world).y;
  // Tells whether the pointer fits to the left of the target point. With a width of 140, an image
  // height of 120 and scale 1, p.x must be at least 140 + 30 = 170.
  const bool roomLeftAboveOrBelow = p.x - f * (s.x + ih / 4.0f) >= 0.0f;

  ShowVariant variant;
  float y;
  // Above is tried first, then below, then the sides. On a screen 1080 high, with s.y 140, o.y 30,
  // ih 120 and scale 1, the margin is 200: a target at 880 still gets the pointer above it, at y
  // 940, while one at 900 gets it below, at 840.
  if (p.y + f * (s.y + o.y + ih / 4.0f) <= screenHeight) {
    y = p.y + f * ih / 2.0f;
    const bool prefersRight = _priorityOrientation == ShowVariant::Right || _priorityOrientation == ShowVariant::TopRight ||
                              _priorityOrientation == ShowVariant::DownRight;
    // A priority towards the right wins here without a test for room; other priorities leave the
    // choice to the room on the left. The branches for below and beside ignore the priority.
    variant = prefersRight ? ShowVariant::TopRight : (roomLeftAboveOrBelow ? ShowVariant::TopLeft : ShowVariant::TopRight);
  } else if (p.y - f * (s.y + o.y + ih / 4.0f) >= 0.0f) {
    y = p.y - f * ih / 2.0f;
    variant = roomLeftAboveOrBelow ? ShowVariant::DownLeft : ShowVariant::DownRight;
  } else {
    y = p.y;
    // Right is the last resort and is not tested for room.
    variant = p.x - f * (s.x + o.x + ih / 4.0f) >= 0.0f ? ShowVariant::Left : ShowVariant::Right;
  }

  float x = p.x;
  Vector2 farEnd;
  bool mirrored = false;
  // The hand travels a quarter of the scaled image, always away from the target: for a 120 by 120
  // image at scale 1, DownLeft ends at (-30, -30).
  const float dx = iw * f / 4.0f;
  const float dy = ih * f / 4.0f;
  // The left variants show the sprite as drawn and the right ones mirror it. TopLeft for a target
  // at (400, 300), with a 120 by 120 image and scale 1, lands at (340, 360).
  switch (variant) {
    case ShowVariant::TopLeft:
      x = p.x - f * iw / 2.0f;
      farEnd = {-dx, dy};
      break;
    case ShowVariant::DownLeft:
      x = p.x - f * iw / 2.0f;
      farEnd = {-dx, -dy};
      break;
    case ShowVariant::TopRight:
      x = p.x + f * iw / 2.0f;
      farEnd = {dx, dy};
      mirrored = true;
      break;
    case ShowVariant::DownRight:
      x = p.x + f * iw / 2.0f;
      farEnd = {dx, -dy};
      mirrored = true;
      break;
    case ShowVariant::Left:
      // Beside the target its half width counts as well: p.x 900, o.x 50 and an image 120 wide at
      // scale 1 give 900 - 110 = 790.
      x = p.x - (f * o.x + f * iw / 2.0f);
      farEnd = {-dx, 0.0f};
      break;
    default:  // Right
      x = p.x + (f * o.x + f * iw / 2.0f);
      farEnd = {dx, 0.0f};
      mirrored = true;
      break;
  }

  _fromOffset = {};
  _toOffset = {};
  if (engine::Image* image = _image.Get()) image->SetOverrideSprite(GetSprite(variant));
  _toOffset = farEnd;
  _lastVariant = variant;
  UIExtensions::SetWorldPosition(GetTransform(), {x, y, 0.0f});
  // In the template the turned part lies inside the moving one, so mirroring flips the picture but
  // not the direction of the slide.
  if (engine::RectTransform* rotation = _rotationRoot.Get()) {
    rotation->GetTransform().SetLocalRotation(mirrored ? engine::Quaternion::Euler(0, 180, 0) : engine::Quaternion::Identity());
  }
}

void SlidePointer::Hide() { GetGameObject().SetActive(false); }

void SlidePointer::Update() {
  // Never reset: a new Show continues the running cycle.
  _time += GetWorld().Time().DeltaTime();
  // The sine is 0 at time 0, 1 at 0.5, 0 at 1 and -1 at 1.5, then repeats every two seconds. The
  // negative half relies on how Lerp treats a progress below zero.
  _progress = std::sin((1.0f - _time) * std::numbers::pi_v<float>);
  const Vector2 at = Vector2::Lerp(_fromOffset, _toOffset, _progress);
  if (engine::RectTransform* moving = _movingRoot.Get()) moving->SetAnchoredPosition(at);
}

// ---- UpDownPointer ----

UpDownPointer::UpDownPointer(const UpDownPointer& original)
    : engine::Behaviour(original),
      _upImage(original._upImage),
      _downImage(original._downImage),
      _root(original._root) {}

void UpDownPointer::Awake() { SetUp(); }

// Does its work once; both Awake and Show call it, so the order in which they come does not
// matter.
void UpDownPointer::SetUp() {
  if (_isSetup) return;
  _rectTransform = GetComponent<engine::RectTransform>();
  _scaleFactor = CanvasScale(*this);
  if (engine::RectTransform* rect = _rectTransform.Get()) _defaultSize = rect->Size();
  _isSetup = true;
}

void UpDownPointer::Show(const UIElementPointer::Data& data) {
  GetGameObject().SetActive(true);
  // Repeated calls for the same target leave a running blink alone; a new target starts afresh.
  // The reset clears _targetTransform, so it has to come before the assignment.
  if (data.Target.Get() != _targetTransform.Get()) ResetPointer();
  _targetTransform = data.Target;
  SetUp();

  const Vector2 screen = ScreenSize(GetWorld());
  const float px = data.Position.x;
  const float py = data.Position.y;
  const float w0 = _defaultSize.x;
  const float h0 = _defaultSize.y;
  const float hy = data.HalfSize.y;
  const float s = _scaleFactor;
  const float w = w0 * s;

  ShowVariant v;
  // The pointer goes below when it would stick out at the top. With a screen height of 1080, h0
  // 140, hy 30 and scale 1, that happens once py exceeds 910.
  if (py + (h0 + hy) * s > screen.y) {
    // Near a side edge a corner variant is taken: with w 120, px under 60 gives the Right one and
    // px within 60 of the far edge the Left one.
    v = px - w / 2.0f < 0.0f ? ShowVariant::DownRight : (px + w / 2.0f > screen.x ? ShowVariant::DownLeft : ShowVariant::Down);
  } else {
    v = px - w / 2.0f < 0.0f ? ShowVariant::TopRight : (px + w / 2.0f > screen.x ? ShowVariant::TopLeft : ShowVariant::Top);
  }

  // Start values: Top and Down keep this x, and the variants below the target keep this y. The
  // corner variants replace x with half the pointer's width from the screen's edge, whatever px
  // is.
  float x = px - w / 2.0f;
  float y = py - (h0 / 2.0f + hy) * s;
  engine::Vector3 euler;
  switch (v) {
    case ShowVariant::Top:
      y = py + (h0 / 2.0f + hy / 2.0f) * s;
      break;
    case ShowVariant::TopRight:
      y = py + (h0 / 2.0f + hy) * s;
      x = w / 2.0f;
      euler = {0, -180, 0};
      break;
    case ShowVariant::TopLeft:
      y = py + (h0 / 2.0f + hy) * s;
      x = screen.x - w / 2.0f;
      break;
    case ShowVariant::Down:
      euler = {-180, 0, 0};
      break;
    case ShowVariant::DownRight:
      x = w / 2.0f;
      euler = {0, -180, 180};
      break;
    default:  // DownLeft
      x = screen.x - w / 2.0f;
      euler = {-180, 0, 0};
      break;
  }
  _lastVariant = v;
  UIExtensions::SetWorldPosition(GetTransform(), {x, y, 0.0f});
  // The turn is applied to the inner root, so the position just set on the outer transform stays
  // as it is.
  if (engine::RectTransform* root = _root.Get()) root->GetTransform().SetLocalRotation(engine::Quaternion::Euler(euler));
}

// Forgetting the target makes the next Show start afresh even for the same one.
void UpDownPointer::Hide() {
  GetGameObject().SetActive(false);
  ResetPointer();
}

void UpDownPointer::ResetPointer() {
  // The routine is stopped before its handle is dropped; otherwise an old blink could go on
  // writing the flags cleared below.
  if (_hasAnim) _anim.Stop();
  _anim = {};
  _hasAnim = false;
  _targetTransform = nullptr;
  _repeatTimer = 0.0f;
  _isUp = false;
  _isActive = false;
  // The images are switched off here directly, because Update does not run on an inactive object
  // and could not do it after Hide.
  if (engine::Image* up = _upImage.Get()) up->SetEnabled(false);
  if (engine::Image* down = _downImage.Get()) down->SetEnabled(false);
}

void UpDownPointer::Update() {
  // Counted in fixed steps, not in frame time, so the blink's period is a number of frames.
  _repeatTimer += GetWorld().Time().FixedDeltaTime();
  if (_repeatTimer > 1.0f) {
    // Frames are counted here but a blink lasts half a real second, so the two can overlap. With a
    // fixed step of 0.02 a restart comes after about 51 frames, which at 120 frames per second is
    // some 0.43 seconds, before the last blink has ended.
    if (_hasAnim) _anim.Stop();
    _anim = StartRoutine([this](async::CancellationToken stop) { return Blink(std::move(stop)); });
    _hasAnim = true;
    _repeatTimer = 0.0f;
  }
  // The images follow the flags in every frame, so Blink and ResetPointer share this state and at
  // most one image is lit.
  if (engine::Image* up = _upImage.Get()) up->SetEnabled(_isUp && _isActive);
  if (engine::Image* down = _downImage.Get()) down->SetEnabled(!_isUp && _isActive);
}

// Shows up for a quarter second, down for another, then neither until Update starts the next
// blink. It touches only the flags; a blink stopped midway may leave them set, which is why
// ResetPointer clears them itself.
async::Task<void> UpDownPointer::Blink(async::CancellationToken stop) {
  _isUp = true;
  _isActive = true;
  co_await WaitRealSeconds(0.25f, stop);
  _isUp = false;
  co_await WaitRealSeconds(0.25f, stop);
  _isActive = false;
}

// ---- TutorialZoneTrigger ----

void TutorialZoneTrigger::OnTriggerEnter(engine::Collider& other) {
  // Other colliders leave the zone armed.
  if (!other.GetGameObject().CompareTag("Player")) return;
  // Switched off before the event goes out, so a handler that runs during the push already finds
  // the zone off. This happens even when there is no event manager to tell.
  GetGameObject().SetActive(false);
  if (InGameEventManager* events = reach::Events(GetWorld())) events->PushEvent(PlayerCrossedTutorialZoneTrigger{_zoneType});
}

// ---- the template ----

namespace {

constexpr const char* kPointerTemplate = "UI/UIElementPointer";
constexpr engine::Color kPointerColor{1.0f, 0.86f, 0.3f, 1.0f};

engine::Image& PointerImage(engine::RectTransform& parent, const std::string& name, engine::Vector2 size) {
  engine::RectTransform& rect = engine::ui::CreateElement(parent, name);
  rect.SetSizeDelta(size);
  engine::Image& image = rect.GetGameObject().AddComponent<engine::Image>();
  image.SetColor(kPointerColor);
  // The pointer lies over the element it points at and must not catch the touches meant for it.
  image.SetRaycastTarget(false);
  return image;
}

// Builds the nesting the behaviours rely on: Show places the outer element of each pointer, while
// turning and sliding happen on elements inside it.
void BuildPointer(engine::GameObject& root) {
  engine::World& world = root.GetWorld();
  engine::Resources& resources = world.App().Resources();
  engine::RectTransform& rootRect = root.AddComponent<engine::RectTransform>();
  // Anchors at the corners with zero offsets make the root fill its parent.
  rootRect.SetAnchorMin({0, 0});
  rootRect.SetAnchorMax({1, 1});
  rootRect.SetOffsetMin({0, 0});
  rootRect.SetOffsetMax({0, 0});

  engine::RectTransform& upDownRect = engine::ui::CreateElement(rootRect, "UpDownPointer");
  // SetUp reads this element's size as _defaultSize, so changing it also moves the limits at which
  // the pointer switches sides.
  upDownRect.SetSizeDelta({120, 140});
  engine::RectTransform& aim = engine::ui::CreateElement(upDownRect, "Root");
  aim.SetSizeDelta({120, 140});
  engine::Image& up = PointerImage(aim, "Up", {100, 120});
  engine::Image& down = PointerImage(aim, "Down", {100, 100});
  up.SetSprite(resources.Load<engine::Sprite>("UI/Sprites/tutorial_hand_up"));
  down.SetSprite(resources.Load<engine::Sprite>("UI/Sprites/tutorial_hand_down"));

  engine::RectTransform& slideRect = engine::ui::CreateElement(rootRect, "SlidePointer");
  slideRect.SetSizeDelta({140, 140});
  // Update moves this element and Show turns the one inside it; merging the two would mix the
  // slide with the mirroring.
  engine::RectTransform& moving = engine::ui::CreateElement(slideRect, "Moving");
  moving.SetSizeDelta({140, 140});
  engine::RectTransform& mirror = engine::ui::CreateElement(moving, "Rotation");
  mirror.SetSizeDelta({140, 140});
  engine::Image& hand = PointerImage(mirror, "Image", {120, 120});

  // Behaviours last, so they wake with their parts set.
  UpDownPointer& upDown = upDownRect.GetGameObject().AddComponent<UpDownPointer>();
  upDown._upImage = &up;
  upDown._downImage = &down;
  upDown._root = &aim;
  SlidePointer& slide = slideRect.GetGameObject().AddComponent<SlidePointer>();
  slide._movingRoot = &moving;
  slide._rotationRoot = &mirror;
  slide._image = &hand;
  slide._middleSprite = resources.Load<engine::Sprite>("UI/Sprites/tutorial_arrow");
  slide._topSprite = resources.Load<engine::Sprite>("UI/Sprites/tutorial_hand_up");
  slide._downSprite = resources.Load<engine::Sprite>("UI/Sprites/tutorial_hand_down");
  UIElementPointer& pointer = root.AddComponent<UIElementPointer>();
  pointer._upDownPointer = &upDown;
  pointer._slidePointer = &slide;
  // Both start switched off, and UIElementPointer::Show turns on the one its mode asks for.
  upDownRect.GetGameObject().SetActive(false);
  slideRect.GetGameObject().SetActive(false);
}

}  // namespace

// The picture names must match the ones BuildPointer loads.
void InstallTutorialPointer(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate(kPointerTemplate, BuildPointer);
  resources.AddPicture("UI/Sprites/tutorial_arrow", 64, 64);
  resources.AddPicture("UI/Sprites/tutorial_hand_up", 64, 64);
  resources.AddPicture("UI/Sprites/tutorial_hand_down", 64, 64);
}

}  // namespace cairn::ui::tutorial
