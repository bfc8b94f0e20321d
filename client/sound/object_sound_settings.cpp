/*
 * Builds the sound tables that ObjectSoundController reads, one function per kind of object. Each
 * row gives the sound type, the chance that a request is heard, the sound's name and whether it
 * follows the object's transform. That last flag needs care when editing: only rows with true can
 * be stopped or are kept from overlapping themselves, so a sound asked for repeatedly needs it.
 */
#include "client/sound/object_sound_settings.h"

#include <initializer_list>

namespace cairn {

namespace {

using SoundType = SoundSettingsObject::SoundType;
using Sound = SoundSettingsObject::Sound;

std::shared_ptr<const SoundSettingsObject> Settings(std::initializer_list<Sound> sounds) {
  auto settings = std::make_shared<SoundSettingsObject>();
  // An initializer_list's rows live only for the calling expression, so they are copied into the
  // object. Every call builds a fresh table, shared as read-only.
  settings->Settings.assign(sounds);
  return settings;
}

}  // namespace

std::shared_ptr<const SoundSettingsObject> PlayerSoundSettings() {
  return Settings({
      {SoundType::Steps, 1.0f, "Player_Steps", true},
      {SoundType::OnAttack, 1.0f, "Player_Attack_Male", false},
      {SoundType::OnAttackFemale, 1.0f, "Player_Attack_Female", false},
      {SoundType::Death, 1.0f, "Player_Death_Male", false},
      {SoundType::DeathFemale, 1.0f, "Player_Death_Female", false},
  });
}

std::shared_ptr<const SoundSettingsObject> CrabSoundSettings() {
  return Settings({
      {SoundType::OnAttack, 1.0f, "Crab_Attack", false},
      // Not every pinch of a claw squeals.
      {SoundType::GetDamage, 0.5f, "Crab_Damage", false},
      {SoundType::Death, 1.0f, "Crab_Death", false},
  });
}

// WeaponSwing and HeavystrikeHit carry the arrow's shot and hit, so a ProjectileSoundController on
// an arrow has to name those two as its start and hit types.
std::shared_ptr<const SoundSettingsObject> ProjectileSoundSettings() {
  return Settings({
      {SoundType::BombBurning, 1.0f, "Bomb_Burning", true},
      {SoundType::BombExplode, 1.0f, "Bomb_Explode", false},
      {SoundType::MagicProjectileFly, 1.0f, "Magic_Fly", true},
      {SoundType::MagicHit, 1.0f, "Magic_Hit", false},
      {SoundType::WeaponSwing, 1.0f, "Arrow_Shot", false},
      {SoundType::HeavystrikeHit, 1.0f, "Arrow_Hit", false},
  });
}

std::shared_ptr<const SoundSettingsObject> DoorSoundSettings() {
  return Settings({
      {SoundType::Chopping, 1.0f, "Door_Chop", false},
      {SoundType::WoodwallBreak, 1.0f, "Door_Break", false},
      {SoundType::GateClose, 1.0f, "Gate_Move", false},
  });
}

std::shared_ptr<const SoundSettingsObject> MotorcycleSoundSettings() {
  return Settings({
      {SoundType::MotoStart, 1.0f, "Moto_Start", false},
      {SoundType::MotoIdle, 1.0f, "Moto_Idle", true},
      {SoundType::MotoRun, 1.0f, "Moto_Run", true},
      {SoundType::MotoStop, 1.0f, "Moto_Stop", false},
      {SoundType::MotoHitHard, 1.0f, "Moto_Hit_Hard", false},
      {SoundType::MotoHitMeat, 1.0f, "Moto_Hit_Meat", false},
  });
}

}  // namespace cairn
