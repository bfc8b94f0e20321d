#pragma once
// The right-hand side of the quest window: the selected quest's title (with a completed line
// when done), description, conditions and two reward panels, the regular one and the premium
// one, with the button that claims the reward. Showing a quest marks it seen. The reward that
// applies is the premium one exactly when the player has premium and the quest has a premium
// reward; then the regular panel is hidden, otherwise the premium panel is shown locked.
//
//   panel.SetQuest(quest);   // also again on each premium change while the panel is enabled
//
// A reward item without a definition is logged and its cell hidden; the others stay.

#include <string>
#include <utility>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {
class QuestConditionsConfig;
class QuestConfig;
struct PremiumActivateEvent;
struct PremiumDeactivateEvent;
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class RichText;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class QuestConditionElementAbstract;
class RewardElement;

// Item id (or "exp") and count, in the order shown.
using QuestRewardList = std::vector<std::pair<std::string, int>>;

class QuestRewardPanel : public engine::Behaviour {
 public:
  QuestRewardPanel() = default;
  QuestRewardPanel(const QuestRewardPanel& original);

  engine::Ref<RewardElement> _elementPrefab;
  engine::Ref<engine::Transform> _elementsRoot;
  engine::Ref<engine::Button> _takeRewardBtn;
  engine::Ref<engine::Button> _inventoryFullBtn;

  engine::Button* OnTakeBtnClick() const { return _takeRewardBtn.Get(); }
  const std::vector<engine::Ref<RewardElement>>& Elements() const { return _elements; }

  void SetRewards(const QuestRewardList& rewards);
  // The take button when both hold; the inventory-full button when show holds and active not.
  void SetupButtons(bool show, bool active);
  void Hide();

 private:
  std::vector<engine::Ref<RewardElement>> _elements;
};

class LockableQuestRewardPanel final : public QuestRewardPanel {
 public:
  LockableQuestRewardPanel() = default;
  LockableQuestRewardPanel(const LockableQuestRewardPanel& original) = default;

  engine::Ref<engine::GameObject> _unlockBtn;
  engine::Ref<engine::CanvasGroup> _lockView;
  float _lockAlpha = 0.5f;

  void SetLock(bool isLocked);
};

class QuestConditionsPanel final : public engine::Behaviour {
 public:
  QuestConditionsPanel() = default;
  QuestConditionsPanel(const QuestConditionsPanel& original);

  engine::Ref<QuestConditionElementAbstract> _condElementPrefab;
  engine::Ref<engine::Transform> _conditionsRoot;

  void SetQuest(const QuestConfig& quest);
  void Draw();
  const std::vector<engine::Ref<QuestConditionElementAbstract>>& Rows() const { return _conditionElements; }

 private:
  const QuestConfig* _questConfig = nullptr;
  std::vector<engine::Ref<QuestConditionElementAbstract>> _conditionElements;
  std::vector<const QuestConditionsConfig*> _conditions;
};

class QuestInfoPanel final : public engine::Behaviour {
 public:
  QuestInfoPanel() = default;
  QuestInfoPanel(const QuestInfoPanel& original);

  engine::Ref<engine::RichText> _titleLabel;
  engine::Ref<engine::Text> _descrLabel;
  engine::Ref<engine::Transform> _descrTextContainer;
  engine::Ref<QuestRewardPanel> _rewardView;
  engine::Ref<LockableQuestRewardPanel> _premiumRewardView;
  engine::Ref<QuestConditionsPanel> _conditionsView;

  void SetQuest(const QuestConfig& quest);
  const QuestConfig* Quest() const { return _quest; }
  // The pairs of items in their order, then ("exp", exp) above 0, then ("coins", money) above 0.
  template <class Items>
  static QuestRewardList FormRewards(const Items& items, int money, int exp) {
    QuestRewardList rewards;
    for (const auto& [id, count] : items) rewards.emplace_back(id, count);
    if (exp > 0) rewards.emplace_back("exp", exp);
    if (money > 0) rewards.emplace_back("coins", money);
    return rewards;
  }

  void OnPremiumActivate(const PremiumActivateEvent& e);
  void OnPremiumDeactivate(const PremiumDeactivateEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetupRewardsButtons(bool canShow);
  void Redraw();

  const QuestConfig* _quest = nullptr;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
