/*
 * Moves an anchor onto a UI element and animates the hand, halo and text hanging from it.
 * InitAnimationFinger measures the element, applies a direction preset and plays an intro whose
 * last callback starts the endless loop. Intro and loop share sequence_, so StopSequence runs
 * before either is built, and both read startSize_ and endSize_, which the measuring has to fill
 * first. LateUpdate keeps the anchor on its element, and OnDisable puts colours, alphas and scales
 * back for the next showing. The functions at the end build the templates in code and register
 * them with the world.
 */
#include "client/tutorial/animated_hand_tutorial_ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/tutorial/tutorial_hud_steps.h"
#include "client/tutorial/tutorial_pointers.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/app/application.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::client {
namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
// Without this a height of 0 would make the quarter of the smaller side 0 as well, leaving a wide
// glow with no height. A 200 x 0 element is measured as 200 x 107 and gets a glow of 226.75 x
// 133.75.
constexpr float kZeroHeightCountsAs = 107.0f;
constexpr float kCircleBelow = 35.0f;

engine::Vector3 Uniform(float s) { return {s, s, s}; }

// One step of a sequence: its parts run together, after the step before.
void AppendStep(engine::Sequence& sequence, const std::vector<engine::Tween>& parts, float duration) {
  // A step with nothing to animate still takes its time, so the steps after it don't move forward
  // and a loop keeps its full length when the hand or the halo is missing.
  if (parts.empty()) {
    sequence.AppendInterval(duration);
    return;
  }
  sequence.Append(parts.front());
  for (size_t i = 1; i < parts.size(); ++i) sequence.Join(parts[i]);
}

// A UI rectangle's place comes from its anchored position: moved there, it stays on the next
// layout pass.
void MoveTo(engine::RectTransform& rect, engine::Vector3 world) {
  const engine::Transform* parent = rect.GetTransform().Parent();
  const engine::Vector3 from = rect.GetTransform().Position();
  // Both points are taken into the parent's space, so their difference is in the units of the
  // anchored position whatever the window's scale. Under a parent scaled by 2, a move of 100 in
  // the world adds 50. Adding a difference also spares knowing the rectangle's anchors.
  const engine::Vector3 a = parent != nullptr ? parent->InverseTransformPoint(from) : from;
  const engine::Vector3 b = parent != nullptr ? parent->InverseTransformPoint(world) : world;
  rect.SetAnchoredPosition(rect.GetAnchoredPosition() + engine::Vector2{b.x - a.x, b.y - a.y});
  rect.Apply();
}

}  // namespace

// Copies the settings and the references to the template's parts, and leaves out what belongs to
// one showing: the sequence, the measured sizes, the followed element and the flags start at their
// defaults. The cached rectangles are looked up again in Awake. A new setting has to be added to
// this list, or copies will have its default value.
AnimatedHandTutorialUI::AnimatedHandTutorialUI(const AnimatedHandTutorialUI& original)
    : ui::UiWindow<AnimatedHandTutorialUI>(original),
      _southDirection(original._southDirection),
      _northDirection(original._northDirection),
      _eastDirection(original._eastDirection),
      _westDirection(original._westDirection),
      _joystickDirection(original._joystickDirection),
      _itemEquipDirection(original._itemEquipDirection),
      _buttonGlowingColor_1(original._buttonGlowingColor_1),
      _buttonGlowingColor_2(original._buttonGlowingColor_2),
      _parentTransform(original._parentTransform),
      _handImageCanvasGroup(original._handImageCanvasGroup),
      _glowCanvasGroup(original._glowCanvasGroup),
      _textCanvasGroup(original._textCanvasGroup),
      _descriptionText(original._descriptionText),
      _startShowDuration(original._startShowDuration),
      _maxGlowAlpha(original._maxGlowAlpha),
      _circleGlowSprite(original._circleGlowSprite),
      _buttonGlowCircle(original._buttonGlowCircle),
      _glowScale(original._glowScale),
      _defaultDuration(original._defaultDuration),
      _defaultHandScale(original._defaultHandScale),
      _joystickStartTransform(original._joystickStartTransform),
      _joystickEndTransform(original._joystickEndTransform),
      _joystickDuration(original._joystickDuration),
      _joystickHandScale(original._joystickHandScale) {}

engine::Image* AnimatedHandTutorialUI::GlowImage() const { return glowImage_.Get(); }

// Caches the parts that the tweens write to. Where a group is not set, its cached reference stays
// null and the steps that need it are left out.
void AnimatedHandTutorialUI::Awake() {
  if (engine::CanvasGroup* hand = _handImageCanvasGroup.Get()) handRect_ = hand->GetGameObject().GetComponent<engine::RectTransform>();
  if (engine::CanvasGroup* glow = _glowCanvasGroup.Get()) {
    glowRect_ = glow->GetGameObject().GetComponent<engine::RectTransform>();
    glowHalo_ = glow->GetGameObject().GetComponent<engine::Image>();
  }
}

// With a null startTransform the hand stays at its present element with the sizes measured there;
// only the visible parts, text, preset and tint are set anew and the intro starts over.
void AnimatedHandTutorialUI::InitAnimationFinger(const std::string& tutorialId, engine::RectTransform* startTransform,
                                                 engine::Image* glowImage, TutorialSettings settings, bool isJoystick) {
  if (startTransform != nullptr) InitStartHandTransform(startTransform);
  if (engine::CanvasGroup* hand = _handImageCanvasGroup.Get()) hand->GetGameObject().SetActive(settings.Pointer);
  if (engine::CanvasGroup* glow = _glowCanvasGroup.Get()) glow->GetGameObject().SetActive(settings.Glow);
  if (engine::CanvasGroup* text = _textCanvasGroup.Get()) text->GetGameObject().SetActive(settings.Text);
  if (settings.Text) {
    std::string localized;
    // If the id has no localized text, the label keeps what it showed before.
    if (engine::Text* label = _descriptionText.Get();
        label != nullptr && ui::GameLocalization::Of(GetWorld()).TryLocalize(tutorialId, localized)) {
      label->SetText(localized);
    }
  }
  // Comes after the measuring, which placed the text by the former preset; this call sets the new
  // place and fits it to the screen from where the anchor now stands.
  FlipTutorialPanel(static_cast<int32_t>(settings.Direction));
  if (startTransform != nullptr) {
    // The element tinted so far goes back to white while glowImage_ still refers to it; after the
    // assignment below it could no longer be reached from here.
    if (engine::Image* previous = glowImage_.Get()) previous->SetColor(kWhite);
    _updatedToTransform = startTransform;
  }
  glowImage_ = glowImage;
  isShowing_ = true;
  // Has to be set before PlayAnimation, because ScaleFactor reads it while the press tween is
  // being built.
  isJoystick_ = isJoystick;
  PlayAnimation();
}

void AnimatedHandTutorialUI::InitStartHandTransform(engine::RectTransform* element) {
  if (element == nullptr) return;
  const engine::Vector2 size = element->Size();
  float w = size.x;
  float h = size.y == 0.0f ? kZeroHeightCountsAs : size.y;
  // A 100 x 80 element differs by 20 and gets an 80 x 80 circle, with no growth added. A
  // difference of exactly 35 already takes the wide glow.
  if (std::fabs(w - h) < kCircleBelow) {
    circleGlow_ = true;
    w = h = std::min(w, h);
  } else {
    circleGlow_ = false;
    // Both sides grow by the same amount, so the margin is even all round: for 200 x 80 the
    // quarter is min(50, 20) = 20, which gives 220 x 100.
    const float m = std::min(w * 0.25f, h * 0.25f);
    w += m;
    h += m;
  }
  // Despite its name, _buttonGlowCircle is the sprite of the wide glow; the circle uses
  // _circleGlowSprite.
  if (engine::Image* halo = glowHalo_.Get()) halo->SetSprite(circleGlow_ ? _circleGlowSprite : _buttonGlowCircle);
  // Hand, halo and text are children of the anchor, so this one move carries them all. The text is
  // placed after it, because whether it fits the screen depends on where the anchor stands.
  if (engine::RectTransform* anchor = _parentTransform.Get()) {
    MoveTo(*anchor, element->GetTransform().Position());
    PlaceDescription();
  }
  startSize_ = {w, h};
  SetGlowSize(startSize_);
  CalculateSize();
}

// Takes the smaller of the two growths for both sides. With a scale of 1.5, 220 x 100 would grow
// by 110 and 50, so 50 is used and the end size is 270 x 150. Since the growth is an absolute
// value, the end size is never below the start size, even with a scale under 1.
void AnimatedHandTutorialUI::CalculateSize() {
  const float w = startSize_.x;
  const float h = startSize_.y;
  const float e = std::min(std::fabs(w * _glowScale - w), std::fabs(h * _glowScale - h));
  endSize_ = {w + e, h + e};
}

// Points the hand at another element without restarting the animation: it measures the element,
// moves the anchor there and lets LateUpdate follow it from now on.
void AnimatedHandTutorialUI::UpdateHandTransform(engine::RectTransform& element) {
  _updatedToTransform = &element;
  InitStartHandTransform(&element);
}

void AnimatedHandTutorialUI::FlipTutorialPanel(int32_t direction) {
  // The order has to match the values of PointerDirection, since the direction is used as the
  // index: 4 picks the joystick preset. A value outside 0 to 5 changes nothing.
  const PointerDirectionSettings* presets[] = {&_southDirection,    &_northDirection,    &_eastDirection,
                                               &_westDirection,     &_joystickDirection, &_itemEquipDirection};
  if (direction < 0 || direction > 5) return;
  SetPreset(*presets[direction]);
}

// The preset's rectangles are only markers. They share the anchor as parent and the same anchoring
// with the hand and the text panel, so their anchored positions can be copied as they are. A
// missing marker leaves its part where it was.
void AnimatedHandTutorialUI::SetPreset(const PointerDirectionSettings& preset) {
  engine::RectTransform* hand = handRect_.Get();
  if (const engine::RectTransform* from = preset._handRectTransform.Get(); hand != nullptr && from != nullptr) {
    hand->SetAnchoredPosition(from->GetAnchoredPosition());
    hand->GetTransform().SetLocalRotation(from->GetTransform().LocalRotation());
  }
  if (const engine::RectTransform* from = preset._descriptionTransform.Get(); from != nullptr) {
    // Keeps the place as the preset has it, before any shift into the screen, so that
    // PlaceDescription can start from it again.
    descriptionAt_ = from->GetAnchoredPosition();
    PlaceDescription();
  }
}

// Starts from the preset's place on each call rather than from the panel's present one. Shifts
// therefore don't add up, and the text returns to its place beside the hand once the element has
// moved away from the edge.
void AnimatedHandTutorialUI::PlaceDescription() {
  engine::RectTransform* panel =
      _textCanvasGroup.Get() != nullptr ? _textCanvasGroup->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (panel == nullptr) return;
  panel->SetAnchoredPosition(descriptionAt_);
  KeepWithinScreen(*panel);
}

// The preset puts the text beside what the hand points at; by an element near an edge (the
// stick at the bottom left) that can be partly off the screen, so the text slides back in.
void AnimatedHandTutorialUI::KeepWithinScreen(engine::RectTransform& panel) {
  const engine::RectTransform* screen = GetComponent<engine::RectTransform>();
  if (screen == nullptr) return;
  panel.Apply();
  const engine::Rect bounds = screen->WorldRect();
  const engine::Rect box = panel.WorldRect();
  // A width of 0 means there is nothing to measure yet, and the division by box.width below needs
  // it to be above 0.
  if (bounds.width <= 0 || box.width <= 0) return;
  // Gives the move along one axis. On a screen from 0 to 1000, a box from -60 to 460 moves by 60
  // and one from 700 to 1220 by -220. A box wider than the screen can't fit, so it is centred: 100
  // to 1300 moves by -200.
  const auto shift = [](float low, float high, float min, float max) {
    if (high - low > max - min) return (min + max) / 2 - (low + high) / 2;
    if (low < min) return min - low;
    if (high > max) return max - high;
    return 0.0f;
  };
  // From screen pixels to the panel's own units, which the window's scale sets.
  const float units = panel.GetRect().width / box.width;
  // A panel 520 units wide that covers 260 pixels gives a factor of 2, so a shift of 60 pixels
  // becomes 120 units. The factor comes from the width and serves both axes, which relies on the
  // window being scaled evenly.
  const engine::Vector2 by{shift(box.XMin(), box.XMax(), bounds.XMin(), bounds.XMax()) * units,
                           shift(box.YMin(), box.YMax(), bounds.YMin(), bounds.YMax()) * units};
  if (by.x == 0.0f && by.y == 0.0f) return;
  panel.SetAnchoredPosition(panel.GetAnchoredPosition() + by);
  panel.Apply();
}

void AnimatedHandTutorialUI::SetGlowSize(engine::Vector2 size) {
  if (engine::RectTransform* glow = glowRect_.Get()) glow->SetSizeDelta(size);
}

// The start size is passed in instead of read from the halo, so each round of the loop grows from
// the same size. The callback holds a reference it checks on each update, so a halo that is gone
// is skipped.
engine::Tween AnimatedHandTutorialUI::GlowSizeTo(engine::Vector2 from, engine::Vector2 size, float duration) {
  engine::Ref<engine::RectTransform> target = glowRect_;
  return engine::Tweens::Of(GetWorld()).Value<engine::Vector2>(from, size, duration, [target](engine::Vector2 v) {
    if (engine::RectTransform* rect = target.Get()) rect->SetSizeDelta(v);
  });
}

// Dereferences glowImage_, so it may be called only while there is an image to tint; its callers
// test that first.
engine::Tween AnimatedHandTutorialUI::TintTo(engine::Color color, float duration) {
  return engine::Tweens::Of(GetWorld()).ColorTo(*glowImage_, color, duration);
}

// Can be called at any time: hasSequence_ keeps Kill away from a sequence that was never made or
// is already stopped.
void AnimatedHandTutorialUI::StopSequence() {
  if (hasSequence_) sequence_.Kill();
  hasSequence_ = false;
  looping_ = false;
}

engine::Transform* AnimatedHandTutorialUI::HandTransform() const {
  return handRect_.Get() != nullptr ? &handRect_->GetTransform() : nullptr;
}

// The hand shrinks to ScaleFactor, by default 0.85, or 0.9 for the joystick. The list is empty
// when none of the three parts exists, which AppendStep turns into a wait.
std::vector<engine::Tween> AnimatedHandTutorialUI::PressParts(float d) {
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  std::vector<engine::Tween> parts;
  if (engine::Transform* hand = HandTransform()) parts.push_back(tweens.Scale(*hand, Uniform(ScaleFactor()), d));
  if (engine::CanvasGroup* glow = _glowCanvasGroup.Get()) parts.push_back(tweens.Fade(*glow, _maxGlowAlpha, d));
  if (glowImage_.Get() != nullptr) parts.push_back(TintTo(_buttonGlowingColor_1, d));
  return parts;
}

// The halo reaches alpha 0 just as it reaches its end size, so its return to the start size goes
// unseen.
std::vector<engine::Tween> AnimatedHandTutorialUI::GlowOutParts(float d) {
  std::vector<engine::Tween> parts;
  if (engine::CanvasGroup* glow = _glowCanvasGroup.Get()) parts.push_back(engine::Tweens::Of(GetWorld()).Fade(*glow, 0.0f, d));
  parts.push_back(GlowSizeTo(startSize_, endSize_, d));
  if (glowImage_.Get() != nullptr) parts.push_back(TintTo(_buttonGlowingColor_2, d));
  return parts;
}

void AnimatedHandTutorialUI::PlayAnimation() {
  StopSequence();
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  // Three equal steps: the default 0.9 seconds gives 0.3 each.
  const float d = _startShowDuration / 3.0f;
  engine::Transform* hand = HandTransform();
  const bool tinted = glowImage_.Get() != nullptr;
  engine::Sequence s = tweens.MakeSequence();
  // 1: everything comes in, the halo at its start size, the hand pressed.
  SetGlowSize(startSize_);
  std::vector<engine::Tween> step = PressParts(d);
  // Hand and text fade in only here. The loop doesn't touch their alpha, so they stay visible
  // until OnDisable.
  if (engine::CanvasGroup* handAlpha = _handImageCanvasGroup.Get()) step.push_back(tweens.Fade(*handAlpha, 1.0f, d));
  if (engine::CanvasGroup* textAlpha = _textCanvasGroup.Get()) step.push_back(tweens.Fade(*textAlpha, 1.0f, d));
  AppendStep(s, step, d);
  // 2: the hand lets go, the halo grows out and fades.
  step = GlowOutParts(d);
  if (hand != nullptr) step.push_back(tweens.Scale(*hand, Uniform(1.0f), d));
  AppendStep(s, step, d);
  // 3: back to rest.
  if (tinted) {
    AppendStep(s, {TintTo(kWhite, d)}, d);
    // The size can jump back at once, since the halo has been at alpha 0 since the second step.
    // Without a tint the same return fills the step as a tween instead.
    s.AppendCallback([this] { SetGlowSize(startSize_); });
  } else {
    AppendStep(s, {GlowSizeTo(endSize_, startSize_, d)}, d);
  }
  // StartLoop kills this sequence from within its own last callback, so nothing may be appended
  // after it. The link to the window's object matters because the callbacks capture this.
  s.AppendCallback([this] { StartLoop(); });
  s.SetLink(GetGameObject());
  sequence_ = s;
  hasSequence_ = true;
}

void AnimatedHandTutorialUI::StartLoop() {
  if (engine::RectTransform* glow = glowRect_.Get()) glow->GetTransform().SetLocalScale(Uniform(1.0f));
  StopSequence();
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  engine::Transform* hand = HandTransform();
  const bool tinted = glowImage_.Get() != nullptr;
  engine::Sequence s = tweens.MakeSequence();
  if (isJoystick_) {
    // Pressed on the stick, dragged to its end, let go, back to its start.
    const float d = _joystickDuration * 0.25f;
    // Four equal steps, 0.5 seconds each with the default duration of 2.
    AppendStep(s, PressParts(d), d);
    std::vector<engine::Tween> step = GlowOutParts(d);
    if (hand != nullptr && _joystickEndTransform.Get() != nullptr) {
      step.push_back(tweens.Move(*hand, _joystickEndTransform->GetTransform().Position(), d));
    }
    AppendStep(s, step, d);
    step.clear();
    if (hand != nullptr) step.push_back(tweens.Scale(*hand, Uniform(1.0f), d));
    // Without a hand this step is an empty wait, so the round still lasts all four quarters.
    AppendStep(s, step, d);
    step.clear();
    if (hand != nullptr && _joystickStartTransform.Get() != nullptr) {
      step.push_back(tweens.Move(*hand, _joystickStartTransform->GetTransform().Position(), d));
    }
    if (tinted) step.push_back(TintTo(kWhite, d));
    AppendStep(s, step, d);
  } else {
    const float d = _defaultDuration / 3.0f;
    AppendStep(s, PressParts(d), d);
    std::vector<engine::Tween> step = GlowOutParts(d);
    if (hand != nullptr) step.push_back(tweens.Scale(*hand, Uniform(1.0f), d));
    AppendStep(s, step, d);
    // Only the chosen branch is evaluated, so TintTo is not reached without an image. Either way
    // the step lasts a third of the duration, 0.4 seconds by default.
    AppendStep(s, {tinted ? TintTo(kWhite, d) : GlowSizeTo(endSize_, startSize_, d)}, d);
  }
  s.SetLoops(-1);
  s.SetLink(GetGameObject());
  sequence_ = s;
  hasSequence_ = true;
  // Set at the end, because StopSequence above has cleared it.
  looping_ = true;
}

void AnimatedHandTutorialUI::LateUpdate() {
  engine::RectTransform* target = _updatedToTransform.Get();
  engine::RectTransform* anchor = _parentTransform.Get();
  if (target == nullptr || anchor == nullptr) return;
  const engine::Vector3 at = target->GetTransform().Position();
  // Nothing is moved or measured while the element stands still.
  if (anchor->GetTransform().Position() == at) return;
  // What the hand points at slides (a window coming in): the text is kept within the screen
  // from where the hand now stands.
  MoveTo(*anchor, at);
  PlaceDescription();
}

void AnimatedHandTutorialUI::OnDisable() {
  // Stops the tweens first, so that none of them writes over the values put back below. The alphas
  // go to 0 because the next intro fades in from there.
  StopSequence();
  if (engine::Image* tinted = glowImage_.Get()) tinted->SetColor(kWhite);
  glowImage_ = nullptr;
  for (engine::CanvasGroup* group : {_handImageCanvasGroup.Get(), _glowCanvasGroup.Get(), _textCanvasGroup.Get()}) {
    if (group != nullptr) group->SetAlpha(0.0f);
  }
  if (engine::RectTransform* hand = handRect_.Get()) hand->GetTransform().SetLocalScale(Uniform(1.0f));
  if (engine::RectTransform* glow = glowRect_.Get()) glow->GetTransform().SetLocalScale(Uniform(1.0f));
}

// ---- the templates ----

namespace {

// Creates two small markers under the given root and switches them off; SetPreset only reads their
// position and rotation. The turn is in degrees about the z axis.
AnimatedHandTutorialUI::PointerDirectionSettings Preset(engine::RectTransform& root, const std::string& name,
                                                         engine::Vector2 hand, float turn, engine::Vector2 text) {
  AnimatedHandTutorialUI::PointerDirectionSettings preset;
  engine::RectTransform& handAt = ui::Anchored(root, name + "Hand", {0.5f, 0.5f}, hand, {10, 10});
  handAt.GetTransform().SetLocalRotation(engine::Quaternion::Euler({0, 0, turn}));
  preset._handRectTransform = &handAt;
  preset._descriptionTransform = &ui::Anchored(root, name + "Text", {0.5f, 0.5f}, text, {10, 10});
  handAt.GetGameObject().SetActive(false);
  preset._descriptionTransform->GetGameObject().SetActive(false);
  return preset;
}

void BuildHandWindow(engine::GameObject& root) {
  engine::Resources& resources = root.GetWorld().App().Resources();
  engine::RectTransform& rect = ui::FullScreen(root);
  auto& window = root.AddComponent<AnimatedHandTutorialUI>();
  engine::RectTransform& anchor = ui::Anchored(rect, "Anchor", {0.5f, 0.5f}, {0, 0}, {10, 10});
  window._parentTransform = &anchor;

  engine::RectTransform& glow = ui::Anchored(anchor, "Glow", {0.5f, 0.5f}, {0, 0}, {120, 120});
  ui::FlatImage(glow, {1.0f, 0.9f, 0.45f, 1.0f});
  window._glowCanvasGroup = &glow.GetGameObject().AddComponent<engine::CanvasGroup>();

  engine::RectTransform& hand = ui::Anchored(anchor, "Hand", {0.5f, 0.5f}, {40, -70}, {100, 120});
  engine::Image& handImage = ui::FlatImage(hand, {1, 1, 1, 1});
  handImage.SetSprite(resources.Load<engine::Sprite>("UI/Sprites/tutorial_hand_up"));
  window._handImageCanvasGroup = &hand.GetGameObject().AddComponent<engine::CanvasGroup>();

  engine::RectTransform& panel = ui::Anchored(anchor, "Description", {0.5f, 0.5f}, {0, -200}, {520, 120});
  ui::FlatImage(panel, {0.1f, 0.12f, 0.16f, 0.85f});
  window._textCanvasGroup = &panel.GetGameObject().AddComponent<engine::CanvasGroup>();
  window._descriptionText = &ui::Label(panel, "Text", 34, engine::TextAnchor::MiddleCenter);

  window._southDirection = Preset(anchor, "South", {40, -70}, 0, {0, -200});
  window._northDirection = Preset(anchor, "North", {40, 70}, 180, {0, 200});
  window._eastDirection = Preset(anchor, "East", {70, -20}, 90, {330, 0});
  window._westDirection = Preset(anchor, "West", {-70, -20}, -90, {-330, 0});
  window._joystickDirection = Preset(anchor, "Joystick", {0, -40}, 0, {0, 220});
  window._itemEquipDirection = Preset(anchor, "ItemEquip", {40, -70}, 0, {-330, 120});
  // The ends of the joystick drag are children of the anchor too, so they travel with it: from its
  // centre to 120 right and 60 up.
  window._joystickStartTransform = &ui::Anchored(anchor, "JoystickStart", {0.5f, 0.5f}, {0, 0}, {10, 10});
  window._joystickEndTransform = &ui::Anchored(anchor, "JoystickEnd", {0.5f, 0.5f}, {120, 60}, {10, 10});
  for (engine::CanvasGroup* group : {window._handImageCanvasGroup.Get(), window._glowCanvasGroup.Get(),
                                     window._textCanvasGroup.Get()}) {
    group->SetAlpha(0.0f);
    // The window lies over the element it points at; without this, the hand, halo and text could
    // catch the taps meant for that element.
    group->SetBlocksRaycasts(false);
  }
}

void BuildPathTutorial(engine::GameObject& root) {
  auto& line = root.AddComponent<engine::LineRenderer>();
  line.SetWidth(0.3f, 0.3f);
  line.SetSharedMaterial(std::make_shared<engine::Material>("PathTutorialLine"));
  AddTutorialPathSteps(root, line);
}

}  // namespace

// Has to run for a world before the hand window is shown there, since it brings both the window's
// template and its type.
void InstallTutorialWindows(engine::World& world) {
  world.App().Resources().AddTemplate("UI/AnimatedHandTutorialUI", BuildHandWindow);
  ui::WindowTypes::Of(world).Register<AnimatedHandTutorialUI>();
  world.App().Resources().AddTemplate("PathTutorial", BuildPathTutorial);
  // The hand window's picture is the pointers' hand: their installer brings both.
  ui::tutorial::InstallTutorialPointer(world);
}

}  // namespace cairn::client
