// Mob groups: who may spread aggression, what a second registration does, and the collection
// of a scene's groups by id.

#include "client/world/mobs/mob_groups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cairn {
namespace {

using Role = MobGroupRole;

// A group with one member per role given, where mobs[i] is heard as "m" and i. The listeners hold
// the rig's address, so a rig must stay where it was built and not be copied or moved.
struct GroupRig {
  MobsGroup group;
  std::vector<std::shared_ptr<MobGroupComponent>> mobs;
  // Every raise heard on each member, "name:state", in order.
  std::vector<std::string> heard;

  explicit GroupRig(const std::vector<Role>& roles) {
    for (Role role : roles) {
      auto mob = std::make_shared<MobGroupComponent>();
      // Read before the push_back below, so the first member is m0.
      const std::string name = "m" + std::to_string(mobs.size());
      // Added ahead of RegisterMob, which subscribes the group. The raiser is thus written down
      // before the members its raise sets off, and the expected lists rely on that order.
      mob->AggressionChanged()->Add([this, name](IGroupedMob*, bool state) { heard.push_back(name + ":" + (state ? "1" : "0")); });
      group.RegisterMob(mob, role);
      mobs.push_back(mob);
    }
  }
  std::vector<bool> Needs() const {
    std::vector<bool> needs;
    for (const auto& mob : mobs) needs.push_back(mob->NeedAggression());
    return needs;
  }
};

TEST(MobsGroup, OnlyALeaderSpreadsAggressionUnlessNoMemberHasARole) {
  struct Case {
    const char* name;
    std::vector<Role> roles;
    int attacker;
    // Expected needs in member order after the attacker's raise. The attacker's own is true in
    // each case, even where nothing spreads: with leaders at 0 and 2 and attacker 1 the result is
    // {false, true, false}.
    std::vector<bool> needs;
  };
  const std::vector<Case> cases{
      {"role-less: anyone spreads", {Role::None, Role::None, Role::None}, 1, {true, true, true}},
      {"the leader spreads", {Role::Leader, Role::None, Role::None}, 0, {true, true, true}},
      {"a follower spreads nothing", {Role::Leader, Role::None, Role::None}, 2, {false, false, true}},
      {"a follower with two leaders spreads nothing", {Role::Leader, Role::None, Role::Leader}, 1, {false, true, false}},
      {"either of two leaders spreads", {Role::Leader, Role::None, Role::Leader}, 2, {true, true, true}},
      {"alone", {Role::None}, 0, {true}},
  };
  for (const Case& c : cases) {
    // A new rig per case, so no aggression carries over.
    GroupRig rig(c.roles);
    rig.mobs[c.attacker]->SetAggressionState(true);
    EXPECT_EQ(rig.Needs(), c.needs) << c.name;
  }
}

TEST(MobsGroup, SpreadingReachesEachOtherMemberOnceAndSkipsThoseAlreadyAggressive) {
  GroupRig rig({Role::Leader, Role::None, Role::None});
  rig.mobs[2]->SetAggressionState(true);  // a follower: nothing spreads
  // Drops m2's own raise, leaving only what the leader sets off.
  rig.heard.clear();
  rig.mobs[0]->SetAggressionState(true);
  EXPECT_EQ(rig.heard, (std::vector<std::string>{"m0:1", "m1:1"})) << "m2 wanted to fight already; the nested raise spreads nothing";

  // A calm-down spreads nothing; a reset raises nothing.
  rig.heard.clear();
  rig.mobs[0]->SetAggressionState(false);
  // Clears m1's need silently: Needs shows it false, yet heard holds nothing but m0's calm-down.
  // m2 keeps the need it raised itself.
  rig.mobs[1]->ResetAggressionNeed();
  EXPECT_EQ(rig.heard, std::vector<std::string>{"m0:0"});
  EXPECT_EQ(rig.Needs(), (std::vector<bool>{false, false, true}));
}

TEST(MobsGroup, RegisteringTwiceChangesTheRoleButListsAndSubscribesOnce) {
  GroupRig rig({Role::None, Role::None});
  // No member has a role yet, so anyone may spread.
  EXPECT_EQ(rig.group.GroupBehaviour(), MobsGroup::Behaviour::ByAll);
  // A single leader is enough to turn the whole group to ByLeader, and m1 becomes a follower
  // without being touched.
  rig.group.RegisterMob(rig.mobs[0], Role::Leader);
  EXPECT_EQ(rig.group.Count(), 2u);
  EXPECT_EQ(rig.mobs[0]->Role(), Role::Leader);
  EXPECT_EQ(rig.group.GroupBehaviour(), MobsGroup::Behaviour::ByLeader);
  // A second subscription by the group would make this 3 and pass each raise on twice.
  EXPECT_EQ(rig.mobs[0]->AggressionChanged()->Count(), 2u) << "the rig's listener and the group's, once";

  rig.mobs[1]->SetAggressionState(true);
  EXPECT_FALSE(rig.mobs[0]->NeedAggression()) << "a follower now";
  rig.mobs[0]->SetAggressionState(true);
  EXPECT_TRUE(rig.mobs[1]->NeedAggression());
}

TEST(MobsGroup, AnUnregisteredMobNeitherSpreadsNorIsAsked) {
  GroupRig rig({Role::None, Role::None, Role::None});
  // Only the group's subscription goes; the rig's listener stays, which is why m2 is still heard
  // below.
  rig.group.UnregisterMob(*rig.mobs[2]);
  rig.mobs[2]->SetAggressionState(true);
  EXPECT_EQ(rig.Needs(), (std::vector<bool>{false, false, true}));
  rig.mobs[0]->SetAggressionState(true);
  EXPECT_EQ(rig.Needs(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(rig.heard, (std::vector<std::string>{"m2:1", "m0:1", "m1:1"}));
}

TEST(MobsGroup, AMemberOutlivingItsGroupTellsNoOne) {
  // Held outside the scope that follows, so the member survives the group it was registered with.
  auto member = std::make_shared<MobGroupComponent>();
  {
    MobsGroup group;
    // As a leader, it would spread its raise if the group were still there to hear it.
    group.RegisterMob(member, Role::Leader);
  }
  member->SetAggressionState(true);  // the group's subscription is stale: must not reach it
  EXPECT_TRUE(member->NeedAggression());
}

TEST(MobsGroupsCollection, IdZeroIsNoGroupAndEachOtherIdHasOneGroupMadeOnFirstRequest) {
  MobsGroupsCollection<MobsGroup> groups;
  EXPECT_EQ(groups.GetGroup(0), nullptr);
  EXPECT_EQ(groups.Count(), 0u) << "id 0 makes nothing";
  IMobsGroup* five = groups.GetGroup(5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(groups.GetGroup(5), five);
  // Negative ids are ordinary ones: only 0 stands for no group.
  EXPECT_NE(groups.GetGroup(-3), five);
  EXPECT_EQ(groups.Count(), 2u);
}

}  // namespace
}  // namespace cairn
