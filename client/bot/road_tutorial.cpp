// The road through the first-launch tutorial: the hand followed where it points, the chest it
// asks for walked to, the trips it asks for made over the map, until its hand and guide line are
// gone.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/bot/bot_road.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/world/objects/island_resources.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"

namespace cairn::bot {
namespace {

constexpr int kHandQuietFrames = 30;
// Frames the hand must stand still before a tap: its intro slides it onto the element.
constexpr int kHandSettleFrames = 20;
// How far outside an element the hand may stand and still point at it.
constexpr float kHandEdge = 12.0f;
// The island the travel quest names, as its tag on the map reads.
constexpr const char* kQuestIsland = "Driftwood Isle";

// The far end of the tutorial's guide line as the scene draws it, none while it draws nothing.
std::optional<engine::Vector3> GuideLineEnd(BotContext& c) {
  if (!client::TutorialController::HasInstance(c.World())) return std::nullopt;
  const engine::LineRenderer* line = client::TutorialController::Instance(c.World()).WayShower();
  if (line == nullptr || !line->GetGameObject().ActiveInHierarchy() || line->PositionCount() < 2) return std::nullopt;
  return line->Positions().back();
}

bool HandNear(engine::Vector2 a, engine::Vector2 b, float by) { return engine::Vector2::Distance(a, b) <= by; }

// The chest showing nearest the player that has not been emptied yet: one in sight, else one
// past the screen's edge, where the minimap shows it.
std::optional<engine::Vector3> ChestInSight(BotContext& c) {
  const std::optional<engine::Vector2> player = c.PlayerOnScreen();
  if (!player) return std::nullopt;
  for (const bool beyond : {false, true}) {
    std::optional<engine::Vector3> best;
    float nearest = 0.0f;
    for (const IslandChest* chest : c.World().FindObjectsOfType<IslandChest>()) {
      if (chest->IsInteractedAndEmpty()) continue;
      const engine::Vector3 at = chest->GetTransform().Position();
      const std::optional<engine::Vector2> shows = beyond ? c.OnScreen(at) : c.InSight(at);
      if (!shows) continue;
      const float away = engine::Vector2::Distance(*shows, *player);
      if (!best || away < nearest) {
        best = at;
        nearest = away;
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

// The hand points at the element of that name in the window of that key (at its place, which may
// be its edge).
bool HandOn(BotContext& c, const std::optional<engine::Vector2>& hand, const char* window, const char* element) {
  const engine::GameObject* object = c.ElementIn(window, element);
  const auto* rect = object == nullptr ? nullptr : object->GetComponent<engine::RectTransform>();
  if (!hand.has_value() || rect == nullptr) return false;
  engine::Rect around = rect->WorldRect();
  around.x -= kHandEdge;
  around.y -= kHandEdge;
  around.width += 2 * kHandEdge;
  around.height += 2 * kHandEdge;
  return around.Contains(*hand);
}

}  // namespace

BotStep PushTheStickWhereTheHandShows() {
  enum Phase { Look = 0, Pushing = 1, Let = 2 };
  return {"push the stick where the hand shows", 1500, [](BotContext& c) {
            const bool onStick = HandOn(c, c.HandPointsAt(), "HUDView", "Joystick");
            switch (c.Phase()) {
              case Look:
                if (!onStick) return StepOutcome::Going();
                c.Tell("the hand shows the stick: pushed");
                c.Milestone("tutorial_hand_on_stick");
                c.Stick({0.0f, 1.0f});
                c.SetPhase(Pushing);
                return StepOutcome::Going();
              case Pushing:
                if (c.FramesInPhase() < 15) return StepOutcome::Going();
                c.Stick({0.0f, 0.0f});
                c.SetPhase(Let);
                return StepOutcome::Going();
              default:
                if (!onStick) return StepOutcome::Done();
                // Still on the stick a while later: the push did not count; again.
                if (c.FramesInPhase() > kHandQuietFrames * 4) c.SetPhase(Look);
                return StepOutcome::Going();
            }
          }};
}

BotStep WalkToTheChestWhereTheHandWaits() {
  return {"walk to the chest the tutorial asks for", 3000, [](BotContext& c) {
            if (c.HandPointsAt().has_value()) {
              c.Stick({0.0f, 0.0f});
              c.Tell("by the chest: the hand shows");
              return StepOutcome::Done();
            }
            const std::optional<engine::Vector3> chest = ChestInSight(c);
            if (!chest) {
              c.Stick({0.0f, 0.0f});
              return c.FramesInStep() > kHandQuietFrames * 10 ? StepOutcome::Fail("no chest shows on the screen")
                                                             : StepOutcome::Going();
            }
            // Up to the chest; standing there, the use aims at it and the hand comes.
            const std::optional<float> away = c.FromPlayer(*chest);
            if (away && *away > 1.2f) {
              c.StickToward(*chest);
            } else {
              c.Stick({0.0f, 0.0f});
            }
            return StepOutcome::Going();
          }};
}

BotStep TapWhereTheHandShows(const std::string& name, const std::string& milestone) {
  auto last = std::make_shared<std::optional<engine::Vector2>>();
  enum Phase { Settling = 0, Tapped = 1 };
  return {name, 1500, [last, milestone](BotContext& c) {
            const std::optional<engine::Vector2> hand = c.HandPointsAt();
            if (c.Phase() == Tapped) {
              if (!hand.has_value() || !HandNear(*hand, **last, 20.0f)) return StepOutcome::Done();
              if (c.FramesInPhase() > kHandQuietFrames * 3) c.SetPhase(Settling);  // the tap did not count
              return StepOutcome::Going();
            }
            if (!hand.has_value()) {
              last->reset();
              return StepOutcome::Going();
            }
            if (!last->has_value() || !HandNear(*hand, **last, 2.0f)) {
              *last = hand;
              c.SetPhase(Settling);
              return StepOutcome::Going();
            }
            if (c.FramesInPhase() < kHandSettleFrames) return StepOutcome::Going();
            c.Tell("a tap where the hand points");
            if (!milestone.empty()) c.Milestone(milestone);
            c.Tap(*hand);
            c.SetPhase(Tapped);
            return StepOutcome::Going();
          }};
}

BotStep CraftWhereTheHandShows() {
  constexpr const char* kCraftWindow = "InHandCraftView";
  constexpr int kClosed = 2;  // after the taps' own phases
  auto tap = std::make_shared<BotStep>(TapWhereTheHandShows("a tap where the hand shows in the craft"));
  auto opened = std::make_shared<bool>(false);
  return {"craft where the hand shows", 3000, [tap, opened](BotContext& c) {
            const bool window = c.Shows(kCraftWindow);
            *opened = *opened || window;
            if (window || HandOn(c, c.HandPointsAt(), "HUDView", "CraftButton")) {
              if (c.Phase() == kClosed) c.SetPhase(0);
              if (tap->Act(c).Is == StepOutcome::State::Done) {
                // The hand went on: a fresh tap for where it goes.
                *tap = TapWhereTheHandShows(tap->Name);
                c.SetPhase(0);
              }
              return StepOutcome::Going();
            }
            if (!*opened) return StepOutcome::Going();
            if (c.Phase() != kClosed) c.SetPhase(kClosed);
            return c.FramesInPhase() > kHandQuietFrames ? StepOutcome::Done() : StepOutcome::Going();
          }};
}

BotStep SeeTheTutorialEnd() {
  return {"see the tutorial end", 1200, [](BotContext& c) {
            if (c.HandPointsAt().has_value() || GuideLineEnd(c).has_value()) c.SetPhase(c.Phase() + 1);
            return c.FramesInPhase() > kHandQuietFrames * 2 ? StepOutcome::Done() : StepOutcome::Going();
          }};
}

BotRoad TutorialStretch() {
  return {PushTheStickWhereTheHandShows(),
          TapWhereTheHandShows("tap the attack where the hand shows"),
          WalkToTheChestWhereTheHandWaits(),
          TapWhereTheHandShows("tap the use where the hand shows"),
          TapWhereTheHandShows("tap the take-all where the hand shows"),
          TapWhereTheHandShows("tap the bag where the hand shows"),
          TapWhereTheHandShows("tap the weapon where the hand shows", "tutorial_hand_on_weapon"),
          TapWhereTheHandShows("tap the equip where the hand shows"),
          TapWhereTheHandShows("tap the bag's close where the hand shows"),
          CraftWhereTheHandShows(),
          WalkOffTheIsland(),
          CloseMapAnnouncements(),
          SailTo(kQuestIsland),
          GoAshore(),
          ClearTheScreen("clear the screen on the quest island"),
          WalkOffTheIsland(),
          CloseMapAnnouncements(),
          SailTo("Home island"),
          GoAshore(),
          ClearTheScreen("clear the screen at home after the trip"),
          SeeTheTutorialEnd()};
}

}  // namespace cairn::bot
