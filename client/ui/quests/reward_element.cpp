/*
 * Fills a reward cell and animates a change of its count. The SetReward overloads share the same
 * steps: picture, count, rarity, then alpha. The count animation is a chain of tweens that swells
 * and recolours parts, so the resting scales and colour are recorded once and
 * CancelAddCountAnimation puts them back before a new run. MakeRewardElement builds a cell and
 * connects its parts to the element.
 */
#include "client/ui/quests/reward_element.h"

#include <cmath>

#include "client/core/game_core.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_widgets.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {

// The defaulted copy also takes the recorded scales, colour and recorded_, so a copy of an element
// that has recorded keeps those values and does not measure again.
RewardElement::RewardElement(const RewardElement& original) = default;
NamedRewardElement::NamedRewardElement(const NamedRewardElement& original) = default;

void RewardElement::Awake() { Record(); }

// Once, when its parts are known: at creation for a copy of a template, at the first count
// animation for an element wired up after it was made.
void RewardElement::Record() {
  // Needs both the icon and the label. The flag keeps a later call from measuring in the middle of
  // a pulse, when an icon at 1.35 times its size would be taken for the resting one.
  if (recorded_ || !_itemImg || !_countLabel) return;
  _oldRewardIconScale = _itemImg->GetTransform().LocalScale();
  _oldCountTextScale = _countLabel->GetTransform().LocalScale();
  _oldCountTextColor = _countLabel->GetColor();
  recorded_ = true;
}

// Clears the more-rewards text too, so a cell that showed "+3" can go back to a normal reward. An
// empty count hides the box behind it.
void RewardElement::CountText(const std::string& count) {
  if (_moreRewardText) _moreRewardText->SetText("");
  if (_countLabel) _countLabel->SetText(count);
  if (_countBg) _countBg->GetGameObject().SetActive(!count.empty());
}

// A null item means a reward known only by its picture, and its frame is hidden. Without a
// GameCore the frame is left as it was, since the definitions come from there.
void RewardElement::Rarity(const GameItemDef* item) {
  if (item == nullptr) {
    if (_rarityImage) _rarityImage->GetGameObject().SetActive(false);
    return;
  }
  if (GameCore* core = GameCore::Instance(GetWorld())) {
    GameItemExtensions::SetupRarity(*core->GetDefinitions(), *item, _rarityImage.Get());
  }
}

// Alpha is applied last, after the rarity step has worked on the frame. The lock is touched only
// by the overloads that take isLocked.
void RewardElement::SetReward(const SpriteRef& sprite, int count, float alpha) {
  if (_itemImg) {
    _itemImg->SetSprite(sprite);
    _itemImg->SetEnabled(true);
  }
  CountText(std::to_string(count));
  Rarity(nullptr);
  SetAlpha(alpha);
}

void RewardElement::SetReward(const GameItemDef& item, int count, float alpha) {
  if (_itemImg) {
    _itemImg->SetSprite(GameItemExtensions::LoadIcon(GetWorld(), &item));
    _itemImg->SetEnabled(true);
  }
  CountText(std::to_string(count));
  Rarity(&item);
  SetAlpha(alpha);
}

void RewardElement::SetReward(const SpriteRef& sprite, const std::string& count, float alpha, bool isLocked) {
  if (_itemImg) {
    _itemImg->SetSprite(sprite);
    // Off and on again, so the icon's object is rebuilt with its new picture.
    _itemImg->GetGameObject().SetActive(false);
    _itemImg->GetGameObject().SetActive(true);
    _itemImg->SetEnabled(true);
  }
  CountText(count);
  if (_lockIcon) _lockIcon->GetGameObject().SetActive(isLocked);
  Rarity(nullptr);
  SetAlpha(alpha);
}

// Both item overloads with a text count end in the virtual sprite overload, so a subclass that
// overrides that one is reached from here as well.
void RewardElement::SetReward(const GameItemDef& item, const std::string& count, float alpha, bool isLocked) {
  SetReward(item, GameItemExtensions::LoadIcon(GetWorld(), &item), count, alpha, isLocked);
}

void RewardElement::SetReward(const GameItemDef& item, const SpriteRef& sprite, const std::string& count, float alpha,
                              bool isLocked) {
  SetReward(sprite, count, alpha, isLocked);
  // The sprite overload has just hidden the frame with a null item, so the rarity is set again
  // here, and the alpha after it.
  Rarity(&item);
  SetAlpha(alpha);
}

// Changes the digits alone; unlike CountText it leaves the box and the more-rewards text as they
// are.
void RewardElement::SetCount(int count) {
  if (_countLabel) _countLabel->SetText(std::to_string(count));
}

void RewardElement::SetMoreReward(int count) {
  if (_moreRewardText) _moreRewardText->SetText("+" + std::to_string(count));
  // The parts are made transparent, not inactive, so the alpha passed to the next SetReward is
  // enough to bring them back.
  SetAlpha(0.0f);
}

void RewardElement::SetAlpha(float alpha) {
  auto fade = [alpha](engine::Graphic* graphic) {
    if (graphic != nullptr) UIExtensions::ChangeAlpha(*graphic, alpha);
  };
  fade(_itemImg.Get());
  fade(_countLabel.Get());
  fade(_rarityImage.Get());
}

void RewardElement::CancelAddCountAnimation() {
  // Recording comes before the restore below; otherwise an element wired up after creation would
  // be reset to the default scale of 1 instead of its own.
  Record();
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  if (_countLabel) {
    // Two kills for each part: the scale steps are started on the transforms, while the counting
    // and colour steps are started on the label. The text itself is not restored.
    tweens.Kill(_countLabel.Get());
    tweens.Kill(&_countLabel->GetTransform());
    _countLabel->GetTransform().SetLocalScale(_oldCountTextScale);
    _countLabel->SetColor(_oldCountTextColor);
  }
  if (_itemImg) {
    tweens.Kill(_itemImg.Get());
    tweens.Kill(&_itemImg->GetTransform());
    _itemImg->GetTransform().SetLocalScale(_oldRewardIconScale);
  }
}

// With the default times the icon grows for 0.25 s, then shrinks for 0.25 s while the counting
// waits 0.05 s and runs 0.4 s. At 0.7 s the label starts to swell and change colour for 0.3 s,
// then returns in another 0.3 s, ending at about 1.3 s.
void RewardElement::PlayAddCountAnimation(int lastCount, int newCount) {
  CancelAddCountAnimation();
  // The pulse of the icon starts the counting from its completion, so the animation needs both
  // parts.
  if (!_itemImg || !_countLabel) return;
  engine::Tweens* tweens = &engine::Tweens::Of(GetWorld());
  engine::Transform* icon = &_itemImg->GetTransform();
  engine::Transform* label = &_countLabel->GetTransform();
  engine::RichText* count = _countLabel.Get();
  const float half = _animationIconScaleTime / 2.0f;
  tweens->Scale(*icon, _oldRewardIconScale * _animationIconScale, half)
      .SetEase(_animationIconScaleEase)
      .OnComplete([this, tweens, icon, label, count, half, lastCount, newCount] {
        tweens->Scale(*icon, _oldRewardIconScale, half).SetEase(_animationIconScaleEase);
        // The counting runs on its own, 50 ms after the pulse.
        tweens->Value<int>(lastCount, newCount, _animationAddCountTime, [count](int value) { count->SetText(std::to_string(value)); })
            .SetDelay(0.05f)
            .SetEase(_animationAddCountEase)
            .SetTarget(count)
            .SetLink(*count)
            .OnComplete([this, tweens, label, count] {
              const float textHalf = _animationCountTextTime / 2.0f;
              tweens->Scale(*label, _oldCountTextScale * _animationCountTextScale, textHalf)
                  .SetEase(_animationCountTextEase)
                  .OnComplete([this, tweens, label, textHalf] { tweens->Scale(*label, _oldCountTextScale, textHalf); });
              tweens->ColorTo(*count, _animationCountTextColor, textHalf)
                  .SetEase(_animationCountTextEase)
                  .OnComplete([this, tweens, count, textHalf] { tweens->ColorTo(*count, _oldCountTextColor, textHalf); });
            });
      });
}

void NamedRewardElement::SetRewardName(const std::string& name) {
  TextGraphic label;
  label.SetTarget(_itemName.Get());
  // With no target for the wrapper the name is dropped.
  if (label.HasTarget()) label.SetText(name);
}

namespace {

// The lock and the more-rewards text as shares of the cell's side.
constexpr float kLockMargin = 0.05f;
// For the default side of 160 the margin is 8, the lock 43.2 wide and the more-rewards font 48.
constexpr float kLockSide = 0.27f;
constexpr float kMoreFont = 0.3f;

}  // namespace

RewardElement& MakeRewardElement(engine::RectTransform& parent, const std::string& name, float side) {
  engine::RectTransform& cell = Anchored(parent, name, {0.5f, 0.5f}, {0, 0}, {side, side});
  // A reward is shown as it will be won: no durability bar, and its count in rich text, over a
  // box of its own that hides while the count is empty.
  const ItemCellParts parts = BuildItemCellParts(cell, side, {.RichCount = true, .CountBack = true, .Durability = false});
  // The lock stands in the corner the cells keep for their marks.
  const float margin = side * kLockMargin;
  // Anchored to the top left corner; the y offset is negative because it goes down from the top
  // edge.
  engine::Image& lock = FlatImage(Anchored(cell, "Lock", {0, 1}, {margin, -margin}, {side * kLockSide, side * kLockSide}),
                                  engine::Color::White());
  lock.GetGameObject().SetActive(false);
  // The parts are assigned after the component is added, so an Awake run during AddComponent finds
  // none and records nothing; Record gets its chance later.
  auto& element = cell.GetGameObject().AddComponent<RewardElement>();
  element._itemImg = parts.Icon;
  element._countLabel = parts.RichCount;
  element._moreRewardText = &RichLabel(cell, "More", static_cast<int>(std::lround(side * kMoreFont)), engine::TextAnchor::MiddleCenter);
  element._countBg = parts.CountBack;
  element._lockIcon = &lock;
  element._rarityImage = parts.Rarity;
  return element;
}

}  // namespace cairn::ui
