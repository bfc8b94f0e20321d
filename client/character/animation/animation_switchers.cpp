/*
 * Chooses animation clips for three kinds of rig (player, corpse, inventory preview) and puts them
 * into the animators' override controllers. A main switcher draws a seed, stores it and sends it
 * through its sync context, so that the bound switchers make their random picks from the same
 * number; its bind listener replays the stored seeds to a switcher that joins late. In the game
 * family a rebuild must come before the attack and idle changes, because it caches the weapon mode
 * and type they look up. Overriders are made on first use and wrap whichever controller the
 * animator has then.
 */
#include "client/character/animation/animation_switchers.h"

#include <stdexcept>
#include <string>

#include "client/ai/bosses/animator_state_hooks.h"
#include "client/character/animation/animator_hashes.h"
#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "core/random/subtractive_random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/items/equipment_events.h"

namespace cairn {
namespace {

using Object = CharacterAnimationObject;

// Gives the logic commands, or throws std::logic_error when the world has no core or one not yet
// initialised. Callers that may run early, such as the Start methods, therefore wait for the core
// before they cause a weapon read.
Commands& Facade(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) {
    throw std::logic_error("the animation switchers read the equipment before the game core is initialised");
  }
  return core->SharedLogicCommands();
}

// Fills both outputs from the equipment. With no current weapon the type becomes ItemType::Hands,
// so the preset lookups have an item type to search for even with empty hands; the mode is passed
// on as the equipment reports it.
void ReadWeapon(engine::World& world, EquippedWeaponMode& mode, ItemType& type) {
  Commands& commands = Facade(world);
  mode = MemberOf<EquipmentModuleCmd>(commands)->GetCurrentEquippedWeaponMode();
  const Weapon* weapon = MemberOf<EquipmentModuleCmd>(commands)->GetCurrentWeapon();
  type = weapon != nullptr ? weapon->GetItemType() : ItemType::Hands;
}

// The animator must sit on the switcher's own game object. A missing one is reported here, at the
// first use of the overrider, with the object's name.
engine::Animator& OwnAnimator(const engine::Component& switcher) {
  engine::Animator* animator = switcher.GetComponent<engine::Animator>();
  if (animator == nullptr) {
    throw std::logic_error("the animation switcher on \"" + switcher.GetGameObject().Name() + "\" has no animator");
  }
  return *animator;
}

// Binds a dependent switcher to the context of its family above it, when that accepts it.
template <typename Context>
void BindDependent(engine::Behaviour& self, IAnimationSwitcher& switcher, engine::Ref<Context>& context) {
  // The search is repeated at each enable, so a model moved under another rig while disabled joins
  // the new rig's context. IsBound keeps a switcher that is already in the context from being
  // bound a second time.
  context = self.GetComponentInParent<Context>();
  if (Context* c = context.Get(); c != nullptr && c->CanBind(&switcher) && !c->IsBound(switcher)) c->Bind(switcher);
}

// Uses the context remembered at enable instead of searching again: a model reparented in between
// still leaves the context it joined. A context destroyed meanwhile gives null and there is
// nothing to undo.
template <typename Context>
void UnbindDependent(IAnimationSwitcher& switcher, engine::Ref<Context>& context) {
  if (Context* c = context.Get(); c != nullptr && c->CanBind(&switcher)) c->Unbind(switcher);
}

}  // namespace

// ---- AnimatorOverrider ----

AnimatorOverrider::AnimatorOverrider(engine::Animator& animator) { Wrap(animator); }

// Proceed runs as the argument of Wrap, so the given controller is already on the animator when
// Wrap asks for the one to override. Wrapping first would put the override over the old
// controller, and the installation would then replace it.
AnimatorOverrider::AnimatorOverrider(engine::Animator& animator, engine::ControllerPtr controller) {
  Wrap(Proceed(animator, std::move(controller)));
}

engine::Animator& AnimatorOverrider::Proceed(engine::Animator& animator, engine::ControllerPtr controller) {
  animator.SetController(std::move(controller));
  return animator;
}

// Called once, by the constructor. After it the animator and this object share one override
// controller, which is why ApplyOverrides can later change the clips without setting the
// controller again.
void AnimatorOverrider::Wrap(engine::Animator& animator) {
  anim_ = animator;
  // This pointer keeps the old controller alive while the animator's is replaced below. The base
  // made from it shares that ownership but points at the inner controller, so it stays valid as
  // long as the override controller holds it.
  const std::shared_ptr<const engine::RuntimeAnimatorController> current = animator.Controller();
  if (!current) return;  // no controller: no overrides, every override changes nothing
  // The override controller wraps the controller the animator plays (the base of an override).
  engine::ControllerPtr base(current, &current->Controller());
  animatorOverrideController_ = std::make_shared<engine::AnimatorOverrideController>(base);
  clipOverrides_ = AnimationClipOverrides(static_cast<std::size_t>(animatorOverrideController_->OverridesCount()));
  clipOverrides_.Pairs() = animatorOverrideController_->GetOverrides();
  // Keep the clips an override already swapped in.
  if (auto* previous = dynamic_cast<const engine::AnimatorOverrideController*>(current.get())) {
    // The new pairs start from the base controller's clips, so each is looked up by its base
    // clip's name in the earlier override. If that one played "B" for base clip "A", the new one
    // starts with "B" for "A" too.
    for (auto& pair : clipOverrides_.Pairs()) pair.second = previous->Get(pair.first->Name);
    animatorOverrideController_->ApplyOverrides(clipOverrides_.Pairs());
  }
  animator.SetController(std::shared_ptr<const engine::RuntimeAnimatorController>(animatorOverrideController_));
}

void AnimatorOverrider::Rebind() {
  if (engine::Animator* a = anim_.Get()) a->Rebind();
}

// Reads what has been applied, not what is pending: after Override and before ApplyOverrides this
// still gives the former clip, while Pending gives the new one.
engine::ClipPtr AnimatorOverrider::Get(std::string_view overrideName) const {
  return animatorOverrideController_ ? animatorOverrideController_->Get(overrideName) : nullptr;
}

void AnimatorOverrider::ApplyOverrides() {
  if (animatorOverrideController_) animatorOverrideController_->ApplyOverrides(clipOverrides_.Pairs());
}

// The base constructor has filled the pending pairs by now, so the attack clip starts as the one
// the wrapped controller had, not as null.
SwitcherAnimatorOverrider::SwitcherAnimatorOverrider(engine::Animator& animator)
    : AnimatorOverrider(animator), currentAttackAnimationClip_(Pending(Object::AttackClipName)) {}

void SwitcherAnimatorOverrider::OverrideAttack(engine::ClipPtr clip) {
  // Copied before the next line moves the clip away; in the other order the remembered clip would
  // be null.
  currentAttackAnimationClip_ = clip;
  Override(Object::AttackClipName, std::move(clip));
}

// Gives the clip last chosen, even if it has not been applied yet. If the last choice was null, it
// falls back to the pending entry for the attack clip.
engine::ClipPtr SwitcherAnimatorOverrider::GetAttackAnimationClip() const {
  return currentAttackAnimationClip_ ? currentAttackAnimationClip_ : Pending(Object::AttackClipName);
}

// ---- GenderSwitcher ----

void GenderSwitcher::SetModels(engine::GameObject* female, engine::GameObject* male) {
  female_ = female;
  male_ = male;
}

// The gender is stored and the models are switched before the listeners run, because they rebuild
// clips from CurrentGender(). Setting the same gender again still calls them. Either model may be
// missing or destroyed.
void GenderSwitcher::SetGender(Gender gender) {
  currentGender_ = gender;
  if (engine::GameObject* f = female_.Get()) f->SetActive(gender == Gender::Female);
  if (engine::GameObject* m = male_.Get()) m->SetActive(gender == Gender::Male);
  // Listeners may add listeners; walk by index over the ones there now.
  const std::size_t count = onGenderSwitch_.size();
  // The count is fixed before the loop: with two listeners, one added by the first waits for the
  // next SetGender. The listener is copied because an addition may reallocate the vector and
  // destroy the function object while it is running.
  for (std::size_t i = 0; i < count; ++i) {
    const std::function<void()> listener = onGenderSwitch_[i];
    listener();
  }
}

// ---- the game family ----

void BaseGameAnimationSwitcher::Awake() {
  // The switcher's own object is asked first; the search above it is only the fallback.
  genderSwitcher_ = GetComponent<GenderSwitcher>();
  // An attached model (hair, beard) follows the gender of the rig it hangs below.
  if (!genderSwitcher_) genderSwitcher_ = GetComponentInParent<GenderSwitcher>();
}

// Made on first use, when the animator must already have its controller. A controller set on the
// animator afterwards replaces the override, and later clip changes no longer reach what is
// playing.
SwitcherAnimatorOverrider& BaseGameAnimationSwitcher::GetOverrider() {
  if (!overrider_) overrider_ = std::make_unique<SwitcherAnimatorOverrider>(OwnAnimator(*this));
  return *overrider_;
}

engine::Animator* BaseGameAnimationSwitcher::GetAnimator() { return GetOverrider().GetAnimator(); }

engine::ClipPtr BaseGameAnimationSwitcher::GetAttackAnimationClip() { return GetOverrider().GetAttackAnimationClip(); }

const Object& BaseGameAnimationSwitcher::Presets() const {
  if (!characterAnimationObject_) {
    throw std::logic_error("the animation switcher on \"" + GetGameObject().Name() + "\" has no presets");
  }
  return *characterAnimationObject_;
}

const Object::AnimationPreset& BaseGameAnimationSwitcher::GetPreset(EquippedWeaponMode mode) const {
  return Presets().GetPreset(mode);
}

// Throws rather than assuming a gender, since clips for the wrong model would go unnoticed.
Gender BaseGameAnimationSwitcher::CurrentGender() const {
  const GenderSwitcher* g = genderSwitcher_.Get();
  if (g == nullptr) {
    throw std::logic_error("the animation switcher on \"" + GetGameObject().Name() + "\" has no gender switcher beside it");
  }
  return g->CurrentGender();
}

void BaseGameAnimationSwitcher::UpdateWeaponMode() { ReadWeapon(GetWorld(), weaponMode_, weaponType_); }

// Full rebuild for one animator. It rebinds the animator, reads the weapon afresh, collects all
// the clips as pending changes and applies them at the end. A lookup that throws midway leaves the
// new choices pending and unapplied, though the animator has already been rebound.
void BaseGameAnimationSwitcher::UpdateAnimationsByPreset(std::int32_t seed) {
  SwitcherAnimatorOverrider& o = GetOverrider();
  o.Rebind();
  // Must precede the lookups below. The mode and type stay cached, and ChangeWeaponHandler and
  // ChangeIdleAnimations use them without asking the equipment again.
  UpdateWeaponMode();
  const Object& presets = Presets();
  const Object::AnimationPreset& preset = presets.GetPreset(weaponMode_);
  const Object::MoveAnimations& moves = preset.GetSafeMoveAnimations(weaponType_, weaponMode_);
  const Object::InteractionAnimations& acts = preset.GetInteractionAnimations(weaponType_, weaponMode_);
  const Gender g = CurrentGender();
  const Object::SafeMoveAnimations& safe = moves.SafeStateAnimations;

  o.Override(Object::RunForwardClipName, safe.RunForward.GetClip(g));
  // The stun clip shared by the whole character wins; the move entry's OverrideStun is used only
  // when there is none for this gender.
  const engine::ClipPtr& stun = presets.Stun.GetClip(g);
  o.Override(Object::StunClipName, stun ? stun : safe.OverrideStun.GetClip(g));
  // A rebuild passes null as the previous attack clip, while ChangeWeaponHandler passes the clip
  // now applied.
  o.OverrideAttack(preset.GetRandomAttack(weaponType_, weaponMode_, nullptr, g, seed).GetClip(g));
  if (safe.Idle.empty()) throw std::out_of_range("the move entry has no idle clip");
  // The ordinary idle is the first of the list and needs no seed. The random pick goes to a
  // separate slot, the special idle, in ChangeIdleAnimations.
  o.Override(Object::IdleClipName, safe.Idle.front().GetClip(g));
  o.Override(Object::DeathClipName, preset.GetRandomDeath(weaponType_, weaponMode_, seed).GetClip(g));
  o.Override(Object::LongPickUpEnd, acts.LongPickUpEnd.GetClip(g));
  o.Override(Object::LongPickUpProceed, acts.LongPickUpProceed.GetClip(g));
  o.Override(Object::LongPickUp, acts.LongPickUp.GetClip(g));
  o.Override(Object::Dialogue, acts.Dialogue.GetClip(g));
  o.Override(Object::PickUp, acts.PickUp.GetClip(g));
  o.Override(Object::ChopPickAxe, acts.ChopPickAxe.GetClip(g));
  o.Override(Object::ChopAxe, acts.ChopAxe.GetClip(g));
  o.Override(Object::Kick, acts.Kick.GetClip(g));
  const Object::MotorcycleAnimations& moto = presets.Motorcycle;
  o.Override(Object::InMotorcycleName, moto.InMotorcycle.GetClip(g));
  o.Override(Object::OutMotorcycleName, moto.OutMotorcycle.GetClip(g));
  o.Override(Object::MotorcycleIdleName, moto.MotorcycleIdle.GetClip(g));
  o.Override(Object::MotorcycleForwardName, moto.MotorcycleForward.GetClip(g));
  o.Override(Object::MotorcycleBackName, moto.MotorcycleBack.GetClip(g));
  o.Override(Object::MotorcycleRightName, moto.MotorcycleRight.GetClip(g));
  o.Override(Object::MotorcycleLeftName, moto.MotorcycleLeft.GetClip(g));
  o.Override(Object::MotorcycleDeathName, moto.MotorcycleDeath.GetClip(g));
  o.Override(Object::MotorcycleCrashName, moto.MotorcycleCrash.GetClip(g));
  o.ApplyOverrides();
  o.ApplyOverrides();
}

// Changes only the attack clip and does not rebind, so the animator keeps its state. The previous
// clip is read from the applied overrides before the new one is set.
void BaseGameAnimationSwitcher::ChangeWeaponHandler(std::int32_t seed) {
  SwitcherAnimatorOverrider& o = GetOverrider();
  const Gender g = CurrentGender();
  const engine::ClipPtr previous = o.Get(Object::AttackClipName);
  o.OverrideAttack(GetPreset(weaponMode_).GetRandomAttack(weaponType_, weaponMode_, previous, g, seed).GetClip(g));
  o.ApplyOverrides();
}

// Picks the special idle from the list of the cached weapon. A fresh generator from the seed makes
// the pick repeatable: two switchers with the same seed and list length get the same index.
void BaseGameAnimationSwitcher::ChangeIdleAnimations(std::int32_t seed) {
  const auto& idle = GetPreset(weaponMode_).GetSafeMoveAnimations(weaponType_, weaponMode_).SafeStateAnimations.Idle;
  if (idle.empty()) throw std::out_of_range("the move entry has no idle clip");
  const auto n = static_cast<std::int32_t>(idle.size());
  SubtractiveRandom random(seed);
  std::int32_t index = random.Next(n);
  // With two or more clips the second draw is the one used; with one clip there is a single draw,
  // from a range of one. Changing the number of draws changes which clip a given seed selects.
  if (n >= 2) index = random.Next(n);
  SwitcherAnimatorOverrider& o = GetOverrider();
  o.Override(Object::SpecialIdleClipName, idle[static_cast<std::size_t>(index)].GetClip(CurrentGender()));
  o.ApplyOverrides();
}

bool MainGameAnimationSwitcher::NeedRebuildAnimation() const {
  return MemberOf<MotorcycleModuleCmd>(Facade(GetWorld()))->IsPlayerOnMotorcycle() && !needForceAnimationRebuild_;
}

// Awake must have run, as it finds the gender switcher. The bind listener is added before the
// first rebuild. Both listeners hold a Ref instead of a raw pointer, so they do nothing once this
// switcher is destroyed.
void MainGameAnimationSwitcher::Start() {
  animatorSyncContext_ = GetComponent<GameAnimatorSyncContext>();
  GameAnimatorSyncContext* context = animatorSyncContext_.Get();
  if (context == nullptr) throw std::logic_error("the main animation switcher has no sync context beside it");
  engine::Ref<MainGameAnimationSwitcher> self(this);
  context->AddOnBind([self](engine::Animator*, IAnimationSwitcher& switcher) {
    const MainGameAnimationSwitcher* main = self.Get();
    if (main == nullptr) return;
    // The replay keeps the order of a rebuild: presets first, since that step reads the weapon,
    // then attack and idle. While an attack change is waiting, attackSeed_ is still the previous
    // one.
    const std::int32_t update = main->updateAnimsByPresetSeed_, attack = main->attackSeed_, idle = main->idleSeed_;
    switcher.UpdateAnimationsByPreset(update);
    switcher.ChangeWeaponHandler(attack);
    switcher.ChangeIdleAnimations(idle);
  });
  if (SetUpNowOrOnCoreInitialize<&MainGameAnimationSwitcher::OnGameCoreInitialize>(*this, [this] {
        UpdateAnimsByPreset();
      }) != CoreStart::NoCore) {
    // Reached only when there is a core, because the subscriptions go through it.
    InGameEventManager& events = GameCore::Instance(GetWorld())->GameEvents();
    events.SubscribeTo(BindEventHandler<&MainGameAnimationSwitcher::OnSwitchWeaponSlot>(this));
    events.SubscribeTo(BindEventHandler<&MainGameAnimationSwitcher::OnWeaponChange>(this));
    events.SubscribeTo(BindEventHandler<&MainGameAnimationSwitcher::OnChangeWeaponAnim>(this));
  }
  // Covers the case where the core is not ready and no rebuild has run yet; a rebuild sets the
  // flag itself.
  context->ExecuteForMainSetBool(AnimatorHashes::IsMain, true);
  if (GenderSwitcher* g = genderSwitcher_.Get()) {
    // A gender change rebuilds even on the motorcycle, since it does not ask NeedRebuildAnimation.
    g->AddOnGenderSwitch([self] {
      if (MainGameAnimationSwitcher* main = self.Get()) main->UpdateAnimsByPreset();
    });
  }
}

void MainGameAnimationSwitcher::OnGameCoreInitialize(const GameCoreInitializeEvent&) { UpdateAnimsByPreset(); }

void MainGameAnimationSwitcher::OnSwitchWeaponSlot(const OnSwitchWeaponSlotEvent&) {
  // The test is negated. On foot it gives false and the clips are rebuilt; on the motorcycle it
  // gives true and the event is ignored; on the motorcycle with the force flag set it gives false
  // and they are rebuilt.
  if (!NeedRebuildAnimation()) UpdateAnimsByPreset();
}

void MainGameAnimationSwitcher::OnWeaponChange(const WeaponChangeEvent& e) {
  if (!NeedRebuildAnimation() && !e.NotChangeAnimation) UpdateAnimsByPreset();
}

void MainGameAnimationSwitcher::OnChangeWeaponAnim(const AttackStateBehaviour::ChangeWeaponAnim&) {
  StartChangeWeaponAnim();
}

// Start must have found the context, as it is used here without a check. Each seed is drawn once
// and stored before it is sent, so the switchers bound now and those bound later work from the
// same number.
void MainGameAnimationSwitcher::UpdateAnimsByPreset() {
  GameAnimatorSyncContext& context = *animatorSyncContext_.Get();
  updateAnimsByPresetSeed_ = context.GenerateSeed();
  const std::int32_t update = updateAnimsByPresetSeed_;
  context.Execute([update](IAnimationSwitcher& s) { s.UpdateAnimationsByPreset(update); });
  // Each switcher's rebuild rebound its animator, which put "IsMain" back to its default.
  context.ExecuteForMainSetBool(AnimatorHashes::IsMain, true);
  // This only starts the change: the clip is replaced once the main animator has left its attack
  // state, so the idle step below does not wait for it.
  StartChangeWeaponAnim();
  idleSeed_ = context.GenerateSeed();
  const std::int32_t idle = idleSeed_;
  context.Execute([idle](IAnimationSwitcher& s) { s.ChangeIdleAnimations(idle); });
  // Pushed after the presets and idle clips are in place; the attack change may still be waiting.
  // Without a core or its events the rebuild is complete without this step.
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().PushEvent(ResetOnMotorcycleAnimationEvent{});
  }
}

// Stopping the earlier routine means that two quick weapon changes during one attack leave one
// waiting change, and one seed drawn for it.
void MainGameAnimationSwitcher::StartChangeWeaponAnim() {
  changeWeaponCoroutine_.Stop();
  changeWeaponCoroutine_ = StartRoutine([this](async::CancellationToken stop) { return ChangeWeaponRoutine(stop); });
}

// A destroyed context counts as not attacking. That ends the wait, and the routine then leaves at
// its own null check.
bool MainGameAnimationSwitcher::MainInAttackState() {
  GameAnimatorSyncContext* c = animatorSyncContext_.Get();
  return c != nullptr && c->ExecuteForMainGetBool(AttackStateBehaviour::InAttackStateHash);
}

async::Task<void> MainGameAnimationSwitcher::ChangeWeaponRoutine(async::CancellationToken stop) {
  // The wait is made before it is awaited: no temporary with a handle lives in the await.
  async::Task<void> leftAttack = WaitWhile([this] { return MainInAttackState(); }, stop);
  co_await leftAttack;
  // Fetched again after the wait, which may last many frames, during which the context can be
  // destroyed. The seed is drawn only now, so a routine stopped while waiting leaves attackSeed_
  // unchanged.
  GameAnimatorSyncContext* c = animatorSyncContext_.Get();
  if (c == nullptr) co_return;
  attackSeed_ = c->GenerateSeed();
  const std::int32_t attack = attackSeed_;
  c->Execute([attack](IAnimationSwitcher& s) { s.ChangeWeaponHandler(attack); });
}

void DependentGameAnimationSwitcher::OnEnable() { BindDependent(*this, *this, animatorSyncContext_); }
void DependentGameAnimationSwitcher::OnDisable() { UnbindDependent(*this, animatorSyncContext_); }

void CustomizationAnimatorSwitcher::Start() {
  engine::Ref<CustomizationAnimatorSwitcher> self(this);
  if (GenderSwitcher* g = genderSwitcher_.Get()) {
    g->AddOnGenderSwitch([self] {
      if (CustomizationAnimatorSwitcher* s = self.Get()) s->UpdateIdle();
    });
  }
  UpdateIdle();
}

// Needs neither the game core nor the equipment, as the weapon is fixed to bare hands. The same
// clip goes into both idle slots, so a move to the special idle state shows no other animation.
void CustomizationAnimatorSwitcher::UpdateIdle() {
  const auto& idle = Presets()
                         .GetPreset(EquippedWeaponMode::Unarmed)
                         .GetSafeMoveAnimations(ItemType::Hands, EquippedWeaponMode::Unarmed)
                         .SafeStateAnimations.Idle;
  if (idle.empty()) throw std::out_of_range("the move entry has no idle clip");
  const engine::ClipPtr& clip = idle.front().GetClip(CurrentGender());
  SwitcherAnimatorOverrider& o = GetOverrider();
  o.Override(Object::IdleClipName, clip);
  o.Override(Object::SpecialIdleClipName, clip);
  o.ApplyOverrides();
}

// ---- the corpse ----

AnimatorOverrider& BaseDeadPlayerAnimationSwitcher::GetOverrider() {
  if (!overrider_) overrider_ = std::make_unique<AnimatorOverrider>(OwnAnimator(*this));
  return *overrider_;
}

// Asking for the animator also makes the overrider, so the override controller is in place before
// anyone uses the animator.
engine::Animator* BaseDeadPlayerAnimationSwitcher::GetAnimator() { return GetOverrider().GetAnimator(); }

// The seed is ignored, because there is a single death clip. SetDeadAnimationClip must have been
// called before.
void BaseDeadPlayerAnimationSwitcher::UpdateAnimationsByPreset(std::int32_t) {
  AnimatorOverrider& o = GetOverrider();
  o.Override(DeathClipName, deadAnimationClip_);
  o.ApplyOverrides();
}

// The corpse's main switcher sends only UpdateAnimationsByPreset through its context, so a call
// here comes from a wrong caller and is made visible.
void BaseDeadPlayerAnimationSwitcher::ChangeIdleAnimations(std::int32_t) {
  throw std::logic_error("the corpse's switchers have no idle animations to change");
}

void BaseDeadPlayerAnimationSwitcher::ChangeWeaponHandler(std::int32_t) {
  throw std::logic_error("the corpse's switchers have no weapon animations to change");
}

// Does not wait for the core, unlike the player's main switcher. With a gender switcher on the
// corpse, the gender is read from the logic at once, so the core must already be initialised.
void MainDeadPlayerAnimationSwitcher::Start() {
  animatorSyncContext_ = GetComponent<DeadPlayerAnimatorSyncContext>();
  DeadPlayerAnimatorSyncContext* context = animatorSyncContext_.Get();
  if (context == nullptr) throw std::logic_error("the corpse's main switcher has no sync context beside it");
  engine::Ref<MainDeadPlayerAnimationSwitcher> self(this);
  context->AddOnBind([self](engine::Animator*, IAnimationSwitcher& switcher) {
    if (const MainDeadPlayerAnimationSwitcher* main = self.Get()) switcher.UpdateAnimationsByPreset(main->seed_);
  });
  UpdateAnimsByPreset();
}

void MainDeadPlayerAnimationSwitcher::UpdateAnimsByPreset() {
  DeadPlayerAnimatorSyncContext& context = *animatorSyncContext_.Get();
  seed_ = context.GenerateSeed();
  const std::int32_t seed = seed_;
  context.Execute([seed](IAnimationSwitcher& s) { s.UpdateAnimationsByPreset(seed); });
  // Set after the clips, so that the dead state finds the death clip already in place.
  context.ExecuteSetBool(AnimatorHashes::IsDead, true);
  if (GenderSwitcher* g = GetComponent<GenderSwitcher>()) {
    g->SetGender(GenderFromLogic(MemberOf<CustomizationModuleCmd>(Facade(GetWorld()))->GetGender()));
  }
}

// ---- the inventory preview ----

AnimatorOverrider& BaseInventoryAnimationSwitcher::GetOverrider() {
  if (!overrider_) overrider_ = std::make_unique<AnimatorOverrider>(OwnAnimator(*this));
  return *overrider_;
}

engine::Animator* BaseInventoryAnimationSwitcher::GetAnimator() { return GetOverrider().GetAnimator(); }

// Each preview switcher reads the weapon for itself at each update, so no mode or type has to be
// handed along. The idle depends only on these two, and the seed is unused.
void BaseInventoryAnimationSwitcher::UpdateAnimationsByPreset(std::int32_t) {
  ReadWeapon(GetWorld(), weaponMode_, weaponType_);
  if (!animationPresets_) throw std::logic_error("the inventory switcher has no presets");
  AnimatorOverrider& o = GetOverrider();
  o.Override(InventoryAnimationPreset::IdleClipName, animationPresets_->GetIdle(weaponMode_, weaponType_));
  o.ApplyOverrides();
}

void BaseInventoryAnimationSwitcher::ChangeIdleAnimations(std::int32_t) {
  throw std::logic_error("the inventory preview's switchers have no idle animations to change");
}

void BaseInventoryAnimationSwitcher::ChangeWeaponHandler(std::int32_t) {
  throw std::logic_error("the inventory preview's switchers have no weapon animations to change");
}

void MainInventoryCharacterAnimationSwitcher::Start() {
  animatorSyncContext_ = GetComponent<InventoryAnimatorSyncContext>();
  InventoryAnimatorSyncContext* context = animatorSyncContext_.Get();
  if (context == nullptr) throw std::logic_error("the inventory preview's main switcher has no sync context beside it");
  engine::Ref<MainInventoryCharacterAnimationSwitcher> self(this);
  context->AddOnBind([self](engine::Animator*, IAnimationSwitcher& switcher) {
    if (const MainInventoryCharacterAnimationSwitcher* main = self.Get()) switcher.UpdateAnimationsByPreset(main->seed_);
  });
  if (SetUpNowOrOnCoreInitialize<&MainInventoryCharacterAnimationSwitcher::OnGameCoreInitialize>(*this, [this] {
        UpdateAnimsByPreset();
      }) == CoreStart::NoCore) {
    // Without a core there are no events to subscribe to. The bind listener added above stays in
    // force.
    return;
  }
  InGameEventManager& events = GameCore::Instance(GetWorld())->GameEvents();
  events.SubscribeTo(BindEventHandler<&MainInventoryCharacterAnimationSwitcher::OnWeaponChange>(this));
  events.SubscribeTo(BindEventHandler<&MainInventoryCharacterAnimationSwitcher::OnSwitchWeaponSlot>(this));
}

void MainInventoryCharacterAnimationSwitcher::OnGameCoreInitialize(const GameCoreInitializeEvent&) { UpdateAnimsByPreset(); }
void MainInventoryCharacterAnimationSwitcher::OnSwitchWeaponSlot(const OnSwitchWeaponSlotEvent&) { UpdateAnimsByPreset(); }
// The preview follows each weapon event, with no regard to the motorcycle or to the event's
// NotChangeAnimation.
void MainInventoryCharacterAnimationSwitcher::OnWeaponChange(const WeaponChangeEvent&) { UpdateAnimsByPreset(); }

void MainInventoryCharacterAnimationSwitcher::UpdateAnimsByPreset() {
  InventoryAnimatorSyncContext& context = *animatorSyncContext_.Get();
  seed_ = context.GenerateSeed();
  const std::int32_t seed = seed_;
  context.Execute([seed](IAnimationSwitcher& s) { s.UpdateAnimationsByPreset(seed); });
}

// ---- dependent models with a controller of their own ----

template <class Base, class Context>
AnimatorOverrider& DependentSwitcherWithController<Base, Context>::GetOverrider() {
  // The stored controller is installed once, when the overrider is made, so SetAnimatorController
  // has no effect after that. The virtual call from the base's GetAnimator and
  // UpdateAnimationsByPreset leads here, and this-> is required because the member belongs to a
  // template-dependent base.
  if (!this->overrider_) this->overrider_ = std::make_unique<AnimatorOverrider>(OwnAnimator(*this), animatorController_);
  return *this->overrider_;
}

template <class Base, class Context>
void DependentSwitcherWithController<Base, Context>::OnEnable() {
  // Binding can make the main switcher's listener update this switcher at once, so the controller
  // and the clips or presets must be set before it is enabled.
  BindDependent(*this, *this, animatorSyncContext_);
}

template <class Base, class Context>
void DependentSwitcherWithController<Base, Context>::OnDisable() {
  UnbindDependent(*this, animatorSyncContext_);
}

// The template's members are defined in this source file, so both families are instantiated here
// for the classes that derive from them elsewhere. A new pairing of base and context needs its own
// line, or linking fails.
template class DependentSwitcherWithController<BaseDeadPlayerAnimationSwitcher, DeadPlayerAnimatorSyncContext>;
template class DependentSwitcherWithController<BaseInventoryAnimationSwitcher, InventoryAnimatorSyncContext>;

// ---- the contexts' admission ----

bool GameAnimatorSyncContext::CanBind(const IAnimationSwitcher* switcher) const {
  // Null gives false, as does a switcher of another family. This keeps the corpse and preview
  // switchers, which throw on idle and attack changes, out of the context that sends them.
  return dynamic_cast<const BaseGameAnimationSwitcher*>(switcher) != nullptr;
}
bool DeadPlayerAnimatorSyncContext::CanBind(const IAnimationSwitcher* switcher) const {
  return dynamic_cast<const BaseDeadPlayerAnimationSwitcher*>(switcher) != nullptr;
}
bool InventoryAnimatorSyncContext::CanBind(const IAnimationSwitcher* switcher) const {
  return dynamic_cast<const BaseInventoryAnimationSwitcher*>(switcher) != nullptr;
}

}  // namespace cairn
