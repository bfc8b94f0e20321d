#pragma once
// Quest entry points and their badges, and two small reward views:
//   OpenQuestsBtn        opens the quest window on the first tab with news
//   QuestButton          opens the quests while some quest's reward is not taken (else the
//                        click does nothing); its badge counts the quests not yet seen
//   QuestCounterNotif    lights while a quest of its type has not been seen
//   QuestBtnCounterUnit  "!" while an unseen quest, a reward for time online or the diary wants
//                        the player
//   RewardItemVsCount    an item and its count, its hint while pressed
//   RewardWindow         a reward window's parts; it has no behaviour of its own and no caller
// The quest window is asked for by its key. None of them issues a command.
//
//   AddHudQuestButton(hudRoot);   // the HUD's quest view button with the "!" badge

#include <vector>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"
#include "logic/progression/quest_defs.h"

namespace cairn {
class GameItemDef;
struct DiaryStateUpdateEvent;
struct ParameterQuestUpdatedEvent;
struct RewardForOnlineUnlockedByTimeEvent;
struct TakeRewardForOnlineEvent;
namespace engine {
class Button;
class ContentSizeFitter;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CounterUnit;

class OpenQuestsBtn final : public engine::Behaviour {
 public:
  OpenQuestsBtn() = default;
  OpenQuestsBtn(const OpenQuestsBtn&) = default;
  engine::Ref<engine::Button> _btn;

 protected:
  void Awake() override;
};

class QuestButton final : public engine::Behaviour {
 public:
  QuestButton() = default;
  QuestButton(const QuestButton& original) : engine::Behaviour(original), _counterUnit(original._counterUnit) {}
  engine::Ref<CounterUnit> _counterUnit;

  void OnParameterQuestUpdated(const ParameterQuestUpdatedEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  void Click();
  engine::Ref<engine::Button> _button;
  Lifetime lifetime_;
};

class QuestCounterNotif final : public engine::Behaviour {
 public:
  QuestCounterNotif() = default;
  QuestCounterNotif(const QuestCounterNotif& original)
      : engine::Behaviour(original), _counterUnit(original._counterUnit), _questType(original._questType) {}
  engine::Ref<CounterUnit> _counterUnit;
  QuestType _questType = QuestType::Endless;

  void OnParameterQuestUpdated(const ParameterQuestUpdatedEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  Lifetime lifetime_;
};

class QuestBtnCounterUnit final : public engine::Behaviour {
 public:
  QuestBtnCounterUnit() = default;
  QuestBtnCounterUnit(const QuestBtnCounterUnit& original) : engine::Behaviour(original), _counterUnit(original._counterUnit) {}
  engine::Ref<CounterUnit> _counterUnit;

  // Whether the badge is on now, by the table's order.
  bool NeedsAttention();
  void OnParameterQuestUpdated(const ParameterQuestUpdatedEvent& e);
  void OnTakeRewardForOnline(const TakeRewardForOnlineEvent& e);
  void OnRewardForOnlineUnlockedByTime(const RewardForOnlineUnlockedByTimeEvent& e);
  void OnDiaryStateUpdate(const DiaryStateUpdateEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  void Follow(bool subscribe);
  Lifetime lifetime_;
};

class RewardItemVsCount final : public engine::Behaviour, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  RewardItemVsCount() = default;
  RewardItemVsCount(const RewardItemVsCount& original)
      : engine::Behaviour(original), _icon(original._icon), _count(original._count) {}
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _count;

  void Setup(const GameItemDef& item, int count);
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  const GameItemDef* _currItem = nullptr;
};

// The parts of a reward window: a title, a description, a head picture, the reward items as
// RewardItemVsCount cells copied from the sample under the items' parent, and an OK button.
// Nothing shows it and it does nothing by itself.
class RewardWindow final : public engine::Behaviour {
 public:
  RewardWindow() = default;
  RewardWindow(const RewardWindow&) = default;
  engine::Ref<engine::Button> _okButton;
  engine::Ref<engine::Image> _headImage;
  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _descriptionText;
  engine::Ref<RewardItemVsCount> _sampleElement;
  engine::Ref<engine::Transform> _itemsParent;
  std::vector<engine::Ref<engine::Image>> _scrollImages;
  engine::Ref<engine::ContentSizeFitter> _contentSizeFitter;
};

// The HUD's quest view button (it opens the quest window as the view buttons do) with the "!"
// badge, in the HUD's top right.
void AddHudQuestButton(engine::GameObject& hudRoot);

}  // namespace cairn::ui
