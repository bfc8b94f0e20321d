/*
 * Translates bot states between names and ids, turns tuned attack values into attack and weapon
 * objects, and finds the settings record of a state. One name table serves both directions of the
 * translation and also drives the constructor, which walks it to stamp each record with its own
 * state through RecordOf.
 */
#include "client/ai/bot/ai_states_asset.h"

#include <array>
#include <utility>

namespace cairn {
namespace {

using S = BotAllStates;

// The count must equal the number of rows: a larger one would pad the table with nameless entries
// that map to Idle. A state left out of the table could not be parsed, would print as a number,
// and its record would keep the Idle stamp.
constexpr std::array<std::pair<std::string_view, BotAllStates>, 29> kStateNames{{
    {"Idle", S::Idle},
    {"Patrol", S::Patrol},
    {"MeleeAttack", S::MeleeAttack},
    {"Evade", S::Evade},
    {"ShamanMagicAttack", S::ShamanMagicAttack},
    {"ShamanRage", S::ShamanRage},
    {"ShamanFallback", S::ShamanFallback},
    {"Dead", S::Dead},
    {"TigerJump", S::TigerJump},
    {"CastBleeding", S::CastBleeding},
    {"CastCleave", S::CastCleave},
    {"ThrowBomb", S::ThrowBomb},
    {"RunAround", S::RunAround},
    {"GoToPoint", S::GoToPoint},
    {"Stun", S::Stun},
    {"GiantPunch", S::GiantPunch},
    {"BattelCry", S::BattelCry},
    {"TailPrick", S::TailPrick},
    {"CastSpikes", S::CastSpikes},
    {"Bite", S::Bite},
    {"ChargeAndBite", S::ChargeAndBite},
    {"TailStrike", S::TailStrike},
    {"SpiderRangeAttack", S::SpiderRangeAttack},
    {"WebShotSpider", S::WebShotSpider},
    {"EvadeFromPlayer", S::EvadeFromPlayer},
    {"BowmanCloseCombat", S::BowmanCloseCombat},
    {"CastRage", S::CastRage},
    {"GroundAttack", S::GroundAttack},
    {"Gas", S::Gas},
}};

}  // namespace

std::optional<BotAllStates> ParseBotState(std::string_view name) {
  for (const auto& [text, state] : kStateNames) {
    if (text == name) return state;
  }
  return std::nullopt;
}

std::string BotStateName(BotAllStates state) {
  for (const auto& [text, value] : kStateNames) {
    if (value == state) return std::string(text);
  }
  return std::to_string(static_cast<int32_t>(state));
}

AttackInfo AIStatesAsset::AIStateAttackParameters::ToAttack() const {
  AttackInfo a;
  a.ItemType = ItemType::All;
  a.PhysD = PhysD;
  a.ElemD = ElemD;
  a.PierceD = PierceD;
  a.PoisonD = PoisonD;
  a.BleedingD = BleedingD;
  a.Accuracy = Accuracy;
  a.Range = Range;
  return a;
}

Weapon AIStatesAsset::AIStateAttackParameters::ToWeapon() const {
  // The seven tuned values are passed by position, so their order has to follow Weapon's
  // constructor. The arguments after Range are the same for each state.
  return Weapon(PhysD, ElemD, PierceD, PoisonD, BleedingD, Accuracy, Range, 0, {}, 0.0f, 8.0f, std::string(), 10.0f,
                50.0f, SharedVector3{0.0f, 0.0f, 0.0f});
}

AIStatesAsset::AIStatesAsset() {
  for (const auto& [text, state] : kStateNames) {
    // The cast is sound because the object under construction is not const. Replacing a whole
    // record later with a freshly made one sets its StateType back to Idle, so change the fields
    // instead. EscapeScriptSceneConfig and startUpSpiderConfig belong to no state id and keep
    // Idle.
    if (const AiState* record = RecordOf(state)) const_cast<AiState*>(record)->StateType = state;
  }
}

// The pointer leads into this asset and lasts no longer than it does. Callers have to handle null:
// BotAi::CheckNextState treats a state without a record as not ready.
const AIStatesAsset::AiState* AIStatesAsset::RecordOf(BotAllStates state) const {
  switch (state) {
    case S::Idle: return &IdleStateConfig;
    case S::Patrol: return &PatrolStateConfig;
    case S::MeleeAttack: return &MeleeAttackStateConfig;
    case S::Evade: return &EvadeStateConfig;
    case S::ShamanMagicAttack: return &ShamanMagicAttackStateConfig;
    case S::ShamanRage: return &ShamanRageStateConfig;
    case S::ShamanFallback: return &ShamanFallbackStateConfig;
    case S::Dead: return &DeadStateConfig;
    case S::TigerJump: return &TigerJumpStateConfig;
    case S::CastBleeding: return &BleedingsStateConfig;
    case S::CastCleave: return &CastCleaveStateConfig;
    case S::ThrowBomb: return &ThrowBombStateConfig;
    case S::RunAround: return &RunAroundStateConfig;
    case S::GoToPoint: return &GoToPointStateConfig;
    case S::Stun: return &StunStateConfig;
    case S::GiantPunch: return &CastGiantPunchConfig;
    case S::BattelCry: return &CastBattelCryConfig;
    case S::TailPrick: return &CastTailPrickConfig;
    case S::CastSpikes: return &CastSpikesStateConfig;
    case S::Bite: return &CastBiteStateConfig;
    case S::ChargeAndBite: return &CastChargeAndBiteStateConfig;
    case S::TailStrike: return &CastTailStrikeStateConfig;
    case S::SpiderRangeAttack: return &SpiderRangeAttackStateConfig;
    case S::WebShotSpider: return &WebShotSpiderStateConfig;
    case S::EvadeFromPlayer: return &EvadeFromPlayer;
    case S::BowmanCloseCombat: return &BowmanCloseCombatStateConfig;
    case S::Gas: return &GasStateConfig;
    case S::CastRage:
    case S::GroundAttack: return nullptr;
  }
  // Reached by a value outside the enum, such as a number cast to it.
  return nullptr;
}

}  // namespace cairn
