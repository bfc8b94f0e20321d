#pragma once
// The pets window of the home base: the enclosure's storages, the card of the selected pet (its
// model, name with rename, rarity, gender, level and experience, abilities, growth countdown and
// the pet controls), a no-pet view leading to the pets tab of the shop, and the tab strip of the
// three enclosure windows.
//
//   UiWindowsManager::Instance(world).Show<PetsMainUI>();    // or by its key window_keys::kPetsMainUI
//
// Every change is a pets-module command; the card and the storages redraw from the module's
// providers and events. Each showing starts with nothing selected; while the window stays open
// the card remembers the pet it showed, so selecting it again only refreshes it. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/ui/pets/pet_widgets.h"
#include "client/ui/pets/pets_enclosure_view.h"
#include "client/ui/pets/pets_utils.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn {
struct EnclosureExhaustionEvent;
struct PetState;
struct PetStateChanged;
struct ReleasePetEvent;
namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class ModelRenderController;
class PetAbilitiesView;
namespace hud {
class GlintProgressIndication;
}

// A pet's model drawn in a window, chosen by the view's model kind; a baby's is moved by the
// small-model offset.
class PetModel final : public engine::Behaviour {
 public:
  PetModel() = default;
  PetModel(const PetModel& original);

  engine::Ref<ModelRenderController> _modelRenderController;
  PetPrefabType _prefabType = PetPrefabType::Idle;
  engine::Vector3 _smallModelOffset{};

  // The same model name keeps the model shown.
  void Setup(const PetState& petState);
  void Clear();
  const std::string& ShownName() const { return _lastPrefabName; }

 private:
  std::string _lastPrefabName;
};

// The strip of tabs switching between the three enclosure windows: info, feeder, pets.
class PetsViewButtonsGroup final : public engine::Behaviour {
 public:
  struct PetsViewBtn {
    engine::Ref<engine::GameObject> OnState;
    engine::Ref<engine::GameObject> OffState;
    engine::Ref<engine::Button> ViewBtn;
  };

  PetsViewButtonsGroup() = default;
  PetsViewButtonsGroup(const PetsViewButtonsGroup& original);

  PetsViewBtn _infoView;
  PetsViewBtn _feederView;
  PetsViewBtn _petsView;

  void Setup(IUiWindow& parentWindow);

 private:
  void SetupBtn(PetsViewBtn& tab, std::string_view windowKey);
  static void SetIsOn(PetsViewBtn& tab, bool on);
  // Hides the window the strip sits in; throws std::logic_error for a window of no enclosure.
  void HideCurrent();

  IUiWindow* _parentWindow = nullptr;
};

// The card of the pet selected in the pets window.
class MainPetView final : public engine::Behaviour {
 public:
  static constexpr const char* GROWTH_NO_FOOD_KEY = "pet_growth_no_food_key";
  static constexpr const char* GROWTH_NO_WATER_KEY = "pet_growth_no_water_key";
  static constexpr const char* GROWTH_NO_WATER_FOOD_KEY = "pet_growth_no_water_food_key";
  static constexpr const char* GROWTH_TIMER_KEY = "pet_will_raise_after_timer_key";

  MainPetView() : _growthTimer(*this) {}
  MainPetView(const MainPetView& original);
  ~MainPetView() override { _growthTimer.Destroy(); }

  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Text> _rarityLabel;
  engine::Ref<engine::Text> _level;
  engine::Ref<engine::GameObject> _femaleIcon;
  engine::Ref<engine::GameObject> _maleIcon;
  engine::Ref<PetAbilitiesView> _abilities;
  engine::Ref<PetModel> _petModel;
  engine::Ref<engine::Text> _stats;
  engine::Ref<engine::Slider> _expProgress;
  engine::Ref<hud::GlintProgressIndication> _expProgressIndication;
  engine::Ref<engine::Text> _speedUpCostLabel;
  engine::Ref<engine::Text> _raiseTimerLabel;
  engine::Ref<engine::Button> _raisePetBtn;
  engine::Ref<engine::Button> _changeNameBtn;
  engine::Ref<engine::Button> _showAllAbilitiesBtn;

  void Init(const Controls& controls);
  void Show(int32_t petId);
  void HandleDisabled();
  std::optional<int32_t> PetId() const { return _petId; }
  const MinuteSecondTimer& GrowthTimer() const { return _growthTimer; }

  void OnPetStateChanged(const PetStateChanged& e);
  void OnExhaustion(const EnclosureExhaustionEvent&);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const PetState* State() const;
  void RefreshPetData();
  void ChangeControlsActivity();
  void SetupLevel(const PetState& pet);
  void DrawGrowthData();
  std::string GetGrowthTimerText(int64_t left);
  void UpdateGrowthTimer();
  void SetupAndShowNameChangeView();
  void UpdatePetName(const std::string& name);
  void ConfirmRemove();
  void SpeedUp();

  Controls _controls;
  std::optional<int32_t> _petId;
  std::string _canRaiseAfterText;
  MinuteSecondTimer _growthTimer;
  std::optional<engine::Signal<>::Connection> _tickConnection;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the card gone before its parts
};

class PetsMainUI final : public UiWindow<PetsMainUI> {
 public:
  PetsMainUI() = default;
  PetsMainUI(const PetsMainUI& original);

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<PetsViewButtonsGroup> _viewButtons;
  engine::Ref<MainPetView> _petView;
  engine::Ref<engine::GameObject> _noPetView;
  Controls _controls;
  engine::Ref<engine::Button> _shopRedirectBtn;
  engine::Ref<PetsEnclosureView> _enclosureView;

  void UpdateCurrentPetView(PetStorageElement* pet);
  void OpenShop();
  void ResetCurrentPet(const ReleasePetEvent&);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool subscribed_ = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
