#include "client/ui/hud/temporary_effects_ui.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <stdexcept>

#include "client/core/core_reach.h"
#include "client/character/effects/temporary_effects.h"
#include "client/core/game_core.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/decor_abilities_module_cmd.h"
#include "logic/commands/members/exp_boost_module_cmd.h"
#include "logic/commands/members/hunger_and_thirst_module_cmd.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/hunger_and_thirst_module.h"

namespace cairn::ui::hud {

namespace {

constexpr auto kOverCritical = static_cast<NeedState>(HungerAndThirstModule::StatState::OverCritical);

float Seconds(std::chrono::milliseconds ms) { return static_cast<float>(ms.count()) / 1000.0f; }

}  // namespace

// ---- TemporaryEffectsUIContainer -------------------------------------------------------------

std::vector<ActiveBuff> TemporaryEffectsUIContainer::GetActiveBuffsData() const {
  return _effectHandler != nullptr ? _effectHandler->GetActiveEffects() : std::vector<ActiveBuff>{};
}

void TemporaryEffectsUIContainer::SetActive(bool active) {
  if (_elementsContainer) _elementsContainer->GetGameObject().SetActive(active);
}

void TemporaryEffectsUIContainer::Update() {
  if (_rectTransform) UIExtensions::ForceLayoutRebuild(*this, *_rectTransform, false);
}

void TemporaryEffectsUIContainer::OnDisable() {
  if (_popUp) _popUp->Hide();
}

void TemporaryEffectsUIContainer::UpdateAllBuffView() {
  RemoveAllBuffViews();
  for (const ActiveBuff& effect : GetActiveBuffsData()) InstantiateBuffView(effect.Buff->Id, effect);
}

void TemporaryEffectsUIContainer::RemoveAllBuffViews() {
  std::vector<std::string> ids;
  for (const auto& entry : _buffViews) ids.push_back(entry.first);
  for (const std::string& id : ids) RemoveBuffView(id);
}

std::pair<float, float> TemporaryEffectsUIContainer::GetDuration(const ActiveBuff& entry) const {
  return ActiveBuffDuration(entry, LogicNowMs(GetWorld()));
}

EffectView& TemporaryEffectsUIContainer::CreateView(const std::string& id, EffectSprite icon, int32_t stackCount,
                                                    float left, float full, BuffClassification classification) {
  if (!_elementTemplate || !_elementsContainer) throw std::logic_error("the effect row has no icon template");
  EffectView& view = GetWorld().Instantiate(*_elementTemplate, &_elementsContainer->GetTransform());
  view.GetGameObject().SetActive(true);
  const engine::Color color = classification == BuffClassification::Negative ? _negativeColor : _positiveColor;
  view.Initialize(id, std::move(icon), stackCount, left, full, classification, color);
  view.OnDeactivate = [this](const std::string& gone) { RemoveBuffView(gone); };
  view.OnClick = [this](const EffectData& data) { SwitchPopUp(data); };
  view.OnUpdate = [this](const EffectData& data) { UpdatePopUp(data); };
  _buffViews[id] = &view;
  return view;
}

void TemporaryEffectsUIContainer::InstantiateBuffView(const std::string& id, const ActiveBuff& entry) {
  const auto [left, full] = GetDuration(entry);
  CreateView(id, EffectIcon(GetWorld(), *entry.Buff), entry.Count, left, full,
             entry.Buff->BuffClassification);
}

const ActiveBuff* TemporaryEffectsUIContainer::FindActive(const std::vector<ActiveBuff>& effects,
                                                          const std::string& id) const {
  const auto found =
      std::find_if(effects.begin(), effects.end(), [&](const ActiveBuff& e) { return e.Buff != nullptr && e.Buff->Id == id; });
  return found == effects.end() ? nullptr : &*found;
}

void TemporaryEffectsUIContainer::AddBuffView(const std::string& buffID) {
  // Without a handler yet there is nothing to read: its registration rebuilds the row.
  if (_effectHandler == nullptr) return;
  const std::vector<ActiveBuff> effects = GetActiveBuffsData();
  const ActiveBuff* effect = FindActive(effects, buffID);
  if (effect == nullptr) {
    // Logged, not thrown: the bridge's other listeners still hear the event.
    GetWorld().Log().LogError("TemporaryEffectsUIContainer: no active effect " + buffID + " to show");
    return;
  }
  if (EffectView* view = View(buffID)) {
    const auto [left, full] = GetDuration(*effect);
    view->UpdateDuration(left, full, false);
    view->AddStack();
    return;
  }
  InstantiateBuffView(buffID, *effect);
}

void TemporaryEffectsUIContainer::AddBuffViewStack(const std::string& buffID) {
  EffectView* view = View(buffID);
  if (view == nullptr) return;
  if (buffID != kXPBoostEffectId) {
    const std::vector<ActiveBuff> effects = GetActiveBuffsData();
    if (const ActiveBuff* effect = FindActive(effects, buffID)) {
      const auto [left, full] = GetDuration(*effect);
      view->UpdateDuration(left, full, false);
    }
  }
  view->AddStack();
}

void TemporaryEffectsUIContainer::RemoveBuffViewStack(const std::string& buffID) {
  if (EffectView* view = View(buffID)) view->RemoveStack();
}

void TemporaryEffectsUIContainer::RemoveBuffView(const std::string& buffID) {
  const auto found = _buffViews.find(buffID);
  if (found != _buffViews.end()) {
    if (EffectView* view = found->second.Get()) {
      // Out of the row's layout at once; gone at the end of the frame.
      view->GetGameObject().SetActive(false);
      GetWorld().Destroy(view->GetGameObject());
    }
    _buffViews.erase(found);
  }
  if (_targetPopUpBuffID == buffID && _popUp) _popUp->Hide();
}

void TemporaryEffectsUIContainer::SwitchPopUp(const EffectData& data) {
  if (!_popUp) return;
  if (_targetPopUpBuffID != data.Id) {
    _targetPopUpBuffID = data.Id;
    _popUp->Show();
  } else {
    if (_popUp->IsShown()) {
      _popUp->Hide();
      return;
    }
    _popUp->Show();
  }
  _popUp->Initialize({data}, _positiveColor, _negativeColor, true);
  _popUp->ResetTimer();
}

void TemporaryEffectsUIContainer::UpdatePopUp(const EffectData& data) {
  if (!_popUp || !_popUp->IsShown() || _targetPopUpBuffID != data.Id) return;
  _popUp->Initialize({data}, _positiveColor, _negativeColor, true);
}

EffectView* TemporaryEffectsUIContainer::View(const std::string& id) const {
  const auto found = _buffViews.find(id);
  return found == _buffViews.end() ? nullptr : found->second.Get();
}

std::vector<std::string> TemporaryEffectsUIContainer::ShownIds() const {
  std::vector<std::string> ids;
  if (!_elementsContainer) return ids;
  engine::Transform& row = _elementsContainer->GetTransform();
  for (std::size_t i = 0; i < row.ChildCount(); ++i) {
    const auto* view = row.GetChild(i).GetGameObject().GetComponent<EffectView>();
    if (view == nullptr || !view->GetGameObject().ActiveSelf()) continue;
    if (View(view->Id()) == view) ids.push_back(view->Id());
  }
  return ids;
}

// ---- PlayerTemporaryEffectsUIContainer -------------------------------------------------------

void PlayerTemporaryEffectsUIContainer::UpdateStarveIndicator(const std::string& id, NeedState state) {
  if (state == kOverCritical) {
    AddStarveView(id);
  } else {
    RemoveBuffView(id);
  }
}

void PlayerTemporaryEffectsUIContainer::AddStarveView(const std::string& id) {
  if (View(id) != nullptr) return;
  InstantiateEffectView(id, FixedEffectIcon(GetWorld(), id), BuffClassification::Negative);
}

void PlayerTemporaryEffectsUIContainer::UpdateXPBoostIndicator() {
  Commands* facade = reach::Facade(GetWorld());
  if (facade != nullptr && MemberOf<ExpBoostModuleCmd>(*facade)->IsActive()) {
    AddXPBoostView(kXPBoostEffectId);
  } else {
    RemoveBuffView(kXPBoostEffectId);
  }
}

void PlayerTemporaryEffectsUIContainer::AddXPBoostView(const std::string& id) {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) return;
  RemoveBuffView(id);
  auto& boost = MemberOf<ExpBoostModuleCmd>(*facade);
  InstantiateEffectView(id, FixedEffectIcon(GetWorld(), kXPBoostEffectId), boost->GetStackCount() + 1,
                        Seconds(boost->TimeToEnd()), Seconds(boost->Duration()), BuffClassification::Positive);
}

void PlayerTemporaryEffectsUIContainer::UpdateXPBoostViewDurationValues(const std::string& buffID) {
  if (EffectView* view = View(buffID)) view->UpdateExpBoostDurationValues();
}

void PlayerTemporaryEffectsUIContainer::UpdateDecorAbilitiesIndicators(
    const std::vector<const DecorAbilitiesDef*>& current) {
  if (SceneNames::Of(GetWorld()).CurrentSceneName() != SceneNames::HomeScene) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->GetDefinitions()) return;
  for (const DecorAbilitiesDef* ability : core->GetDefinitions()->GetAll<DecorAbilitiesDef>()) {
    const bool on = std::any_of(current.begin(), current.end(),
                                [&](const DecorAbilitiesDef* c) { return c != nullptr && c->Id == ability->Id; });
    if (on) {
      AddAbilityView(ability->Id);
    } else {
      RemoveBuffView(ability->Id);
    }
  }
}

void PlayerTemporaryEffectsUIContainer::AddAbilityView(const std::string& id) {
  if (View(id) != nullptr) return;
  GameCore* core = GameCore::Instance(GetWorld());
  const DecorAbilitiesDef* ability = nullptr;
  if (core == nullptr || !core->GetDefinitions() || !core->GetDefinitions()->TryGetValue(std::string_view(id), ability)) {
    return;
  }
  if (ability->DisableIcon) return;
  InstantiateEffectView(id, EffectIcon(GetWorld(), *ability), BuffClassification::Positive);
}

void PlayerTemporaryEffectsUIContainer::InstantiateEffectView(const std::string& id, EffectSprite icon,
                                                              BuffClassification classification) {
  InstantiateEffectView(id, std::move(icon), 1, -1.0f, -1.0f, classification);
}

void PlayerTemporaryEffectsUIContainer::InstantiateEffectView(const std::string& id, EffectSprite icon,
                                                              int32_t stackCount, float durationLeft, float maxDuration,
                                                              BuffClassification classification) {
  CreateView(id, std::move(icon), stackCount, durationLeft, maxDuration, classification);
}

// ---- PlayerBuffsEffectsUI --------------------------------------------------------------------

namespace {

template <auto Method, typename T>
void Hear(T& component) {
  if (InGameEventManager* events = reach::Events(component.GetWorld())) {
    events->SubscribeTo(BindEventHandler<Method>(&component));
  }
}

NeedState StateOf(Commands& facade, float normalized) {
  return static_cast<NeedState>(MemberOf<HungerAndThirstModuleCmd>(facade)->GetState(normalized));
}

std::string BuffIdOf(engine::World& world, int32_t hash) {
  GameCore* core = GameCore::Instance(world);
  std::optional<std::string_view> id;
  if (core == nullptr || !core->GetDefinitions() || !core->GetDefinitions()->TryGetStringFromHash(hash, id) || !id) {
    return {};
  }
  return std::string(*id);
}

}  // namespace

void PlayerBuffsEffectsUI::Awake() {
  using U = PlayerBuffsEffectsUI;
  Hear<&U::OnRegisterPlayerHandler>(*this);
  Hear<&U::OnBuffEvent<BuffAddEvent>>(*this);
  Hear<&U::OnBuffEvent<BuffRemoveEvent>>(*this);
  Hear<&U::OnBuffEvent<BuffAddStackEvent>>(*this);
  Hear<&U::OnBuffEvent<BuffRemoveStackEvent>>(*this);
  Hear<&U::OnNeedChange<HungerAndThirstModule::HungerChangeEvent>>(*this);
  Hear<&U::OnNeedChange<HungerAndThirstModule::ThirstChangeEvent>>(*this);
  Hear<&U::OnDecorAbilitiesChanged>(*this);
  Hear<&U::OnBoostEvent<BoostExpAddEvent>>(*this);
  Hear<&U::OnBoostEvent<BoostExpRemoveEvent>>(*this);
  Hear<&U::OnBoostEvent<BoostExpAddStackEvent>>(*this);
  Hear<&U::OnBoostEvent<BoostExpRemoveStackEvent>>(*this);
}

void PlayerBuffsEffectsUI::OnEnable() {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr || !_temporaryEffectsUI) return;
  auto& needs = MemberOf<HungerAndThirstModuleCmd>(*facade);
  _temporaryEffectsUI->UpdateHungerIndicator(StateOf(*facade, needs->GetNormalizedHunger()));
  _temporaryEffectsUI->UpdateThirstIndicator(StateOf(*facade, needs->GetNormalizedThirst()));
}

void PlayerBuffsEffectsUI::OnRegisterPlayerHandler(const RegisterPlayerStatusEffectHandlerEvent& e) {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr || !_temporaryEffectsUI) return;
  _effectHandler = e.Handler;
  _temporaryEffectsUI->_effectHandler = e.Handler;
  _temporaryEffectsUI->Setup(e.Handler);
  _temporaryEffectsUI->UpdateAllBuffView();
  _temporaryEffectsUI->UpdateXPBoostIndicator();
  _temporaryEffectsUI->UpdateDecorAbilitiesIndicators(MemberOf<DecorAbilitiesModuleCmd>(*facade)->GetAllAbilities());
  auto& needs = MemberOf<HungerAndThirstModuleCmd>(*facade);
  _temporaryEffectsUI->UpdateHungerIndicator(static_cast<NeedState>(needs->GetHungerState()));
  _temporaryEffectsUI->UpdateThirstIndicator(static_cast<NeedState>(needs->GetThirstState()));
}

template <class E>
void PlayerBuffsEffectsUI::OnBuffEvent(const E& e) {
  if (e.ContainerID != PlayerTemporaryEffectsHandler::kContainerId || !_temporaryEffectsUI) return;
  const std::string id = BuffIdOf(GetWorld(), e.BuffId.Value);
  if constexpr (std::is_same_v<E, BuffAddEvent>) {
    _temporaryEffectsUI->AddBuffView(id);
  } else if constexpr (std::is_same_v<E, BuffRemoveEvent>) {
    _temporaryEffectsUI->RemoveBuffView(id);
  } else if constexpr (std::is_same_v<E, BuffAddStackEvent>) {
    _temporaryEffectsUI->AddBuffViewStack(id);
  } else {
    _temporaryEffectsUI->RemoveBuffViewStack(id);
  }
}

template <class E>
void PlayerBuffsEffectsUI::OnNeedChange(const E& e) {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr || !_temporaryEffectsUI) return;
  if constexpr (std::is_same_v<E, HungerAndThirstModule::HungerChangeEvent>) {
    _temporaryEffectsUI->UpdateHungerIndicator(StateOf(*facade, e.NormalizedHunger));
  } else {
    _temporaryEffectsUI->UpdateThirstIndicator(StateOf(*facade, e.NormalizedThirst));
  }
}

template <class E>
void PlayerBuffsEffectsUI::OnBoostEvent(const E&) {
  if (!_temporaryEffectsUI) return;
  if constexpr (std::is_same_v<E, BoostExpAddStackEvent>) {
    _temporaryEffectsUI->AddBuffViewStack(kXPBoostEffectId);
  } else if constexpr (std::is_same_v<E, BoostExpRemoveStackEvent>) {
    _temporaryEffectsUI->RemoveBuffViewStack(kXPBoostEffectId);
    _temporaryEffectsUI->UpdateXPBoostViewDurationValues(kXPBoostEffectId);
  } else {
    _temporaryEffectsUI->UpdateXPBoostIndicator();
  }
}

void PlayerBuffsEffectsUI::OnDecorAbilitiesChanged(const DecorAbilitiesChangedEvent& e) {
  if (_temporaryEffectsUI && e.CurrentDefs != nullptr) _temporaryEffectsUI->UpdateDecorAbilitiesIndicators(*e.CurrentDefs);
}

// ---- TemporaryEffectUIElement ----------------------------------------------------------------

void TemporaryEffectUIElement::Activate(EffectSprite sprite, std::string count) {
  GetGameObject().SetActive(true);
  _sprite = std::move(sprite);
  _count = std::move(count);
  if (_icon) _icon->SetSprite(_sprite);
  if (_countText) ShowText(*_countText, _count);
}

void TemporaryEffectUIElement::Activate(EffectSprite sprite, int count) { Activate(std::move(sprite), std::to_string(count)); }

void TemporaryEffectUIElement::Deactivate() { GetGameObject().SetActive(false); }

// ---- templates -------------------------------------------------------------------------------

namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;

constexpr Color kIconBase{0.08f, 0.1f, 0.12f, 0.85f};
constexpr Color kPopUpPanel{0.08f, 0.1f, 0.12f, 0.92f};
constexpr const char* kEffectPicturesFolder = "UI/Effects/Icons/";

void BuildEffectView(engine::GameObject& root) {
  auto& rect = root.AddComponent<RectTransform>();
  rect.SetSizeDelta({84, 84});
  FlatImage(rect, kIconBase, true);
  auto& view = root.AddComponent<EffectView>();
  Image& ring = FlatImage(Stretched(rect, "Duration"), {0, 1, 0, 1});
  ring.SetType(Image::Type::Filled);
  ring.SetFillMethod(Image::FillMethod::Radial360);
  view._backgroundView = &ring;
  view._icon = &FlatImage(Anchored(rect, "Icon", {0.5f, 0.5f}, {0, 0}, {64, 64}), {1, 1, 1, 1});
  RectTransform& stack = Anchored(rect, "Stack", {1, 0}, {4, -4}, {38, 32});
  view._backgroundStack = &FlatImage(stack, {0, 1, 0, 1});
  view._stackText = &Label(stack, "Count", 24, engine::TextAnchor::MiddleCenter);
  view._stackText->SetColor({0.05f, 0.05f, 0.05f, 1});
  view._stackView = &stack.GetGameObject();
  stack.GetGameObject().SetActive(false);
  view._button = &root.AddComponent<engine::Button>();
}

void BuildPopUpElement(engine::GameObject& root) {
  auto& rect = root.AddComponent<RectTransform>();
  rect.SetSizeDelta({560, 110});
  auto& row = root.AddComponent<BuffPopUpElement>();
  row._background = &FlatImage(Anchored(rect, "Background", {0, 0.5f}, {10, 0}, {92, 92}), {0, 1, 0, 1});
  row._icon = &FlatImage(Anchored(rect, "Icon", {0, 0.5f}, {18, 0}, {76, 76}), {1, 1, 1, 1});
  // Clear of the pop-up's close button at the top right.
  RectTransform& description = Anchored(rect, "Description", {0, 1}, {118, -6}, {380, 66});
  row._descriptionText = &Label(description, "Text", 22, engine::TextAnchor::UpperLeft);
  row._descriptionText->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
  RectTransform& duration = Anchored(rect, "Duration", {0, 0}, {118, 8}, {430, 36});
  row._durationText = &Label(duration, "Text", 26, engine::TextAnchor::LowerLeft);
  row._durationText->SetColor({0.95f, 0.85f, 0.45f, 1});
}

void AddEffectPicture(engine::Resources& resources, const std::string& name) {
  resources.AddPicture(kEffectPicturesFolder + name, 64, 64);
}

// The pictures of the three effects that are no buffs.
std::array<std::string, 3> NonBuffEffectPictures() {
  return {std::string(kXPBoostEffectId) + "_icon", std::string(kHungerEffectId) + "_icon",
          std::string(kThirstEffectId) + "_icon"};
}

}  // namespace

void InstallEffectTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate(kEffectViewTemplate, BuildEffectView);
  resources.AddTemplate(kBuffPopUpElementTemplate, BuildPopUpElement);
  for (const std::string& name : NonBuffEffectPictures()) AddEffectPicture(resources, name);
}

void AddPlaceholderEffectIcons(engine::World& world, const IDefinitions& definitions) {
  engine::Resources& resources = world.App().Resources();
  // Effects may share a picture, and the ones that are no buffs have theirs from the effect
  // templates' install.
  const std::array<std::string, 3> installed = NonBuffEffectPictures();
  std::set<std::string, std::less<>> made(installed.begin(), installed.end());
  const auto add = [&](const std::string& name) {
    if (made.insert(name).second) AddEffectPicture(resources, name);
  };
  for (const auto& record : definitions.GetAll()) {
    if (const auto* buff = dynamic_cast<const Buff*>(record.get())) {
      add(buff->OverrideIcon.empty() ? buff->Id + "_icon" : buff->OverrideIcon);
    } else if (const auto* ability = dynamic_cast<const DecorAbilitiesDef*>(record.get())) {
      add(ability->OverrideIcon.empty() ? ability->Id + "_icon" : ability->OverrideIcon);
    }
  }
}

BuffPopUp& AddBuffPopUp(RectTransform& parent, Vector2 at, float width) {
  engine::World& world = parent.GetWorld();
  RectTransform& rect = Anchored(parent, "BuffPopUp", {0, 1}, at, {width, 110});
  // Hidden before its parts are added: it wakes, and wires its close button, when first shown.
  rect.GetGameObject().SetActive(false);
  FlatImage(rect, kPopUpPanel, true);
  rect.GetGameObject().AddComponent<engine::RectMask2D>();
  RectTransform& content = Anchored(rect, "Content", {0, 1}, {0, 0}, {width, 110});
  auto& layout = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildAlignment(engine::TextAnchor::UpperLeft);
  auto& scroll = rect.GetGameObject().AddComponent<engine::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetViewport(&rect);
  scroll.SetHorizontal(false);
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);

  auto& popUp = rect.GetGameObject().AddComponent<BuffPopUp>();
  popUp._rectTransform = &rect;
  popUp._elementsContainer = &content;
  popUp._scrollContentContainer = &content;
  popUp._elementTemplate = world.App().Resources().Load<BuffPopUpElement>(kBuffPopUpElementTemplate);
  engine::Text* closeLabel = nullptr;
  engine::Button& close =
      TextButton(rect, "CloseButton", {1, 1}, {-6, -6}, {56, 56}, {0.3f, 0.32f, 0.36f, 1}, closeLabel);
  closeLabel->SetText("X");
  popUp._closeButton = &close;
  return popUp;
}

template <class Row>
Row& AddEffectRow(RectTransform& parent, Vector2 anchor, Vector2 at, Vector2 size, BuffPopUp& popUp) {
  engine::World& world = parent.GetWorld();
  RectTransform& rect = Anchored(parent, "TemporaryEffects", anchor, at, size);
  RectTransform& icons = Stretched(rect, "Icons");
  auto& layout = icons.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  layout.SetSpacing(10);
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildAlignment(engine::TextAnchor::MiddleLeft);
  auto& row = rect.GetGameObject().AddComponent<Row>();
  row._rectTransform = &icons;
  row._elementsContainer = &icons;
  row._elementTemplate = world.App().Resources().Load<EffectView>(kEffectViewTemplate);
  row._popUp = &popUp;
  return row;
}

template TemporaryEffectsUIContainer& AddEffectRow<TemporaryEffectsUIContainer>(RectTransform&, Vector2, Vector2,
                                                                                Vector2, BuffPopUp&);
template PlayerTemporaryEffectsUIContainer& AddEffectRow<PlayerTemporaryEffectsUIContainer>(RectTransform&, Vector2,
                                                                                            Vector2, Vector2,
                                                                                            BuffPopUp&);

void AddHudEffects(engine::GameObject& hudRoot) {
  RectTransform* root = hudRoot.GetComponent<RectTransform>();
  if (root == nullptr) throw std::logic_error("the HUD's root has no rectangle");
  // In the HUD's place for them; the pop-up opens below the row, over what lies there.
  RectTransform& place = RequireHudPlace(hudRoot, kHudEffects);
  BuffPopUp& popUp = AddBuffPopUp(*root, {30, -450}, 580);
  auto& row = AddEffectRow<PlayerTemporaryEffectsUIContainer>(place, {0, 1}, {0, 0}, place.SizeDelta(), popUp);
  // The pop-up in front of the row and of what the HUD places later.
  popUp.GetTransform().SetAsLastSibling();
  auto& feed = row.GetGameObject().AddComponent<PlayerBuffsEffectsUI>();
  feed._temporaryEffectsUI = &row;
}

void AddEnemyEffectsRow(engine::GameObject& place) {
  RectTransform* rect = place.GetComponent<RectTransform>();
  if (rect == nullptr) throw std::logic_error("the enemy's effect place has no rectangle");
  const Vector2 size = rect->SizeDelta();
  BuffPopUp& popUp = AddBuffPopUp(*rect, {0, -size.y - 10}, size.x);
  AddEffectRow<TemporaryEffectsUIContainer>(*rect, {0, 1}, {0, 0}, size, popUp);
  popUp.GetTransform().SetAsLastSibling();
}

}  // namespace cairn::ui::hud
