#pragma once
// The diary's progress entries: one per reward holder (a chapter or a diary quest), a title with
// the holder's progress, a row of reward cells (the common rewards, then the special ones) and a
// take button. The chapter's entry heads the diary window; each diary quest of the chapter has
// its own entry below.
//
//   entry.Setup(&chapter, {});   // reads the holder's progress and reward flags at once
//
// The take button has four states: usable while rewards are due; shown but not usable while the
// holder is not completed; usable with the special-track picture while only locked special
// rewards remain (a press then takes nothing); hidden once everything is taken. A take runs the
// diary's TakeAvailableRewards; when the logic reports the holder changed, its taken cells fade
// one after another (the first after _delayBeforeCompleting, each next _delayBetweenCompleting
// later, counting cells that were taken already). A row shows at most as many rewards as it has
// cells.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {
class DiaryModule;
class GameItemDef;
class IDiaryRewards;
struct DiaryElementStateChanged;
struct ParameterQuestUpdatedEvent;
class QuestConditionsConfig;
struct UpdateDiaryElementProgressEvent;
namespace statistic_events {
struct StatsChangedEvent;
}  // namespace statistic_events
namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class HintTouchHandler;

// The diary's direct reads; none before the game core is ready.
const DiaryModule* DiaryReads(engine::World& world);

// One reward cell of the diary (also the all-rewards pop-up's).
class DiaryRewardElement final : public engine::Behaviour {
 public:
  DiaryRewardElement() = default;
  DiaryRewardElement(const DiaryRewardElement& original) = default;

  engine::Ref<engine::Image> _itemImg;
  engine::Ref<engine::Text> _countLabel;
  engine::Ref<engine::Image> _iconLock;
  engine::Ref<engine::Image> _rarityImage;
  engine::Ref<HintTouchHandler> _hintTouchHandler;
  engine::Ref<engine::Image> _checkBox;
  engine::Ref<engine::Image> _slotImg;
  std::shared_ptr<const engine::Sprite> _specialSlotSprite;

  // item may be null (no such item): no icon, no hint, no rarity.
  void SetReward(const GameItemDef* gameItem, int count);
  void SetIsSpecial(bool special);
  void SetLock(bool locked);
  void SetComplete(bool done);
  // Fades the icon from startAlpha to endAlpha after delay, then shows it taken; nothing when it
  // shows taken already.
  void SetComplete(float startAlpha, float endAlpha, float delay, float duration);
  void SetAlpha(float alpha) { SetIconAlpha(alpha); }
  void SetIconAlpha(float alpha);
  static void ChangeImageAlpha(engine::Image* image, float alpha);
  bool IsCompleted() const { return _isCompleted; }

 private:
  bool _isCompleted = false;
};

// An entry's reward row and its take button.
class DiaryRewards final : public engine::Behaviour {
 public:
  DiaryRewards() = default;
  DiaryRewards(const DiaryRewards& original);

  engine::Ref<engine::Button> _takeBtn;
  engine::Ref<engine::Text> _btnText;
  std::vector<engine::Ref<DiaryRewardElement>> _rewardsElements;
  float _disabledAlpha = 0.4f;
  float _delayBeforeCompleting = 0.2f;
  float _delayBetweenCompleting = 0.15f;
  float _durationCompleting = 0.3f;

  void Setup(const IDiaryRewards& rewardsContainer);
  void SetTakingInteractable(bool interactable);
  void SetTakingVisible(bool visible);
  // None restores the authored picture.
  void SetTakeButtonSprite(std::shared_ptr<const engine::Sprite> sprite);
  void UnlockRewards();
  engine::Button* TakeButton() const { return _takeBtn.Get(); }
  const IDiaryRewards* RewardsContainer() const { return _rewardsContainer; }

  void OnElementStateChanged(const DiaryElementStateChanged& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const IDiaryRewards* _rewardsContainer = nullptr;
  Lifetime lifetime_;
};

class BaseDiaryProgress : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _title;
  std::shared_ptr<const engine::Sprite> _battlePassBtnSprite;
  engine::Ref<DiaryRewards> _rewards;
  std::string Id;

  void Setup(const IDiaryRewards& rewardsContainer, std::function<void()> onRewardsUnavailable);
  void SetTitle(const std::string& title);
  void TryTakeRewards();

  void CheckProgress(const UpdateDiaryElementProgressEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  BaseDiaryProgress() = default;
  BaseDiaryProgress(const BaseDiaryProgress& original);

  virtual void ShowProgress(int completed, int goal) = 0;
  virtual void SetupOwn() = 0;
  virtual void EnableOwn() = 0;
  virtual void DisableOwn() = 0;

  void OnEnable() override;
  void OnDisable() override;
  void UpdateProgress();
  void CheckTakeButtonInteractable();

 private:
  std::function<void()> _onRewardsUnavailable;
  Lifetime lifetime_;
};

// The chapter's header: "<title> done/total".
class ChapterDiaryProgress final : public BaseDiaryProgress {
 public:
  ChapterDiaryProgress() = default;
  ChapterDiaryProgress(const ChapterDiaryProgress& original);

  std::string _titleText;  // localisation key of the header text

  void OnParameterQuestUpdated(const ParameterQuestUpdatedEvent& e);
  const std::vector<std::string>& QuestIds() const { return _questsIds; }

 protected:
  void ShowProgress(int completed, int goal) override;
  void SetupOwn() override;
  void EnableOwn() override;
  void DisableOwn() override;

 private:
  std::vector<std::string> _questsIds;
};

// A diary quest's entry: its title (its text a format of the goal), "done/goal" and a check mark.
class QuestDiaryProgress final : public BaseDiaryProgress {
 public:
  QuestDiaryProgress() = default;
  QuestDiaryProgress(const QuestDiaryProgress& original);

  engine::Ref<engine::Text> _progressText;
  engine::Ref<engine::GameObject> _fillCheckbox;

  void OnStatsChanged(const statistic_events::StatsChangedEvent& e);

 protected:
  void ShowProgress(int completed, int goal) override;
  void SetupOwn() override;
  void EnableOwn() override;
  void DisableOwn() override;

 private:
  void SetQuestTitle(int goal);
  const QuestConditionsConfig* _condition = nullptr;
};

}  // namespace cairn::ui
