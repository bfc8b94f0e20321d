#pragma once
// The tutorial location's advertiser pair and trader: thin adapters the tutorial scene drives
// (their interaction switched on and off, the dialogue set, the pet shown or hidden), reporting
// their use back through callbacks. Nothing else of the game calls them.

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class AdvertiserAnimController;
class AimingTarget;
class DialogueInteraction;
class ObjectSoundController;
class TutorialAdvertiserPetInteraction;
namespace engine {
class Animator;
class Renderer;
class World;
}  // namespace engine

class TutorialAdvertiserMob final : public engine::Behaviour {
 public:
  TutorialAdvertiserMob() = default;
  TutorialAdvertiserMob(const TutorialAdvertiserMob& original);

  void SetupDialog(const std::string& dialogChainId, std::function<void()> onStartDialogue,
                   std::function<void()> onDialogueCompleted);
  void ActivateDialogue();
  void DeactivateDialogue();
  void EnablePet();
  void DisablePet();
  std::string GetUsableID() const;

  // Set in the template.
  engine::Ref<engine::Renderer> _petSkin;
  engine::Ref<AdvertiserAnimController> _man;
  engine::Ref<AdvertiserAnimController> _pet;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<AimingTarget> _aimingTarget;
  engine::Ref<DialogueInteraction> _interaction;
  std::function<void()> _onDialogueCompleted;
  std::function<void()> _onStartDialogue;
};

class TutorialAdvertiserPet final : public engine::Behaviour {
 public:
  TutorialAdvertiserPet() = default;
  TutorialAdvertiserPet(const TutorialAdvertiserPet& original);

  void Setup(std::function<void()> onUse) { _onUse = std::move(onUse); }
  void SetActive(bool active);
  void ActivateInteraction();
  void DeactivateInteraction();
  std::string GetUsableId() const;

  // Set in the template.
  engine::Ref<AdvertiserAnimController> _advertiserAnimController;
  engine::Ref<ObjectSoundController> _soundController;

 protected:
  void Awake() override;

 private:
  engine::Ref<AimingTarget> _aimingTarget;
  engine::Ref<TutorialAdvertiserPetInteraction> _interaction;
  std::function<void()> _onUse;
};

class TutorialTraderNpc final : public engine::Behaviour {
 public:
  static constexpr const char* kHelpCall = "HelpCall";

  TutorialTraderNpc() = default;
  TutorialTraderNpc(const TutorialTraderNpc& original) : engine::Behaviour(original) {}

  void ActivateDialogue();
  void DeactivateDialogue();

 protected:
  void Awake() override;

 private:
  engine::Ref<AimingTarget> _aimingTarget;
  engine::Ref<DialogueInteraction> _dialogueInteraction;
  engine::Ref<engine::Animator> _animator;
};

// "tutorial_advertiser_pair", "tutorial_advertiser_pet" and "tutorial_trader", for the tutorial's
// scene to place.
void InstallTutorialNpcTemplates(engine::World& world);

}  // namespace cairn
