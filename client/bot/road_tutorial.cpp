// The road through the first-launch tutorial: the hand followed where it points, the chest it
// asks for walked to, the trips it asks for made over the map, until its hand and guide line are
// gone.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/bot/bot_road.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/ui/window_keys.h"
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

// The hand on a cell of the open inventory that holds the tutorial's weapon.
bool HandOnWeaponCell(BotContext& c, engine::Vector2 hand) {
  if (!client::TutorialController::HasInstance(c.World())) return false;
  const std::string weapon = client::TutorialController::Instance(c.World()).WeaponId();
  for (const engine::GameObject* cell : c.ItemCellsIn(ui::window_keys::kPlayerInventoryUI, weapon)) {
    const auto* rect = cell->GetComponent<engine::RectTransform>();
    if (rect == nullptr) continue;
    // The finger's tip stands on the cell's edge or corner.
    const engine::Rect area = rect->WorldRect();
    if (engine::Rect::MinMaxRect(area.XMin() - 2.0f, area.YMin() - 2.0f, area.XMax() + 2.0f, area.YMax() + 2.0f).Contains(hand)) {
      return true;
    }
  }
  return false;
}

}  // namespace

BotStep PushTheStickWhereTheHandShows() {
  enum Phase { Look = 0, Pushing = 1, Let = 2 };
  return {"push the stick where the hand shows", 1500, [](BotContext& c) {
            const std::optional<engine::Vector2> hand = c.HandPointsAt();
            const engine::GameObject* stick = c.ElementIn(ui::window_keys::kHUDView, "Joystick");
            const auto* rect = stick == nullptr ? nullptr : stick->GetComponent<engine::RectTransform>();
            const bool onStick = hand.has_value() && rect != nullptr && rect->WorldRect().Contains(*hand);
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

BotStep TapWhereTheHandShows(const std::string& name) {
  auto last = std::make_shared<std::optional<engine::Vector2>>();
  enum Phase { Settling = 0, Tapped = 1 };
  return {name, 1500, [last](BotContext& c) {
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
            c.Tap(*hand);
            c.SetPhase(Tapped);
            return StepOutcome::Going();
          }};
}

BotStep FollowTheHandUntilItGoes(const std::string& name) {
  struct Memory {
    std::optional<engine::Vector2> Last;
    int64_t SettledSince = 0;
    std::optional<engine::Vector2> Tapped;
    int64_t TappedAt = 0;
    int64_t GoneSince = -1;
    int Taps = 0;
    bool OnWeaponPictured = false;
  };
  auto memory = std::make_shared<Memory>();
  return {name, 9000, [memory](BotContext& c) {
            Memory& m = *memory;
            const int64_t now = c.FramesInStep();
            const std::optional<engine::Vector2> hand = c.HandPointsAt();
            if (!hand.has_value()) {
              if (m.GoneSince < 0) m.GoneSince = now;
              m.Last.reset();
              return m.Taps > 0 && now - m.GoneSince > kHandQuietFrames * 3 ? StepOutcome::Done() : StepOutcome::Going();
            }
            m.GoneSince = -1;
            if (!m.Last.has_value() || !HandNear(*hand, *m.Last, 2.0f)) {
              m.Last = hand;
              m.SettledSince = now;
              return StepOutcome::Going();
            }
            if (now - m.SettledSince < kHandSettleFrames) return StepOutcome::Going();
            // A tap here is let work before the same place is tapped again.
            if (m.Tapped.has_value() && HandNear(*hand, *m.Tapped, 20.0f) && now - m.TappedAt < kHandQuietFrames * 3) {
              return StepOutcome::Going();
            }
            if (!m.OnWeaponPictured && HandOnWeaponCell(c, *hand)) {
              m.OnWeaponPictured = true;
              c.Milestone("tutorial_hand_on_weapon");
            }
            c.Tell("a tap where the hand points");
            c.Tap(*hand);
            m.Tapped = hand;
            m.TappedAt = now;
            ++m.Taps;
            return StepOutcome::Going();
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
          FollowTheHandUntilItGoes("follow the hand through the chest, the bag and the craft"),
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
