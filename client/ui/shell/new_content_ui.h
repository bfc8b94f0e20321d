#pragma once
// The new-content pop-up: the items the logic put into the mail at this session's start because
// the player had lost them, one cell each, and a button to the mail. Each showing lists the
// current items and marks them seen (the ProcessSeenChanges command), so the session-start
// sequence does not show it again. RewardObjectUI is an icon with a number.
//
//   UiWindowsManager::Instance(world).Show<NewContentUI>();

#include <string>
#include <vector>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"
#include "engine/scene/component.h"

namespace cairn::engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

namespace loot_box {
class RewardElement;
}

class NewContentUI final : public UiWindow<NewContentUI, PopUp> {
 public:
  NewContentUI() = default;
  NewContentUI(const NewContentUI& original);

  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _openMainBtn;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<engine::RectTransform> _content;
  engine::Ref<loot_box::RewardElement> _elementTemplate;

  const std::vector<engine::Ref<loot_box::RewardElement>>& Elements() const { return _elements; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  std::vector<engine::Ref<loot_box::RewardElement>> _elements;
};

class RewardObjectUI final : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _rewardImage;
  engine::Ref<engine::Text> _rewardCounter;

  void Init(const std::string& imageName, int count);
};

void InstallNewContentPopUp(engine::World& world);

}  // namespace cairn::ui
