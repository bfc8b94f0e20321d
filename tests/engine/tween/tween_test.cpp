/*
 * Exercises the life of a tween and of a sequence: timing, callbacks, control by handle or key,
 * and how sequences own the tweens put into them. A test builds tweens whose getter and setter
 * work on a plain variable, advances the world with Step and compares the variable or the recorded
 * callback names. Much of it goes through the fixture's shared value, so two tweens running on it
 * at once would overwrite each other. Frame lengths are mostly multiples of a quarter second,
 * which keeps the expected numbers exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

class TweenTest : public test::EngineTest {
 protected:
  // The raised limit lets a long Step count in full instead of being cut to the usual largest
  // frame.
  TweenTest() { world.Time().SetMaximumDeltaTime(10.0f); }

  Tweens& tweens = Tweens::Of(world);
  float value = 0.0f;
  std::vector<std::string> calls;

  // A linear tween of `value` from 0 to 1 over duration.
  Tween Linear(float duration = 1.0f) {
    // Only the end is given here; the start is whatever the getter returns when the tween first
    // runs. Tests therefore set value before the first Step, not before this call.
    return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, duration)
        .SetEase(Ease::Linear);
  }
  // Logs events in one list under the given name, so the order of events can be compared even
  // between a sequence and a tween inside it.
  void Record(Tween& t, const std::string& name) {
    t.OnUpdate([this, name] { calls.push_back(name + " update"); })
        .OnStepComplete([this, name] { calls.push_back(name + " loop"); })
        .OnComplete([this, name] { calls.push_back(name + " complete"); })
        .OnKill([this, name] { calls.push_back(name + " kill"); });
  }
};

// Each row is one tween sampled every quarter second. Time left over when a delay ends goes into
// the tween: a delay of 0.1 s gives 0.15 after the first frame. A restarting loop already shows
// its start at the boundary, so the value is 0 at 1 s, but the last loop stays on its end value.
TEST_F(TweenTest, TimingFollowsDelayLoopsAndLoopType) {
  struct Case {
    const char* name;
    float delay;
    int loops;
    LoopType type;
    Ease ease;
    std::vector<float> expected;  // value after each frame of 0.25 s
  } cases[] = {
      {"once", 0, 1, LoopType::Restart, Ease::Linear, {0.25f, 0.5f, 0.75f, 1, 1}},
      {"a delay of half a second", 0.5f, 1, LoopType::Restart, Ease::Linear, {0, 0, 0.25f, 0.5f, 0.75f, 1}},
      {"a delay that ends inside a frame", 0.1f, 1, LoopType::Restart, Ease::Linear, {0.15f, 0.4f, 0.65f, 0.9f, 1}},
      {"restart loops", 0, 2, LoopType::Restart, Ease::Linear, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1, 1}},
      {"yoyo loops", 0, 2, LoopType::Yoyo, Ease::Linear, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0}},
      {"endless yoyo", 0, -1, LoopType::Yoyo, Ease::Linear, {0.5f, 1, 0.5f, 0, 0.5f, 1}},
      {"an ease on each loop", 0, 2, LoopType::Restart, Ease::InQuad, {0.0625f, 0.25f, 0.5625f, 0, 0.0625f}},
      // The way back of a yoyo mirrors the way out.
      {"an ease on a yoyo", 0, 2, LoopType::Yoyo, Ease::InQuad, {0.0625f, 0.25f, 0.5625f, 1, 0.5625f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0.0f;
    // The endless row uses half-second loops so that its six frames cover several turns. The name
    // is compared as a std::string because comparing two char pointers would compare addresses.
    Tween t = Linear(c.name == std::string("endless yoyo") ? 0.5f : 1.0f);
    t.SetDelay(c.delay).SetLoops(c.loops, c.type).SetEase(c.ease);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      Step(0.25f);
      EXPECT_NEAR(value, c.expected[i], 1e-5f) << "after frame " << i + 1;
    }
    // The endless row never finishes by itself and would go on writing value during the next row.
    t.Kill();
  }
}

TEST_F(TweenTest, TheDefaultEaseAppliesWhenNoneIsSet) {
  Tween t = tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
  Step(0.5f);
  // A frame of zero length evaluates the tween again without advancing it, which shows the effect
  // of a changed ease alone.
  Step(0.0f);
  EXPECT_FLOAT_EQ(value, 0.75f);  // OutQuad at one half
  // The tween has no ease of its own and looks the default up when it is evaluated, so the change
  // reaches it while it runs: 0.75^3 = 0.421875.
  tweens.SetDefaultEase(Ease::InCubic);
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 0.421875f);
  // A curve may leave the range 0 to 1. At progress 0.75 this one gives 1.5, and the value is
  // carried past its end of 1 instead of being clamped.
  t.SetEase(AnimationCurve::Linear(0, 0, 1, 2));
  Step(0.0f);
  EXPECT_FLOAT_EQ(value, 1.5f);
}

TEST_F(TweenTest, ScaledOrUnscaledTime) {
  float unscaled = 0.0f;
  Tween scaledTween = Linear();
  // SetUpdate(true) makes the tween follow unscaled time, so it keeps moving when the time scale
  // is zero.
  Tween unscaledTween =
      tweens.To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  world.Time().SetTimeScale(0.5f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 0.125f);
  EXPECT_FLOAT_EQ(unscaled, 0.25f);
  world.Time().SetTimeScale(0.0f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 0.125f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstRunsInTheNextAndReadsItsStartThen) {
  Step(0.25f);
  // Had the start been read at creation, half of the way from 5 to 9 would give 7. Read at the
  // first run it is 1, which gives 5.
  value = 5.0f;
  Tween t = tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, 9.0f, 1.0f).SetEase(Ease::Linear);
  value = 1.0f;  // the start is read when the tween first runs
  EXPECT_FLOAT_EQ(value, 1.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_TRUE(t.HasStarted());
}

TEST_F(TweenTest, CallbacksRunInOrderAndAutoKillRemovesTheTween) {
  // Two loops of half a second make one second, which the three frames reach at 0.25, 0.5 and 1 s.
  Tween t = Linear(0.5f).SetLoops(2);
  Record(t, "t");
  Step(0.25f);
  Step(0.25f);
  Step(0.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"t update", "t loop", "t update", "t update", "t loop", "t complete",
                                             "t kill"}));
  EXPECT_FALSE(t.IsActive());
  // The handle still answers after the tween has been removed, so completion and the loop count
  // can be read afterwards.
  EXPECT_TRUE(t.IsComplete());
  EXPECT_EQ(t.CompletedLoops(), 2);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, WithoutAutoKillATweenStaysAndRestarts) {
  Tween t = Linear(0.5f).SetAutoKill(false);
  Record(t, "t");
  Step(0.5f);
  // No kill is logged: the finished tween stays active but stops playing, and it holds its end
  // value until it is restarted.
  EXPECT_EQ(calls, (std::vector<std::string>{"t update", "t loop", "t complete"}));
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 1.0f);
  t.Restart();
  EXPECT_FLOAT_EQ(value, 0.0f);  // its start put back at once
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, PauseRewindCompleteAndKill) {
  // The first frame uses up the delay, so the second one brings value to 0.25.
  Tween t = Linear().SetDelay(0.25f);
  Record(t, "t");
  Step(0.25f);
  Step(0.25f);
  t.Pause();
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 0.5f);
  t.Rewind();
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FALSE(t.IsPlaying());
  // With the delay skipped, one frame is enough to reach 0.25; with it, value would still be 0.
  t.Restart(false);  // without the delay
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 0.25f);
  calls.clear();
  t.Complete();
  EXPECT_FLOAT_EQ(value, 1.0f);
  // Jumping to the end reports an update, the completion and the automatic kill, but no loop.
  EXPECT_EQ(calls, (std::vector<std::string>{"t update", "t complete", "t kill"}));

  value = 0.0f;
  Tween endless = Linear().SetLoops(-1);
  Step(0.25f);
  endless.Complete();  // an endless tween cannot complete
  EXPECT_TRUE(endless.IsActive());
  // Killing with true asks for completion first, which an endless tween cannot do, so value stays
  // where it was.
  endless.Kill(true);
  EXPECT_FALSE(endless.IsActive());
  EXPECT_FLOAT_EQ(value, 0.25f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 0.25f);  // a killed tween writes nothing more
}

TEST_F(TweenTest, ByIdOrTarget) {
  int panel = 0;
  float a = 0, b = 0, c = 0;
  auto make = [&](float& v) {
    return tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  };
  // The pointer matches the first and third tweens by target, the text only the second and the
  // number only the third. An id and a target can both be set on one tween.
  Tween ta = make(a).SetTarget(&panel);
  Tween tb = make(b).SetId("panel");
  Tween tc = make(c).SetId(7).SetTarget(&panel);
  Step(0.5f);
  EXPECT_TRUE(tweens.IsTweening(&panel));
  EXPECT_EQ(tweens.Pause(&panel), 2);
  EXPECT_FALSE(tweens.IsTweening(&panel));
  // Without the second argument paused tweens do not count; with true they do.
  EXPECT_TRUE(tweens.IsTweening(&panel, true));
  // A paused tween can still be completed. It is then removed automatically, which leaves one
  // tween on the panel for the calls below.
  EXPECT_EQ(tweens.Complete(7), 1);
  EXPECT_FLOAT_EQ(c, 1.0f);
  EXPECT_EQ(tweens.Kill("panel", true), 1);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_EQ(tweens.Rewind(&panel), 1);
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_EQ(tweens.Restart(&panel), 1);
  EXPECT_EQ(tweens.Kill(std::string("nothing")), 0);
  // An empty key matches nothing, not even the remaining tween, which was given no id.
  EXPECT_EQ(tweens.Kill(TweenKey()), 0);
  EXPECT_EQ(tweens.KillAll(), 1);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, RelativeEndsAndWholeNumbers) {
  value = 2.0f;
  // The end becomes an offset from the start: 2 + 1 = 3, so a quarter in the value is 2.25.
  Linear().SetRelative();
  int count = 10;
  tweens.To<int>([&] { return count; }, [&](int v) { count = v; }, 20, 1.0f).SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 2.25f);
  EXPECT_EQ(count, 12);  // 12.5 rounds to even
  Step(0.75f);
  EXPECT_FLOAT_EQ(value, 3.0f);
  EXPECT_EQ(count, 20);
  std::vector<Vector3> seen;
  // This form is given its start and has no getter; the callback receives the value, once for the
  // single frame run here.
  tweens.Value<Vector3>({0, 0, 0}, {4, 0, -4}, 1.0f, [&](Vector3 v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Step(0.25f);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0] == Vector3(1, 0, -1));
}

TEST_F(TweenTest, DelayedCallsAndZeroDurations) {
  int called = 0;
  tweens.DelayedCall(0.5f, [&] { ++called; });
  Step(0.25f);
  EXPECT_EQ(called, 0);
  Step(0.25f);
  EXPECT_EQ(called, 1);
  // A tween without duration reaches its end in its first frame and is removed in that frame. The
  // count of zero below also shows that the delayed call has gone.
  Linear(0.0f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, ALinkedTweenDiesWithItsObject) {
  GameObject& o = world.CreateObject("Panel");
  Tween t = Linear().SetLink(o);
  Record(t, "t");
  Step(0.25f);
  world.DestroyImmediate(o);
  // The link is noticed before the tween writes again, so value keeps 0.25 and the log has a kill
  // without a second update.
  Step(0.25f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_EQ(calls, (std::vector<std::string>{"t update", "t kill"}));
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  Tween t = Linear().OnUpdate([] { throw std::runtime_error("boom"); });
  Step(0.5f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 1.0f);
  const auto errors = TakeErrors();
  // One error for each of the two frames: the exception neither stops the tween nor removes the
  // callback.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

// ---- sequences ----

TEST_F(TweenTest, ASequencePlacesTweensIntervalsAndCallbacksOnOneTimeline) {
  float a = 0, b = 0, c = 0;
  auto make = [&](float& v, float duration) {
    return tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, duration).SetEase(Ease::Linear);
  };
  Sequence s = tweens.MakeSequence();
  Tween ta = make(a, 0.5f);
  Record(ta, "a");
  // Join starts b together with a at 0, so the appended callback waits for the longer of them and
  // lies at 1 s. The interval runs to 1.5 s, the delay of c to 1.75 s and c itself to 2.25 s.
  s.Append(ta)
      .Join(make(b, 1.0f))
      .AppendCallback([&] { calls.push_back("callback"); })
      .AppendInterval(0.5f)
      .Append(make(c, 0.5f).SetDelay(0.25f));
  Record(s, "s");
  EXPECT_FLOAT_EQ(s.Duration(), 2.25f);
  EXPECT_EQ(tweens.ActiveCount(), 1);  // the tweens inside are the sequence's
  struct Frame {
    float a, b, c;
  } expected[] = {{0.5f, 0.25f, 0}, {1, 0.5f, 0}, {1, 0.75f, 0}, {1, 1, 0},
                  {1, 1, 0},        {1, 1, 0},    {1, 1, 0},    {1, 1, 0.5f}, {1, 1, 1}};
  // Nine frames of a quarter second cover exactly 2.25 s, so the sequence ends, and is removed, in
  // the last one.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, expected[i].a) << "frame " << i + 1;
    EXPECT_FLOAT_EQ(b, expected[i].b) << "frame " << i + 1;
    EXPECT_FLOAT_EQ(c, expected[i].c) << "frame " << i + 1;
  }
  EXPECT_FALSE(s.IsActive());
  // The callback lies at 1 s, after b's end; a's own callbacks run inside the sequence.
  const std::vector<std::string> firstFrames(calls.begin(), calls.begin() + 5);
  // The first two frames are covered here. The inner tween reports before its sequence does, and
  // completing it at 0.5 s is not followed by a kill of its own.
  EXPECT_EQ(firstFrames, (std::vector<std::string>{"a update", "s update", "a update", "a complete", "s update"}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "callback"), 1);
  EXPECT_EQ(calls.back(), "s kill");
}

TEST_F(TweenTest, ALoopingSequenceReplaysItsTweensAndCallbacks) {
  int callbacks = 0;
  Sequence s = tweens.MakeSequence();
  // The callback sits at the very end of a half-second loop and must still fire once in each:
  // three times in the six frames.
  s.Append(Linear(0.5f)).AppendCallback([&] { ++callbacks; }).SetLoops(-1);
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    Step(0.25f);
    seen.push_back(value);
  }
  // At a loop's end a restarting sequence shows its start.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0, 0.5f, 0, 0.5f, 0}));
  EXPECT_EQ(callbacks, 3);

  value = 0.0f;
  Sequence yoyo = tweens.MakeSequence();
  yoyo.Append(tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.5f).SetEase(Ease::Linear));
  yoyo.SetLoops(2, LoopType::Yoyo);
  // The endless sequence writes the same value, so it has to go before the next frames are run.
  s.Kill();
  seen.clear();
  for (int i = 0; i < 4; ++i) {
    Step(0.25f);
    seen.push_back(value);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 0.5f, 0}));
}

TEST_F(TweenTest, GoingBackASequenceLeavesTheEarliestStartOfAValue) {
  auto to = [this](float end) {
    return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, end, 0.5f).SetEase(Ease::Linear);
  };
  Sequence s = tweens.MakeSequence();
  // The second tween starts from 1, where the first one left the value, so its halfway point is 2.
  s.Append(to(1.0f)).Append(to(3.0f)).SetAutoKill(false);
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    Step(0.25f);
    seen.push_back(value);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 2, 3}));
  // Both tweens have a start to put back, 0 and 1. The earlier one has to be put back last, or
  // value would be left at 1.
  s.Rewind();
  EXPECT_FLOAT_EQ(value, 0.0f);
  s.Restart();
  // One frame runs across the border between the tweens: 0.25 s into the second is half of the way
  // from 1 to 3.
  Step(0.75f);
  EXPECT_FLOAT_EQ(value, 2.0f);
}

TEST_F(TweenTest, ASequenceRefusesWhatItCannotHold) {
  // The cases refused are a tween that has already run, an endless one, one already held by a
  // sequence and a killed one; last, a sequence that has itself started takes nothing more.
  Tween running = Linear();
  Step(0.25f);
  Sequence s = tweens.MakeSequence();
  EXPECT_THROW(s.Append(running), std::logic_error);
  // An endless tween has no end at which a following item could be placed.
  Tween endless = Linear().SetLoops(-1);
  EXPECT_THROW(s.Append(endless), std::logic_error);
  Tween fresh = Linear();
  s.Append(fresh);
  EXPECT_THROW(s.Append(fresh), std::logic_error);
  Tween killed = Linear();
  killed.Kill();
  EXPECT_THROW(s.Append(killed), std::logic_error);
  Step(0.25f);
  EXPECT_THROW(s.Append(Linear()), std::logic_error);
  // A tween inside answers to nothing on its own.
  fresh.Kill();
  // The sequence owns the tween, so the kill through its own handle is ignored.
  EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
}  // namespace cairn::engine
