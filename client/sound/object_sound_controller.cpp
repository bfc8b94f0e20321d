/*
 * Turns requests for a sound type into calls on the world's sound service, and hooks such requests
 * to attacks, deaths, steps, projectiles and usable objects. A request goes through Lookup, which
 * caches the settings entry, then the probability roll, then a following or a positional play.
 * Stopping a single type reads the same cache, so it covers just what this controller has looked
 * up. The binders register handlers that hold a handle to the controller, test it at each call and
 * end in Play or PlayLoop. AmbientSoundController stands apart: it polls the service until its
 * group is loaded.
 */
#include "client/sound/object_sound_controller.h"

#include <array>
#include <utility>

#include "client/ai/projectiles/bomber_projectile.h"
#include "client/ai/projectiles/projectile.h"
#include "client/ai/projectiles/shot_projectiles.h"
#include "client/character/animation/animation_switchers.h"
#include "client/character/character_die_controller.h"
#include "client/character/combat/character_attacker.h"
#include "client/character/components/character_components.h"
#include "client/character/player_controller.h"
#include "client/sound/sound_controller.h"
#include "engine/audio/sound_groups.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {

namespace {

using SoundType = SoundSettingsObject::SoundType;

struct SoundTypeNameEntry {
  const char* Name;
  SoundType Type;
};

// The bridge from a clip event's text to the enum. A type left out can still be played by value,
// but PlayBySoundType logs an error for its name, so a new type that clips name needs a row here.
// Row order does not affect the result as long as the names are unique.
constexpr std::array kTypeNames{
    SoundTypeNameEntry{"None", SoundType::None}, SoundTypeNameEntry{"OnAttack", SoundType::OnAttack}, SoundTypeNameEntry{"Death", SoundType::Death},
    SoundTypeNameEntry{"GetDamage", SoundType::GetDamage}, SoundTypeNameEntry{"LootBody", SoundType::LootBody},
    SoundTypeNameEntry{"HeavystrikeHit", SoundType::HeavystrikeHit}, SoundTypeNameEntry{"BombBurning", SoundType::BombBurning},
    SoundTypeNameEntry{"BombExplode", SoundType::BombExplode}, SoundTypeNameEntry{"CastMagic", SoundType::CastMagic},
    SoundTypeNameEntry{"MagicProjectileFly", SoundType::MagicProjectileFly}, SoundTypeNameEntry{"MagicHit", SoundType::MagicHit},
    SoundTypeNameEntry{"CastMagicRage", SoundType::CastMagicRage}, SoundTypeNameEntry{"UseRage", SoundType::UseRage},
    SoundTypeNameEntry{"Jump", SoundType::Jump}, SoundTypeNameEntry{"BattleroarUse", SoundType::BattleroarUse},
    SoundTypeNameEntry{"BladestormUse", SoundType::BladestormUse}, SoundTypeNameEntry{"Chopping", SoundType::Chopping},
    SoundTypeNameEntry{"Mining", SoundType::Mining}, SoundTypeNameEntry{"ClayUse", SoundType::ClayUse},
    SoundTypeNameEntry{"CactusUse", SoundType::CactusUse}, SoundTypeNameEntry{"GroundCopperUse", SoundType::GroundCopperUse},
    SoundTypeNameEntry{"ColocintUse", SoundType::ColocintUse}, SoundTypeNameEntry{"GroundWoodUse", SoundType::GroundWoodUse},
    SoundTypeNameEntry{"ChestUnlock", SoundType::ChestUnlock}, SoundTypeNameEntry{"GardenBedOpen", SoundType::GardenBedOpen},
    SoundTypeNameEntry{"WellOpen", SoundType::WellOpen}, SoundTypeNameEntry{"FireOpen", SoundType::FireOpen},
    SoundTypeNameEntry{"SawmillOpen", SoundType::SawmillOpen}, SoundTypeNameEntry{"SmelterOpen", SoundType::SmelterOpen},
    SoundTypeNameEntry{"ForgeOpen", SoundType::ForgeOpen}, SoundTypeNameEntry{"TannerOpen", SoundType::TannerOpen},
    SoundTypeNameEntry{"Steps", SoundType::Steps}, SoundTypeNameEntry{"WeaponSwing", SoundType::WeaponSwing},
    SoundTypeNameEntry{"UseWeasel", SoundType::UseWeasel}, SoundTypeNameEntry{"GateClose", SoundType::GateClose},
    SoundTypeNameEntry{"AlchemyTableOpen", SoundType::AlchemyTableOpen},
    SoundTypeNameEntry{"FurnitureCamelStableOpen", SoundType::FurnitureCamelStableOpen},
    SoundTypeNameEntry{"FurnitureMotorbikeOpen", SoundType::FurnitureMotorbikeOpen}, SoundTypeNameEntry{"LoomOpen", SoundType::LoomOpen},
    SoundTypeNameEntry{"StoneCutterOpen", SoundType::StoneCutterOpen}, SoundTypeNameEntry{"EnchantTableOpen", SoundType::EnchantTableOpen},
    SoundTypeNameEntry{"TombOpen", SoundType::TombOpen}, SoundTypeNameEntry{"TrapFireLoop", SoundType::TrapFireLoop},
    SoundTypeNameEntry{"LeverActivate", SoundType::LeverActivate},
    SoundTypeNameEntry{"TriggerPlateActivate", SoundType::TriggerPlateActivate},
    SoundTypeNameEntry{"WoodwallBreak", SoundType::WoodwallBreak}, SoundTypeNameEntry{"StonewallBreak", SoundType::StonewallBreak},
    SoundTypeNameEntry{"Stun", SoundType::Stun}, SoundTypeNameEntry{"OnAttackAdd", SoundType::OnAttackAdd},
    SoundTypeNameEntry{"ElevatorOpen", SoundType::ElevatorOpen}, SoundTypeNameEntry{"OnAttackFemale", SoundType::OnAttackFemale},
    SoundTypeNameEntry{"DeathFemale", SoundType::DeathFemale}, SoundTypeNameEntry{"StepUp", SoundType::StepUp},
    SoundTypeNameEntry{"StepDown", SoundType::StepDown}, SoundTypeNameEntry{"MotoStart", SoundType::MotoStart},
    SoundTypeNameEntry{"MotoStop", SoundType::MotoStop}, SoundTypeNameEntry{"MotoIdle", SoundType::MotoIdle},
    SoundTypeNameEntry{"MotoRun", SoundType::MotoRun}, SoundTypeNameEntry{"MotoLowFuelRun", SoundType::MotoLowFuelRun},
    SoundTypeNameEntry{"MotoDamageRun", SoundType::MotoDamageRun}, SoundTypeNameEntry{"MotoHitHard", SoundType::MotoHitHard},
    SoundTypeNameEntry{"MotoHitMeat", SoundType::MotoHitMeat}, SoundTypeNameEntry{"MotoCharging", SoundType::MotoCharging},
    SoundTypeNameEntry{"Idle", SoundType::Idle},
};

// The names the clips' sound events gave, shared by every controller of the world.
struct SoundTypeNameCache {
  std::map<std::string, SoundType, std::less<>> Types;
};

// The sound service when it exists; requests before it do nothing.
SoundController* Service(engine::World& world) {
  return SoundController::HasInstance(world) ? &SoundController::Instance(world) : nullptr;
}

}  // namespace

// ---- ObjectSoundController ----

std::optional<SoundType> ObjectSoundController::TryGetSoundType(std::string_view typeName) {
  for (const SoundTypeNameEntry& entry : kTypeNames) {
    if (typeName == entry.Name) return entry.Type;
  }
  return std::nullopt;
}

// The returned pointer stays good while other types are added, because a std::map does not move
// its nodes. The cache is asked before the settings, so a type already cached keeps its entry even
// after SetSoundSettings gives a new table.
const ObjectSoundController::CachedSound* ObjectSoundController::Lookup(SoundType soundType) {
  if (const auto found = _cachedSounds.find(soundType); found != _cachedSounds.end()) return &found->second;
  // A type without an entry is looked up again next time: only found entries are cached.
  const SoundSettingsObject::Sound* sound = _soundSettings ? _soundSettings->GetSound(soundType) : nullptr;
  if (sound == nullptr) return nullptr;
  return &_cachedSounds.emplace(soundType, CachedSound{true, *sound}).first->second;
}

// Three gates in order: an entry must exist, its roll must succeed, and the service must be there.
// Only the first two decide the result, so it does not tell whether anything was heard.
bool ObjectSoundController::Play(SoundType soundType) {
  const CachedSound* cached = Lookup(soundType);
  if (cached == nullptr) return false;
  // Rolled anew on every request: an entry with 0.5, like the crab's GetDamage, sounds for about
  // half of the hits.
  if (!cached->Sound.CanPlay(GetWorld().Random())) return false;
  if (SoundController* service = Service(GetWorld())) {
    if (cached->Sound.PlayOnTransform) {
      // Bound to the transform, so Stop can find it again; asking while it still plays adds no
      // second copy.
      service->PlaySound3DAtTransformIfNotPlaying(cached->Sound.SoundName, GetTransform(), 1.0f);
    } else {
      service->PlaySound3DAtVector3(cached->Sound.SoundName, GetTransform().Position(), 1.0f);
    }
  }
  return true;
}

void ObjectSoundController::PlayLoop(SoundType soundType) {
  // try_emplace adds the type as not playing on first use and leaves an existing mark alone. The
  // mark turns true only after Play succeeds, so a missing entry leaves it false just as a failed
  // roll does.
  bool& playing = _loopSounds.try_emplace(soundType, false).first->second;
  if (!playing && Play(soundType)) _loopSounds[soundType] = true;
}

void ObjectSoundController::StopLoop(SoundType soundType) {
  const auto loop = _loopSounds.find(soundType);
  if (loop == _loopSounds.end() || !loop->second) return;
  Stop(soundType);
  loop->second = false;
}

bool ObjectSoundController::IsLoopPlaying(SoundType soundType) const {
  const auto loop = _loopSounds.find(soundType);
  return loop != _loopSounds.end() && loop->second;
}

void ObjectSoundController::Stop(SoundType soundType) {
  // Reads the cache directly rather than through Lookup: a type this controller never looked up
  // has nothing to stop.
  const auto cached = _cachedSounds.find(soundType);
  if (cached == _cachedSounds.end() || !cached->second.Sound.PlayOnTransform) return;
  if (SoundController* service = Service(GetWorld())) {
    service->StopSoundGroupOfTransform(GetTransform(), cached->second.Sound.SoundName);
  }
}

void ObjectSoundController::PlayBySoundType(const std::string& typeName) {
  SoundTypeNameCache& cache = GetWorld().Statics().Get<SoundTypeNameCache>();
  auto found = cache.Types.find(typeName);
  if (found == cache.Types.end()) {
    const std::optional<SoundType> parsed = TryGetSoundType(typeName);
    // A name that fails to parse is not cached, so it is scanned for and logged again on each
    // event.
    if (!parsed) {
      GetWorld().Log().LogError("can not parse sound type " + typeName);
      return;
    }
    found = cache.Types.emplace(typeName, *parsed).first;
  }
  Play(found->second);
}

void ObjectSoundController::OnDisable() { StopEverything(); }

void ObjectSoundController::StopEverything() {
  SoundController* service = Service(GetWorld());
  if (service == nullptr) return;
  // The marks must go along with the sounds: a loop still marked as playing would make PlayLoop do
  // nothing once the object is active again.
  _loopSounds.clear();
  service->StopAllSoundsOfTransform(GetTransform());
}

// ---- PlayerSoundController ----

void PlayerSoundController::Awake() {
  // Found once and held as handles; each is tested before use, so a character without one of these
  // parts just lacks that part's sounds. A missing GenderSwitcher is different: IsMale then says
  // false and the female sounds play.
  engine::GameObject& object = GetGameObject();
  _characterAttacker = object.GetComponentInChildren<CharacterAttacker>(true);
  _dieController = object.GetComponentInChildren<CharacterDieController>(true);
  _playerController = object.GetComponentInChildren<PlayerController>(true);
  _genderSwitcher = object.GetComponentInChildren<GenderSwitcher>(true);
}

void PlayerSoundController::OnEnable() {
  // The handlers hold a handle, not this, so a signal raised after the controller is gone finds
  // null and does nothing. The connection ids are kept because OnDisable removes by id.
  const engine::Ref<PlayerSoundController> self(this);
  if (CharacterAttacker* attacker = _characterAttacker.Get()) {
    attackConnection_ = attacker->OnSimpleAttack.Add([self] {
      if (PlayerSoundController* sounds = self.Get()) sounds->OnSimpleAttack();
    });
  }
  if (CharacterDieController* die = _dieController.Get()) {
    dieConnection_ = die->OnDie.Add([self] {
      if (PlayerSoundController* sounds = self.Get()) sounds->OnDeath();
    });
  }
}

void PlayerSoundController::OnDisable() {
  // Only the listening ends: the player's loops and sounds stay.
  // Only this controller's own listening: others on the same signals keep theirs.
  if (CharacterAttacker* attacker = _characterAttacker.Get()) attacker->OnSimpleAttack.Remove(attackConnection_);
  if (CharacterDieController* die = _dieController.Get()) die->OnDie.Remove(dieConnection_);
  attackConnection_ = 0;
  dieConnection_ = 0;
}

bool PlayerSoundController::IsMale() const {
  const GenderSwitcher* gender = _genderSwitcher.Get();
  return gender != nullptr && gender->CurrentGender() == Gender::Male;
}

void PlayerSoundController::OnSimpleAttack() { Play(IsMale() ? SoundType::OnAttack : SoundType::OnAttackFemale); }

void PlayerSoundController::OnDeath() { Play(IsMale() ? SoundType::Death : SoundType::DeathFemale); }

void PlayerSoundController::FixedUpdate() {
  PlayerController* player = _playerController.Get();
  // Without input the step sound keeps its state.
  if (player == nullptr || !player->IsInputEnable()) return;
  // Example: no joystick, walking to a target while using an object gives false || (true && !true)
  // = false, so the steps stop; without the use it is true.
  if (StepsShouldSound(player->IsMoving(), player->IsAutomaticMove(), player->IsUsing())) {
    // Asked again every fixed step while moving. This relies on Steps following the transform, as
    // PlayerSoundSettings sets it: a positional entry would start a new copy each step, and Stop
    // would ignore it.
    Play(SoundType::Steps);
  } else {
    Stop(SoundType::Steps);
  }
}

// ---- projectiles ----

namespace {

// Chains a handler after the one already set (the projectile's own contract).
template <class Controller, class Handler>
void Chain(IProjectile& projectile, bool onStart, engine::Ref<Controller> self, Handler handler) {
  // The projectile has one slot per event, so the handler already there must be read before the
  // new one replaces it. It is called first and runs even when the sound controller is gone; with
  // several controllers, each wraps the one set before it.
  IProjectile::Callback before = onStart ? projectile.OnStart() : projectile.OnFinish();
  IProjectile::Callback chained = [before = std::move(before), self, handler] {
    if (before) before();
    if (Controller* sounds = self.Get()) handler(*sounds);
  };
  if (onStart) {
    projectile.SetOnStart(std::move(chained));
  } else {
    projectile.SetOnFinish(std::move(chained));
  }
}

}  // namespace

void ProjectileSoundController::Awake() {
  IProjectile* projectile = GetComponent<IProjectile>();
  if (projectile == nullptr) return;
  const engine::Ref<ProjectileSoundController> self(this);
  // The fields are read when the shot starts or finishes, not here, so _startSound and _hitSound
  // may still be set after Awake.
  Chain(*projectile, true, self, [](ProjectileSoundController& s) { s.Play(s._startSound); });
  Chain(*projectile, false, self, [](ProjectileSoundController& s) { s.Play(s._hitSound); });
}

void BombProjectileSoundController::Awake() {
  BomberProjectile* bomb = GetComponent<BomberProjectile>();
  if (bomb == nullptr) return;
  const engine::Ref<BombProjectileSoundController> self(this);
  // With ProjectileSoundSettings the burning follows the bomb and ends when OnDisable stops the
  // object's sounds, while the explosion is positional and so is not cut off with it.
  Chain(*bomb, true, self, [](BombProjectileSoundController& s) { s.PlayLoop(SoundType::BombBurning); });
  Chain(*bomb, false, self, [](BombProjectileSoundController& s) { s.Play(SoundType::BombExplode); });
}

void MagicProjectileSoundController::Awake() {
  MagicProjectile* magic = GetComponent<MagicProjectile>();
  if (magic == nullptr) return;
  const engine::Ref<MagicProjectileSoundController> self(this);
  // PlayLoop ignores a second start while the flight is marked as playing; StopEverything clears
  // the mark, so a projectile launched again after being inactive can sound again.
  Chain(*magic, true, self, [](MagicProjectileSoundController& s) { s.PlayLoop(SoundType::MagicProjectileFly); });
  Chain(*magic, false, self, [](MagicProjectileSoundController& s) { s.Play(SoundType::MagicHit); });
}

// ---- UsableObjectSoundController ----

void UsableObjectSoundController::Setup(User::IUsable& usable) {
  // Looked up on the same object and only here, so the ObjectSoundController has to be there
  // before Setup; otherwise both use and breaking stay silent.
  _soundController = GetComponent<ObjectSoundController>();
  const engine::Ref<UsableObjectSoundController> self(this);
  User::AddOnUse(usable, [self] {
    if (UsableObjectSoundController* sounds = self.Get()) sounds->PlayOnUse();
  });
}

void UsableObjectSoundController::PlayOnUse() {
  if (ObjectSoundController* sounds = _soundController.Get()) sounds->Play(_onUseSoundType);
}

void UsableObjectSoundController::PlayOnDestroy() {
  if (ObjectSoundController* sounds = _soundController.Get()) sounds->Play(_onDestroySoundType);
}

// ---- AmbientSoundController ----

void AmbientSoundController::Awake() {
  _ambientSound = GetComponent<engine::AmbientSound>();
  if (engine::AmbientSound* ambient = _ambientSound.Get()) ambient->SetEnabled(false);
}

void AmbientSoundController::Update() {
  if (_soundLoaded) return;
  engine::AmbientSound* ambient = _ambientSound.Get();
  if (ambient == nullptr) return;
  // Starts the group's load on the first ask; waits while the sound service is not set up.
  SoundController* service = Service(GetWorld());
  if (service == nullptr || !service->CheckSoundLoadedAndStartLoadIfNot(ambient->SoundGroup())) return;
  // Set once and for good: from now on Update returns at once and no longer touches the component,
  // so a later disabling by other code stays in force.
  _soundLoaded = true;
  ambient->SetEnabled(true);
}

}  // namespace cairn
