#pragma once
// The HUD's two answers to a level-up, and the layout switch used beside them: a banner that grows in, shows the new level (and how many
// recipes opened) and fades out, and a button that stays while the level-up is unseen and opens
// the level-up pop-up from the last seen level to the current one.
//
// Several level-ups in one frame give one banner, for the last step; one that arrives while a
// banner shows is dropped. The banner hides 2.5 s after its start, 3.0 s when recipes opened. The
// button hides at its click, before the logic's update arrives.

#include <vector>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {
struct LevelUpEvent;
struct LevelUpModuleUpdateEvent;
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class LayoutElement;
class RectTransform;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class LevelUpUINotification final : public engine::Behaviour {
 public:
  LevelUpUINotification() = default;
  LevelUpUINotification(const LevelUpUINotification& original);

  engine::Ref<engine::Text> _lvlText;
  engine::Ref<engine::RectTransform> _lvlUpBg;
  engine::Ref<engine::CanvasGroup> _ornament;
  std::vector<engine::Ref<engine::RectTransform>> _arrows;
  engine::Ref<engine::Text> _newLvlText;
  engine::Ref<engine::RectTransform> _root;
  engine::Ref<engine::CanvasGroup> _rootCanvasGroup;
  engine::Ref<engine::Text> _recipesText;
  engine::Ref<engine::Image> _recipeTextBg;

  bool IsShow() const;
  bool NeedShow() const { return _needShow; }
  void Show(int lastLvl, int targetLvl);
  void OnLevelUp(const LevelUpEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void FadeOut();
  bool _needShow = false;
  Lifetime lifetime_;
};

class NewLevelBtn final : public engine::Behaviour {
 public:
  NewLevelBtn() = default;
  NewLevelBtn(const NewLevelBtn& original);

  engine::Ref<engine::RectTransform> _root;
  engine::Ref<engine::Button> _button;

  void Draw();
  void Draw(bool isActive);
  void OnUpdated(const LevelUpModuleUpdateEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Click();
  engine::Ref<engine::LayoutElement> _layoutElement;
  Lifetime lifetime_;
};

// Keeps its object out of the layout while it holds no children (an empty HUD container closes
// its gap).
class LayoutElementSwitcher final : public engine::Behaviour {
 public:
  LayoutElementSwitcher() = default;
  LayoutElementSwitcher(const LayoutElementSwitcher& original);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::LayoutElement> _layoutElement;
};

// The banner over the HUD's middle and the button beside the level indicator.
void AddLevelUpNotification(engine::GameObject& hudRoot);

}  // namespace cairn::ui
