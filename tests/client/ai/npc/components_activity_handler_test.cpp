// Switching an NPC on and off: every registered component once, in registration order, the engine
// components with them, and the full pass even when nothing changes.

#include "client/ai/npc/components_activity_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ai/npc/ai_component.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class Recorded final : public AIComponent {
 public:
  // The log is kept by pointer and shared by all the recorders of a test, so one vector shows
  // their order relative to each other. It must outlive them.
  Recorded(std::vector<std::string>& log, std::string name) : log_(&log), name_(std::move(name)) {}
  void Activate() override {
    AIComponent::Activate();
    log_->push_back("+" + name_);
  }
  void Deactivate() override {
    AIComponent::Deactivate();
    log_->push_back("-" + name_);
  }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class Agent final : public engine::Behaviour {};

class ComponentsActivityHandlerTest : public engine::test::EngineTest {};

TEST_F(ComponentsActivityHandlerTest, SwitchesEachComponentOnceInOrderWithTheEngineComponents) {
  std::vector<std::string> log;
  Recorded tracker(log, "tracker");
  Recorded movement(log, "movement");
  EXPECT_FALSE(tracker.IsActivated());
  Agent& agent = world.CreateObject("Crab").AddComponent<Agent>();
  // The list holds a null beside the agent, so the switches below also pass over an empty entry.
  ComponentsActivityHandler activity({&agent, nullptr});
  // The handler counts as active from the start, before anything is registered or switched.
  EXPECT_TRUE(activity.IsActive());
  activity.AddComponent(tracker);
  activity.AddComponent(movement);
  // The tracker is registered a second time, yet the log shows it once per switch and still in
  // first place.
  activity.AddComponent(tracker);

  activity.ChangeActivity(true);
  EXPECT_EQ(log, (std::vector<std::string>{"+tracker", "+movement"}));
  EXPECT_TRUE(tracker.IsActivated());
  EXPECT_TRUE(agent.Enabled());

  // The second call changes nothing in the state, but both components must log again: "-tracker",
  // "-movement" twice over.
  activity.ChangeActivity(false);
  activity.ChangeActivity(false);
  EXPECT_EQ(log, (std::vector<std::string>{"+tracker", "+movement", "-tracker", "-movement", "-tracker", "-movement"}));
  EXPECT_FALSE(activity.IsActive());
  EXPECT_FALSE(movement.IsActivated());
  EXPECT_FALSE(agent.Enabled());

  // A destroyed agent is left out; the components still switch.
  world.DestroyImmediate(agent.GetGameObject());
  // The reference `agent` is dead from here on, so only the handler and the components are
  // checked.
  activity.ChangeActivity(true);
  EXPECT_TRUE(activity.IsActive());
  EXPECT_TRUE(movement.IsActivated());
}

}  // namespace
}  // namespace cairn
