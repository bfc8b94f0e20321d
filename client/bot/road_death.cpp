// The road's death away from home: a mob of the island let kill the player, the death pop-up's
// respawn taken home, and the ferryman there buying back what the death took.
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "client/bot/bot_road.h"
#include "client/resources/scene_names.h"
#include "client/ui/window_keys.h"
#include "client/world/mobs/island_mob.h"
#include "client/world/objects/trader_npcs.h"
#include "client/world/population/island_map_tool.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::bot {
namespace {

// Close enough to a mob for its bite.
constexpr float kBiteDistance = 1.2f;
// Near enough to the ferryman for the HUD to aim its use at him.
constexpr float kTalkDistance = 3.0f;
// Frames the player stands among the mobs before the bot goes up to them again: a death among
// them takes far fewer.
constexpr int kUnbittenFrames = 4000;
// Frames a window gets to stand up its buttons before the bot taps one.
constexpr int kDeathSettleFrames = 30;
// Frames the map gets to give way to the island after the bot tapped its way ashore.
constexpr int kMapRetryFrames = 600;

// The living mob nearest the player that it has not gone up to yet, as a person picks the next
// crab in sight.
const IslandMob* NearestMob(BotContext& c, const std::set<std::uint64_t>& skipped) {
  const IslandMob* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const IslandMob* mob : c.World().FindObjectsOfType<IslandMob>()) {
    if (!mob->IsAlive() || skipped.contains(mob->GetGameObject().InstanceId())) continue;
    const float d = c.FromPlayer(mob->GetTransform().Position()).value_or(best);
    if (d < best) {
      best = d;
      nearest = mob;
    }
  }
  return nearest;
}

bool AtHome(BotContext& c) {
  const IslandMapTool* tool = IslandMapTool::Get(c.World());
  return c.SceneName() == SceneNames::HomeScene && tool != nullptr && tool->IsLoaded() && c.PlayerAt().has_value() &&
         c.Shows(ui::window_keys::kHUDView);
}

}  // namespace

BotStep LetAMobKillThePlayer() {
  // Every mob of the island gone up to in turn, so that all of them follow and bite, and the
  // player stands among them: a shore crab lands few of its bites, and the death takes a few
  // thousand frames even so. A bite may push the player over the island's edge, which takes it
  // to the map: from there the bot goes ashore again and back to the mobs.
  enum Phase { GoUp = 0, Among = 1, OnTheMap = 2, Ashore = 3, Dead = 4 };
  auto woken = std::make_shared<std::set<std::uint64_t>>();
  return {"let the mobs kill the player", 24000, [woken](BotContext& c) {
            if (c.Shows(ui::window_keys::kDeadPopUp)) {
              c.Stick({0.0f, 0.0f});
              // The pop-up slides in: its picture is taken once it stands still, as a person
              // reads it.
              if (c.Phase() != Dead) c.SetPhase(Dead);
              if (c.FramesInPhase() < kDeathSettleFrames) return StepOutcome::Going();
              c.Tell("the player died: the death pop-up shows");
              c.Milestone("death");
              return StepOutcome::Done();
            }
            if (c.SceneName() == SceneNames::GlobalMapScene && c.Shows(ui::window_keys::kGlobalMapUI)) {
              // The map given the frames its buttons take to stand, and a tap that did not take
              // tried again.
              if (c.Phase() != OnTheMap && (c.Phase() != Ashore || c.FramesInPhase() > kMapRetryFrames)) {
                c.Stick({0.0f, 0.0f});
                c.Tell("pushed off the island onto the map: ashore again");
                woken->clear();
                c.SetPhase(OnTheMap);
              }
              if (c.Phase() == OnTheMap && c.FramesInPhase() > kDeathSettleFrames && TapTheWayAshore(c)) c.SetPhase(Ashore);
              return StepOutcome::Going();
            }
            // Dead, between the death and its pop-up, or on the way ashore: nothing to steer.
            if (!c.PlayerAt()) return StepOutcome::Going();
            if (c.Phase() == OnTheMap || c.Phase() == Ashore) {
              if (!c.Shows(ui::window_keys::kHUDView)) return StepOutcome::Going();
              c.SetPhase(GoUp);
            }
            // Mobs that stopped following (gone back to their ground) are gone up to again, as a
            // person who is not bitten walks back into the pack.
            if (c.Phase() == Among && c.FramesInPhase() > kUnbittenFrames) {
              c.Tell("not bitten for a while: back to the mobs");
              woken->clear();
              c.SetPhase(GoUp);
            }
            const IslandMob* next = NearestMob(c, *woken);
            if (next == nullptr) {
              if (c.Phase() == GoUp) {
                c.Tell("by the island's " + std::to_string(woken->size()) + " mobs, the stick let go");
                c.SetPhase(Among);
              }
              c.Stick({0.0f, 0.0f});
              return StepOutcome::Going();
            }
            if (c.FromPlayer(next->GetTransform().Position()).value_or(0.0f) <= kBiteDistance) {
              woken->insert(next->GetGameObject().InstanceId());
              return StepOutcome::Going();
            }
            c.StickToward(next->GetTransform().Position());
            return StepOutcome::Going();
          }};
}

BotStep RespawnAtHome() {
  enum Phase { Respawn = 0, Loading = 1 };
  return {"respawn at home", 6000, [](BotContext& c) {
            if (c.Phase() == Respawn) {
              if (c.FramesInPhase() < kDeathSettleFrames) return StepOutcome::Going();
              engine::GameObject* respawn = c.ButtonIn(ui::window_keys::kDeadPopUp, "RespawnButton");
              if (respawn == nullptr) return StepOutcome::Fail("the death pop-up offers no respawn");
              c.Tell("the death pop-up: respawn");
              c.TapOn(*respawn);
              c.SetPhase(Loading);
              return StepOutcome::Going();
            }
            if (!AtHome(c)) return StepOutcome::Going();
            c.Tell("home again after the death");
            return StepOutcome::Done();
          }};
}

BotStep BuyBackFromTheFerryman() {
  enum Phase { Meet = 0, Offered = 1, Bought = 2 };
  auto talkSeen = std::make_shared<bool>(false);
  return {"buy back from the ferryman", 12000, [talkSeen](BotContext& c) {
            if (c.Phase() == Bought) {
              if (c.Shows(ui::window_keys::kRevivalTraderUI)) return StepOutcome::Going();
              c.Tell("the ferryman's window closed after the buy-back");
              return StepOutcome::Done();
            }
            if (c.Shows(ui::window_keys::kRevivalTraderUI)) {
              c.Stick({0.0f, 0.0f});
              // The window slides in before its buttons hold still.
              if (c.Phase() == Meet) c.SetPhase(Offered);
              if (c.FramesInPhase() < kDeathSettleFrames * 2) return StepOutcome::Going();
              // What the death took stands in the window's tiles.
              if (c.ElementIn(ui::window_keys::kRevivalTraderUI, "TileTemplate") == nullptr)
                return StepOutcome::Fail("the ferryman's window shows nothing lost");
              engine::GameObject* buy = c.ButtonIn(ui::window_keys::kRevivalTraderUI, "FreeButton");
              if (buy == nullptr) buy = c.ButtonIn(ui::window_keys::kRevivalTraderUI, "CoinsButton");
              if (buy == nullptr) return StepOutcome::Fail("the ferryman's window offers no way to buy back");
              c.Milestone("buy_back");
              c.Tell("the ferryman's window: bought back by " + buy->Name());
              c.TapOn(*buy);
              c.SetPhase(Bought);
              return StepOutcome::Going();
            }
            // The ferryman's first talk, line by line, as its skip button allows.
            // The talk stands on a canvas of its own, over the windows' one.
            if (engine::GameObject* skip = c.ButtonInTheScene("SkipButton")) {
              // The HUD in its dialogue mode, the talk's first line over it.
              if (!*talkSeen) c.Milestone("ferryman_talk");
              *talkSeen = true;
              c.TapOn(*skip);
              return StepOutcome::Going();
            }
            const std::string front = c.FrontWindow();
            if (!front.empty() && front != ui::window_keys::kHUDView && front != ui::window_keys::kAnimatedHandTutorialUI) {
              if (c.FramesInPhase() < kDeathSettleFrames) return StepOutcome::Going();
              // The invitation after a death that brings a gift goes only by taking it.
              if (engine::GameObject* close = c.ButtonIn(front, "CloseButton")) {
                c.Tell("closed " + front + " on the way to the ferryman");
                c.TapOn(*close);
              } else if (engine::GameObject* take = c.ButtonIn(front, "TakeButton")) {
                c.Tell(front + ": its gift taken");
                c.TapOn(*take);
              } else {
                c.Tell("closed " + front + " with the back key on the way to the ferryman");
                c.PressBack();
              }
              c.SetPhase(Meet);
              return StepOutcome::Going();
            }
            // A ferryman already met waits to be talked to: walked up to and used.
            if (c.FramesInPhase() < kDeathSettleFrames * 4) return StepOutcome::Going();
            const auto traders = c.World().FindObjectsOfType<RevivalTraderInteraction>();
            if (traders.empty()) return StepOutcome::Fail("no ferryman stands at home");
            const engine::Vector3 at = traders.front()->GetTransform().Position();
            engine::GameObject* use = c.ElementIn(ui::window_keys::kHUDView, "UseButton");
            if (c.FromPlayer(at).value_or(0.0f) > kTalkDistance || use == nullptr) {
              c.StickToward(at);
              return StepOutcome::Going();
            }
            c.Stick({0.0f, 0.0f});
            c.Tell("the ferryman used");
            c.TapOn(*use);
            return StepOutcome::Going();
          }};
}

BotRoad DeathStretch() { return {LetAMobKillThePlayer(), RespawnAtHome(), BuyBackFromTheFerryman()}; }

}  // namespace cairn::bot
