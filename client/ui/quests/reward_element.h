#pragma once
// The one cell that shows a reward in the windows that list rewards: an icon, a count, and the
// optional rarity background, lock icon and more-rewards text ("+3" for three more). It can
// play a count change: the icon pulses, the number counts up, then it pulses and flashes.
//
//   element.SetReward(world, item, 5, 1.0f);          // icon, "5", the item's rarity
//   element.SetMoreReward(3);                         // only "+3" stays visible
//   element.PlayAddCountAnimation(5, 12);
//
// Every operation checks which of the optional parts the element has.

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace cairn {
class GameItemDef;
namespace engine {
class Image;
class RectTransform;
class RichText;
class Sprite;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class RewardElement : public engine::Behaviour {
 public:
  RewardElement() = default;
  RewardElement(const RewardElement& original);

  engine::Ref<engine::Image> _itemImg;
  engine::Ref<engine::RichText> _countLabel;
  engine::Ref<engine::RichText> _moreRewardText;
  engine::Ref<engine::Image> _countBg;
  engine::Ref<engine::Image> _lockIcon;
  engine::Ref<engine::Image> _rarityImage;
  engine::Ease _animationIconScaleEase = engine::Ease::Linear;
  float _animationIconScale = 1.35f;
  float _animationIconScaleTime = 0.5f;
  engine::Ease _animationAddCountEase = engine::Ease::Linear;
  float _animationAddCountTime = 0.4f;
  engine::Ease _animationCountTextEase = engine::Ease::Linear;
  float _animationCountTextScale = 1.35f;
  float _animationCountTextTime = 0.6f;
  engine::Color _animationCountTextColor{0.0f, 1.0f, 0.0f, 1.0f};

  using SpriteRef = std::shared_ptr<const engine::Sprite>;

  virtual void SetRewardName(const std::string& name) { (void)name; }
  void SetReward(const SpriteRef& sprite, int count, float alpha);
  void SetReward(const GameItemDef& item, int count, float alpha);
  virtual void SetReward(const SpriteRef& sprite, const std::string& count, float alpha, bool isLocked);
  void SetReward(const GameItemDef& item, const std::string& count, float alpha, bool isLocked);
  void SetReward(const GameItemDef& item, const SpriteRef& sprite, const std::string& count, float alpha, bool isLocked);

  void SetCount(int count);
  void SetMoreReward(int count);
  void SetAlpha(float alpha);
  void PlayAddCountAnimation(int lastCount, int newCount);
  void CancelAddCountAnimation();

 protected:
  void Awake() override;

 private:
  void Record();
  void CountText(const std::string& count);
  void Rarity(const GameItemDef* item);

  engine::Vector3 _oldRewardIconScale{1, 1, 1};
  engine::Vector3 _oldCountTextScale{1, 1, 1};
  engine::Color _oldCountTextColor;
  bool recorded_ = false;
};

// A reward element with a name label.
class NamedRewardElement final : public RewardElement {
 public:
  NamedRewardElement() = default;
  NamedRewardElement(const NamedRewardElement& original);
  // The name's label (a plain or a rich text), written through the text wrapper.
  engine::Ref<engine::Component> _itemName;
  void SetRewardName(const std::string& name) override;
};

// The reward cell of the reward lists, built under the parent: a square of the side with the
// item cell's rarity frame, icon and count on a box, a lock and the more-rewards text; a
// template for the lists to copy.
RewardElement& MakeRewardElement(engine::RectTransform& parent, const std::string& name, float side = 160);

}  // namespace cairn::ui
