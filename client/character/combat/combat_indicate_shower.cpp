/*
 * Turns damage, heal, stamina, starvation and effect events into floating texts over the
 * characters they concern. A handler builds ShowData records and passes them to Enqueue, which
 * picks a container by reason; the container keeps a queue per target. Update advances the queues,
 * and a record whose turn has come goes through SpawnData, which picks its look and wording and
 * spawns the text. Wording is therefore made at show time, while icons of damage records are fixed
 * when the hit arrives. Handlers and SpawnData run inside Guarded, so a record that cannot be
 * shown ends as a log line.
 */
#include "client/character/combat/combat_indicate_shower.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <stdexcept>

#include "client/character/combat/combat_indicate_shower_target.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/async/task.h"
#include "engine/math/engine_random.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/text/text_case.h"
#include "engine/tween/tween.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/damage_events.h"
#include "logic/survival/hunger_and_thirst_module.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/stamina_and_stat_ticks.h"
#include "logic/survival/stats.h"

namespace cairn {
namespace {

using DataType = CombatIndicateShower::DataType;
using ui::GameItemExtensions;

// Buff stack events carry a container id; OnBuffAddStack shows only those with this one.
constexpr int32_t kPlayerContainerId = 1;

// The size curve spans 0 to 3 whatever the life time, so endSize is the value at 3, not at the end
// of a shorter life. For sizes 5 to 6 the curve's value at 1 is about 5.33.
TextSpawner::Settings Look(engine::Color colour, float startSize, float endSize, float lifeTime = 1.0f) {
  TextSpawner::Settings s;
  s.Color = colour;
  s.SizeCurve = engine::AnimationCurve::Linear(0.0f, startSize, 3.0f, endSize);
  s.LifeTime = lifeTime;
  return s;
}

// Plain texts at the default sizes, criticals larger and a little longer.
CombatIndicateSettingsSet Looks(engine::Color colour, engine::Color critical) {
  return {Look(colour, 5.0f, 6.0f), Look(critical, 7.0f, 8.5f, 1.2f)};
}

// |value| to the nearest whole number, halves to even, without decimals.
std::string WholeNumber(float value) {
  // 64 characters hold even the largest float, which has 39 digits before the point. The sign is
  // dropped here and travels apart, as the last argument of SpawnNumber: -12 gives "12". Halves go
  // to the even side, so 2.5 gives "2" and 3.5 gives "4".
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", static_cast<double>(engine::Round(std::fabs(value))));
  return text;
}

}  // namespace

// ---- queues ----

void CombatIndicateShower::SummingQueue::Enqueue(ShowData item) {
  // Keeps the queue at one record at most. The waiting record keeps its other fields and only its
  // value grows; the show timer is not touched, so a stream of heals cannot put off the show.
  if (_queue.empty()) {
    _queue.push_back(std::move(item));
    return;
  }
  ShowData pending = std::move(_queue.front());
  _queue.pop_front();
  // The sum is rounded only when shown: 2.4 and 2.4 waiting together become 4.8 and show as "+5",
  // where each alone would show "+2".
  pending.Value += item.Value;
  _queue.push_back(std::move(pending));
}

void CombatIndicateShower::Container::Enqueue(const ShowData& data) {
  ICombatIndicateTarget* key = data.Target.Get();
  // A record without a living target is dropped silently, which is what lets callers pass a target
  // that may be null.
  if (key == nullptr) return;
  // The address alone is not enough: a new object may sit where a destroyed one was. Requiring
  // Alive gives the newcomer its own queue instead of the old one's leftovers.
  auto found = std::find_if(_targets.begin(), _targets.end(), [&](const Entry& e) { return e.Key == key && e.Alive; });
  if (found == _targets.end()) {
    // A new queue's timer starts at zero, so a target's very first record also waits out the
    // delay. With the heal delay of 1 second, heals arriving in that time add up into the first
    // text.
    _targets.push_back(Entry{key, data.Target, _queueCreator()});
    found = std::prev(_targets.end());
  }
  found->Queue->Enqueue(data);
}

void CombatIndicateShower::Container::ProcessUpdate(float deltaTime) {
  // Entries of vanished targets go first, along with whatever they still had waiting, so the loop
  // below advances only queues that had a living target at this point.
  std::erase_if(_targets, [](const Entry& e) { return !e.Alive; });
  // By index: a show may queue more records (a new target at the end).
  for (std::size_t i = 0; i < _targets.size(); ++i) _targets[i].Queue->ProcessUpdate(deltaTime);
}

// Entries whose target has gone still count until the next ProcessUpdate removes them. A summing
// queue adds at most one, however many heals went into it.
std::size_t CombatIndicateShower::Container::Pending() const {
  std::size_t n = 0;
  for (const Entry& e : _targets) n += e.Queue->Pending();
  return n;
}

// ---- the shower ----

CombatIndicateShower::Container CombatIndicateShower::MakeContainer(const float& delay, bool summing) {
  // The delay is read when a target's queue is made, so scene values set after construction count.
  return Container([this, &delay, summing]() -> std::unique_ptr<ShowQueue<ShowData>> {
    // The creator holds this shower's address and a reference to one of its delay fields, so a
    // container must stay with the shower that made it. Each queue copies the delay when made;
    // changing the field later affects only queues made afterwards.
    auto show = [this](const ShowData& data) { SpawnData(data); };
    if (summing) return std::make_unique<SummingQueue>(delay, show);
    return std::make_unique<ShowQueue<ShowData>>(delay, show);
  });
}

// Sets the default looks, which scene values may replace. The containers can be built here because
// their creators only refer to the delays and read them when a first record arrives.
CombatIndicateShower::CombatIndicateShower()
    : _physicalDamageShowSettings(Looks({1.0f, 0.93f, 0.85f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f})),
      _elementalDamageShowSettings(Looks({0.35f, 0.7f, 1.0f, 1.0f}, {1.0f, 0.3f, 0.25f, 1.0f})),
      _pierceDamageShowSettings(Looks({0.9f, 0.9f, 0.9f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f})),
      _poisonDamageShowSettings(Looks({0.55f, 0.85f, 0.2f, 1.0f}, {0.7f, 1.0f, 0.3f, 1.0f})),
      _bleedingDamageShowSettings(Looks({0.8f, 0.1f, 0.1f, 1.0f}, {1.0f, 0.15f, 0.15f, 1.0f})),
      _healShowSettings(Looks(TextSpawner::kHealColor, TextSpawner::kHealColor)),
      _missShowSettings(Looks({0.8f, 0.8f, 0.8f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f})),
      _addEffectSettings(Looks({1.0f, 0.8f, 0.3f, 1.0f}, {1.0f, 0.8f, 0.3f, 1.0f})),
      _equipBrokenSettings(Looks({1.0f, 0.55f, 0.2f, 1.0f}, {1.0f, 0.55f, 0.2f, 1.0f})),
      _satietySettings(Looks({0.95f, 0.75f, 0.45f, 1.0f}, {0.95f, 0.75f, 0.45f, 1.0f})),
      _staminaSettings(Looks({1.0f, 0.85f, 0.2f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f})),
      _defaultContainer(MakeContainer(_showDelay, false)),
      _healContainer(MakeContainer(_showDelayHeal, true)),
      _equipContainer(MakeContainer(_showDelayEquip, false)),
      _satietyContainer(MakeContainer(_showDelaySatiety, false)),
      _staminaContainer(MakeContainer(_showDelayStamina, false)) {
  // A slicing hit shakes longer and harder than a plain critical: 0.4 seconds, strength 0.5 and
  // vibrato 14 against the defaults of 0.3, 0.3 and 10.
  _criticalDamageWithSliceShakeParams.Duration = 0.4f;
  _criticalDamageWithSliceShakeParams.Strength = {0.5f, 0.5f, 0.0f};
  _criticalDamageWithSliceShakeParams.Vibrato = 14;
}

// Copies the scene values only. The containers are made anew, because the original's creators
// point at the original shower and its delays. Waiting records, the cached player and the scene
// listener are not carried over, so a copy starts empty. A new scene value must be added to this
// list or copies will fall back to its default.
CombatIndicateShower::CombatIndicateShower(const CombatIndicateShower& original)
    : SingletonComponent<CombatIndicateShower>(original),
      _criticalDamageShakeParams(original._criticalDamageShakeParams),
      _criticalDamageWithSliceShakeParams(original._criticalDamageWithSliceShakeParams),
      _physicalDamageShowSettings(original._physicalDamageShowSettings),
      _elementalDamageShowSettings(original._elementalDamageShowSettings),
      _pierceDamageShowSettings(original._pierceDamageShowSettings),
      _poisonDamageShowSettings(original._poisonDamageShowSettings),
      _bleedingDamageShowSettings(original._bleedingDamageShowSettings),
      _healShowSettings(original._healShowSettings),
      _missShowSettings(original._missShowSettings),
      _addEffectSettings(original._addEffectSettings),
      _equipBrokenSettings(original._equipBrokenSettings),
      _satietySettings(original._satietySettings),
      _staminaSettings(original._staminaSettings),
      _showDelay(original._showDelay),
      _showDelayEquip(original._showDelayEquip),
      _showDelayHeal(original._showDelayHeal),
      _showDelaySatiety(original._showDelaySatiety),
      _showDelayStamina(original._showDelayStamina),
      _armorShowReducePercent(original._armorShowReducePercent),
      _defaultContainer(MakeContainer(_showDelay, false)),
      _healContainer(MakeContainer(_showDelayHeal, true)),
      _equipContainer(MakeContainer(_showDelayEquip, false)),
      _satietyContainer(MakeContainer(_showDelaySatiety, false)),
      _staminaContainer(MakeContainer(_showDelayStamina, false)) {}

CombatIndicateShower::~CombatIndicateShower() = default;

void CombatIndicateShower::OnAwake() {
  engine::World& world = GetWorld();
  // Registered before the game core is looked up, so queues are emptied on a scene change even
  // when no core exists and records come only through direct Enqueue calls.
  sceneListener_ = world.ActiveSceneChanged().Add([this](const engine::SceneInfo&, const engine::SceneInfo&) { Clean(); });
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->HasGameEvents()) {
    world.Log().LogWarning("the combat texts hear no game events: there is no game core");
    return;
  }
  InGameEventManager& events = core->GameEvents();
  events.SubscribeTo(BindEventHandler<&CombatIndicateShower::OnBotDamageReceive>(this));
  events.SubscribeTo(BindEventHandler<&CombatIndicateShower::OnPlayerDamageReceive>(this));
  events.SubscribeTo(BindEventHandler<&CombatIndicateShower::OnPlayerHeal>(this));
  events.SubscribeTo(BindEventHandler<&CombatIndicateShower::OnPlayerStaminaAdd>(this));
  events.SubscribeTo(BindEventHandler<
                     &CombatIndicateShower::OnHungerOrThirstDamage<HungerAndThirstModule::DamageReceiveByThirstOrHunger>>(this));
  events.SubscribeTo(BindEventHandler<&CombatIndicateShower::OnBotTemporaryEffectAdd>(this));
  events.SubscribeTo(BindEventHandler<&CombatIndicateShower::OnBuffAddStack>(this));
}

// The listener's lambda holds this shower's address, so it must be removed before the shower goes.
// Zero means no listener, which makes a second call harmless.
void CombatIndicateShower::OnReleaseResource() {
  if (sceneListener_ != 0) GetWorld().ActiveSceneChanged().Remove(sceneListener_);
  sceneListener_ = 0;
}

// Destroying the queues also discards their timers, so after a scene change each target starts
// again with a full delay. The player is forgotten too and is looked up again in the new scene.
void CombatIndicateShower::Clean() {
  _defaultContainer.Clean();
  _healContainer.Clean();
  _equipContainer.Clean();
  _satietyContainer.Clean();
  _staminaContainer.Clean();
  _cachedPlayerTransform.Reset();
}

void CombatIndicateShower::Update() {
  const float deltaTime = GetWorld().Time().DeltaTime();
  _defaultContainer.ProcessUpdate(deltaTime);
  _healContainer.ProcessUpdate(deltaTime);
  _equipContainer.ProcessUpdate(deltaTime);
  _satietyContainer.ProcessUpdate(deltaTime);
  _staminaContainer.ProcessUpdate(deltaTime);
}

std::size_t CombatIndicateShower::Pending() const {
  return _defaultContainer.Pending() + _healContainer.Pending() + _equipContainer.Pending() +
         _satietyContainer.Pending() + _staminaContainer.Pending();
}

CombatIndicateShowerTarget* CombatIndicateShower::PlayerTarget() {
  // The cached reference reads as null once its object is gone, which leads to a new search. A
  // failed search is not remembered: while there is no player, each call searches the world again.
  if (CombatIndicateShowerTarget* cached = _cachedPlayerTransform.Get()) return cached;
  engine::GameObject* player = GetWorld().FindWithTag("Player");
  _cachedPlayerTransform = player != nullptr ? player->GetComponent<CombatIndicateShowerTarget>() : nullptr;
  return _cachedPlayerTransform.Get();
}

// ---- records ----

void CombatIndicateShower::ReceiveDamage(ICombatIndicateTarget* target, const Damage& damage, TargetType targetType) {
  ShowData base;
  base.Target = target;
  base.TargetType = targetType;
  // A miss makes a single record and returns before the amounts are looked at, so the two kinds of
  // text never come from one hit.
  if (damage.IsMiss) {
    base.Reason = DataType::Miss;
    base.IsDodge = damage.IsDodgeMiss;
    Enqueue(base);
    return;
  }
  // One row per damage type. The order of the rows below matters: it decides which of two equal
  // amounts shows first.
  struct Share {
    DataType Reason;
    Stats Stat;
    float Amount;
    float ReducePercent;
    bool Penetration;
  };
  const Share shares[] = {
      {DataType::PhysicalDamage, Stats::PhysicalDamage, damage.PhysicalDamage, damage.PhysDReducePercent,
       damage.WeaponPhysPenetration},
      {DataType::ElementalDamage, Stats::ElementalDamage, damage.ElementalDamage, damage.ElemDReducePercent,
       damage.WeaponElemPenetration},
      {DataType::PierceDamage, Stats::PierceDamage, damage.PierceDamage, damage.PierceDReducePercent,
       damage.WeaponPiercePenetration},
      {DataType::PoisonDamage, Stats::PoisonDamage, damage.PoisonDamage, damage.PoisonDReducePercent,
       damage.WeaponPoisonPenetration},
      {DataType::BleedingDamage, Stats::BleedingDamage, damage.BleedingDamage, damage.BleedingDReducePercent,
       damage.WeaponBleedingPenetration},
  };
  const std::string sourceIcon = GameItemExtensions::GetRichTextDamageSourceIcon(damage);
  // Records are gathered before any is queued, so they can be sorted, and so that an icon lookup
  // that throws leaves no half-shown hit behind.
  std::vector<ShowData> records;
  for (const Share& share : shares) {
    // Types the hit does not carry make no text, and a hit with no amounts shows nothing. NaN must
    // be kept out as well, since it would break the ordering the sort relies on. Negative amounts
    // pass.
    if (share.Amount == 0.0f || std::isnan(share.Amount)) continue;
    ShowData record = base;
    record.Reason = share.Reason;
    record.Value = share.Amount;
    record.IsCritical = damage.IsCritical;
    record.SourceIcon = sourceIcon;
    if (damage.IsCritical) record.CritIcon = GameItemExtensions::GetRichTextCritIcon(share.Stat);
    // The armour icon appears from the threshold upward: with 0.15, a reduction of 0.15 shows it
    // and 0.1 does not. Written as a negated comparison, the test also lets a NaN percentage
    // through.
    if (!(share.ReducePercent < _armorShowReducePercent)) {
      record.ArmorIcon = share.Penetration ? GameItemExtensions::GetRichTextArmorPenetrationIcon(share.Stat)
                                          : GameItemExtensions::GetRichTextArmorIcon(share.Stat);
    }
    records.push_back(std::move(record));
  }
  // The texts of one hit follow each other through the target's queue, so the biggest goes first.
  // Stability keeps the row order on ties: physical 5, elemental 12 and poison 5 come out as
  // elemental, physical, poison.
  std::stable_sort(records.begin(), records.end(), [](const ShowData& a, const ShowData& b) { return a.Value > b.Value; });
  for (const ShowData& record : records) Enqueue(record);
}

// Damage, misses and added effects share the default queue and so keep their order of arrival. The
// other reasons have containers of their own, so their longer delays do not hold damage texts
// back.
void CombatIndicateShower::Enqueue(const ShowData& data) {
  switch (data.Reason) {
    case DataType::Heal:
      _healContainer.Enqueue(data);
      return;
    case DataType::EquipReplace:
    case DataType::EquipBroken:
      _equipContainer.Enqueue(data);
      return;
    case DataType::Satiety:
      _satietyContainer.Enqueue(data);
      return;
    case DataType::Stamina:
      _staminaContainer.Enqueue(data);
      return;
    default:
      _defaultContainer.Enqueue(data);
      return;
  }
}

const CombatIndicateSettingsSet& CombatIndicateShower::GetSettings(DataType reason) const {
  switch (reason) {
    case DataType::PhysicalDamage: return _physicalDamageShowSettings;
    case DataType::ElementalDamage: return _elementalDamageShowSettings;
    case DataType::PierceDamage: return _pierceDamageShowSettings;
    case DataType::PoisonDamage: return _poisonDamageShowSettings;
    case DataType::BleedingDamage: return _bleedingDamageShowSettings;
    case DataType::Heal: return _healShowSettings;
    case DataType::Miss: return _missShowSettings;
    case DataType::AddEffect: return _addEffectSettings;
    case DataType::EquipReplace:
    case DataType::EquipBroken: return _equipBrokenSettings;
    case DataType::Satiety: return _satietySettings;
    case DataType::Stamina: return _staminaSettings;
  }
  // Reached only by a value outside the cases above. A new reason needs a case here and in
  // TextsOf; without one in Enqueue it lands in the default container.
  throw std::logic_error("no combat text settings for the reason " + std::to_string(static_cast<int32_t>(reason)));
}

// The first string holds numbers and icons, the second localized words; the unused one stays
// empty. The language is the one in force when the text shows, not when it was queued.
std::pair<std::string, std::string> CombatIndicateShower::TextsOf(const ShowData& data) {
  engine::World& world = GetWorld();
  ui::GameLocalization& texts = ui::GameLocalization::Of(world);
  switch (data.Reason) {
    case DataType::PhysicalDamage:
    case DataType::ElementalDamage:
    case DataType::PierceDamage:
    case DataType::PoisonDamage:
    case DataType::BleedingDamage:
      return {data.CritIcon + WholeNumber(data.Value) + data.SourceIcon + data.ArmorIcon, {}};
    case DataType::Heal:
    case DataType::Stamina:
      return {"+" + WholeNumber(data.Value), {}};
    case DataType::Miss:
      // An enemy as target means the player's attack missed. With the player as target, the
      // wording depends on whether the miss was a dodge.
      if (data.TargetType == TargetType::Enemy) return {{}, texts.Localize("attack_miss_key")};
      return {{}, texts.Localize(data.IsDodge ? "fight_dodge_key" : "fight_evasion_key")};
    case DataType::AddEffect:
      if (data.Buff == nullptr) throw std::invalid_argument("an added-effect text without its buff");
      return {GameItemExtensions::GetRichTextIcon(*data.Buff), texts.Localize(data.Buff->GetNameKey())};
    case DataType::EquipReplace: {
      // An empty After means nothing took the old item's place. Otherwise After is an item key
      // without its "_key" ending, and the item's name follows the notice.
      const std::string line = data.After.empty()
                                   ? texts.Localize("no_equip_replacement_notification_key")
                                   : texts.Localize("auto_equip_notification_key") + " " + texts.Localize(data.After + "_key");
      return {{}, engine::ToUpperText(line)};
    }
    case DataType::EquipBroken:
      return {{}, engine::ToUpperText(GameItemExtensions::GetBrokenText(world, data.EquipType))};
    case DataType::Satiety: {
      const int pick = world.Random().Range(0, static_cast<int>(_fullSatietyNotifications.size()));
      return {{}, texts.Localize(_fullSatietyNotifications[static_cast<std::size_t>(pick)])};
    }
  }
  throw std::logic_error("no combat text for the reason " + std::to_string(static_cast<int32_t>(data.Reason)));
}

void CombatIndicateShower::SpawnData(const ShowData& data) {
  ICombatIndicateTarget* target = data.Target.Get();
  // The target may have vanished while the record waited, or between a direct caller's steps.
  if (target == nullptr) return;
  // The queue has already given the record up, so a failure is logged once and not retried, and
  // the exception does not cut short the update of the remaining queues.
  Guarded("show a combat text", [&] {
    const TextSpawner::Settings& settings = GetSettings(data.Reason).GetSettings(data.IsCritical);
    std::pair<std::string, std::string> shown = TextsOf(data);
    TextSpawner::SpawnNumber(GetWorld(), settings, std::move(shown), target->GetSpawnPosition(data.Reason),
                             -target->GetCurrentForward(), &GetTransform(), 0.0f, data.Value < 0.0f);
  });
}

// ---- events ----

void CombatIndicateShower::Guarded(const char* what, const std::function<void()>& body) {
  // Runs the body at once, so lambdas may capture the event by reference. The argument what
  // completes the logged sentence and should be a verb phrase, such as "show a heal". Only
  // exceptions derived from std::exception are caught.
  try {
    body();
  } catch (const std::exception& e) {
    GetWorld().Log().LogError(std::string("combat texts could not ") + what + ": " + e.what());
  }
}

void CombatIndicateShower::OnBotDamageReceive(const BotDamageReceiveEvent& e) {
  Guarded("show a bot's damage", [&] {
    ReceiveDamage(e.Target, e.Damage, TargetType::Enemy);
    // Inside the same guard as the texts: if building them throws, the shake is skipped too. The
    // coroutine gets the slice flag by value because it outlives the event.
    if (e.WithSlice || e.Damage.IsCritical) {
      // Runs on its own; what fails inside goes to the unobserved-task hook.
      async::Task<void> shake = ShakeCamera(e.WithSlice);
      static_cast<void>(shake);
    }
  });
}

void CombatIndicateShower::OnPlayerDamageReceive(const PlayerDamageReceiveEvent& e) {
  Guarded("show the player's damage", [&] {
    if (CombatIndicateShowerTarget* player = PlayerTarget()) ReceiveDamage(player, e.Damage, TargetType::Player);
  });
}

// Fields not set here keep their defaults, so these records use the plain look and carry no icons.
// Without a player target the value is dropped, not saved for later.
void CombatIndicateShower::ForPlayer(DataType reason, float value) {
  CombatIndicateShowerTarget* player = PlayerTarget();
  if (player == nullptr) return;
  ShowData record;
  record.Reason = reason;
  record.Target = player;
  record.TargetType = TargetType::Player;
  record.Value = value;
  Enqueue(record);
}

void CombatIndicateShower::OnPlayerHeal(const PlayerHealEvent& e) {
  Guarded("show a heal", [&] { ForPlayer(DataType::Heal, e.Value); });
}

void CombatIndicateShower::OnPlayerStaminaAdd(const PlayerStaminaAddEvent& e) {
  Guarded("show stamina", [&] { ForPlayer(DataType::Stamina, e.Value); });
}

// A template because a nested event type cannot be forward-declared in the header without its
// enclosing class. The definition can stay here since OnAwake, which names the type, is in the
// same source file. The loss shows as a bare physical damage number.
template <class StarvationEvent>
void CombatIndicateShower::OnHungerOrThirstDamage(const StarvationEvent& e) {
  Guarded("show hunger or thirst damage", [&] { ForPlayer(DataType::PhysicalDamage, e.DamageAmount); });
}

void CombatIndicateShower::AddEffect(ICombatIndicateTarget* target, TargetType targetType, const Buff& buff) {
  ShowData record;
  record.Reason = DataType::AddEffect;
  record.Target = target;
  record.TargetType = targetType;
  // Only the address is kept, so the buff must outlive the record's wait in the queue. Both
  // handlers below pass one found in the definitions.
  record.Buff = &buff;
  Enqueue(record);
}

void CombatIndicateShower::OnBotTemporaryEffectAdd(const BotTemporaryEffectAddEvent& e) {
  Guarded("show a bot's effect", [&] {
    GameCore* core = GameCore::Instance(GetWorld());
    const Buff* buff = nullptr;
    // The checks run in this order because each depends on the one before. A missing or
    // uninitialized core ends in the same logged message as an unknown id.
    if (core == nullptr || !core->IsInitialized() || !core->GetDefinitions()->TryGetValue(e.EffectId, buff)) {
      throw std::invalid_argument("no buff \"" + e.EffectId + "\" in the definitions");
    }
    AddEffect(e.Target, TargetType::Enemy, *buff);
  });
}

void CombatIndicateShower::OnBuffAddStack(const BuffAddStackEvent& e) {
  // Tested ahead of the guard, so stacks on other containers cost no lookup and log nothing.
  if (e.ContainerID != kPlayerContainerId) return;
  Guarded("show the player's effect", [&] {
    GameCore* core = GameCore::Instance(GetWorld());
    const Buff* buff = nullptr;
    if (core == nullptr || !core->IsInitialized() || !core->GetDefinitions()->TryGetValue(e.BuffId.Value, buff)) {
      throw std::invalid_argument("no buff of hash " + e.BuffId.ToString() + " in the definitions");
    }
    // The player is looked up last, so an unknown buff is logged even when there is nobody to show
    // it on.
    if (CombatIndicateShowerTarget* player = PlayerTarget()) AddEffect(player, TargetType::Player, *buff);
  });
}

async::Task<void> CombatIndicateShower::ShakeCamera(bool withSlice) {
  co_await WaitNextFrame();
  // Looked up after the wait, so the shake goes to the camera that is the main one by then;
  // without one there is no shake.
  engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (camera == nullptr) co_return;
  engine::Transform& transform = camera->GetTransform();
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  // Ends the transform's running tweens first, so hits in quick succession do not pile shake upon
  // shake.
  tweens.Kill(&transform, true);
  // Slice takes precedence: a hit that is both slicing and critical uses the slice parameters.
  const CameraShakeParams& p = withSlice ? _criticalDamageWithSliceShakeParams : _criticalDamageShakeParams;
  tweens.ShakePosition(transform, p.Duration, p.Strength, p.Vibrato, p.Randomness, p.Snapping, p.FadeOut).SetEase(p.Ease);
}

}  // namespace cairn
