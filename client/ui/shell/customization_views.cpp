/*
 * Runs the window where the player picks a gender and the one where the looks are picked, along
 * with the rotating avatar picture both use. Looks are only previewed on the avatar while the
 * player steps through them, and reach the customization commands when the window exits with
 * saving. The gender goes to the commands on the free choice or on the confirmed paid one. The
 * appearance window fills its lists in Awake, binds the rows and the avatar in OnEnable, and
 * follows later gender changes through an event.
 */
#include "client/ui/shell/customization_views.h"

#include <optional>

#include "client/character/animation/animation_presets.h"
#include "client/character/animation/animation_switchers.h"
#include "client/character/animation/character_customization.h"
#include "client/character/armor_changer.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/items/inventory_render_setter.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shop/shop_pop_ups.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/util/device_utils.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "engine/app/application.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/survival/game_constants_def.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {

namespace {

// Null means there is no running game to ask. Callers have to check it, and fall back to male or
// do nothing.
CustomizationModuleCmd* Customizations(engine::World& world) {
  Commands* cmd = hud::Facade(world);
  return cmd == nullptr ? nullptr : &MemberOf<CustomizationModuleCmd>(*cmd);
}

// The kinds for which Awake builds a list of choices. A kind missing here would have an empty
// list, and Step does nothing on an empty list.
constexpr CustomizationType kTypes[] = {CustomizationType::SkinColor, CustomizationType::TattooColor,
                                        CustomizationType::Tattoo,    CustomizationType::Hair,
                                        CustomizationType::HairBeardColor, CustomizationType::Beard};

}  // namespace

// The commands count genders as 1 for male and 2 for female. ApplyGender compares with that 2
// directly, so the two places must change together.
int32_t LogicGenderOf(Gender gender) { return gender == Gender::Female ? 2 : 1; }

// ---- the avatar picture ----

CustomizationRenderSetter::CustomizationRenderSetter(const CustomizationRenderSetter& original)
    : engine::Behaviour(original),
      _renderInventoryAvatar(original._renderInventoryAvatar),
      _instantiateOffset(original._instantiateOffset) {}

// Makes the avatar on first use and hands out the same one until OnDisable. The copy has no
// parent, so it does not go away with the window's tree and has to be destroyed explicitly. The
// offset moves it along x: a template at x = 0 with offset 40 gives an avatar at x = 40. Null when
// there is no template or the copy holds no InventoryPlayerRender.
InventoryPlayerRender* CustomizationRenderSetter::GetOrInstantiateAvatar() {
  if (InventoryPlayerRender* avatar = _instaniatedAvatar.Get()) return avatar;
  engine::GameObject* source = _renderInventoryAvatar.Get();
  if (source == nullptr) return nullptr;
  engine::GameObject& made = GetWorld().Instantiate(*source, nullptr);
  made.SetActive(true);
  engine::Transform& transform = made.GetTransform();
  const engine::Vector3 at = transform.Position();
  transform.SetPosition({at.x + _instantiateOffset, at.y, at.z});
  _instaniatedAvatar = made.GetComponent<InventoryPlayerRender>();
  if (auto* picture = GetComponent<engine::RawImage>(); picture != nullptr && _instaniatedAvatar) {
    picture->SetRenderTexture(_instaniatedAvatar->GetRt());
  }
  return _instaniatedAvatar.Get();
}

// Clearing the reference lets the next request make a fresh avatar. The picture lets go of the
// render texture too, since that came from the avatar just destroyed.
void CustomizationRenderSetter::OnDisable() {
  if (InventoryPlayerRender* avatar = _instaniatedAvatar.Get()) GetWorld().Destroy(avatar->GetGameObject());
  _instaniatedAvatar = nullptr;
  if (auto* picture = GetComponent<engine::RawImage>()) picture->SetRenderTexture(nullptr);
}

// The sign is turned: a drag of 10 to the right rotates by -10. A drag does not create an avatar
// that is not there yet.
void CustomizationRenderSetter::OnDrag(engine::PointerEventData& data) {
  if (InventoryPlayerRender* avatar = _instaniatedAvatar.Get()) avatar->Rotate(-data.Delta.x);
}

namespace {

// Asking for the avatar creates it if needed, so this call is also what first fills the pictures
// of the gender window.
void SetAvatarGender(CustomizationRenderSetter* setter, Gender gender) {
  InventoryPlayerRender* avatar = setter == nullptr ? nullptr : setter->GetOrInstantiateAvatar();
  if (avatar == nullptr) return;
  if (auto* switcher = avatar->GetComponentInChildren<GenderSwitcher>(true)) switcher->SetGender(gender);
}

}  // namespace

// ---- the gender window ----

ChangeGenderView::ChangeGenderView(const ChangeGenderView& original) = default;

// FirstTimeGenderSets is read here as "the first choice has been made". From then on a change goes
// through the paid button. Without a game the answer is false.
bool ChangeGenderView::GenderChosen() const {
  const CustomizationModuleCmd* cmd = Customizations(GetWorld());
  return cmd != nullptr && (*cmd)->FirstTimeGenderSets();
}

Gender ChangeGenderView::StoredGender() const {
  const CustomizationModuleCmd* cmd = Customizations(GetWorld());
  return cmd != nullptr ? GenderFromLogic((*cmd)->GetGender()) : Gender::Male;
}

// The action goes on the close and free buttons but not on the paid one: a paid change leaves the
// window open, and the player then leaves through close. An empty function is ignored, so it is
// never called from a button.
void ChangeGenderView::AddExitAction(std::function<void()> action) {
  if (!action) return;
  if (engine::Button* close = _closeButton.Get()) close->OnClick().AddListener(action);
  if (engine::Button* free = _freeChange.Get()) free->OnClick().AddListener(action);
}

// Wires the buttons, picks the free or the paid variant and preselects a gender. The stored gender
// is preselected once a choice was made, male before that.
void ChangeGenderView::Start() {
  engine::World& world = GetWorld();
  CustomizationModuleCmd* cmd = Customizations(world);
  const IDefinitions* defs = hud::Definitions(world);
  if (cmd == nullptr || defs == nullptr) return;
  price_ = defs->Get<GameConstantsDef>().ChangeGenderPrice;
  if (engine::Button* close = _closeButton.Get()) {
    close->OnClick().AddListener([&world] { UiWindowsManager::Instance(world).Destroy<ChangeGenderView>(); });
  }
  SetAvatarGender(_renderSetterFemale.Get(), Gender::Female);
  SetAvatarGender(_renderSetterMale.Get(), Gender::Male);
  const auto tapSelects = [this](CustomizationRenderSetter* setter, Gender gender) {
    if (setter == nullptr) return;
    if (auto* button = setter->GetComponent<engine::Button>()) {
      button->OnClick().AddListener([this, gender] { SetCurrentGender(gender); });
    }
  };
  tapSelects(_renderSetterFemale.Get(), Gender::Female);
  tapSelects(_renderSetterMale.Get(), Gender::Male);
  // Hidden by default; SetCurrentGender shows it again if a gender was already chosen and the
  // preselected one matches it.
  if (engine::GameObject* changed = _changed.Get()) changed->SetActive(false);

  const bool chosen = (*cmd)->FirstTimeGenderSets();
  // True only if no gender was chosen yet and the choice cannot wait. The close button is then
  // hidden, which leaves the free choice as the way out. Once a gender is chosen, close is shown
  // whatever CanSetupGenderLater says.
  const bool mustChooseNow = !(*cmd)->CanSetupGenderLater() && !chosen;
  if (engine::Button* close = _closeButton.Get()) close->GetGameObject().SetActive(!mustChooseNow);
  GameLocalization& texts = GameLocalization::Of(world);
  Gender preselected = Gender::Male;
  if (chosen) {
    if (engine::Button* paid = _notFreeChange.Get()) {
      paid->GetGameObject().SetActive(true);
      if (auto* label = paid->GetComponentInChildren<engine::Text>()) {
        // The pattern "{0} {1}" takes the word for changing and the price: "Change" and 100 would
        // give "Change 100".
        label->SetText(texts.Format("change_gender_price", "{0} {1}",
                                    {FormatArg(texts.TryLocalize("change_key")), FormatArg(price_)}));
      }
      paid->OnClick().AddListener([this] { PaidChange(); });
    }
    if (engine::Button* free = _freeChange.Get()) free->GetGameObject().SetActive(false);
    preselected = StoredGender();
  } else {
    if (engine::Button* free = _freeChange.Get()) {
      free->GetGameObject().SetActive(true);
      // The "free" wording appears only if the choice can wait and the prompt for old players is
      // not due. The other cases ask the player to choose.
      const char* key = (*cmd)->NeedShowGenderForOld() ? "choose_gender_btn"
                        : (*cmd)->CanSetupGenderLater() ? "change_gender_free_btn"
                                                        : "choose_gender_btn";
      if (auto* label = free->GetComponentInChildren<engine::Text>()) label->SetText(texts.TryLocalize(key));
      free->OnClick().AddListener([this] { FreeChoice(); });
    }
    if (engine::Button* paid = _notFreeChange.Get()) paid->GetGameObject().SetActive(false);
  }
  // Must follow the branches above, because it overrides what they switched on. In the paid
  // variant the stored gender is preselected, so the paid button just activated is hidden and the
  // "Changed" box takes its place.
  SetCurrentGender(preselected);
  // Marked as seen last, since the label key above still depends on NeedShowGenderForOld.
  if ((*cmd)->NeedShowGenderForOld()) cmd->SetAsSeenGenderForOld();
}

// Before the first choice only the highlight moves. Afterwards the "Changed" box and the paid
// button exclude each other: with male stored, tapping female shows the paid button, and tapping
// male brings the box back.
void ChangeGenderView::SetCurrentGender(Gender gender) {
  if (engine::Image* female = _selectedFemale.Get()) female->SetEnabled(gender == Gender::Female);
  if (engine::Image* male = _selectedMale.Get()) male->SetEnabled(gender == Gender::Male);
  _currentSelectedGender = gender;
  if (!GenderChosen()) return;
  const bool stored = gender == StoredGender();
  if (engine::GameObject* changed = _changed.Get()) changed->SetActive(stored);
  if (engine::Button* paid = _notFreeChange.Get()) paid->GetGameObject().SetActive(!stored);
}

// The window closes only if the command accepts the gender; after a refusal it stays open with the
// same selection.
void ChangeGenderView::FreeChoice() {
  engine::World& world = GetWorld();
  CustomizationModuleCmd* cmd = Customizations(world);
  if (cmd == nullptr) return;
  if (cmd->ChangeGender(LogicGenderOf(_currentSelectedGender))) UiWindowsManager::Instance(world).Destroy<ChangeGenderView>();
}

// Only opens the confirmation with the price read in Start. The gender stays as it is until the
// confirmation calls PaidConfirm.
void ChangeGenderView::PaidChange() {
  engine::World& world = GetWorld();
  auto* confirm = WindowByKey<ConfirmBuyForInternalUiWithoutIcon>(world, window_keys::kConfirmBuyForInternalUiWithoutIcon,
                                                                  "the gender window's paid change");
  if (confirm == nullptr) return;
  confirm->AnotherSetup(GameLocalization::Of(world).TryLocalize("change_gender_confirm_title"),
                        static_cast<int>(price_), [this] { PaidConfirm(); });
}

// Takes the gender selected at the moment of confirming. A refused command leaves the buttons as
// they were. After success the final SetCurrentGender compares with the gender now stored and
// settles which control is shown.
void ChangeGenderView::PaidConfirm() {
  CustomizationModuleCmd* cmd = Customizations(GetWorld());
  const Gender chosen = _currentSelectedGender;
  if (cmd == nullptr || !cmd->ChangeGender(LogicGenderOf(chosen))) return;
  if (engine::Button* close = _closeButton.Get()) close->GetGameObject().SetActive(true);
  if (engine::Button* paid = _notFreeChange.Get()) paid->GetGameObject().SetActive(false);
  if (engine::GameObject* changed = _changed.Get()) changed->SetActive(true);
  SetCurrentGender(chosen);
}

// ---- an appearance row ----

CustomizationUnit::CustomizationUnit(const CustomizationUnit& original)
    : engine::Behaviour(original),
      _prevBtn(original._prevBtn),
      _nextBtn(original._nextBtn),
      _image(original._image),
      _customizationType(original._customizationType) {}

// The listeners look up OnClickPrev and OnClickNext at press time, so the window can assign or
// replace those handlers after this has run. They must be set before the first press.
void CustomizationUnit::Awake() {
  if (engine::Button* prev = _prevBtn.Get()) prev->OnClick().AddListener([this] { OnClickPrev(); });
  if (engine::Button* next = _nextBtn.Get()) next->OnClick().AddListener([this] { OnClickNext(); });
}

void CustomizationUnit::Colorize(engine::Color color) {
  if (engine::Image* image = _image.Get()) image->SetColor(color);
}

// A text that does not parse as a colour leaves the swatch as it is.
void CustomizationUnit::Colorize(const std::string& htmlColor) {
  if (const std::optional<engine::Color> color = engine::ParseHtmlColor(htmlColor)) Colorize(*color);
}

// ---- the appearance window ----

CustomizationView::CustomizationView(const CustomizationView& original) = default;

// Null both for a kind without a row and for a row whose unit is gone.
const CustomizationUnit* CustomizationView::Row(CustomizationType type) const {
  const auto found = _customizationUnits.find(type);
  return found == _customizationUnits.end() ? nullptr : found->second.Get();
}

// Gathers the choices twice: by id, to find the stored one, and by kind, in the order the arrows
// walk through. Both hold borrowed pointers, so the definitions behind them must outlive this
// window.
void CustomizationView::Awake() {
  engine::World& world = GetWorld();
  if (CustomizationModuleCmd* cmd = Customizations(world)) {
    for (const auto& [id, customization] : (*cmd)->GetAll()) _all[id] = customization;
    for (const CustomizationType type : kTypes) {
      std::vector<const Customization*>& queue = _customizationsQueues[type];
      for (const Customization* customization : (*cmd)->GetByType(type)) queue.push_back(customization);
    }
  }
  if (engine::Button* close = _closeBtn.Get()) close->OnClick().AddListener([this] { Exit(false); });
  if (engine::Button* save = _saveBtn.Get()) save->OnClick().AddListener([this] { Exit(true); });
  if (engine::Button* gender = _changeGenderButton.Get()) {
    gender->OnClick().RemoveAllListeners();
    // Captures the world and not this window, because its first act is to destroy the window. The
    // gender window is then shown and given an exit action that opens the appearance window again.
    gender->OnClick().AddListener([&world] {
      UiWindowsManager::Instance(world).Destroy<CustomizationView>();
      if (auto* view = WindowByKey<ChangeGenderView>(world, window_keys::kChangeGenderView, "the appearance window")) {
        UiWindowsManager::Instance(world).Show<ChangeGenderView>();
        view->AddExitAction([&world] { ShowWindowByKey(world, window_keys::kCustomizationView, "the gender window"); });
      }
    });
  }
  // Keyed by kind, so a second unit of the same kind would replace the first and its arrows would
  // get no handlers.
  for (CustomizationUnit* unit : GetComponentsInChildren<CustomizationUnit>(true)) {
    _customizationUnits[unit->GetCustomizationType()] = unit;
  }
}

// Prepares a real showing: undresses the avatar, gives each row its handlers and stored value, and
// applies the gender last.
void CustomizationView::OnEnable() {
  engine::World& world = GetWorld();
  // The window manager's making switches it on for a moment: that is no showing.
  if (UiWindowsManager::Instance(world).Get<CustomizationView>() != this) return;
  // Exit sets this flag, so without the reset a window shown again would ignore its close and save
  // buttons.
  exiting_ = false;
  InGameEventManager* events = hud::Events(world);
  if (events != nullptr) events->PushEvent(CustomizationViewOpen{});
  if (CustomizationRenderSetter* setter = _inventoryRenderSetter.Get()) {
    if (InventoryPlayerRender* avatar = setter->GetOrInstantiateAvatar()) {
      // The bare body: no armour over the looks being chosen.
      for (BaseArmorChanger* armour : avatar->GetComponentsInChildren<BaseArmorChanger>(true)) {
        for (auto* slot : {&armour->_helmet, &armour->_chest, &armour->_hips, &armour->_arms, &armour->_boots}) {
          if (engine::SkinnedMeshRenderer* mesh = slot->Get()) mesh->SetEnabled(false);
        }
        armour->SetEnabled(false);
      }
    }
  }
  CustomizationModuleCmd* cmd = Customizations(world);
  for (auto& [type, ref] : _customizationUnits) {
    CustomizationUnit* unit = ref.Get();
    if (unit == nullptr) continue;
    // A copy, because a structured binding cannot be captured by a lambda before C++20. Held by
    // value it also stays valid after the loop, when the arrows are pressed.
    const CustomizationType kind = type;
    unit->OnClickNext = [this, kind] { Step(kind, true); };
    unit->OnClickPrev = [this, kind] { Step(kind, false); };
    const Customization* stored = nullptr;
    if (cmd != nullptr) {
      const auto found = _all.find((*cmd)->GetCustomization(kind));
      if (found != _all.end()) stored = found->second;
    }
    // A stored id that names nothing shows the kind's first choice.
    const std::vector<const Customization*>& queue = _customizationsQueues[kind];
    if (stored == nullptr && !queue.empty()) stored = queue.front();
    Customize(*unit, stored);
  }
  // The event reports later changes only, so the gender already stored is applied by the direct
  // call that follows.
  if (events != nullptr) events->SubscribeTo(BindEventHandler<&CustomizationView::OnChangeGender>(this));
  ApplyGender();
}

// Binds the same method and object as the subscription did, so that the event manager can find the
// entry to remove.
void CustomizationView::OnDisable() {
  if (InGameEventManager* events = hud::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&CustomizationView::OnChangeGender>(this));
  }
}

void CustomizationView::OnChangeGender(const ChangeGenderEvent&) { ApplyGender(); }

// Value is recorded even if there is no avatar to dress, because Step moves on from it and Exit
// saves it. Null just clears the value: avatar and swatch keep their last look. Only colour values
// repaint the swatch.
void CustomizationView::Customize(CustomizationUnit& unit, const Customization* value) {
  unit.Value = value;
  if (value == nullptr) return;
  if (CustomizationRenderSetter* setter = _inventoryRenderSetter.Get()) {
    if (InventoryPlayerRender* avatar = setter->GetOrInstantiateAvatar()) {
      if (auto* controller = avatar->GetComponentInChildren<ViewCustomizationController>(true)) {
        controller->Customize(unit.GetCustomizationType(), *value);
      }
    }
  }
  if (const auto* colour = dynamic_cast<const CustomizationColor*>(value)) unit.Colorize(colour->IconColorHash);
}

// Moves one place along the kind's list, joined end to end: with three choices, forward from the
// third gives the first. This is a preview, and nothing reaches the commands until Exit saves.
void CustomizationView::Step(CustomizationType type, bool forward) {
  const auto found = _customizationUnits.find(type);
  CustomizationUnit* unit = found == _customizationUnits.end() ? nullptr : found->second.Get();
  std::vector<const Customization*>& queue = _customizationsQueues[type];
  if (unit == nullptr || queue.empty()) return;
  const CircularQueue<const Customization*> circle(queue);
  Customize(*unit, forward ? circle.GetNext(unit->Value) : circle.GetPrevious(unit->Value));
}

// Sets the avatar's gender and dims the beard row for a female one: alpha 0.5 and buttons off. For
// a male one the same calls restore alpha 1 and the buttons, so it can run after every change.
// Without a game the gender counts as male.
void CustomizationView::ApplyGender() {
  CustomizationModuleCmd* cmd = Customizations(GetWorld());
  const bool female = cmd != nullptr && (*cmd)->GetGender() == 2;
  if (CustomizationRenderSetter* setter = _inventoryRenderSetter.Get()) {
    SetAvatarGender(setter, female ? Gender::Female : Gender::Male);
  }
  const CustomizationUnit* beard = Row(CustomizationType::Beard);
  // The row is the unit's parent and also holds the label, so starting the search there dims the
  // label as well.
  engine::Transform* parent = beard == nullptr ? nullptr : beard->GetTransform().Parent();
  if (parent == nullptr) return;
  engine::GameObject& row = parent->GetGameObject();
  for (engine::Image* image : row.GetComponentsInChildren<engine::Image>(true)) UIExtensions::ChangeAlpha(*image, female ? 0.5f : 1.0f);
  for (engine::Text* text : row.GetComponentsInChildren<engine::Text>(true)) UIExtensions::ChangeAlpha(*text, female ? 0.5f : 1.0f);
  for (engine::Button* button : row.GetComponentsInChildren<engine::Button>(true)) button->SetEnabled(!female);
}

// Shared end of the close and save buttons. The flag makes it run once per showing, so a second
// press can neither save again nor announce the closing twice.
void CustomizationView::Exit(bool isSaved) {
  if (exiting_) return;
  exiting_ = true;
  engine::World& world = GetWorld();
  if (CustomizationModuleCmd* cmd = Customizations(world)) {
    if (isSaved) {
      for (const auto& [type, ref] : _customizationUnits) {
        // Rows without a value are skipped, which leaves the stored choice of that kind untouched.
        if (const CustomizationUnit* unit = ref.Get(); unit != nullptr && unit->Value != nullptr) {
          cmd->SetCustomization(type, unit->Value->Id);
        }
      }
    }
    // Done whether or not the looks are saved, so cancelling also counts as having seen the window
    // at the start.
    if ((*cmd)->NeedShowOnStart()) cmd->SetAsSeenOnStart();
  }
  // From here on only locals are used, as the window may be gone after this call. The event
  // follows the removal, so listeners are told once the window has been asked to go.
  UiWindowsManager::Instance(world).Destroy<CustomizationView>();
  CustomizationViewClosed closed;
  closed.IsSaved = isSaved;
  if (InGameEventManager* events = hud::Events(world)) events->PushEvent(closed);
}

}  // namespace cairn::ui
