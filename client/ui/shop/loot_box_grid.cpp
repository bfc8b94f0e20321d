/*
 * Draws a loot box's possible drops as a grid of cells, and moves and fades the small icons of
 * drops. LootBoxGrid::Show only stores the function that yields the drops; RedrawGrid calls it,
 * replaces all cells with clones of the template and fills them. Elements then picks out the cells
 * whose drop can still be won. LootBoxDropObject stands apart from the grid: Init prepares it, and
 * its flight and fade run as routines that can stop each other.
 */
#include "client/ui/shop/loot_box_grid.h"

#include <algorithm>
#include <cmath>

#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/ui_extensions.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace cairn::ui {

// ---- the cell ----

void LootBoxGridElement::Awake() { _bg = GetComponent<engine::Image>(); }

void LootBoxGridElement::SetReward(const GameItemDef* item, int count, float alpha) {
  engine::World& world = GetWorld();
  if (engine::Image* image = _itemImg.Get()) {
    image->SetEnabled(item != nullptr);
    image->SetSprite(item != nullptr ? GameItemExtensions::LoadIcon(world, item) : GameItemExtensions::SpriteRef());
  }
  // The count is written even when hidden: an amount of 1 sets "x 1" but switches the label off.
  if (engine::Text* label = _countLabel.Get()) {
    label->SetText("x " + std::to_string(count));
    label->SetEnabled(count > 1);
  }
  if (engine::Text* more = _moreRewardText.Get()) more->SetText("");
  if (_rarityIcon) {
    const IDefinitions* defs = hud::Definitions(world);
    if (item != nullptr && defs != nullptr) {
      GameItemExtensions::SetupRarity(*defs, *item, _rarityIcon.Get());
    } else {
      _rarityIcon->GetGameObject().SetActive(false);
    }
  }
  // Dimming goes to the icon, count and rarity one by one, so the cell's background keeps its full
  // strength. The canvas group is separate and fades the cell as a whole.
  SetAlpha(alpha);
}

void LootBoxGridElement::SetAlpha(float alpha) {
  if (_itemImg) UIExtensions::ChangeAlpha(*_itemImg, alpha);
  if (_countLabel) UIExtensions::ChangeAlpha(*_countLabel, alpha);
  if (_rarityIcon) UIExtensions::ChangeAlpha(*_rarityIcon, alpha);
}

void LootBoxGridElement::ResetCanvasGroup(float value) {
  if (_canvasGroup) _canvasGroup->SetAlpha(value);
}

float LootBoxGridElement::GroupAlpha() const { return _canvasGroup ? _canvasGroup->GetAlpha() : 1.0f; }

void LootBoxGridElement::SetHint(const GameItemDef* item) {
  GetGameObject().GetOrAddComponent<HintTouchHandler>().Setup(item, item != nullptr);
}

std::vector<engine::Image*> LootBoxGridElement::Images() const {
  std::vector<engine::Image*> images = GetComponentsInChildren<engine::Image>(true);
  // The search covers the cell's own object as well, so its background must be taken out. _bg is
  // set in Awake, so the cell has to be awake before this is called.
  std::erase(images, _bg.Get());
  return images;
}

std::vector<engine::Text*> LootBoxGridElement::Texts() const { return GetComponentsInChildren<engine::Text>(false); }

// ---- the grid ----

void LootBoxGrid::Show(DropsFunc drops) {
  if (engine::ScrollRect* fake = _fakeScroll.Get()) {
    // The blocking picture is found through the fake scroll's parent, so moving the fake scroll
    // elsewhere in the tree would lose it.
    if (engine::Transform* parent = fake->GetTransform().Parent()) _scrollModalBlocker = parent->GetGameObject().GetComponent<engine::Image>();
  }
  // 1 is the top of the list, so a newly shown box does not start at the last one's scroll
  // position.
  if (engine::ScrollRect* scroll = _elementsScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
  _allPossibleDropFunc = std::move(drops);
}

void LootBoxGrid::RedrawGrid() {
  engine::World& world = GetWorld();
  if (_scrollBarCanvasGroup) _scrollBarCanvasGroup->SetAlpha(1);
  if (_scrollModalBlocker) _scrollModalBlocker->SetEnabled(false);
  for (auto& cell : _elements) {
    // Removed at once, so that the old cells are not laid out beside the new ones added below.
    // Pointers got earlier from Elements are dead from here on.
    if (LootBoxGridElement* element = cell.Get()) world.DestroyImmediate(element->GetGameObject());
  }
  _elements.clear();
  const List<DropModule::PossibleDropResult> drops = _allPossibleDropFunc ? _allPossibleDropFunc() : List<DropModule::PossibleDropResult>{};
  const int count = static_cast<int>(drops.size());
  // Four drops with room for six make six cells, two of them placeholders, and the bar is hidden.
  // Fifteen drops with room for twelve make fifteen cells and show the bar.
  const int slots = std::max(count, _maxElementsOnScreen);
  LootBoxGridElement* prototype = _rewardTemplate.Get();
  engine::RectTransform* root = _rewardsRoot.Get();
  if (prototype == nullptr || root == nullptr) return;
  while (static_cast<int>(_elements.size()) < slots) {
    LootBoxGridElement& cell = world.Instantiate(*prototype, &root->GetTransform());
    cell.GetGameObject().GetOrAddComponent<HintTouchHandler>();
    _elements.emplace_back(cell);
  }
  if (_scrollBarCanvasGroup) _scrollBarCanvasGroup->SetAlpha(count > _maxElementsOnScreen ? 1.0f : 0.0f);
  const IDefinitions* defs = hud::Definitions(world);
  for (int i = 0; i < static_cast<int>(_elements.size()); ++i) {
    LootBoxGridElement& cell = *_elements[static_cast<std::size_t>(i)];
    const bool isDrop = i < count;
    cell.GetGameObject().SetActive(isDrop || i < _maxElementsOnScreen);
    // A placeholder stays active but fully transparent, so the layout keeps its place.
    cell.ResetCanvasGroup(isDrop ? 1.0f : 0.0f);
    cell.GameItem = nullptr;
    cell.Count = 0;
    cell.LockedToDrop = false;
    cell.SetHint(nullptr);
    if (!isDrop) continue;
    const DropModule::PossibleDropResult& drop = drops[static_cast<std::size_t>(i)];
    const GameItemDef* item = nullptr;
    // A drop whose definition is absent leaves item null: its cell shows no icon, has no hint and
    // is passed over by Elements.
    if (defs != nullptr) defs->TryGetValue(drop.Drop.Id, item);
    cell.SetReward(item, drop.Drop.Count, drop.IsLockedToDrop ? 1.0f / 3.0f : 1.0f);
    cell.SetHint(item);
    cell.LockedToDrop = drop.IsLockedToDrop;
    cell.GameItem = item;
    cell.Count = drop.Drop.Count;
  }
}

std::vector<LootBoxGridElement*> LootBoxGrid::Elements() const {
  std::vector<LootBoxGridElement*> shown;
  for (const auto& cell : _elements) {
    LootBoxGridElement* element = cell.Get();
    // ActiveInHierarchy also needs the parents to be active, so a hidden grid yields an empty
    // list.
    if (element != nullptr && element->GetGameObject().ActiveInHierarchy() && !element->LockedToDrop && element->GameItem != nullptr) {
      shown.push_back(element);
    }
  }
  return shown;
}

// ---- the flying drop ----

void LootBoxDropObject::Init(int counter, const GameItemDef& item) {
  ItemId = item.Id;
  // The fade works on this group, so Init comes before any fade; without the group, Fade destroys
  // the object as soon as its delay is over.
  _canvasGroup = &GetGameObject().GetOrAddComponent<engine::CanvasGroup>();
  if (_image) _image->SetSprite(GameItemExtensions::LoadIcon(GetWorld(), &item));
  Counter = counter;
  if (_counter) _counter->SetText(std::to_string(counter));
  GetGameObject().GetOrAddComponent<HintTouchHandler>().Setup(&item, true);
}

float LootBoxDropObject::Alpha() const { return _canvasGroup ? _canvasGroup->GetAlpha() : 1.0f; }

void LootBoxDropObject::FlyTo(engine::RectTransform& target, float delay) {
  // The target is held as a Ref, not a plain reference, since it may be destroyed during the delay
  // or the flight; Fly then ends.
  engine::Ref<engine::RectTransform> to(&target);
  StartRoutine([this, to, delay](async::CancellationToken stop) { return Fly(to, delay, std::move(stop)); });
}

void LootBoxDropObject::ForceFlyTo(engine::RectTransform& target) {
  // Stops a fade as well as an earlier flight, waiting ones included, so that only the new flight
  // runs.
  StopAllRoutines();
  FlyTo(target, 0);
}

void LootBoxDropObject::FadeOut(float delay) {
  // Runs beside a flight without stopping it. A flight that ends first stops this routine, even
  // while it still waits out its delay.
  StartRoutine([this, delay](async::CancellationToken stop) { return Fade(delay, std::move(stop)); });
}

void LootBoxDropObject::ForceFade() {
  StopAllRoutines();
  FadeOut(0);
}

async::Task<void> LootBoxDropObject::Fly(engine::Ref<engine::RectTransform> target, float delay, async::CancellationToken stop) {
  co_await WaitSeconds(delay, stop);
  auto* rect = GetComponent<engine::RectTransform>();
  while (rect != nullptr && target) {
    // Both are anchored positions, so icon and target need the same parent space and anchors for
    // the icon to land on the target. They are read each frame, so a moving target is followed.
    const engine::Vector2 at = rect->GetAnchoredPosition();
    const engine::Vector2 to = target->GetAnchoredPosition();
    const engine::Vector2 delta{to.x - at.x, to.y - at.y};
    const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // The speed shrinks with the distance, so without this limit the approach could go on
    // endlessly. It also keeps the division by d below away from zero.
    if (d <= 1) break;
    _speed = d * _flySpeed;
    const float step = _speed * GetWorld().Time().DeltaTime();
    // A step covers _flySpeed times the frame time of the remaining way, capped at the target. At
    // 300 away, speed 5 and a frame of 0.02 s, the step is 30 and 270 remain; with the default 100
    // the step would be 600, so the icon lands in that frame.
    rect->SetAnchoredPosition(step >= d ? to : engine::Vector2{at.x + delta.x / d * step, at.y + delta.y / d * step});
    co_await WaitEndOfFrame(stop);
  }
  // Arrived: a fade under way stops too.
  StopAllRoutines();
}

async::Task<void> LootBoxDropObject::Fade(float delay, async::CancellationToken stop) {
  co_await WaitSeconds(delay, stop);
  engine::CanvasGroup* group = _canvasGroup.Get();
  while (group != nullptr && group->GetAlpha() > 0) {
    // Four units of alpha a second take a fully visible icon to zero in a quarter of a second, and
    // the clamp keeps the last step from going below zero.
    group->SetAlpha(std::max(0.0f, group->GetAlpha() - 4.0f * GetWorld().Time().DeltaTime()));
    co_await WaitEndOfFrame(stop);
  }
  GetWorld().Destroy(GetGameObject());
  StopAllRoutines();
}

}  // namespace cairn::ui
