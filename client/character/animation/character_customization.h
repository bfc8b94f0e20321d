#pragma once
// The player's looks on a character rig: the logic keeps one chosen option per appearance slot
// and the gender; these components put them on the models. A controller on the rig's root hands
// each choice to every customizer below it that takes that slot:
//
//   SkinCustomizer     SkinColor, TattooColor, Tattoo   the body's skin materials, both genders
//   HairCustomizer     Hair, HairBeardColor             a hair model made under its root
//   BeardCustomizer    HairBeardColor, Beard            a beard model made under its root
//
// Hair and beard share one colour and hide under armour that hides them (a helmet on a corpse
// hides both); a female rig never shows a beard. A mesh customizer makes each option's model
// once and then only shows and hides it. Every material write goes to the renderer's own copy.
//
//   GameCustomizationController        the player in the world, following the logic's events
//   ViewCustomizationController        the previews of the customization and inventory screens
//   DeadPlayerCustomizationController  the corpse: the looks saved at death, and its storage
//
// A choice whose id is not among the options is logged and ends that update (the later slots
// keep what they show). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class ArmorDef;
class Commands;
class Customization;
enum class CustomizationType : std::int32_t;
struct ChangeGenderEvent;
struct EquipmentChangeEvent;
struct OnDeathRegistrationEvent;
struct SetCustomizationValueEvent;
namespace engine {
class GameObject;
class Material;
class SkinnedMeshCombiner;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class ICustomizer {
 public:
  virtual ~ICustomizer() = default;
  virtual bool CanCustomize(CustomizationType type) const = 0;
  virtual void Customize(CustomizationType type, const Customization& value) = 0;
};

class ICustomizationVisibility {
 public:
  virtual ~ICustomizationVisibility() = default;
  virtual bool CanSetIsVisible(CustomizationType type) const = 0;
  virtual void SetIsVisible(CustomizationType type, bool isVisible) = 0;
};

// The skin shader's property ids and the keyword that switches its tattoo layer on.
struct CustomizationHelper {
  static int Color();
  static int PlayerTattooTexture();
  static int PlayerTattooColor();
  static constexpr const char* kBodyKeyword = "_ASSETTYPE_BODY";
};

// ---- controllers ----

class BaseCustomizationController : public engine::Behaviour {
 public:
  // Every customizer that takes the type gets the value, in the order collected.
  void Customize(CustomizationType type, const Customization& value);
  // The logic's current choice of the type; false (logged) when it is not among the options.
  bool Customize(CustomizationType type);
  // Every slot in order, stopping at the first choice that is not among the options.
  void UpdateCustomization();
  // The beard stays hidden on a female rig, whatever is asked.
  void UpdateVisibility(CustomizationType type, bool isVisible);
  // Hair and beard as the worn armour allows.
  void UpdateVisibility();

 protected:
  // Collects the definitions, the customizers and the visibility handlers of the rig (its
  // inactive parts too: both gender models are painted).
  void Awake() override;
  // The game core's facade; null before the core is ready.
  Commands* Facade() const;
  // The option of that id; null when none has it.
  const Customization* Find(const std::string& id);

 private:
  std::map<std::string, const Customization*, std::less<>> _all;
  std::vector<engine::Ref<ICustomizer>> _customizers;
  std::vector<engine::Ref<ICustomizationVisibility>> _visibility;
};

class GameCustomizationController final : public BaseCustomizationController {
 public:
  void OnDeathRegistration(const OnDeathRegistrationEvent&);
  void OnEquipmentChange(const EquipmentChangeEvent&) { UpdateVisibility(); }
  void OnSetCustomizationValue(const SetCustomizationValueEvent& e);
  void OnChangeGender(const ChangeGenderEvent&);
  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  async::Task<void> StartLater();
  void SetGender();
  void Subscribe(bool subscribe);

  bool _subscribed = false;
  bool _followsEquipment = false;
  Lifetime _lifetime;  // last: the bus sees the component gone before its parts
};

class ViewCustomizationController final : public BaseCustomizationController {
 public:
  void OnSetCustomizationValue(const SetCustomizationValueEvent& e);
  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  async::Task<void> StartLater();

  bool _subscribed = false;
  Lifetime _lifetime;
};

class DeadPlayerCustomizationController final : public BaseCustomizationController {
 public:
  // The corpse's set-up: the armour item hashes worn at death (none when not saved), its
  // storage and the looks saved at death. Without looks the controller switches itself off and
  // the corpse keeps its template look.
  void Setup(const std::optional<std::vector<std::int32_t>>& equips, int deadInventoryId,
             const std::optional<std::map<CustomizationType, std::string>>& customization);
  void RefreshVisibility();
  void RefreshCustomization();

  // The armour still shown as worn: pieces taken from the corpse leave the list.
  const std::vector<const ArmorDef*>& Equips() const { return _equips; }

 protected:
  void Start() override;
  void Update() override;

 private:
  async::Task<void> StartLater();
  bool StorageExists();

  int _deadInventoryId = 0;
  std::vector<const ArmorDef*> _equips;
  std::map<CustomizationType, std::string> _customization;
  bool _isSetUp = false;
};

// ---- customizers ----

// Makes the model of each option once, under its root, and then only shows and hides it; the
// colour goes on the first material of the model's first renderer.
class BaseMeshCustomizer : public engine::Behaviour {
 public:
  // The scene's value: the parent of the models.
  engine::Ref<engine::Transform> _root;

  void CustomizeMesh(const Customization& value);
  void CustomizeColor(const Customization& value);
  void SetIsVisible(bool isVisible);

  engine::GameObject* Current() const { return _current.Get(); }
  engine::Material* CurrentMaterial() const { return _material.get(); }
  const std::optional<engine::Color>& StoredColor() const { return _color; }
  bool IsVisible() const { return _isVisible; }
  // The models made so far, by option id (a null one for an option without a model).
  const std::map<std::string, engine::Ref<engine::GameObject>, std::less<>>& Cache() const { return _cache; }

 protected:
  void Awake() override;

 private:
  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> _cache;
  engine::Ref<engine::GameObject> _current;
  std::shared_ptr<engine::Material> _material;
  std::optional<engine::Color> _color;
  bool _isVisible = true;
  engine::Ref<engine::SkinnedMeshCombiner> _skinnedMeshCombiner;
};

class HairCustomizer : public BaseMeshCustomizer, public ICustomizer, public ICustomizationVisibility {
 public:
  bool CanCustomize(CustomizationType type) const override;
  bool CanSetIsVisible(CustomizationType type) const override;
  void SetIsVisible(CustomizationType type, bool isVisible) override;
  void Customize(CustomizationType type, const Customization& value) override;
};

class BeardCustomizer : public BaseMeshCustomizer, public ICustomizer, public ICustomizationVisibility {
 public:
  bool CanCustomize(CustomizationType type) const override;
  bool CanSetIsVisible(CustomizationType type) const override;
  void SetIsVisible(CustomizationType type, bool isVisible) override;
  void Customize(CustomizationType type, const Customization& value) override;
};

// The corpse's and the previews' models follow their own rig's animations: after a model
// change the model's game switcher goes off and the one of their family on.
class DeadPlayerHairCustomizer final : public HairCustomizer {
 public:
  void Customize(CustomizationType type, const Customization& value) override;
};
class ViewHairCustomizer final : public HairCustomizer {
 public:
  void Customize(CustomizationType type, const Customization& value) override;
};
class DeadPlayerBeardCustomizer final : public BeardCustomizer {
 public:
  void Customize(CustomizationType type, const Customization& value) override;
};
class ViewBeardCustomizer final : public BeardCustomizer {
 public:
  void Customize(CustomizationType type, const Customization& value) override;
};

// Paints the skin materials of both body models: the skin colour, the tattoo colour and the
// tattoo texture (the female body takes the texture named with "_female"; a missing one
// switches the tattoo layer off on that body only).
class SkinCustomizer final : public engine::Behaviour, public ICustomizer {
 public:
  // The scene's values: the skinned renderers of the two body models.
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _skinMeshesMale;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _skinMeshesFemale;

  bool CanCustomize(CustomizationType type) const override;
  void Customize(CustomizationType type, const Customization& value) override;

  const std::optional<engine::Color>& SkinColor() const { return _skinColor; }
  const std::optional<engine::Color>& TattooColor() const { return _tattooColor; }

 private:
  void CollectMaterials();

  std::vector<std::shared_ptr<engine::Material>> _skinMaterialsMale;
  std::vector<std::shared_ptr<engine::Material>> _skinMaterialsFemale;
  bool _collected = false;
  std::optional<engine::Color> _skinColor;
  std::optional<engine::Color> _tattooColor;
};

}  // namespace cairn
