// Trigger enter and exit, found by comparing each physics step's overlaps with the last, and
// collision enter with the speed of the impact: who hears them, when, and what a pair that is
// disabled, destroyed or static does.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/recorder.h"
#include "tests/support/engine/test_island.h"

namespace cairn::engine::test {
namespace {

// One frame of this length runs exactly one physics step.
constexpr float kStep = FrameTime::kDefaultFixedDeltaTime;

// Writes one line per event into a journal it shares with other logs, so the order in which
// different receivers heard an event can be read back. The journal is held by pointer and not
// owned, so it must exist whenever an event arrives.
class ContactLog : public Behaviour, public PhysicsReceiver {
 public:
  ContactLog(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

  void OnTriggerEnter(Collider& other) override { Write("enters", other); }
  void OnTriggerExit(Collider& other) override { Write("leaves", other); }
  void OnCollisionEnter(const Collision& collision) override {
    // Copied, because the reference belongs to the caller and the tests look at the details after
    // the stepping is over.
    Collisions.push_back(collision);
    Write("hits", *collision.Collider);
  }

  // Lets a test act in the middle of delivery, for example destroy the object that has just
  // entered.
  std::function<void(Collider&)> OnEnter;
  std::vector<Collision> Collisions;

 private:
  void Write(const char* what, Collider& other) {
    std::string line = label_ + " " + what + " " + other.Name();
    // The tests compare whole lines, so an event delivered outside a physics step fails them
    // through this suffix.
    if (!GetWorld().Time().InFixedStep()) line += " outside a physics step";
    journal_->Add(line);
    // Comes last because the callback may destroy the object behind other, whose name is already
    // in the line by now.
    if (OnEnter && std::string(what) == "enters") OnEnter(other);
  }

  Journal* journal_;
  std::string label_;
};

class PhysicsContacts : public EngineTest {
 protected:
  TestIsland island{world};
  Journal journal;

  // Kinematic, so gravity leaves its height alone and it moves just where a test puts it. A unit
  // box centred at y 1 spans 0.5 to 1.5 and stays clear of the ground.
  GameObject& KinematicCrate(Vector3 position) {
    GameObject& crate = TestIsland::AddBox(world, "Crate", position, Vector3::One(), 0);
    crate.AddComponent<Rigidbody>().SetIsKinematic(true);
    crate.AddComponent<ContactLog>(journal, "crate");
    return crate;
  }
  ContactLog& ListenToZone() { return island.ZoneLeave->AddComponent<ContactLog>(journal, "zone"); }

  // Moves the object by `delta` before each of `steps` physics steps; returns the journal of
  // each step.
  std::vector<std::vector<std::string>> Walk(GameObject& object, Vector3 delta, int steps) {
    // Entry i holds what was heard in step i + 1. Taking the journal after each step empties it,
    // so lines from one step can't show up under the next.
    std::vector<std::vector<std::string>> log;
    for (int i = 0; i < steps; ++i) {
      object.GetTransform().SetPosition(object.GetTransform().Position() + delta);
      Step(kStep);
      log.push_back(journal.Take());
    }
    return log;
  }
};

// Gives step numbers counted from 1, while the log is indexed from 0: step 4 is log[3].
std::vector<int> StepsWithEntries(const std::vector<std::vector<std::string>>& log) {
  std::vector<int> steps;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!log[i].empty()) steps.push_back(static_cast<int>(i) + 1);
  }
  return steps;
}

TEST_F(PhysicsContacts, AKinematicBodyCrossingATriggerEntersOnceAndLeavesOnceAndBothSidesHear) {
  // The zone spans x -17..-13; the unit crate's faces are at x +-0.5.
  GameObject& crate = KinematicCrate({-19.25f, 1, -15});
  ListenToZone();
  const auto log = Walk(crate, {0.5f, 0, 0}, 20);
  // After n steps the centre is at -19.25 + 0.5n. The leading face is at -17.25 after step 3 and
  // -16.75 after step 4, past the zone's edge at -17. The trailing face is at -13.25 after step 13
  // and -12.75 after step 14, past -13. The quarter offset keeps a face from ever landing exactly
  // on an edge.
  EXPECT_EQ((std::vector<int>{4, 14}), StepsWithEntries(log));
  EXPECT_EQ((std::vector<std::string>{"zone enters Crate", "crate enters ZoneLeave"}), log[3]);
  EXPECT_EQ((std::vector<std::string>{"zone leaves Crate", "crate leaves ZoneLeave"}), log[13]);
}

// The player has no Rigidbody: the controller alone makes it a moving side for triggers.
TEST_F(PhysicsContacts, ACharacterControllerWalkingIntoATriggerEntersIt) {
  GameObject& player = world.CreateObject("Player");
  player.GetTransform().SetPosition({-19.25f, 1.02f, -15});
  auto& controller = player.AddComponent<CharacterController>();
  player.AddComponent<ContactLog>(journal, "player");
  ListenToZone();
  std::vector<int> entries;
  // Ten moves end at x -14.25, still within the zone, so any line other than an enter is an error.
  for (int i = 1; i <= 10; ++i) {
    controller.Move({0.5f, 0, 0});
    Step(kStep);
    if (!journal.Lines().empty()) entries.push_back(i);
    for (const std::string& line : journal.Take()) EXPECT_NE(std::string::npos, line.find("enters")) << line;
  }
  // Its capsule (radius 0.5) reaches x -17 at the fourth move.
  EXPECT_EQ(std::vector<int>{4}, entries);
}

TEST_F(PhysicsContacts, StaticCollidersMeetingATriggerRaiseNothing) {
  ListenToZone();
  // Placed fully inside the zone, so the shapes do overlap and silence can only come from neither
  // side having a body.
  GameObject& rock = TestIsland::AddBox(world, "Rock", {-15, 1, -15}, Vector3::One(), 0);
  rock.AddComponent<ContactLog>(journal, "rock");
  StepFrames(5, kStep);
  rock.GetTransform().SetPosition({-14, 1, -15});  // moved by hand, still no body
  StepFrames(5, kStep);
  EXPECT_TRUE(journal.Lines().empty());
}

TEST_F(PhysicsContacts, ADisabledTriggerSendsItsExitsAtTheNextStepAndADestroyedMoverSendsNone) {
  GameObject& crate = KinematicCrate({-15, 1, -15});
  ListenToZone();
  Step(kStep);
  EXPECT_EQ((std::vector<std::string>{"zone enters Crate", "crate enters ZoneLeave"}), journal.Take());

  auto* zone = island.ZoneLeave->GetComponent<BoxCollider>();
  // Only the collider is switched off. The log on the same object stays enabled and so still hears
  // its own zone's exit.
  zone->SetEnabled(false);
  Step(kStep);
  EXPECT_EQ((std::vector<std::string>{"zone leaves Crate", "crate leaves ZoneLeave"}), journal.Take());
  // The earlier exit ended the pair, so the next overlap counts as new and enter is sent again
  // although the crate has not moved.
  zone->SetEnabled(true);
  Step(kStep);
  EXPECT_EQ((std::vector<std::string>{"zone enters Crate", "crate enters ZoneLeave"}), journal.Take());

  world.Destroy(crate);
  StepFrames(3, kStep);
  EXPECT_TRUE(journal.Take().empty());
}

TEST_F(PhysicsContacts, AFailingReceiverIsLoggedAndAReceiverMayDestroyTheOtherSide) {
  // Held through a Ref because the crate is destroyed during the step. The Ref then tests false,
  // where a plain reference would dangle.
  Ref<GameObject> crate = &KinematicCrate({-15, 1, -15});
  struct Failing : Behaviour, PhysicsReceiver {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("no entry"); }
  };
  // Added before the log, since receivers on one object hear in the order they were added: the
  // exception must come first to show that it doesn't keep the next receiver from hearing.
  island.ZoneLeave->AddComponent<Failing>();
  ContactLog& zone = ListenToZone();
  zone.OnEnter = [&](Collider& other) { world.DestroyImmediate(other.GetGameObject()); };
  Step(kStep);
  // The zone's receivers heard first, in order: the failing one, then the one that destroyed
  // the crate, which therefore heard nothing.
  EXPECT_EQ(std::vector<std::string>{"zone enters Crate"}, journal.Take());
  EXPECT_FALSE(crate);
  const auto errors = TakeErrors();
  ASSERT_EQ(1u, errors.size());
  EXPECT_NE(std::string::npos, errors[0].find("Failing.OnTriggerEnter on 'ZoneLeave': no entry")) << errors[0];
  // The pair ended with the crate, so later steps bring neither an exit nor another call to the
  // failing receiver.
  StepFrames(2, kStep);
  EXPECT_TRUE(journal.Take().empty());
}

TEST_F(PhysicsContacts, AFallingBodyHitsTheGroundOnceWithTheSpeedItFellAt) {
  // Its bottom 1.25 above the ground: it lands at about sqrt(2 g h) = 4.95.
  GameObject& box = TestIsland::AddBox(world, "Box", {0, 1.75f, -3}, Vector3::One(), 0);
  box.AddComponent<Rigidbody>();
  auto& fallen = box.AddComponent<ContactLog>(journal, "box");
  auto& ground = island.Ground->AddComponent<ContactLog>(journal, "ground");
  // Long enough to fall, land and come to rest. One line from each side shows that lasting contact
  // does not raise the event again.
  StepFrames(100, kStep);
  EXPECT_EQ((std::vector<std::string>{"box hits Ground", "ground hits Box"}), journal.Take());
  ASSERT_EQ(1u, fallen.Collisions.size());
  const Collision& hit = fallen.Collisions[0];
  EXPECT_EQ(island.Ground->GetComponent<Collider>(), hit.Collider);
  // The ground has a collider but no body, so the collision names none.
  EXPECT_EQ(nullptr, hit.Rigidbody);
  // The velocity is the receiver's minus the other side's: the box falling at -4.95 onto still
  // ground hears -4.95, and the ground hears 0 - (-4.95) = 4.95.
  EXPECT_NEAR(-4.95f, hit.RelativeVelocity.y, 0.25f);
  EXPECT_NEAR(0.0f, hit.RelativeVelocity.x, 1e-4f);
  ASSERT_FALSE(hit.Contacts.empty());
  for (const ContactPoint& p : hit.Contacts) {
    EXPECT_GT(p.Normal.y, 0.99f) << "the ground pushes the box up";
    EXPECT_NEAR(0.0f, p.Point.y, 0.05f);
  }
  ASSERT_EQ(1u, ground.Collisions.size());
  EXPECT_EQ(box.GetComponent<Rigidbody>(), ground.Collisions[0].Rigidbody);
  EXPECT_NEAR(4.95f, ground.Collisions[0].RelativeVelocity.y, 0.25f);
  // Normals point toward the receiver, so the ground sees the box's contact mirrored, pointing
  // down.
  EXPECT_LT(ground.Collisions[0].Contacts.at(0).Normal.y, -0.99f);
  // At rest on the ground.
  EXPECT_NEAR(0.5f, box.GetTransform().Position().y, 0.02f);
  EXPECT_NEAR(0.0f, box.GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.05f);
}

}  // namespace
}  // namespace cairn::engine::test
