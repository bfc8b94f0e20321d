// The road's fight: a mob sought on the screen, walked to with the stick and struck with the
// HUD's attack button until it dies, its corpse searched for the loot, then home over the map.
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/bot/bot_road.h"
#include "client/ui/window_keys.h"
#include "client/world/mobs/island_mob.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn::bot {
namespace {

// Frames the attack button is held for at a time, and a stick's course holds before it is set
// again from where the target shows.
constexpr int kStrikeHoldFrames = 90;
constexpr int kSteerFrames = 8;
// Frames the screen and what is heard must stay as they are before a step counts them so.
constexpr int kStillFrames = 30;
// How near the target must show to the player, as a share of the screen's height, before the
// stick lets go: within a strike's reach for the top-down camera.
constexpr float kNearShare = 0.06f;
// Frames without a live mob in sight before the fight is given up.
constexpr int kUnseenFrames = 600;

struct Sighting {
  engine::Vector2 At;
  float Distance = 0.0f;  // from the player, on the screen
  engine::Vector3 Where;  // in the scene
};

// The mob that shows nearest the player on the screen: a live one, or a searchable corpse; with
// beyond, one past the screen's edge too, where the minimap shows it.
std::optional<Sighting> NearestMob(BotContext& c, bool corpse, bool beyond = false) {
  const std::optional<engine::Vector2> player = c.PlayerOnScreen();
  if (!player) return std::nullopt;
  std::optional<Sighting> best;
  for (IslandMob* mob : c.World().FindObjectsOfType<IslandMob>()) {
    if (corpse ? !(mob->IsDead() && mob->InventoryID() >= 0) : mob->IsDead()) continue;
    const std::optional<engine::Vector2> at = beyond ? c.OnScreen(mob->Position()) : c.InSight(mob->Position());
    if (!at) continue;
    const engine::Vector2 d = *at - *player;
    const float distance = std::sqrt(d.SqrMagnitude());
    if (!best || distance < best->Distance) best = Sighting{*at, distance, mob->Position()};
  }
  return best;
}

// Where the player has got to while steered, to tell when something stands in the way.
struct Course {
  engine::Vector3 Was;
  int64_t StillSince = 0;
  int64_t SidewaysUntil = -1;
  float Side = -1.0f;
};
// Frames the player may push without getting anywhere before stepping round what is in the way,
// the frames of that step aside, and how far counts as getting somewhere.
constexpr int64_t kStuckFrames = 45;
constexpr int64_t kSidewaysFrames = 30;
constexpr float kMovedBy = 0.25f;

// The stick pushed toward where the sighting shows, from where the player shows; a player that
// gets nowhere (a rock between them and the mob) steps sideways a while, one side then the other,
// as a person walks round it.
void SteerTo(BotContext& c, Course& course, const Sighting& sighting) {
  const int64_t now = c.FramesInStep();
  if (const engine::GameObject* player = c.World().FindWithTag("Player")) {
    const engine::Vector3 at = player->GetTransform().Position();
    if ((at - course.Was).SqrMagnitude() > kMovedBy * kMovedBy) {
      course.Was = at;
      course.StillSince = now;
    }
  }
  engine::Vector2 d = sighting.At - *c.PlayerOnScreen();
  const float length = std::sqrt(d.SqrMagnitude());
  d = length > 0.0f ? d * (1.0f / length) : engine::Vector2{};
  if (now >= course.SidewaysUntil && now - course.StillSince > kStuckFrames) {
    course.Side = -course.Side;
    course.SidewaysUntil = now + kSidewaysFrames;
    course.StillSince = now;
    c.Tell("the way is blocked: a step aside");
  }
  if (now < course.SidewaysUntil) d = engine::Vector2{-d.y * course.Side, d.x * course.Side};
  c.Stick(d);
}

}  // namespace

BotStep FightAMob() {
  struct Memory {
    size_t KillsBefore = 0;
    std::optional<engine::Vector3> LastSeen;
    Course Steering;
  };
  auto memory = std::make_shared<Memory>();
  enum Phase { Start = 0, Seek = 1, Walk = 2, Strike = 3 };
  return {"fight a mob", 12000, [memory](BotContext& c) {
            size_t* killsBefore = &memory->KillsBefore;
            if (c.Phase() == Start) {
              *killsBefore = c.KillsHeard().size();
              c.SetPhase(Seek);
              return StepOutcome::Going();
            }
            if (c.KillsHeard().size() > *killsBefore) {
              c.Stick({0.0f, 0.0f});
              c.Tell("killed: " + c.KillsHeard()[*killsBefore]);
              c.Milestone("island_fight");
              return StepOutcome::Done();
            }
            const std::optional<Sighting> mob = NearestMob(c, false);
            if (!mob) {
              if (c.Phase() != Seek) c.SetPhase(Seek);
              // Toward where a mob was last seen, as a person would look for it; none for long is told.
              if (c.FramesInPhase() > kUnseenFrames) return StepOutcome::Fail("no live mob shows on the screen");
              // Where a mob was last seen, else where the minimap shows the nearest one.
              std::optional<engine::Vector2> there = memory->LastSeen ? c.OnScreen(*memory->LastSeen) : std::nullopt;
              std::optional<engine::Vector3> where = memory->LastSeen;
              if (!there) {
                if (const std::optional<Sighting> far = NearestMob(c, false, true)) {
                  there = far->At;
                  where = far->Where;
                }
              }
              if (there && c.PlayerOnScreen() && c.FramesInPhase() % kSteerFrames == 0) {
                SteerTo(c, memory->Steering, Sighting{*there, 0.0f, *where});
              } else if (!there) {
                c.Stick({0.0f, 0.0f});
              }
              return StepOutcome::Going();
            }
            memory->LastSeen = mob->Where;
            if (mob->Distance > kNearShare * c.ScreenSize().y) {
              if (c.Phase() != Walk) c.Tell("a mob in sight: walked toward it");
              if (c.Phase() != Walk || c.FramesInPhase() >= kSteerFrames) {
                c.SetPhase(Walk);
                SteerTo(c, memory->Steering, *mob);
              }
              return StepOutcome::Going();
            }
            engine::GameObject* attack = c.ElementIn(ui::window_keys::kHUDView, "AttackButton");
            if (attack == nullptr) return StepOutcome::Fail("a mob stands by and the HUD shows no attack button");
            if (c.Phase() != Strike) c.Tell("by the mob: the attack button held");
            c.Stick({0.0f, 0.0f});
            c.SetPhase(Strike);
            c.PressOn(*attack, kStrikeHoldFrames);
            return StepOutcome::Going();
          }};
}

BotStep TakeTheLoot() {
  auto heardBefore = std::make_shared<size_t>(0);
  auto heardAt = std::make_shared<size_t>(0);
  auto course = std::make_shared<Course>();
  enum Phase { Start = 0, Walk = 1, Use = 2, Window = 3, Looted = 4 };
  return {"take the loot", 6000, [heardBefore, heardAt, course](BotContext& c) {
            if (c.Phase() == Start) {
              *heardBefore = c.ItemsHeard().size();
              c.SetPhase(Walk);
              return StepOutcome::Going();
            }
            if (c.Shows(ui::window_keys::kOtherStorageUI)) {
              if (c.ItemsHeard().size() > *heardBefore) {
                // Taking all empties the corpse, and its window closes by itself.
                return StepOutcome::Going();
              }
              // The window slides in before its buttons hold still.
              if (c.Phase() != Window) {
                c.SetPhase(Window);
                return StepOutcome::Going();
              }
              if (c.FramesInPhase() < kStillFrames) return StepOutcome::Going();
              engine::GameObject* takeAll = c.ButtonIn(ui::window_keys::kOtherStorageUI, "TakeAll");
              if (takeAll == nullptr) return StepOutcome::Fail("the corpse's window offers no way to take its loot");
              c.Tell("the corpse's window: all taken");
              c.Milestone("loot");
              c.TapOn(*takeAll);
              c.SetPhase(Window);
              return StepOutcome::Going();
            }
            if (c.ItemsHeard().size() > *heardBefore) {
              // The loot is told item by item: done once the window is gone and the items are quiet.
              if (c.Phase() != Looted || c.ItemsHeard().size() != *heardAt) {
                *heardAt = c.ItemsHeard().size();
                c.SetPhase(Looted);
                return StepOutcome::Going();
              }
              if (c.FramesInPhase() < kStillFrames) return StepOutcome::Going();
              std::string loot;
              for (size_t i = *heardBefore; i < c.ItemsHeard().size(); ++i) loot += (loot.empty() ? "" : ", ") + c.ItemsHeard()[i];
              c.Tell("looted: " + loot);
              return StepOutcome::Done();
            }
            // The use button takes the attack button's place once the corpse is aimed at.
            if (engine::GameObject* use = c.ElementIn(ui::window_keys::kHUDView, "UseButton")) {
              if (c.Phase() == Use && c.FramesInPhase() < 60) return StepOutcome::Going();
              c.Stick({0.0f, 0.0f});
              c.Tell("by the corpse: the use button tapped");
              c.SetPhase(Use);
              c.TapOn(*use);
              return StepOutcome::Going();
            }
            const std::optional<Sighting> corpse = NearestMob(c, true);
            if (!corpse) return StepOutcome::Fail("no corpse to search shows on the screen");
            if (c.Phase() != Walk || c.FramesInPhase() >= kSteerFrames) {
              c.SetPhase(Walk);
              SteerTo(c, *course, *corpse);
            }
            return StepOutcome::Going();
          }};
}

BotRoad FightStretch(const std::string& island) {
  return {WalkOffTheIsland(),
          CloseMapAnnouncements(),
          island.empty() ? SailToAnIsland() : SailTo(island),
          GoAshore(),
          ClearTheScreen("clear the screen ashore"),
          FightAMob(),
          TakeTheLoot(),
          GatherOnAutoHarvest(),
          WalkOffTheIsland(),
          CloseMapAnnouncements(),
          ClearTheMap(),
          SailTo("Home island"),
          ClearTheMap(),
          GoAshore(),
          ClearTheScreen("clear the screen at home again")};
}

}  // namespace cairn::bot
