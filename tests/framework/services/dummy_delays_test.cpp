// Dummy delays and dummy task results, on the world's timers under a fake clock.

#include "framework/services/dummy_delays.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/math/engine_random.h"
#include "framework/services/dummy_task_result.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using namespace std::chrono_literals;

// Drives dummy waits and dummy task results by moving a fake clock, so seconds of delay take no
// real time. The DummyDelays switches of a world decide whether a wait is complete at once or ends
// on a timer, and DummyTaskResult builds its answers on those waits or, for EditorButton, on a
// call made by hand. A pending timed wait ends only after Pass has moved the clock and fired the
// timers. The world also holds the random source and the table of live sources that the id and
// load tests rely on.
class DummyDelaysTest : public engine::test::EngineTest {
 protected:
  // Moves the clock and fires what is due.
  void Pass(std::chrono::milliseconds time) {
    // The clock must move first: firing before the advance would leave a timer that falls due in
    // this step pending until the next Pass.
    clock.Advance(time);
    mainLoop.Timers().FireDue();
  }
  // How long a wait takes, in whole milliseconds up to limit (none when it does not end).
  std::optional<int> Length(const async::Task<void>& wait, int limit = 3000) {
    // Completion is tested before each step, so a finished wait gives 0 and a 100 ms wait gives
    // 100 after a hundred steps. The shared clock stays moved afterwards, which also ages any
    // other wait already started.
    for (int ms = 0; ms <= limit; ++ms) {
      if (wait.IsCompleted()) return ms;
      Pass(1ms);
    }
    return std::nullopt;
  }

  // A reference to the world's own object, so switching it here also affects every DummyTaskResult
  // made with the same world.
  DummyDelays& delays = DummyDelays::Of(world);
  async::TimerQueue& timers = mainLoop.Timers();
};

TEST_F(DummyDelaysTest, TheThreeWaitsAreOffUntilSwitchedOn) {
  EXPECT_TRUE(delays.Network(timers).IsCompletedSuccessfully());
  EXPECT_TRUE(delays.UserInput(timers).IsCompletedSuccessfully());
  EXPECT_TRUE(delays.ServiceInitialize(timers).IsCompletedSuccessfully());
  delays.Enable();
  // Each wait is started only when it is measured. Had UserInput been started together with
  // Network, the 1000 ms spent measuring the first would make it read 1000 instead of 2000.
  EXPECT_EQ(Length(delays.Network(timers)), 1000);
  EXPECT_EQ(Length(delays.UserInput(timers)), 2000);
  EXPECT_EQ(Length(delays.ServiceInitialize(timers)), 100);
  // A wait already started keeps its length when the switch changes.
  const async::Task<void> started = delays.Network(timers);
  delays.Disable();
  EXPECT_TRUE(delays.UserInput(timers).IsCompletedSuccessfully());
  EXPECT_EQ(Length(started), 1000);

  // Switching one delay on leaves the other two off, and a delay that is off reports 0.
  delays.NetworkDelay.Enable();
  EXPECT_EQ(delays.NetworkDelay.CurrentDelay(), 1000);
  EXPECT_EQ(delays.UserInputDelay.CurrentDelay(), 0);
  EXPECT_EQ(delays.ServiceInitializeDelay.CurrentDelay(), 0);
}

TEST_F(DummyDelaysTest, OnlyTheEditorSwitchesThemOnAtStartUp) {
  DummyDelays::EnableDelaysInEditor(world);
  EXPECT_EQ(delays.ServiceInitializeDelay.CurrentDelay(), 0);
  // The platform is set through the settings callback, so this second world counts as an editor
  // while the fixture's world does not.
  engine::test::EngineHarness editor([](engine::ApplicationSettings& s) { s.Info.Platform = engine::RuntimePlatform::LinuxEditor; });
  DummyDelays::EnableDelaysInEditor(editor.world);
  EXPECT_EQ(DummyDelays::Of(editor.world).ServiceInitializeDelay.CurrentDelay(), 100);
  EXPECT_EQ(DummyDelays::Of(editor.world).NetworkDelay.CurrentDelay(), 1000);
  EXPECT_EQ(&DummyDelays::Of(world), &delays) << "each world has its own";
}

TEST_F(DummyDelaysTest, TaskResultsAnswerByTheirDelayType) {
  DummyTaskResult none(world, timers, DummyDelayTypes::None);
  ASSERT_TRUE(none.GetTask("x").IsCompletedSuccessfully());
  // Without a typed answer the task yields true; with one it yields the value passed in, here 7.
  EXPECT_TRUE(none.GetTask("x").Result());
  EXPECT_EQ(none.GetTask(std::string("y"), 7).Result(), 7);

  delays.Enable();
  DummyTaskResult network(world, timers, DummyDelayTypes::Network);
  const async::Task<bool> late = network.GetTask("call");
  const async::Task<std::string> lateText = network.GetTask("call", std::string("answer"));
  // Both calls started at the same clock time, so 999 ms leaves them pending and one more
  // millisecond ends both.
  Pass(999ms);
  EXPECT_FALSE(late.IsCompleted());
  Pass(1ms);
  EXPECT_TRUE(late.Result());
  EXPECT_EQ(lateText.Result(), "answer");
  DummyTaskResult userInput(world, timers, DummyDelayTypes::UserInput);
  const async::Task<bool> answer = userInput.GetTask("tap");
  Pass(1999ms);
  EXPECT_FALSE(answer.IsCompleted());
  Pass(1ms);
  EXPECT_TRUE(answer.Result());
  // Results answered by a timer are not listed; the list holds those waiting for a button.
  EXPECT_TRUE(network.Tasks().empty());

  // A value GetTask does not handle is reported through a faulted task, so the exception appears
  // when Result is read and not at the call.
  DummyTaskResult unknown(world, timers, static_cast<DummyDelayTypes>(3));
  const async::Task<bool> refused = unknown.GetTask("x");
  ASSERT_TRUE(refused.IsFaulted());
  try {
    static_cast<void>(refused.Result());
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "delayType");
  }
}

TEST_F(DummyDelaysTest, EditorButtonsWaitForAnAnswerByHand) {
  DummyTaskResult button(world, timers, DummyDelayTypes::EditorButton);
  const async::Task<bool> accepted = button.GetTask("accept me");
  const async::Task<bool> declined = button.GetTask("decline me");
  const async::Task<bool> failed = button.GetTask(std::nullopt);
  const async::Task<int> typed = button.GetTask(std::string("typed"), 5);
  ASSERT_EQ(button.Tasks().size(), 4u);
  EXPECT_FALSE(accepted.IsCompleted());
  EXPECT_EQ(button.Tasks()[0].Name(), "accept me");
  // Taken after the last GetTask call, so the list does not grow while this reference is in use.
  // The result was given no name and falls back to its id as text.
  const DummyTaskResult::TaskResult& unnamed = button.Tasks()[2];
  EXPECT_EQ(unnamed.Name(), std::to_string(unnamed.Id()));
  EXPECT_EQ(unnamed.StartTime(), world.Time().RealtimeSinceStartup());

  button.Tasks()[0].Accept();
  button.Tasks()[1].Decline();
  button.Tasks()[2].Exception();
  button.Tasks()[3].Decline();
  EXPECT_TRUE(accepted.Result());
  EXPECT_FALSE(declined.Result());
  EXPECT_EQ(typed.Result(), 5) << "a typed answer comes after a decline too";
  ASSERT_TRUE(failed.IsFaulted());
  try {
    static_cast<void>(failed.Result());
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "DummyTaskResult");
  }
  // A second answer is refused and the first stays.
  EXPECT_THROW(button.Tasks()[0].Accept(), std::logic_error);
  EXPECT_THROW(button.Tasks()[0].Decline(), std::logic_error);
  EXPECT_TRUE(button.Tasks()[0].Task()->Result());
  EXPECT_EQ(button.Tasks().size(), 4u) << "answered results stay listed";
  // A result built directly has an id, a name and a start time but no source to complete, so it
  // cannot be answered.
  EXPECT_THROW(DummyTaskResult::TaskResult(1, "loaded", 0.0f).Accept(), std::logic_error);
}

TEST_F(DummyDelaysTest, IdsAreDrawnFromTheWorldsRandomSourceAndNeverShared) {
  // The world's next draw, taken before the result is made, is already in use: the result
  // draws again.
  engine::EngineRandom preview;
  // Copying the generator's state lets the test read the coming draws without using them up in the
  // world.
  preview.SetState(world.Random().State());
  const auto taken = static_cast<std::int32_t>(preview.NextUInt());
  const auto next = static_cast<std::int32_t>(preview.NextUInt());
  DummyTaskResult::AllTasks& all = DummyTaskResult::AllTasksOf(world);
  const async::TaskCompletionSource<bool> occupant;
  // Occupying the first predicted id forces a second draw, so the first result must get the value
  // in next.
  all.emplace(taken, occupant);

  DummyTaskResult button(world, timers, DummyDelayTypes::EditorButton);
  std::vector<async::Task<bool>> waits;
  for (int i = 0; i < 20; ++i) waits.push_back(button.GetTask("t" + std::to_string(i)));
  EXPECT_EQ(button.Tasks().front().Id(), next);
  std::set<std::int32_t> ids;
  for (const auto& result : button.Tasks()) {
    ids.insert(result.Id());
    EXPECT_NE(result.Id(), std::numeric_limits<std::int32_t>::max());
    // The world's table and the listed result refer to the same task state, which is what lets a
    // load find the source again by id.
    EXPECT_EQ(all.at(result.Id()).GetTask().State(), result.Task()->State());
  }
  EXPECT_EQ(ids.size(), 20u);
  // Twenty results plus the occupant entered by hand.
  EXPECT_EQ(all.size(), 21u);
  for (const auto& result : button.Tasks()) result.Accept();
}

TEST_F(DummyDelaysTest, AfterALoadOnlyResultsWithLiveSourcesStay) {
  DummyTaskResult button(world, timers, DummyDelayTypes::EditorButton);
  const async::Task<bool> live = button.GetTask("live");
  const std::int32_t liveId = button.Tasks().front().Id();
  // What a load brings back: the stored ids, without their sources.
  DummyTaskResult loaded(world, timers, DummyDelayTypes::EditorButton);
  loaded.Tasks().emplace_back(liveId, "live", 0.0f);
  // Picks 43 if the live id happens to be 42, so this entry is certain to have no live source.
  loaded.Tasks().emplace_back(liveId == 42 ? 43 : 42, "gone", 0.0f);
  loaded.OnBeforeSerialize();
  loaded.OnAfterDeserialize();
  // Loading looks up each stored id in the world's table: the known one is linked to its source
  // and the other is dropped. Accepting the remaining entry therefore completes the task that
  // button handed out.
  ASSERT_EQ(loaded.Tasks().size(), 1u);
  loaded.Tasks().front().Accept();
  EXPECT_TRUE(live.Result()) << "relinked to the live source";

  // In a new process nothing is live.
  engine::test::EngineHarness restarted;
  // The restarted world has a table of its own without liveId, so the same stored entry is dropped
  // here.
  DummyTaskResult fresh(restarted.world, restarted.mainLoop.Timers(), DummyDelayTypes::EditorButton);
  fresh.Tasks().emplace_back(liveId, "live", 0.0f);
  fresh.OnAfterDeserialize();
  EXPECT_TRUE(fresh.Tasks().empty());
}

}  // namespace
}  // namespace cairn
