#pragma once
// The views of pet abilities: one pet's slots (owned abilities, then the slots its levels will
// open, then the special slot), the grid of the abilities that act now, and the catalogue pop-up
// of every ability group by type. A long press on any tile or locked slot shows its hint.
//
//   abilitiesView.Setup(pet);                      // the slots fill one frame later
//   UiWindowsManager::Instance(world).GetOrCreate<PetsAbilitiesPopUp>().Show();
//
// Lists of tiles only grow and are reused; tiles not needed are hidden. The views read the pets
// module through the facade's direct reads and redraw, while visible, on its events. Main thread
// only.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/pets/items_interaction_processors.h"
#include "client/ui/pets/pet_widgets.h"
#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_state.h"

namespace cairn {
struct PetsAbilitiesChanged;
namespace engine {
class Button;
class GameObject;
class GridLayoutGroup;
class Image;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

// A tile with a hint.
class IPetsAbilityElement : public IItemHolder, public IWithHintElement {};

// The reveal of an ability not seen yet: the tile grows in, its lock shakes and drops, a glint
// sweeps across while the pictures fade in.
class NewPetAbilityIndication final : public engine::Behaviour {
 public:
  NewPetAbilityIndication() = default;
  NewPetAbilityIndication(const NewPetAbilityIndication& original);

  engine::Ref<engine::Transform> _elementToScale;
  float _scaleDuration = 0.3f;
  engine::Ref<engine::Transform> _lock;
  float _lockShakeStrength = 15.0f;
  float _lockShakeDuration = 2.0f;
  float _lockMovePosition = -100.0f;
  float _lockMoveDuration = 0.3f;
  engine::Ref<engine::RectTransform> _glint;
  engine::Vector2 _startGlintPosition{};
  engine::Vector2 _endGlintPosition{};
  float _glintDuration = 0.4f;
  std::vector<engine::Ref<engine::Image>> _toChangeAlpha;
  float _changeAlphaDuration = 0.4f;

  void Play();
  void ChangeAlpha(float value);
  int Plays() const { return plays_; }

 private:
  async::Task<void> Sequence(async::CancellationToken stop);
  engine::Routine sequence_;
  int plays_ = 0;
};

// One owned ability: its icon and rarity frame.
class PetAbilityElement final : public engine::Behaviour, public IPetsAbilityElement {
 public:
  PetAbilityElement() = default;
  PetAbilityElement(const PetAbilityElement& original);

  engine::Ref<UIItemLongTouchHandler> _touchHandler;
  engine::Ref<engine::GameObject> _visibilitySwitchRoot;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _rarityImage;

  // None: an empty tile.
  void Setup(const PetAbility* ability);
  const std::optional<PetAbility>& GetItem() const { return _item; }
  bool HasItem() const override { return _item.has_value(); }
  ITouchHandler* TouchHandler() override { return _touchHandler.Get(); }
  // An ability whose record left the definitions has no hint.
  bool HasHint() const override;
  HintData GetHint() override;

 private:
  std::optional<PetAbility> _item;
  // The ability whose icon and rarity the tile shows: the same one again keeps them (its look
  // comes from its record alone), so a redraw of the same abilities loads nothing.
  std::optional<int32_t> _drawnAbilityId;
};

// One pet's ability slots.
class PetAbilitiesView final : public engine::Behaviour {
 public:
  static constexpr const char* MANTICORE_TITLE_KEY = "manticore_ability_hint_title_key";
  static constexpr const char* MANTICORE_DESCR_KEY = "manticore_ability_hint_description_key";
  static constexpr const char* LOCKED_SLOT_KEY = "locked_ability_level_key";
  static constexpr const char* LOCKED_TITLE_KEY = "locked_pets_ability_hint_title_key";
  static constexpr const char* LOCKED_DESCR_KEY = "locked_pets_ability_hint_level_key";

  PetAbilitiesView() = default;
  PetAbilitiesView(const PetAbilitiesView& original);

  engine::Ref<engine::GameObject> _abilityElementsRoot;
  engine::Ref<PetAbilityElement> _abilityElementTemplate;
  engine::Ref<LockedElement> _lockElementTemplate;
  engine::Ref<LockedElement> _manticoreElement;

  void Setup(const PetState* petState);
  const std::vector<engine::Ref<PetAbilityElement>>& AbilityElements() const { return _abilityElements; }
  const std::vector<engine::Ref<LockedElement>>& LockedElements() const { return _lockedElements; }

  void OnNewPetAbility(const NewPetAbilityEvent& e);
  void OnPetStageChanged(const PetStageChanged& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  async::Task<void> Fill(int petId);
  void StartFill();
  void Redraw(int petId);

  std::optional<ItemHintProcessor<IPetsAbilityElement>> _interactionProcessor;
  std::optional<ItemHintProcessor<LockedElement>> _lockedInteractionProcessor;
  std::optional<int> _petId;
  std::vector<engine::Ref<PetAbilityElement>> _abilityElements;
  std::vector<engine::Ref<LockedElement>> _lockedElements;
  bool subscribed_ = false;
  bool fillPending_ = false;
  Lifetime lifetime_;  // last: the bus sees the view gone before its parts
};

// The abilities of the pets that act now, strongest rarity first, in whole rows of a grid.
class ActiveAbilitiesView final : public engine::Behaviour {
 public:
  ActiveAbilitiesView() = default;
  ActiveAbilitiesView(const ActiveAbilitiesView& original);

  engine::Ref<engine::Transform> _abilitiesRoot;
  engine::Ref<PetAbilityElement> _abilityTemplate;
  engine::Ref<engine::GridLayoutGroup> _gridGroup;

  void Setup(IItemsInteractionProcessor<IPetsAbilityElement>* processor);
  void Redraw();
  const std::vector<engine::Ref<PetAbilityElement>>& Elements() const { return _elements; }
  // The active list after the last redraw: each ability with its record.
  const std::vector<std::pair<PetAbility, const PetsAbility*>>& ActiveAbilities() const { return _activeAbilities; }

  void OnAbilitiesChanged(const PetsAbilitiesChanged&) { Redraw(); }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  IItemsInteractionProcessor<IPetsAbilityElement>* _interactionProcessor = nullptr;
  std::vector<engine::Ref<PetAbilityElement>> _elements;
  std::vector<std::pair<PetAbility, const PetsAbility*>> _activeAbilities;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

struct AbilityGroupItem {
  std::string Id;
};

// One ability group of the catalogue: icon, name, description; its hint lists the group's powers.
class GroupAbilityElement final : public engine::Behaviour, public IPetsAbilityElement {
 public:
  GroupAbilityElement() = default;
  GroupAbilityElement(const GroupAbilityElement& original);

  engine::Ref<UIItemLongTouchHandler> _touchHandler;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Text> _description;

  void Setup(const AbilityGroupItem& item);
  void Clear() { _withItem = false; }
  const AbilityGroupItem& GetItem() const { return _item; }
  bool HasItem() const override { return _withItem; }
  ITouchHandler* TouchHandler() override { return _touchHandler.Get(); }
  bool HasHint() const override { return _withItem; }
  HintData GetHint() override;

 private:
  AbilityGroupItem _item;
  bool _withItem = false;
};

// The catalogue's section of one ability type.
class GroupedAbilitiesTypeView final : public engine::Behaviour {
 public:
  GroupedAbilitiesTypeView() = default;
  GroupedAbilitiesTypeView(const GroupedAbilitiesTypeView& original);

  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Transform> _abilitiesRoot;
  engine::Ref<GroupAbilityElement> _abilityTemplate;

  void Setup(PetAbilityType type, IItemsInteractionProcessor<IPetsAbilityElement>* processor);
  PetAbilityType Type() const { return _type; }
  const std::vector<AbilityGroupItem>& Groups() const { return _allGroupItems; }
  const std::vector<engine::Ref<GroupAbilityElement>>& Elements() const { return _elements; }

 private:
  std::vector<AbilityGroupItem> _allGroupItems;
  std::vector<engine::Ref<GroupAbilityElement>> _elements;
  PetAbilityType _type = PetAbilityType::Battle;
  IItemsInteractionProcessor<IPetsAbilityElement>* _interactionProcessor = nullptr;
};

// The catalogue: the active abilities on top, then one section per ability type.
class PetsAbilitiesPopUp final : public UiWindow<PetsAbilitiesPopUp, PopUp> {
 public:
  PetsAbilitiesPopUp() = default;
  PetsAbilitiesPopUp(const PetsAbilitiesPopUp& original);

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _modalBlocker;
  engine::Ref<engine::Transform> _abilitiesRoot;
  engine::Ref<GroupedAbilitiesTypeView> _abilitiesTypeTemplate;
  engine::Ref<ActiveAbilitiesView> _activeAbilitiesView;

  void Setup();
  void Show() {
    Setup();
    ShowWindow();
  }
  const std::vector<engine::Ref<GroupedAbilitiesTypeView>>& Sections() const { return _sections; }

 protected:
  void Awake() override;

 private:
  std::optional<ItemHintProcessor<IPetsAbilityElement>> _processor;
  std::vector<engine::Ref<GroupedAbilitiesTypeView>> _sections;
};

}  // namespace cairn::ui
