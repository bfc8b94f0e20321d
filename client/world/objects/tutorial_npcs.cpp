/*
 * Builds the tutorial's figures and links their use to the tutorial scene.
 * InstallTutorialNpcTemplates registers the build functions, which put the interaction and the
 * other parts on an object before the behaviour that needs them. The behaviour's Awake then finds
 * those parts with GetComponent and subscribes to the interaction. From there the scene steers the
 * figure by switching its aiming target, and a use comes back through the subscribed lambda, to a
 * stored callback for the advertiser and the pet, or to the animator for the trader. The lambdas
 * hold an engine::Ref to the behaviour and do nothing when it yields null.
 */
#include "client/world/objects/tutorial_npcs.h"

#include <optional>
#include <utility>

#include "client/character/components/aiming_target.h"
#include "client/sound/object_sound_controller.h"
#include "client/world/objects/advertiser.h"
#include "client/world/objects/island_object_templates.h"
#include "client/world/objects/trader_npcs.h"
#include "client/world/objects/usable_interactions.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/app/application.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

// The null test lets callers pass a Ref's Get() straight in; a figure that was not set is skipped.
void AwakeIdle(AdvertiserAnimController* figure) {
  if (figure != nullptr) figure->SetupIdle(0, std::nullopt);
}

// Switching the aiming target is how an interaction is turned on or off here: the interaction
// component and its subscriptions are left as they are.
void SetTargetable(AimingTarget* target, bool on) {
  if (target != nullptr) target->SetEnabled(on);
}

}  // namespace

// ---- the advertiser ----

TutorialAdvertiserMob::TutorialAdvertiserMob(const TutorialAdvertiserMob& original)
    : engine::Behaviour(original), _petSkin(original._petSkin), _man(original._man), _pet(original._pet) {}

// The copy constructor carries over the three template references and nothing else, so a copy
// finds its own aiming target and interaction here and subscribes anew. Callbacks given to the
// original through SetupDialog do not reach the copy.
void TutorialAdvertiserMob::Awake() {
  _aimingTarget = GetComponent<AimingTarget>();
  _interaction = GetComponent<DialogueInteraction>();
  if (DialogueInteraction* interaction = _interaction.Get()) {
    const engine::Ref<TutorialAdvertiserMob> self(this);
    User::AddOnUse(*interaction, [self] {
      // The callback is read when the use happens, not when the lambda is made, so SetupDialog can
      // be called after this subscription and can replace the callbacks later without subscribing
      // again.
      if (TutorialAdvertiserMob* mob = self.Get(); mob != nullptr && mob->_onStartDialogue) mob->_onStartDialogue();
    });
    User::AddOnEndUse(*interaction, [self] {
      if (TutorialAdvertiserMob* mob = self.Get(); mob != nullptr && mob->_onDialogueCompleted) mob->_onDialogueCompleted();
    });
  }
}

void TutorialAdvertiserMob::Start() {
  AwakeIdle(_man.Get());
  AwakeIdle(_pet.Get());
}

// Call this after Awake: until then _interaction is empty and the chain id is dropped without a
// message, although the callbacks are kept. A second call replaces both callbacks, and an empty
// function means no report.
void TutorialAdvertiserMob::SetupDialog(const std::string& dialogChainId, std::function<void()> onStartDialogue,
                                        std::function<void()> onDialogueCompleted) {
  if (DialogueInteraction* interaction = _interaction.Get()) interaction->Setup(dialogChainId, "");
  _onStartDialogue = std::move(onStartDialogue);
  _onDialogueCompleted = std::move(onDialogueCompleted);
}

void TutorialAdvertiserMob::ActivateDialogue() { SetTargetable(_aimingTarget.Get(), true); }
void TutorialAdvertiserMob::DeactivateDialogue() { SetTargetable(_aimingTarget.Get(), false); }

// Switches the renderer alone, so the pet's game object stays active while hidden. Showing it sets
// up the idle of the man as well as the pet, just as Start does.
void TutorialAdvertiserMob::EnablePet() {
  if (engine::Renderer* skin = _petSkin.Get()) skin->SetEnabled(true);
  AwakeIdle(_man.Get());
  AwakeIdle(_pet.Get());
}

void TutorialAdvertiserMob::DisablePet() {
  if (engine::Renderer* skin = _petSkin.Get()) skin->SetEnabled(false);
}

// Gives an empty string before Awake has run or when the object has no DialogueInteraction.
std::string TutorialAdvertiserMob::GetUsableID() const {
  const DialogueInteraction* interaction = _interaction.Get();
  return interaction != nullptr ? interaction->GetUsableID() : std::string();
}

// ---- the pet ----

TutorialAdvertiserPet::TutorialAdvertiserPet(const TutorialAdvertiserPet& original)
    : engine::Behaviour(original),
      _advertiserAnimController(original._advertiserAnimController),
      _soundController(original._soundController) {}

void TutorialAdvertiserPet::Awake() {
  _aimingTarget = GetComponent<AimingTarget>();
  _interaction = GetComponent<TutorialAdvertiserPetInteraction>();
  if (TutorialAdvertiserPetInteraction* interaction = _interaction.Get()) {
    const engine::Ref<TutorialAdvertiserPet> self(this);
    User::AddOnUse(*interaction, [self] {
      TutorialAdvertiserPet* pet = self.Get();
      if (pet == nullptr) return;
      // The scene's callback runs before the sound, and the sound does not depend on it: a pet
      // without a callback still reaches the sound step.
      if (pet->_onUse) pet->_onUse();
      if (ObjectSoundController* sound = pet->_soundController.Get()) sound->Play(ObjectSoundController::SoundType::UseWeasel);
    });
  }
}

// Acts on the whole game object, unlike EnablePet and DisablePet of the pair. The idle is set up
// after the object becomes active, and again on every later activation.
void TutorialAdvertiserPet::SetActive(bool active) {
  GetGameObject().SetActive(active);
  if (active) AwakeIdle(_advertiserAnimController.Get());
}

void TutorialAdvertiserPet::ActivateInteraction() { SetTargetable(_aimingTarget.Get(), true); }
void TutorialAdvertiserPet::DeactivateInteraction() { SetTargetable(_aimingTarget.Get(), false); }

std::string TutorialAdvertiserPet::GetUsableId() const { return TutorialAdvertiserPetInteraction::kUsableId; }

// ---- the trader ----

void TutorialTraderNpc::Awake() {
  _aimingTarget = GetComponent<AimingTarget>();
  _dialogueInteraction = GetComponent<DialogueInteraction>();
  _animator = GetComponent<engine::Animator>();
  // The call for help starts on and is cleared by a use; nothing in this class raises it again
  // afterwards.
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(kHelpCall, true);
  if (DialogueInteraction* interaction = _dialogueInteraction.Get()) {
    const engine::Ref<TutorialTraderNpc> self(this);
    User::AddOnUse(*interaction, [self] {
      TutorialTraderNpc* trader = self.Get();
      if (engine::Animator* animator = trader != nullptr ? trader->_animator.Get() : nullptr) animator->SetBool(kHelpCall, false);
    });
  }
}

void TutorialTraderNpc::ActivateDialogue() { SetTargetable(_aimingTarget.Get(), true); }
void TutorialTraderNpc::DeactivateDialogue() { SetTargetable(_aimingTarget.Get(), false); }

// ---- the templates ----

namespace {

// Builds a one-state controller. The parameter takes its name from the constant that Awake and the
// use handler pass to SetBool, so the two sides cannot drift apart.
engine::ControllerPtr HelpCallController() {
  engine::AnimatorControllerDefinition d;
  d.Name = "TutorialTrader";
  engine::AnimatorParameterDefinition call;
  call.Name = TutorialTraderNpc::kHelpCall;
  call.Type = engine::AnimatorParameterType::Bool;
  d.Parameters.push_back(call);
  d.Clips = {{"Idle", 2.0f, {}}};
  engine::AnimatorLayerDefinition base;
  base.Name = "Base";
  // DefaultState must match a state's Name, and that state's Clip must match an entry in d.Clips;
  // rename them together.
  base.Machine.DefaultState = "Idle";
  engine::AnimatorStateDefinition idle;
  idle.Name = "Idle";
  idle.Clip = "Idle";
  idle.Loop = true;
  base.Machine.States = {idle};
  d.Layers.push_back(std::move(base));
  return engine::AnimatorController::Build(std::move(d));
}

// The man is the root itself and the pet is a child object 1.2 units along the root's local x
// axis, so the pair moves as one.
void BuildTutorialAdvertiser(engine::GameObject& root) {
  BuildUsableFigure(root);
  root.AddComponent<DialogueInteraction>();
  engine::GameObject& pet = root.GetWorld().CreateObject("Pet", &root.GetTransform());
  pet.GetTransform().SetLocalPosition({1.2f, 0.0f, 0.0f});
  engine::GameObject& hound = IslandObjectBox(pet, "Hound", {0.0f, 0.35f, 0.0f}, {0.45f, 0.5f, 0.9f});
  // Added after the DialogueInteraction so that the interaction is already there whenever the
  // mob's Awake looks for it.
  auto& mob = root.AddComponent<TutorialAdvertiserMob>();
  mob._man = &AddAdvertiserAnimation(root);
  mob._pet = &AddAdvertiserAnimation(pet);
  // The skin is the renderer of the "Hound" box, not of the "Pet" object that carries the
  // animation, so DisablePet hides the box alone.
  mob._petSkin = hound.GetComponent<engine::Renderer>();
}

// Here the pet is the root, so TutorialAdvertiserPet::SetActive switches the whole placed object.
void BuildTutorialAdvertiserPet(engine::GameObject& root) {
  BuildUsableFigure(root);
  root.AddComponent<TutorialAdvertiserPetInteraction>();
  auto& pet = root.AddComponent<TutorialAdvertiserPet>();
  pet._advertiserAnimController = &AddAdvertiserAnimation(root);
}

void BuildTutorialTrader(engine::GameObject& root) {
  BuildUsableFigure(root);
  root.AddComponent<DialogueInteraction>();
  // The controller is set before the trader is added, because the trader's Awake sets a parameter
  // that this controller declares.
  root.AddComponent<engine::Animator>().SetController(HelpCallController());
  root.AddComponent<TutorialTraderNpc>();
}

}  // namespace

// Only stores the build functions under their names; the names must match those the scene asks
// for.
void InstallTutorialNpcTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("tutorial_advertiser_pair", &BuildTutorialAdvertiser);
  resources.AddTemplate("tutorial_advertiser_pet", &BuildTutorialAdvertiserPet);
  resources.AddTemplate("tutorial_trader", &BuildTutorialTrader);
}

}  // namespace cairn
