#pragma once
// The news of pets: the pop-up that greets a new pet (it names the pet at once and offers the
// rename window), the pop-up of a pet's abilities not seen yet, and the queue of the interface
// scene that shows one such pop-up per pet, one after another.
//
//   ShowWindowByKey(world, NewPetPopUpData{petId}, true, "a new pet");
//
// Closing the abilities pop-up marks that pet's abilities seen, so the queue moves on. Main
// thread only.

#include <cstdint>
#include <optional>
#include <regex>
#include <string>

#include "client/ui/pets/pet_abilities_views.h"
#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"

namespace cairn {
struct NewPetAbilityEvent;
namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class NewPetPopUp;
class NewPetAbilitiesPopUp;
class PetModel;

struct NewPetPopUpData {
  using Window = NewPetPopUp;
  int32_t PetId = 0;
};

struct NewPetAbilitiesPopUpData {
  using Window = NewPetAbilitiesPopUp;
  int32_t PetId = 0;
};

// A pet's name: 4 to 8 Latin letters, digits, '.' and '_', not only digits, no '.' at either end
// and no two in a row.
const std::regex& PetNamePattern();

class NewPetPopUp final : public UiWindow<NewPetPopUp, PopUp>, public ParametrizedWindow<NewPetPopUpData> {
 public:
  NewPetPopUp() = default;
  NewPetPopUp(const NewPetPopUp& original);

  engine::Ref<PetModel> _petModel;
  engine::Ref<engine::Button> _changeNameBtn;
  engine::Ref<engine::Button> _sendToEnclosureBtn;
  engine::Ref<engine::Text> _currentName;
  engine::Ref<engine::Text> _rarityLabel;
  engine::Ref<engine::GameObject> _femaleIcon;
  engine::Ref<engine::GameObject> _maleIcon;

  // Names the pet by a command at once and opens.
  void SetParameters(const NewPetPopUpData& data) override;
  int32_t PetId() const { return _petId; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void UpdatePetName(const std::string& name);
  int32_t _petId = 0;
};

class NewPetAbilitiesPopUp final : public UiWindow<NewPetAbilitiesPopUp, PopUp>,
                                   public ParametrizedWindow<NewPetAbilitiesPopUpData> {
 public:
  NewPetAbilitiesPopUp() = default;
  NewPetAbilitiesPopUp(const NewPetAbilitiesPopUp& original);

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _modalBlocker;
  engine::Ref<PetModel> _petModel;
  engine::Ref<PetAbilitiesView> _abilities;
  engine::Ref<engine::Text> _currentName;
  engine::Ref<engine::Text> _rarityLabel;
  engine::Ref<engine::GameObject> _femaleIcon;
  engine::Ref<engine::GameObject> _maleIcon;

  // A pet that is gone leaves the pop-up closed.
  void SetParameters(const NewPetAbilitiesPopUpData& data) override;
  std::optional<int32_t> PetId() const { return _petId; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  std::optional<int32_t> _petId;
};

// Shows, while active, the abilities pop-up of every pet with abilities not seen yet, one at a
// time.
class NewAbilitiesQueue final : public engine::Behaviour {
 public:
  NewAbilitiesQueue() = default;
  NewAbilitiesQueue(const NewAbilitiesQueue& original) : engine::Behaviour(original) {}

  void OnNewPetAbility(const NewPetAbilityEvent&) { StartShowing(); }
  bool Showing() const { return _showing; }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartShowing();
  async::Task<void> ShowAll(async::CancellationToken stop);

  bool _showing = false;
  bool subscribed_ = false;
  engine::Routine routine_;
  Lifetime lifetime_;  // last: the bus sees the queue gone before its parts
};

}  // namespace cairn::ui
