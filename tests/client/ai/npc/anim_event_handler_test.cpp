// The NPC model's clip events as its AI components hear them: the rig's swing, throw and steps
// raise the attack, throw and sound events through the model's event handler; the handler
// delivers to the handlers added at the time, in order, and a faulty one does not silence the
// others.

#include "client/ai/npc/anim_event_handler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/client/npc_rig.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class AnimEventHandlerTest : public engine::test::EngineTest {
 protected:
  AnimEventHandlerTest() {
    InstallNpcModelTemplate(world);
    model = &world.Instantiate(*world.App().Resources().Load<engine::GameObject>(kNpcModelTemplatePath));
    events = model->GetComponent<AnimEventHandler>();
    anim = model->GetComponent<engine::Animator>();
    events->AddAttackEvent([this] { heard.push_back("attack"); });
    events->AddThrowEvent([this] { heard.push_back("throw"); });
    events->AddSoundEvent([this](const std::string& name, SoundEventType type) {
      heard.push_back(name + " " + std::to_string(static_cast<int>(type)));
    });
    StepFrames(1);
  }

  engine::GameObject* model = nullptr;
  AnimEventHandler* events = nullptr;
  engine::Animator* anim = nullptr;
  std::vector<std::string> heard;
};

TEST_F(AnimEventHandlerTest, TheRigsClipsRaiseTheAttackThrowAndSoundEvents) {
  anim->SetTrigger("Attack");
  StepFrames(2);
  EXPECT_TRUE(anim->GetBool("AttackInProcces"));
  RunFor(0.8f);
  EXPECT_FALSE(anim->GetBool("AttackInProcces"));
  EXPECT_EQ(heard, (std::vector<std::string>{"Swing 0", "attack"}));

  heard.clear();
  anim->SetTrigger("Throw");
  StepFrames(2);
  EXPECT_TRUE(anim->GetBool("AttackInProcces"));
  RunFor(1.0f);
  EXPECT_FALSE(anim->GetBool("AttackInProcces"));
  EXPECT_EQ(heard, (std::vector<std::string>{"Cast 1", "throw", "Cast 2"}));

  heard.clear();
  anim->SetFloat("Vert", 1.0f);
  RunFor(2.0f);
  ASSERT_FALSE(heard.empty());
  for (const std::string& h : heard) EXPECT_EQ(h, "Step 0");
}

TEST_F(AnimEventHandlerTest, HandlersHearInOrderARemovedOneNoMoreAndAFaultyOneAlone) {
  const int removed = events->AddAttackEvent([this] { heard.push_back("removed"); });
  events->AddAttackEvent([] { throw std::runtime_error("broken"); });
  events->AddAttackEvent([this] { heard.push_back("last"); });
  events->RemoveAttackEvent(removed);
  events->RemoveAttackEvent(9999);  // unknown: nothing
  events->AttackAnimEvent();
  EXPECT_EQ(heard, (std::vector<std::string>{"attack", "last"}));
  ASSERT_EQ(TakeErrors().size(), 1u);

  // A handler added while an event is delivered hears the next one.
  heard.clear();
  events->AddThrowEvent([this] { events->AddThrowEvent([this] { heard.push_back("added"); }); });
  events->CastAnimEvent();
  EXPECT_EQ(heard, (std::vector<std::string>{"throw"}));
  events->CastAnimEvent();
  EXPECT_EQ(heard, (std::vector<std::string>{"throw", "throw", "added"}));

  // A copy of the model starts with no handlers.
  heard.clear();
  engine::GameObject& copy = world.Instantiate(*model);
  copy.GetComponent<AnimEventHandler>()->AttackAnimEvent();
  copy.GetComponent<AnimEventHandler>()->SoundAnimEvent("Step");
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace cairn
