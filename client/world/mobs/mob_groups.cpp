/*
 * Spreads aggression through a group of mobs. A member's SetAggressionState raises its signal, the
 * group's subscription passes that to CheckGroupBehaviour, and a member that may lead makes the
 * others aggressive in turn. Who may lead depends on the roles, which are weighed again at each
 * registration.
 */
#include "client/world/mobs/mob_groups.h"

#include <algorithm>
#include <utility>

namespace cairn {

void MobGroupComponent::SetAggressionState(bool state) {
  // Stored before the raise, so a listener that reads NeedAggression sees the new value.
  _needAggression = state;
  _aggressionChanged.Raise(this, state);
}

void MobsGroup::RegisterMob(std::shared_ptr<IGroupedMob> mob, MobGroupRole role) {
  if (!mob) return;
  mob->SetRole(role);
  if (!IsMember(mob.get())) {
    if (auto* changed = mob->AggressionChanged()) {
      changed->Add([this, alive = _lifetime.Observe()](IGroupedMob* changedMob, bool state) {
        if (alive.IsAlive()) CheckGroupBehaviour(changedMob, state);
      });
    }
    _mobs.push_back(std::move(mob));
  }
  // Runs for a repeated registration too, since a changed role can switch the behaviour.
  UpdateGroupBehaviour();
}

void MobsGroup::UnregisterMob(const IGroupedMob& mob) {
  std::erase_if(_mobs, [&](const std::shared_ptr<IGroupedMob>& member) { return member.get() == &mob; });
}

void MobsGroup::UpdateGroupBehaviour() {
  // Three members with one leader give 2 against 3, so ByLeader; an empty list gives 0 against 0,
  // so ByAll.
  const auto roleless = std::count_if(_mobs.begin(), _mobs.end(),
                                      [](const auto& member) { return member->Role() == MobGroupRole::None; });
  _groupBehaviour = static_cast<std::size_t>(roleless) == _mobs.size() ? Behaviour::ByAll : Behaviour::ByLeader;
}

bool MobsGroup::IsMember(const IGroupedMob* mob) const {
  return std::any_of(_mobs.begin(), _mobs.end(), [&](const auto& member) { return member.get() == mob; });
}

void MobsGroup::CheckGroupBehaviour(IGroupedMob* mob, bool state) {
  // Each SetAggressionState below comes back here through the member's signal, and the lock ends
  // those nested calls at once. The member check drops mobs taken off the list, whose
  // subscriptions remain.
  if (!state || _changeStateLock || !IsMember(mob)) return;
  const bool mayLead = mob->Role() == MobGroupRole::Leader ||
                       (mob->Role() == MobGroupRole::None && _groupBehaviour == Behaviour::ByAll);
  if (!mayLead) return;
  // Cleared on every way out, a listener's failure included.
  struct Lock {
    bool& Held;
    explicit Lock(bool& held) : Held(held) { Held = true; }
    ~Lock() { Held = false; }
  } lock(_changeStateLock);
  // A copy: a member's listeners may change the list.
  const std::vector<std::shared_ptr<IGroupedMob>> members = _mobs;
  for (const auto& other : members) {
    if (other.get() != mob && !other->NeedAggression()) other->SetAggressionState(true);
  }
}

}  // namespace cairn
