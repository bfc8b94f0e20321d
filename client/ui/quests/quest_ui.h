#pragma once
// The quest window: the quests of one type that the player has taken and not yet been rewarded
// for, grouped by category (story first, then the rest), and the selected quest in the info
// panel, where its reward is claimed. The tab bar above switches types; types with a window of
// their own open that window by key.
//
//   quests.ShowWithQuestType(QuestType::Endless);   // the first listed quest selected
//   quests.ShowForQuest(quest);                     // its type's list with it selected (a diary
//                                                   // or daily quest opens its own window)
//   quests.ShowWithCounterOrFirst();                // the first tab with a badge, else Endless
//
// The list follows quest changes and statistics while the window is active: claiming the
// selected quest's reward removes its element and selects the next; claiming the last one
// deactivates the window's object (no close event). Registered under "UI/QuestUI" by
// InstallQuestWindows (quest_templates.h), with ShowWithCounterOrFirst as its opener.

#include <map>
#include <string>
#include <vector>

#include "client/ui/ui_window.h"
#include "client/ui/windows/toggle_group_quest.h"
#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "logic/progression/quest_defs.h"

namespace cairn {
struct ParameterQuestUpdatedEvent;
namespace statistic_events {
struct StatsChangedEvent;
}  // namespace statistic_events
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class GridLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class QuestInfoPanel;
class QuestUI;

struct QuestListElementModel {
  const QuestConfig* Quest = nullptr;
  QuestUI* RootView = nullptr;
};

class QuestListElement final : public engine::Behaviour {
 public:
  static constexpr engine::Color TextColorCompleted{0x8C / 255.0f, 0xEA / 255.0f, 0x71 / 255.0f, 1.0f};
  static constexpr engine::Color TextColorDefault{0xF2 / 255.0f, 0xF2 / 255.0f, 0xF2 / 255.0f, 1.0f};

  QuestListElement() = default;
  QuestListElement(const QuestListElement& original);

  engine::Ref<engine::GameObject> _highLightCompleted;
  engine::Ref<engine::GameObject> _highLightSelected;
  engine::Ref<engine::Text> _questNameText;
  engine::Ref<engine::Image> _icon;

  const QuestListElementModel* Model() const { return _model.Quest != nullptr ? &_model : nullptr; }
  bool IsOn() const { return _isOn; }
  void Draw();
  void SetIsOn(bool isOn) { _isOn = isOn; }
  void SetModel(const QuestListElementModel* model) { _model = model != nullptr ? *model : QuestListElementModel{}; }
  engine::RectTransform* GetRectTransform() const { return _rectTransform.Get(); }
  float GetHeight() const;

 protected:
  void Awake() override;

 private:
  void Click();

  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Button> _btn;
  QuestListElementModel _model;
  bool _isOn = false;
};

class QuestElementGroup final : public engine::Behaviour {
 public:
  QuestElementGroup() = default;
  QuestElementGroup(const QuestElementGroup& original);

  engine::Ref<engine::GridLayoutGroup> _layoutGroup;
  engine::Ref<engine::Text> _titleText;

  void Clear() { _elements.clear(); }
  void AddElement(QuestListElement& element);
  bool HasElements() const { return !_elements.empty(); }
  float GetHeight() const;
  void RefreshTitleText(const std::string& text);
  void Refill();

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
  std::vector<engine::Ref<QuestListElement>> _elements;
};

class QuestElementLayout final : public engine::Behaviour {
 public:
  QuestElementLayout() = default;
  QuestElementLayout(const QuestElementLayout& original);

  engine::Ref<QuestElementGroup> _groupTemplate;
  engine::Ref<engine::ScrollRect> _elementsScrollRect;
  engine::Ref<engine::CanvasGroup> _scrollBarCanvasGroup;

  void Setup(const std::vector<engine::Ref<QuestListElement>>& elements);
  void ScrollToElement(QuestListElement& element);
  QuestElementGroup* GroupOf(QuestCategory category) const;
  float Height() const { return _height; }

 private:
  std::map<QuestCategory, engine::Ref<QuestElementGroup>> _groups;
  float _height = 0.0f;
};

class QuestUI final : public UiWindow<QuestUI>, public IBackButtonHandler, public IQuestTypeWindow {
 public:
  QuestUI() = default;
  QuestUI(const QuestUI& original);

  engine::Ref<ToggleGroupQuest> _toggles;
  engine::Ref<QuestListElement> _elementPrefab;
  engine::Ref<engine::Transform> _elementsRoot;
  engine::Ref<QuestInfoPanel> _questInfoPanel;
  engine::Ref<engine::ScrollRect> _elementsScrollRect;
  engine::Ref<QuestElementLayout> _elementLayout;

  cairn::QuestType QuestType = cairn::QuestType::Endless;

  cairn::QuestType ShownQuestType() const override { return QuestType; }
  void ShowWithQuestType(cairn::QuestType questType) override;
  void ShowForQuest(const QuestConfig& quest);
  void ShowWithCounterOrFirst();
  void NotifyOnSelect(QuestListElement* element);
  void HandleBackButton() override;

  QuestListElement* CurrentElement() const { return _currentElement.Get(); }
  const std::vector<engine::Ref<QuestListElement>>& CurrentElements() const { return _currentElements; }
  const std::vector<engine::Ref<QuestListElement>>& Elements() const { return _elements; }

  void OnParameterQuestUpdated(const ParameterQuestUpdatedEvent& e);
  void OnStatsChanged(const statistic_events::StatsChangedEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void GenerateEmptyElements(std::size_t count);
  void FillElements(const std::vector<const QuestConfig*>& quests);
  void SortElements();
  void ForceSelectQuest(const std::string& questId);
  void SetQuestInfoPanel(const QuestConfig* quest);
  void DrawNewElement(const std::string& questId);
  QuestListElement* ActiveElementOf(const std::string& questId) const;
  bool IsListed(const QuestConfig& quest) const;
  void ValidateTemporaryQuests();
  void Follow(bool subscribe);

  std::vector<engine::Ref<QuestListElement>> _elements;
  engine::Ref<QuestListElement> _currentElement;
  std::vector<engine::Ref<QuestListElement>> _currentElements;
  std::vector<const QuestConfig*> _allActiveQuests;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
