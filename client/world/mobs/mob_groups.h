#pragma once
// Mob groups of a location: the mobs of one group id join a fight together. When a member turns
// aggressive and may lead (it is the leader, or no member has a role), the group asks every
// other member that does not want to fight yet to become aggressive; each clears that need
// itself once it attacks.
//
//   MobsGroupsCollection<MobsGroup> groups;            // one per island scene
//   auto member = std::make_shared<MobGroupComponent>();
//   if (IMobsGroup* group = groups.GetGroup(data.GroupId)) group->RegisterMob(member, data.Role);
//
// A group keeps its members alive as long as it lives, and a member outliving its group tells
// no one. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/ai/npc/mob_data_handler.h"
#include "core/events/lifetime.h"
#include "engine/scene/signal.h"
#include "logic/locations/island_maps.h"

namespace cairn {

// One mob's membership: a flag its AI reads, raised with AggressionChanged when set.
class MobGroupComponent final : public IGroupedMob {
 public:
  bool NeedAggression() const override { return _needAggression; }
  void SetAggressionState(bool state) override;
  void ResetAggressionNeed() override { _needAggression = false; }
  engine::Signal<IGroupedMob*, bool>* AggressionChanged() override { return &_aggressionChanged; }
  MobGroupRole Role() const override { return _role; }
  void SetRole(MobGroupRole role) override { _role = role; }

 private:
  engine::Signal<IGroupedMob*, bool> _aggressionChanged;
  MobGroupRole _role = MobGroupRole::None;
  bool _needAggression = false;
};

class MobsGroup final : public IMobsGroup {
 public:
  enum class Behaviour : int32_t { ByLeader = 0, ByAll = 1 };

  MobsGroup() = default;
  MobsGroup(const MobsGroup&) = delete;
  MobsGroup& operator=(const MobsGroup&) = delete;

  // Sets the role; a mob already registered is not listed or subscribed twice.
  void RegisterMob(std::shared_ptr<IGroupedMob> mob, MobGroupRole role) override;
  // Takes the mob off the list; its subscription and the group's behaviour stay as they were.
  void UnregisterMob(const IGroupedMob& mob) override;

  Behaviour GroupBehaviour() const { return _groupBehaviour; }
  std::size_t Count() const { return _mobs.size(); }

 private:
  void UpdateGroupBehaviour();
  void CheckGroupBehaviour(IGroupedMob* mob, bool state);
  bool IsMember(const IGroupedMob* mob) const;

  std::vector<std::shared_ptr<IGroupedMob>> _mobs;
  Behaviour _groupBehaviour = Behaviour::ByLeader;
  bool _changeStateLock = false;
  // Members outlive the group when their mob does; their subscriptions check it.
  Lifetime _lifetime;
};

// The groups of one scene by id, each made with its first request; id 0 is no group.
template <class T>
class MobsGroupsCollection final : public IMobsGroupsCollection {
 public:
  IMobsGroup* GetGroup(int32_t id) override {
    if (id == 0) return nullptr;
    std::unique_ptr<T>& group = _mobsGroups[id];
    if (!group) group = std::make_unique<T>();
    return group.get();
  }
  std::size_t Count() const { return _mobsGroups.size(); }

 private:
  std::map<int32_t, std::unique_ptr<T>> _mobsGroups;
};

}  // namespace cairn
