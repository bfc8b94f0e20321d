// Speech bubbles and the shower that queues them: a bubble is busy while active and lasts its
// stages (flat 0.5 + 3 + 0.5 s, world 0.5 + 0.5 + 3 + 0.5 s); a pool's cool-down runs from
// queueing; one phrase a frame into a free bubble, stacked newest first; phrases waiting for the
// HUD wait, later ones go first; the HUD's shower remarks on items taken into the inventory.

#include "client/ui/phrases/phrases_shower.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/phrases/phrase_elements.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_mesh.h"
#include "logic/items/storage_events.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

// Pools of the bundled definitions: a free one and one with a 10 s cool-down that waits for the HUD.
constexpr const char* kFree = "lagoon_fisher_phrase_pool";
constexpr const char* kCooled = "ferryman_call";

// The base makes the world, the game member is built on it, and only then does the constructor
// body set the texts. A test picks its shower by calling World3D or Hud; each call builds a new
// one.
class PhrasesShowerTest : public engine::test::EngineTest {
 protected:
  PhrasesShowerTest() { cairn::testsupport::UseEnglishTextsWith(world, R"("phrases_test_key": "-")"); }
  PhrasesShower& World3D() {
    engine::GameObject& root = world.CreateObject("Speaker");
    return BuildWorldPhrasesShower(world.CreateObject("Shower", &root.GetTransform()));
  }
  // The shower is looked up among the HUD's children after AddHudPhrasesShower has built it. The
  // rect gets its 1920 by 1080 by hand, as no canvas is made here to size it.
  PhrasesShower& Hud() {
    engine::GameObject& hud = world.CreateObject("HUD");
    auto& rect = hud.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({1920, 1080});
    AddHudPhrasesShower(hud);
    return *hud.GetComponentInChildren<PhrasesShower>(true);
  }
  static int Busy(const PhrasesShower& shower) {
    int busy = 0;
    for (const auto& element : shower.Elements()) busy += element.Get()->IsBusy() ? 1 : 0;
    return busy;
  }
  // With these timings a flat bubble lasts 4 s and a world one 4.5 s; 33 is the height at which
  // the newest flat bubble sits.
  static PhraseShowData Text(const std::string& text, bool waitForHud = false) {
    return PhraseShowData(text, {0, 33, 0}, waitForHud, "", nullptr, 0.5f, 3.0f, 0.5f, 0.5f);
  }
  // Searches the log for a part of a line, so a message from an earlier call also counts unless
  // the test clears the log in between.
  bool Logged(const std::string& text) const {
    for (const auto& line : engine.log->Lines()) {
      if (line.Text.find(text) != std::string::npos) return true;
    }
    return false;
  }

  testsupport::LocalGame game{world};
};

TEST_F(PhrasesShowerTest, APoolInItsCoolDownQueuesNothingAndTheCoolDownRunsFromQueueing) {
  PhrasesShower& shower = World3D();
  Step();
  // This call queues the phrase and starts the cool-down. Clearing the log next makes sure that
  // the message checked below comes from the second call.
  shower.TryEnqueuePhrase(kCooled);
  engine.log->Clear();
  shower.TryEnqueuePhrase(kCooled);
  EXPECT_EQ(shower.QueuedCount(), 1u);
  EXPECT_TRUE(Logged(std::string(kCooled) + " in cool down"));
  // It waits for the HUD, which is not there: never shown, yet its cool-down ends 10 s on.
  RunFor(10.2f);
  EXPECT_EQ(shower.QueuedCount(), 1u) << "it waits, without limit";
  // The first phrase is still queued, yet the pool is accepted again: the cool-down decides, not
  // what is already waiting.
  shower.TryEnqueuePhrase(kCooled);
  EXPECT_EQ(shower.QueuedCount(), 2u);

  shower.TryEnqueuePhrase(kFree);
  shower.TryEnqueuePhrase(kFree);
  shower.TryEnqueuePhrase("no_such_pool");
  // Two phrases of the cooled pool and two of the free one make 4; the unknown pool adds a log
  // line but no phrase.
  EXPECT_EQ(shower.QueuedCount(), 4u) << "a pool without a cool-down queues every time";
  EXPECT_TRUE(Logged("no_such_pool not exists"));
}

TEST_F(PhrasesShowerTest, OnePhraseAFrameIntoAFreeBubbleAndPhrasesForTheHudWaitBehindLaterOnes) {
  PhrasesShower& shower = World3D();
  Step();
  // Standing first in the queue, this phrase would hold up the four others if a waiting phrase
  // blocked those behind it.
  shower.EnqueueText(Text("for the HUD", true));
  for (const char* text : {"one", "two", "three", "four"}) shower.EnqueueText(Text(text));
  Step();
  EXPECT_EQ(Busy(shower), 1);
  EXPECT_EQ(shower.QueuedCount(), 4u);
  StepFrames(3);
  // Three more frames but only two more free bubbles: the third frame finds none, so 5 - 3 = 2
  // phrases stay queued.
  EXPECT_EQ(Busy(shower), 3) << "every bubble busy";
  ASSERT_EQ(shower.QueuedCount(), 2u);
  EXPECT_EQ(shower.Queue().front().Text, "for the HUD") << "later phrases went first";
  EXPECT_EQ(shower.Queue().back().Text, "four");
  // A world bubble lasts 0.5 + 0.5 + 3 + 0.5 s; the next phrase takes the first one freed.
  RunFor(4.3f);
  EXPECT_EQ(shower.QueuedCount(), 2u);
  // The first bubble's 4.5 s run out within these 20 frames; "four" then takes it, and the phrase
  // for the HUD is still left.
  EXPECT_TRUE(RunUntil([&] { return shower.QueuedCount() == 1u; }, 20));
  EXPECT_EQ(shower.Queue().front().Text, "for the HUD");
}

TEST_F(PhrasesShowerTest, ABubbleIsBusyForItsStages) {
  const struct {
    bool flat;
    float seconds;
  } cases[] = {{true, 4.0f}, {false, 4.5f}};
  for (const auto& c : cases) {
    PhrasesShower& shower = c.flat ? Hud() : World3D();
    Step();
    shower.EnqueueText(Text("hello"));
    Step();
    PhraseElementBase* bubble = shower.Elements().front().Get();
    ASSERT_TRUE(bubble->IsBusy());
    // Looks about 0.2 s before the expected end and 0.2 s after it: for the flat bubble near 3.8 s
    // and 4.2 s.
    RunFor(c.seconds - 0.2f);
    EXPECT_TRUE(bubble->IsBusy()) << c.flat;
    RunFor(0.4f);
    EXPECT_FALSE(bubble->IsBusy()) << c.flat;
  }
}

TEST_F(PhrasesShowerTest, ANewFlatBubbleSitsAtTheStartAndTheOthersMoveUpOneStepEach) {
  PhrasesShower& shower = Hud();
  Step();
  for (const char* text : {"first", "second", "third"}) {
    shower.EnqueueText(Text(text));
    Step();
  }
  std::vector<float> heights;
  for (const auto& element : shower.Elements()) {
    heights.push_back(element.Get()->GetGameObject().GetComponent<engine::RectTransform>()->GetAnchoredPosition().y);
  }
  // Elements lists the newest first. Each newer phrase lifts the older ones by 75: "second" moved
  // once, 33 + 75 = 108, and "first" twice, to 183.
  EXPECT_EQ(heights, (std::vector<float>{33.0f, 108.0f, 183.0f}));
  EXPECT_EQ(shower.Elements().front().Get()->GetComponentInChildren<engine::Text>()->GetText(), "third");
}

TEST_F(PhrasesShowerTest, AWorldBubbleRisesOnlyForATallText) {
  PhrasesShower& shower = World3D();
  Step();
  shower.EnqueueText(Text("Hi"));
  Step();
  PhraseElementBase& shortOne = *shower.Elements().front().Get();
  EXPECT_EQ(shortOne.YSizeDelta(), 0.0f);
  shower.EnqueueText(Text("A much longer remark that wraps over several lines of the bubble, and then some more words"));
  Step();
  PhraseElementBase& tall = *shower.Elements().front().Get();
  EXPECT_GT(tall.YSizeDelta(), 0.0f);
  // The rise is half of the height above 0.6: a bubble 1.0 high would rise (1.0 - 0.6) * 0.5 =
  // 0.2.
  EXPECT_FLOAT_EQ(tall.YSizeDelta(), (tall.GetSizeY() - 0.6f) * 0.5f);
}

TEST_F(PhrasesShowerTest, AResizerWithOnlyInactiveChildrenKeepsItsBackgroundHidden) {
  engine::GameObject& root = world.CreateObject("Bubble");
  root.AddComponent<engine::RectTransform>();
  engine::GameObject& bgObject = world.CreateObject("Bg", &root.GetTransform());
  bgObject.AddComponent<engine::RectTransform>();
  engine::Image& bg = bgObject.AddComponent<engine::Image>();
  engine::GameObject& content = world.CreateObject("Content", &root.GetTransform());
  auto& contentRect = content.AddComponent<engine::RectTransform>();
  engine::GameObject& child = world.CreateObject("Line", &content.GetTransform());
  child.AddComponent<engine::RectTransform>().SetSizeDelta({200, 40});
  child.SetActive(false);
  auto& resizer = root.AddComponent<BgReSizer>();
  resizer._bg = &bg;
  resizer._rect = &contentRect;
  StepFrames(2);
  EXPECT_FALSE(bgObject.ActiveSelf());
  // With no active child the target height is the bare 100. Once the 200 by 40 line is active, the
  // target becomes 100 + 40 = 140 high and 200 + 30 = 230 wide.
  EXPECT_EQ(resizer.TargetHeight(), 100);
  child.SetActive(true);
  StepFrames(2);
  EXPECT_TRUE(bgObject.ActiveSelf());
  EXPECT_EQ(resizer.TargetHeight(), 140);
  EXPECT_EQ(resizer.TargetWidth(), 230);
}

TEST_F(PhrasesShowerTest, TheHudRemarksOnItemsTakenIntoTheInventoryOnly) {
  PhrasesShower& shower = Hud();
  Step();
  InGameEventManager& events = game.Root().GameEvents();
  // The last number is the storage: 0 is the inventory, 1 another one. The unknown item below
  // comes with 0, so its id alone keeps it silent.
  events.PushEvent(OnGetItemEvent{"wood", 3, 1});
  events.PushEvent(OnGetItemEvent{"no_such_item", 3, 0});
  EXPECT_EQ(shower.QueuedCount(), 0u) << "another storage, an unknown item";
  events.PushEvent(OnGetItemEvent{"wood", 3, 0});
  // No frame runs between the event and this check: the remark is queued at once, and a step would
  // move it out of the queue into a bubble.
  ASSERT_EQ(shower.QueuedCount(), 1u);
  EXPECT_EQ(shower.Queue().front().Text, "+3 wood");
  EXPECT_NE(shower.Queue().front().Item, nullptr);
}

}  // namespace
}  // namespace cairn::ui
