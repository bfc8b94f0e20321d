#pragma once
// The gender and appearance windows. The gender window picks the female or the male avatar:
// the first choice is free, every later one costs ChangeGenderPrice coins after a confirmation;
// the back key does nothing on it. The appearance window has one row per appearance kind that
// steps round that kind's choices on a turning avatar; save stores one choice per row, closing
// (also by the back key) keeps the stored looks. Both are destroyed when left, so each opening
// builds them anew. A stored choice that names no customization shows its kind's first.
//
//   auto* gender = WindowByKey<ChangeGenderView>(world, window_keys::kChangeGenderView, "the scene loader");
//   gender->AddExitAction([&world] { ShowWindowByKey(world, window_keys::kCustomizationView, "the gender window"); });
//
// Commands go through the facade: ChangeGender (refused without the coins, the window then
// stays as it was), SetCustomization, SetAsSeenOnStart, SetAsSeenGenderForOld. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"
#include "logic/survival/customization_module.h"

namespace cairn {
enum class Gender : std::int32_t;
class GameConstantsDef;
}  // namespace cairn

namespace cairn::engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

class InventoryPlayerRender;

// A picture showing an avatar made from a template, turned by dragging.
class CustomizationRenderSetter final : public engine::Behaviour, public engine::DragHandler {
 public:
  CustomizationRenderSetter() = default;
  CustomizationRenderSetter(const CustomizationRenderSetter& original);

  engine::Ref<engine::GameObject> _renderInventoryAvatar;  // template
  float _instantiateOffset = 0;

  InventoryPlayerRender* GetOrInstantiateAvatar();
  void OnDrag(engine::PointerEventData& data) override;

 protected:
  void OnEnable() override { GetOrInstantiateAvatar(); }
  void OnDisable() override;

 private:
  engine::Ref<InventoryPlayerRender> _instaniatedAvatar;
};

// The module's gender number (1 male, 2 female) of a shown gender, and back (2 female, else male).
int32_t LogicGenderOf(Gender gender);

class ChangeGenderView final : public UiWindow<ChangeGenderView>, public IBackButtonHandler {
 public:
  ChangeGenderView() = default;
  ChangeGenderView(const ChangeGenderView& original);

  engine::Ref<CustomizationRenderSetter> _renderSetterFemale;
  engine::Ref<CustomizationRenderSetter> _renderSetterMale;
  engine::Ref<engine::Image> _selectedFemale;
  engine::Ref<engine::Image> _selectedMale;
  engine::Ref<engine::Button> _freeChange;
  engine::Ref<engine::Button> _notFreeChange;
  engine::Ref<engine::GameObject> _changed;
  engine::Ref<engine::Button> _closeButton;

  // Runs on the close button's and the free choice's clicks.
  void AddExitAction(std::function<void()> action);
  void SetCurrentGender(Gender gender);
  Gender CurrentSelectedGender() const { return _currentSelectedGender; }
  void HandleBackButton() override {}

 protected:
  void Start() override;

 private:
  void FreeChoice();
  void PaidChange();
  void PaidConfirm();
  bool GenderChosen() const;
  Gender StoredGender() const;

  uint32_t price_ = 0;
  Gender _currentSelectedGender{};
};

// One appearance row: previous, next and the swatch of a colour choice.
class CustomizationUnit final : public engine::Behaviour {
 public:
  CustomizationUnit() = default;
  CustomizationUnit(const CustomizationUnit& original);

  engine::Ref<engine::Button> _prevBtn;
  engine::Ref<engine::Button> _nextBtn;
  engine::Ref<engine::Image> _image;
  CustomizationType _customizationType = CustomizationType::SkinColor;
  std::function<void()> OnClickPrev = [] {};
  std::function<void()> OnClickNext = [] {};
  const Customization* Value = nullptr;

  CustomizationType GetCustomizationType() const { return _customizationType; }
  void Colorize(engine::Color color);
  // Only a text that reads as an HTML colour changes the swatch.
  void Colorize(const std::string& htmlColor);

 protected:
  void Awake() override;
};

class CustomizationView final : public UiWindow<CustomizationView>, public IBackButtonHandler {
 public:
  CustomizationView() = default;
  CustomizationView(const CustomizationView& original);

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _saveBtn;
  engine::Ref<engine::Button> _changeGenderButton;
  engine::Ref<CustomizationRenderSetter> _inventoryRenderSetter;

  const CustomizationUnit* Row(CustomizationType type) const;
  void Step(CustomizationType type, bool forward);
  void Exit(bool isSaved);
  void HandleBackButton() override { Exit(false); }
  void OnChangeGender(const ChangeGenderEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Customize(CustomizationUnit& unit, const Customization* value);
  void ApplyGender();

  std::map<CustomizationType, engine::Ref<CustomizationUnit>> _customizationUnits;
  std::map<CustomizationType, std::vector<const Customization*>> _customizationsQueues;
  std::map<std::string, const Customization*, std::less<>> _all;
  bool exiting_ = false;
  Lifetime lifetime_;
};

// Both windows' templates and keys.
void InstallCustomizationViews(engine::World& world);

}  // namespace cairn::ui
