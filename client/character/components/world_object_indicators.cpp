/*
 * Shows an interaction icon and a use progress bar over world objects and keeps both turned toward
 * the camera. The visualizer hooks into the aiming target and the usable on its object in Awake,
 * but reacts only after Initialize has created the icon and bar. Selecting the object then
 * switches the icon; starting a use swaps the icon for the filling bar, and the end of the use
 * brings back the state that fits the selection. Links between these objects are handles checked
 * before use, so one that has gone is skipped.
 */
#include "client/character/components/world_object_indicators.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "client/character/components/aiming_target.h"
#include "client/character/components/character_components.h"
#include "client/character/components/world_object_contracts.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

// Copies a template as a child of the given transform. A missing template is logged and gives
// null, which the visualizer tolerates because it checks its handles before use.
template <class T>
T* MakeUnder(engine::Transform& root, const char* templateName) {
  engine::World& world = root.GetGameObject().GetWorld();
  const T* original = world.App().Resources().Load<T>(templateName);
  if (original == nullptr) {
    world.Log().LogError(std::string("no template \"") + templateName + "\"");
    return nullptr;
  }
  return &world.Instantiate(*original, &root);
}

}  // namespace

void InstallWorldObjectIndicatorTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate(kInteractionIconTemplate, [](engine::GameObject& root) {
    root.GetTransform().SetLocalPosition({0, 2.2f, 0});
    root.AddComponent<LookAtCamera>();
    // The sprite sits on a child, so hiding it leaves the root active and the components there
    // keep running. The progress bar below is built the same way.
    engine::GameObject& icon = root.GetWorld().CreateObject("Icon", &root.GetTransform());
    engine::SpriteRenderer& renderer = icon.AddComponent<engine::SpriteRenderer>();
    icon.SetActive(false);
    root.AddComponent<WordObjectInteractionIcon>().SetUp(renderer);
  });
  resources.AddTemplate(kProgressBarTemplate, [](engine::GameObject& root) {
    root.GetTransform().SetLocalPosition({0, 2.0f, 0});
    root.AddComponent<LookAtCamera>();
    engine::GameObject& bar = root.GetWorld().CreateObject("Bar", &root.GetTransform());
    engine::SpriteRenderer& renderer = bar.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(std::make_shared<engine::Sprite>("progress_bar_fill", nullptr, engine::Rect{0, 0, 128, 16}, engine::Vector2{0, 0.5f}));
    renderer.SetFillAmount(0);
    bar.SetActive(false);
    root.AddComponent<WorldObjProgressBar>().SetUp(renderer);
  });
}

// ---- WordObjectInteractionIcon ----

WordObjectInteractionIcon* WordObjectInteractionIcon::Get(engine::Transform& root) {
  return MakeUnder<WordObjectInteractionIcon>(root, kInteractionIconTemplate);
}

void WordObjectInteractionIcon::Show(const std::string& iconName) {
  engine::SpriteRenderer* icon = _icon.Get();
  if (icon == nullptr) return;
  if (iconName.empty()) {
    Hide();
    return;
  }
  // The sprite is loaded only when the name differs from the one shown, so showing the same icon
  // repeatedly costs no lookup.
  if (!icon->GetSprite() || icon->GetSprite()->Name() != iconName) {
    // A sprite that does not exist is none, and the icon stays hidden.
    icon->SetSprite(GetWorld().App().Resources().Load<engine::Sprite>(iconName));
  }
  icon->GetGameObject().SetActive(icon->GetSprite() != nullptr);
}

// Only swaps the picture; whether the icon is visible stays as it was.
void WordObjectInteractionIcon::Show(std::shared_ptr<const engine::Sprite> sprite) {
  if (engine::SpriteRenderer* icon = _icon.Get()) icon->SetSprite(std::move(sprite));
}

void WordObjectInteractionIcon::Hide() {
  if (engine::SpriteRenderer* icon = _icon.Get()) icon->GetGameObject().SetActive(false);
}

bool WordObjectInteractionIcon::IsShown() const {
  const engine::SpriteRenderer* icon = _icon.Get();
  // Reads the icon's own active flag, so a hidden parent does not change the answer.
  return icon != nullptr && icon->GetGameObject().ActiveSelf();
}

// ---- WorldObjProgressBar ----

WorldObjProgressBar* WorldObjProgressBar::Get(engine::Transform& root) { return MakeUnder<WorldObjProgressBar>(root, kProgressBarTemplate); }

void WorldObjProgressBar::SetShown(bool shown) {
  if (engine::SpriteRenderer* bar = _progressBar.Get()) bar->GetGameObject().SetActive(shown);
}

bool WorldObjProgressBar::IsShown() const {
  const engine::SpriteRenderer* bar = _progressBar.Get();
  return bar != nullptr && bar->GetGameObject().ActiveSelf();
}

// Starts from zero even if a filling is under way; the earlier callback is then replaced without
// being called.
void WorldObjProgressBar::RunFilling(float timeInSeconds, std::function<void()> onComplete) {
  SetShown(true);
  filling_ = true;
  time_ = timeInSeconds;
  elapsed_ = 0;
  onComplete_ = std::move(onComplete);
}

// Stops without reporting completion: the callback is dropped, not called. Calling it on an idle
// bar just keeps it hidden.
void WorldObjProgressBar::Cancel() {
  filling_ = false;
  onComplete_ = nullptr;
  SetShown(false);
}

void WorldObjProgressBar::Update() {
  if (!filling_) return;
  // Checked before time is added, so the full bar is shown for a frame before it vanishes. With a
  // time of 1 and steps of 0.4 the fill goes 0.4, 0.8, 1.0, and the fourth update completes.
  if (elapsed_ > time_) {
    filling_ = false;
    // The callback is taken out and the bar's state settled before the call, so the callback may
    // start a new filling without having it wiped afterwards.
    std::function<void()> done = std::move(onComplete_);
    onComplete_ = nullptr;
    SetShown(false);
    if (done) done();
    return;
  }
  elapsed_ += GetWorld().Time().DeltaTime();
  // A time of zero or less shows a full bar and avoids dividing by zero.
  if (engine::SpriteRenderer* bar = _progressBar.Get()) bar->SetFillAmount(time_ > 0 ? std::clamp(elapsed_ / time_, 0.0f, 1.0f) : 1.0f);
}

// ---- WorldObjectInteractionVisualizer ----

void WorldObjectInteractionVisualizer::Awake() {
  AimingTarget* target = GetComponent<AimingTarget>();
  _aimingTarget = target;
  if (target != nullptr) {
    // The listener stays with the target, which may outlive this component, so the handle is
    // checked before anything is called on it.
    target->OnUpdateIcon.AddListener([this, self = engine::Ref<WorldObjectInteractionVisualizer>(this)](const std::string& name) {
      if (self.Get() != nullptr) OnUpdateIcon(name);
    });
    // Chained: whoever listened before keeps listening.
    auto previousSelected = std::move(target->OnSetSelected);
    // The earlier handler runs first, and still runs when this component is gone, so replacing the
    // callback does not cut others off.
    target->OnSetSelected = [this, previousSelected, self = engine::Ref<WorldObjectInteractionVisualizer>(this)](bool selected) {
      if (previousSelected) previousSelected(selected);
      if (self.Get() != nullptr) OnSelected(selected);
    };
  }
  if (User::IUsable* usable = GetComponent<User::IUsable>()) {
    // The usable holds a single callback for each event, so the current one is read and wrapped
    // before it is replaced. The end event below follows the same pattern.
    auto previousStart = usable->OnStartUse();
    usable->SetOnStartUse([this, previousStart, self = engine::Ref<WorldObjectInteractionVisualizer>(this)](float duration) {
      if (previousStart) previousStart(duration);
      if (self.Get() != nullptr) OnStartUse(duration);
    });
    auto previousEnd = usable->OnEndUse();
    usable->SetOnEndUse([this, previousEnd, self = engine::Ref<WorldObjectInteractionVisualizer>(this)] {
      if (previousEnd) previousEnd();
      if (self.Get() != nullptr) OnEndUse();
    });
  }
}

void WorldObjectInteractionVisualizer::Initialize(const std::string& interactionIconName, bool needShowIconAlways) {
  _interactionIconName = interactionIconName;
  _needShowIconAlways = needShowIconAlways;
  _interactionIcon = WordObjectInteractionIcon::Get(GetTransform());
  // Needs the icon created just above. An icon that is not permanent starts hidden and waits for a
  // selection.
  SwitchIcon(needShowIconAlways);
  _progressBar = WorldObjProgressBar::Get(GetTransform());
  if (WorldObjProgressBar* bar = _progressBar.Get()) bar->Cancel();
  // Set last: the event handlers ignore everything until the icon and the bar have been set up.
  _isInitialized = true;
}

bool WorldObjectInteractionVisualizer::Selected() const {
  const AimingTarget* target = _aimingTarget.Get();
  return target != nullptr && target->IsSelected();
}

void WorldObjectInteractionVisualizer::SwitchIcon(bool on) {
  WordObjectInteractionIcon* icon = _interactionIcon.Get();
  if (icon == nullptr) return;
  if (on) {
    icon->Show(_interactionIconName);
  } else if (!_needShowIconAlways) {
    icon->Hide();
  }
}

void WorldObjectInteractionVisualizer::OnSelected(bool selected) {
  if (_isInitialized) SwitchIcon(selected);
}

void WorldObjectInteractionVisualizer::OnStartUse(float duration) {
  if (!_isInitialized) return;
  // Hides the icon directly, because SwitchIcon would leave a permanent one visible beside the
  // bar.
  if (WordObjectInteractionIcon* icon = _interactionIcon.Get()) icon->Hide();
  if (WorldObjProgressBar* bar = _progressBar.Get()) {
    // The selection is read when the bar completes, not when the use starts, since it may change
    // in between.
    bar->RunFilling(duration, [self = engine::Ref<WorldObjectInteractionVisualizer>(this)] {
      if (WorldObjectInteractionVisualizer* v = self.Get()) v->SwitchIcon(v->Selected());
    });
  }
}

void WorldObjectInteractionVisualizer::OnEndUse() {
  if (!_isInitialized) return;
  // Cancelling drops the completion callback, so the icon has to be settled here. If the bar has
  // already finished, this has no further effect on it.
  if (WorldObjProgressBar* bar = _progressBar.Get()) bar->Cancel();
  SwitchIcon(Selected());
}

void WorldObjectInteractionVisualizer::OnUpdateIcon(const std::string& name) {
  if (!_isInitialized) return;
  // The name is stored even while the icon is hidden, so the next time it is switched on it shows
  // the new picture.
  _interactionIconName = name;
  WordObjectInteractionIcon* icon = _interactionIcon.Get();
  if (icon != nullptr && icon->IsShown()) icon->Show(name);
}

// ---- LookAtCamera ----

void LookAtCamera::Awake() {
  // The camera is looked up once; if there is none, or it goes away later, Update leaves the
  // rotation alone.
  _mainCamera = engine::Camera::Main(GetWorld());
  switch (_worldUpType) {
    case WorldUp::Parent:
      // Kept as a function so that the parent's up direction is read afresh on each update and
      // follows a parent that turns. Without a parent the world's up is used.
      _getWorldUp = [this] {
        const engine::Transform* parent = GetTransform().Parent();
        return parent != nullptr ? parent->Up() : engine::Vector3::Up();
      };
      return;
    case WorldUp::Global:
      _getWorldUp = [] { return engine::Vector3::Up(); };
      return;
  }
  // Reached only when the setting holds a number outside the enum.
  throw std::out_of_range("LookAtCamera: no up type " + std::to_string(static_cast<int>(_worldUpType)));
}

void LookAtCamera::Update() {
  const engine::Camera* camera = _mainCamera.Get();
  if (camera == nullptr || !_getWorldUp) return;
  const engine::Vector3 at = camera->GetTransform().Position();
  // The point looked at keeps the object's own x, so the object tilts toward the camera but does
  // not turn sideways. An object at (5, 0, 0) with the camera at (2, 10, -8) looks at (5, 10, -8).
  GetTransform().LookAt({GetTransform().Position().x, at.y, at.z}, _getWorldUp());
}

}  // namespace cairn
