/*
 * Opens and closes two pet pop-ups and runs the loop that feeds the second one. The first gives a
 * new pet a generated name by command, then passes later names from the rename window through the
 * same path. The second shows a pet's abilities and reports them as seen when it is disabled. The
 * queue asks the pets module for a pet with unseen abilities, opens the pop-up, waits until it is
 * inactive and asks again, so it advances only because closing changes what the module answers.
 */
#include "client/ui/pets/new_pet_pop_ups.h"

#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/pets/pets_main_ui.h"
#include "client/ui/pets/pets_reach.h"
#include "client/ui/pets/pets_utils.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/profile_views.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/pets/pets_abilities.h"
#include "logic/pets/pets_module.h"

namespace cairn::ui {
namespace {

void ShowGender(const PetState& pet, engine::GameObject* female, engine::GameObject* male) {
  if (female != nullptr) female->SetActive(pet.Gender == PetGender::Female);
  if (male != nullptr) male->SetActive(pet.Gender == PetGender::Male);
}

// The listener holds the pop-up by reference, so these buttons must not be clicked after the
// pop-up is destroyed. Old listeners go first, which leaves one close per click.
void CloseOnClick(PopUp& popUp, std::initializer_list<engine::Button*> buttons) {
  for (engine::Button* button : buttons) {
    if (button == nullptr) continue;
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([&popUp] { popUp.DisableWindow(); });
  }
}

}  // namespace

const std::regex& PetNamePattern() {
  // The lookaheads test the whole name before the character class checks its 4 to 8 characters:
  // "12345" fails as digits only, "ab..c" fails on the double dot, while "1234a" passes. The
  // static is compiled on the first call and shared afterwards.
  static const std::regex pattern(R"(^(?!.*\.\.)(?!\.)(?!.*\.$)(?!\d+$)[a-zA-Z0-9._]{4,8}$)");
  return pattern;
}

// ---- the new pet ----

NewPetPopUp::NewPetPopUp(const NewPetPopUp& o)
    : UiWindow<NewPetPopUp, PopUp>(o),
      _petModel(o._petModel),
      _changeNameBtn(o._changeNameBtn),
      _sendToEnclosureBtn(o._sendToEnclosureBtn),
      _currentName(o._currentName),
      _rarityLabel(o._rarityLabel),
      _femaleIcon(o._femaleIcon),
      _maleIcon(o._maleIcon) {}

void NewPetPopUp::Awake() {
  if (engine::Button* rename = _changeNameBtn.Get()) {
    rename->OnClick().RemoveAllListeners();
    rename->OnClick().AddListener([this] { ShowWindowByKey(GetWorld(), window_keys::kChangeNameView, "the new pet's rename"); });
  }
  CloseOnClick(*this, {_sendToEnclosureBtn.Get()});
}

// Without the pets module this returns before ShowWindow, so nothing opens. _petId has to be set
// before the first UpdatePetName, which sends its command for that id.
void NewPetPopUp::SetParameters(const NewPetPopUpData& data) {
  engine::World& world = GetWorld();
  PetsModuleCmd* pets = PetsCmd(world);
  if (pets == nullptr) return;
  _petId = data.PetId;
  // No nickname that suits the pet: the name stays empty (a localised empty id would read "#").
  const std::string nickname = (*pets)->GenerateRandomName(_petId);
  const std::string name = nickname.empty() ? std::string() : GameLocalization::Of(world).TryLocalize(nickname);
  UpdatePetName(name);
  if (auto* rename = WindowByKey<ChangeNameView>(world, window_keys::kChangeNameView, "the new pet's rename")) {
    rename->OverrideValidator = PetNamePattern();
    rename->SetName(name);
    // The rename window may call back after this pop-up is gone, so the callback holds a Ref and
    // does nothing once it is empty. The new name goes to whichever pet _petId holds at that
    // moment.
    const engine::Ref<NewPetPopUp> self(*this);
    rename->NameChanged = [self](const std::string& newName) {
      if (NewPetPopUp* popUp = self.Get()) popUp->UpdatePetName(newName);
    };
  }
  // The state is looked up after the naming command, so no pointer taken before the command is
  // used after it.
  if (const PetState* pet = (*pets)->GetPetState(_petId)) {
    if (engine::Text* rarity = _rarityLabel.Get()) rarity->SetText(PetsUtils::GetFormattedRarity(world, pet->Rarity, true));
    ShowGender(*pet, _femaleIcon.Get(), _maleIcon.Get());
    if (PetModel* model = _petModel.Get()) model->Setup(*pet);
  }
  ShowWindow();
}

void NewPetPopUp::OnDisable() {
  if (PetModel* model = _petModel.Get()) model->Clear();
}

// The generated name and every rename pass through here, which keeps the command and the label in
// step.
void NewPetPopUp::UpdatePetName(const std::string& name) {
  if (PetsModuleCmd* pets = PetsCmd(GetWorld())) pets->ChangePetName(_petId, name);
  if (engine::Text* label = _currentName.Get()) label->SetText(name);
}

// ---- a pet's new abilities ----

NewPetAbilitiesPopUp::NewPetAbilitiesPopUp(const NewPetAbilitiesPopUp& o)
    : UiWindow<NewPetAbilitiesPopUp, PopUp>(o),
      _closeBtn(o._closeBtn),
      _modalBlocker(o._modalBlocker),
      _petModel(o._petModel),
      _abilities(o._abilities),
      _currentName(o._currentName),
      _rarityLabel(o._rarityLabel),
      _femaleIcon(o._femaleIcon),
      _maleIcon(o._maleIcon) {}

void NewPetAbilitiesPopUp::Awake() { CloseOnClick(*this, {_closeBtn.Get(), _modalBlocker.Get()}); }

void NewPetAbilitiesPopUp::SetParameters(const NewPetAbilitiesPopUpData& data) {
  engine::World& world = GetWorld();
  PetsModuleCmd* pets = PetsCmd(world);
  const PetState* pet = pets == nullptr ? nullptr : (*pets)->GetPetState(data.PetId);
  // Forgetting the previous pet first matters on the path below: DisableWindow can lead to
  // OnDisable, which would otherwise mark that earlier pet's abilities as seen.
  _petId.reset();
  if (pet == nullptr) {
    DisableWindow();
    return;
  }
  _petId = pet->PetId;
  if (PetAbilitiesView* abilities = _abilities.Get()) abilities->Setup(pet);
  if (engine::Text* label = _currentName.Get()) label->SetText(pet->Name.value_or(std::string()));
  if (engine::Text* rarity = _rarityLabel.Get()) rarity->SetText(PetsUtils::GetFormattedRarity(world, pet->Rarity, true));
  ShowGender(*pet, _femaleIcon.Get(), _maleIcon.Get());
  if (PetModel* model = _petModel.Get()) model->Setup(*pet);
  ShowWindow();
}

// The id is copied and cleared before the command, so a second disable, or one caused by the
// command itself, marks nothing twice. The pet is looked up again because it may have left while
// the pop-up was open.
void NewPetAbilitiesPopUp::OnDisable() {
  if (PetModel* model = _petModel.Get()) model->Clear();
  if (!_petId) return;
  const int32_t petId = *_petId;
  _petId.reset();
  PetsModuleCmd* pets = PetsCmd(GetWorld());
  if (pets != nullptr && (*pets)->GetPetState(petId) != nullptr) pets->MarkPetAbilitiesAsSeen(petId);
}

// ---- the queue ----

void NewAbilitiesQueue::OnEnable() {
  // If the event manager is not there yet, the flag stays false and the next enable tries again.
  if (!subscribed_) {
    if (InGameEventManager* events = hud::Events(GetWorld())) {
      events->SubscribeTo(BindEventHandler<&NewAbilitiesQueue::OnNewPetAbility>(this));
      subscribed_ = true;
    }
  }
  _showing = false;
  StartShowing();
}

void NewAbilitiesQueue::OnDisable() {
  if (subscribed_) {
    subscribed_ = false;
    if (InGameEventManager* events = hud::Events(GetWorld()))
      events->UnSubscribeTo(BindEventHandler<&NewAbilitiesQueue::OnNewPetAbility>(this));
  }
  // ShowAll clears the flag only at its own end, so a routine stopped during its wait relies on
  // the reset here.
  routine_.Stop();
  _showing = false;
}

void NewAbilitiesQueue::StartShowing() {
  // An event that arrives during a run can be ignored, because the running loop asks for unseen
  // pets again after each pop-up.
  if (_showing || !IsActiveAndEnabled()) return;
  // Set before the routine starts: if ShowAll ran at once and found no pet, it would clear the
  // flag, and setting it afterwards would block later starts.
  _showing = true;
  routine_ = StartRoutine([this](async::CancellationToken stop) { return ShowAll(std::move(stop)); });
}

async::Task<void> NewAbilitiesQueue::ShowAll(async::CancellationToken stop) {
  engine::World& world = GetWorld();
  // With pets 3 and 7 unseen, the first pass opens 3, its closing marks 3, the second pass opens
  // 7, and the third finds none and ends. A window that fails to open also ends the run, since its
  // pet would stay unseen and be returned again.
  while (true) {
    PetsModuleCmd* pets = PetsCmd(world);
    const PetState* pet = pets == nullptr ? nullptr : (*pets)->GetAbilitiesInfoProvider().GetPetWithUnseenAbilities();
    if (pet == nullptr) break;
    if (!ShowWindowByKey(world, NewPetAbilitiesPopUpData{pet->PetId}, true, "a pet's new abilities")) break;
    co_await WaitWhile([&world] { return UiWindowsManager::Instance(world).IsActive<NewPetAbilitiesPopUp>(); }, stop);
  }
  _showing = false;
}

}  // namespace cairn::ui
