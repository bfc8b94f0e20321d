// The road over the sea: off home to the global map, an island picked there and sailed to, ashore.
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/bot/bot_road.h"
#include "client/resources/scene_names.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/population/island_map_tool.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::bot {
namespace {

constexpr int kQuietFrames = 30;
// Frames a tapped island's panel gets to slide in.
constexpr int kPanelFrames = 60;

bool OnTheMap(BotContext& c) { return c.SceneName() == SceneNames::GlobalMapScene && c.Shows(ui::window_keys::kGlobalMapUI); }

// What an element reads: its first text.
std::string TextOf(const engine::GameObject& element) {
  const auto* text = element.GetComponentInChildren<engine::Text>();
  return text == nullptr ? std::string() : text->GetText();
}

// The islands' name tags on the map's screen, in the screen's order; only the one that reads
// shownName when one is given.
std::vector<engine::Ref<engine::GameObject>> IslandNames(BotContext& c, const std::string& shownName) {
  std::vector<engine::Ref<engine::GameObject>> names;
  ui::IUiWindow* screen = c.Shows(ui::window_keys::kGlobalMapUI) ? ui::WindowByKey(c.World(), ui::window_keys::kGlobalMapUI, "the bot") : nullptr;
  if (screen == nullptr) return names;
  for (engine::Button* button : screen->WindowObject().GetComponentsInChildren<engine::Button>()) {
    engine::GameObject& tag = button->GetGameObject();
    if (tag.Name() != "Name" || !button->IsInteractable()) continue;
    if (shownName.empty() || c.Reads(TextOf(tag), shownName)) names.emplace_back(&tag);
  }
  return names;
}

// What the map's title reads: "You are at" and the island where the raft lies, or "Heading to"
// and where it is bound while under way; empty without the map.
std::pair<std::string, std::string> MapTitle(BotContext& c) {
  std::pair<std::string, std::string> reads;
  const engine::GameObject* title = c.ElementIn(ui::window_keys::kGlobalMapUI, "Destination");
  if (title == nullptr) return reads;
  for (const engine::Transform* child : title->GetTransform().Children()) {
    if (child->GetGameObject().Name() == "Title") reads.first = TextOf(child->GetGameObject());
    if (child->GetGameObject().Name() == "Name") reads.second = TextOf(child->GetGameObject());
  }
  return reads;
}

// The island panel's travel button the tutorial's hand points at, none when it points elsewhere.
engine::GameObject* HandOnTravelButton(BotContext& c) {
  const std::optional<engine::Vector2> hand = c.HandPointsAt();
  if (!hand.has_value()) return nullptr;
  for (const char* name : {"WalkButton", "RunButton", "TransportButton"}) {
    engine::GameObject* button = c.ButtonIn(ui::window_keys::kLocationPopUp, name);
    const auto* rect = button == nullptr ? nullptr : button->GetComponent<engine::RectTransform>();
    if (rect != nullptr && rect->WorldRect().Contains(*hand)) return button;
  }
  return nullptr;
}

}  // namespace

BotStep WalkOffTheIsland() {
  struct Memory {
    std::string From;
    engine::Vector3 Was;
    int64_t StillSince = 0;
    size_t Way = 0;
  };
  auto memory = std::make_shared<Memory>();
  // South first; a player held up on the way (a shore that rises, a wall) tries the next way.
  static constexpr engine::Vector2 kWays[] = {{0.0f, -1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
  static constexpr const char* kWayNames[] = {"south", "west", "east", "north"};
  constexpr int64_t kHeldUpFrames = 90;
  return {"walk off the island", 6000, [memory](BotContext& c) {
            const engine::GameObject* player = c.World().FindWithTag("Player");
            if (c.Phase() == 0) {
              memory->From = c.SceneName();
              c.Tell(std::string("the stick held ") + kWayNames[memory->Way] + ", toward the edge of " + memory->From);
              c.Stick(kWays[memory->Way]);
              if (player != nullptr) memory->Was = player->GetTransform().Position();
              memory->StillSince = c.FramesInStep();
              c.SetPhase(1);
              return StepOutcome::Going();
            }
            if (c.Phase() == 1 && c.SceneName() != memory->From && !c.SceneName().empty()) {
              c.Stick({0.0f, 0.0f});
              c.SetPhase(2);
              return StepOutcome::Going();
            }
            if (c.Phase() == 1 && player != nullptr) {
              const engine::Vector3 at = player->GetTransform().Position();
              if ((at - memory->Was).SqrMagnitude() > 0.25f * 0.25f) {
                memory->Was = at;
                memory->StillSince = c.FramesInStep();
              } else if (c.FramesInStep() - memory->StillSince > kHeldUpFrames) {
                memory->Way = (memory->Way + 1) % std::size(kWays);
                c.Tell(std::string("held up on the way: the stick held ") + kWayNames[memory->Way]);
                c.Stick(kWays[memory->Way]);
                memory->StillSince = c.FramesInStep();
              }
            }
            return c.Phase() == 2 && OnTheMap(c) ? StepOutcome::Done() : StepOutcome::Going();
          }};
}

BotStep CloseMapAnnouncements() {
  return {"close the map's announcements", 3000, [](BotContext& c) {
            // Each tap gets the frames the pop-up takes to slide away.
            if (c.Shows(ui::window_keys::kNewLocationPopUp) && (c.Phase() == 0 || c.FramesInPhase() > kQuietFrames)) {
              // While the tutorial runs the announcement has no close: only its "show" takes it away.
              if (engine::GameObject* close = c.ButtonIn(ui::window_keys::kNewLocationPopUp, "CloseButton")) {
                c.Tell("an island new on the map: closed");
                c.TapOn(*close);
                c.SetPhase(c.Phase() + 1);
              } else if (engine::GameObject* show = c.ButtonIn(ui::window_keys::kNewLocationPopUp, "ShowButton")) {
                c.Tell("an island new on the map: shown there");
                c.TapOn(*show);
                c.SetPhase(c.Phase() + 1);
              }
              return StepOutcome::Going();
            }
            if (c.Shows(ui::window_keys::kNewLocationPopUp) || c.FramesInPhase() <= kQuietFrames) return StepOutcome::Going();
            c.Milestone("global_map");
            return StepOutcome::Done();
          }};
}

BotStep SailToAnIsland() { return SailTo(""); }

BotStep SailTo(const std::string& shownName) {
  struct Memory {
    std::vector<engine::Ref<engine::GameObject>> Names;
    size_t Next = 0;
    bool Ran = false;
    std::pair<std::string, std::string> TitleAtTap;
  };
  auto memory = std::make_shared<Memory>();
  enum Phase { Pick = 0, Panel = 1, Setting = 2, AtSea = 3 };
  const std::string name = shownName.empty() ? "sail to an island" : "sail to " + shownName;
  return {name, 30000, [memory, shownName](BotContext& c) {
            switch (c.Phase()) {
              case Pick: {
                // The island the map already picked (the one an announcement showed): sailed to.
                if (memory->Names.empty()) {
                  engine::GameObject* sail = shownName.empty() ? c.ButtonIn(ui::window_keys::kGlobalMapUI, "Sail") : nullptr;
                  memory->Names = IslandNames(c, shownName);
                  if (sail != nullptr) {
                    c.Tell("the island the map picked: sailed to");
                    c.Milestone("island_picked");
                    c.TapOn(*sail);
                    memory->TitleAtTap = MapTitle(c);
                    c.SetPhase(Setting);
                    return StepOutcome::Going();
                  }
                }
                // The markers come up with the screen: a while without any is waited out.
                if (memory->Names.empty() && c.FramesInStep() < kPanelFrames * 5) return StepOutcome::Going();
                while (memory->Next < memory->Names.size() && memory->Names[memory->Next].Get() == nullptr) ++memory->Next;
                if (memory->Next >= memory->Names.size()) {
                  std::string shown;
                  for (const engine::Ref<engine::GameObject>& tag : IslandNames(c, "")) {
                    if (tag.Get() != nullptr) shown += (shown.empty() ? "" : ", ") + ("\"" + TextOf(*tag.Get()) + "\"");
                  }
                  return StepOutcome::Fail("no island on the map offers a trip (" + std::to_string(memory->Names.size()) +
                                           " names tapped; the map shows " + (shown.empty() ? "none" : shown) + ")");
                }
                c.TapOn(*memory->Names[memory->Next++].Get());
                c.SetPhase(Panel);
                return StepOutcome::Going();
              }
              case Panel: {
                // The panel slides in before its buttons hold still.
                if (c.FramesInPhase() < kPanelFrames) return StepOutcome::Going();
                // The tutorial's hand on one of the panel's ways: the one it shows.
                if (engine::GameObject* shown = HandOnTravelButton(c)) {
                  c.Tell("an island's panel: " + shown->Name() + " where the hand shows");
                  c.Milestone("island_panel_hand");
                  c.TapOn(*shown);
                  memory->TitleAtTap = MapTitle(c);
                  c.SetPhase(Setting);
                  return StepOutcome::Going();
                }
                if (engine::GameObject* walk = c.ButtonIn(ui::window_keys::kLocationPopUp, "WalkButton")) {
                  c.Tell("an island's panel: on foot");
                  c.Milestone("island_panel");
                  c.TapOn(*walk);
                  memory->TitleAtTap = MapTitle(c);
                  c.SetPhase(Setting);
                  return StepOutcome::Going();
                }
                // The island the player is at, or one out of reach: its panel closed, the next one.
                if (engine::GameObject* close = c.ButtonIn(ui::window_keys::kLocationPopUp, "CloseButton")) c.TapOn(*close);
                c.SetPhase(Pick);
                return StepOutcome::Going();
              }
              case Setting:
                // A short run may end before the screen ever shows the raft under way: the map's
                // title says the raft is at another island, where it offers to go ashore.
                if (const auto title = MapTitle(c); !title.second.empty() && title.first == memory->TitleAtTap.first &&
                                                    title.second != memory->TitleAtTap.second &&
                                                    c.ButtonIn(ui::window_keys::kGlobalMapUI, "EnterButton") != nullptr) {
                  c.Tell("the raft arrived as it set off");
                  return StepOutcome::Done();
                }
                // Under way once the screen no longer offers to go ashore where the raft lay.
                if (c.ButtonIn(ui::window_keys::kGlobalMapUI, "EnterButton") == nullptr) {
                  c.Tell("the raft is under way");
                  c.SetPhase(AtSea);
                  return StepOutcome::Going();
                }
                if (c.FramesInPhase() < kPanelFrames) return StepOutcome::Going();
                // The island refused the trip: its panel closed, the next one.
                c.Tell("no trip started to that island");
                if (engine::GameObject* close = c.ButtonIn(ui::window_keys::kLocationPopUp, "CloseButton")) c.TapOn(*close);
                c.SetPhase(Pick);
                return StepOutcome::Going();
              default:
                if (c.ButtonIn(ui::window_keys::kGlobalMapUI, "EnterButton") != nullptr) return StepOutcome::Done();
                // The rest of the way run, for the energy the screen asks, once.
                if (!memory->Ran) {
                  // Once the island's panel has slid away from over it.
                  engine::GameObject* speedUp = c.ButtonIn(ui::window_keys::kGlobalMapUI, "SpeedUp");
                  if (speedUp != nullptr && c.OverElement(*speedUp) == nullptr) {
                    c.Tell("the rest of the way run");
                    memory->Ran = true;
                    c.TapOn(*speedUp);
                  }
                }
                return StepOutcome::Going();
            }
          }};
}

BotStep LookAtAnIslandsPanel(const std::string& shownName, const std::string& milestone) {
  auto taps = std::make_shared<int>(0);
  enum Phase { Tap = 0, Panel = 1, Closing = 2 };
  const auto centreOf = [](const engine::GameObject& element) {
    const auto* rect = element.GetComponent<engine::RectTransform>();
    return rect == nullptr ? engine::Vector2{-1.0f, -1.0f} : rect->WorldRect().Center();
  };
  return {"look at the panel of " + shownName, 3000, [shownName, milestone, taps, centreOf](BotContext& c) {
            switch (c.Phase()) {
              case Tap: {
                if (!OnTheMap(c)) return StepOutcome::Going();
                const std::vector<engine::Ref<engine::GameObject>> names = IslandNames(c, shownName);
                engine::GameObject* tag = names.empty() ? nullptr : names.front().Get();
                const engine::Vector2 screen = c.ScreenSize();
                const engine::Vector2 at = tag == nullptr ? engine::Vector2{-1.0f, -1.0f} : centreOf(*tag);
                const bool inSight = at.x > 0.0f && at.y > 0.0f && at.x < screen.x && at.y < screen.y;
                if (!inSight || c.OverElement(*tag) != nullptr) {
                  // Out of view: the map's pointer toward it slides the view there.
                  engine::GameObject* pointer = c.ButtonOnScreen("Arrow");
                  if (tag != nullptr && pointer != nullptr && c.FramesInPhase() > kPanelFrames) {
                    c.Tell("the map's pointer toward the island tapped");
                    c.TapOn(*pointer);
                    c.SetPhase(Tap);
                  }
                  return c.FramesInStep() > kPanelFrames * 10 ? StepOutcome::Fail("the map shows no " + shownName)
                                                              : StepOutcome::Going();
                }
                if (++*taps > 3) return StepOutcome::Fail("the name of " + shownName + " opened no panel");
                c.TapOn(*tag);
                c.SetPhase(Panel);
                return StepOutcome::Going();
              }
              case Panel: {
                if (c.FramesInPhase() < kPanelFrames) return StepOutcome::Going();
                if (!c.Shows(ui::window_keys::kLocationPopUp)) {
                  c.SetPhase(Tap);
                  return StepOutcome::Going();
                }
                // The island's offer, where its panel makes one, read off the panel.
                engine::GameObject* offer = c.ElementIn(ui::window_keys::kLocationPopUp, "Ribbon");
                if (offer == nullptr) return StepOutcome::Fail("the panel of " + shownName + " makes no offer");
                c.Tell("the panel of " + shownName + " offers: \"" + TextOf(*offer) + "\"");
                c.Milestone(milestone);
                if (engine::GameObject* close = c.ButtonIn(ui::window_keys::kLocationPopUp, "CloseButton")) c.TapOn(*close);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              }
              default:
                if (!c.Shows(ui::window_keys::kLocationPopUp)) return c.FramesInPhase() > kQuietFrames ? StepOutcome::Done() : StepOutcome::Going();
                if (c.FramesInPhase() > kPanelFrames) {
                  if (engine::GameObject* close = c.ButtonIn(ui::window_keys::kLocationPopUp, "CloseButton")) c.TapOn(*close);
                  c.SetPhase(Closing);
                }
                return StepOutcome::Going();
            }
          }};
}

bool TapTheWayAshore(BotContext& c) {
  engine::GameObject* ashore = c.ButtonIn(ui::window_keys::kGlobalMapUI, "EnterButton");
  if (ashore == nullptr) return false;
  // A pop-up over the map (an offer that came with the landing) is closed first, as a person
  // would, its close button given the frames it takes to stand; a close that asks whether to give
  // the offer up is answered yes. The tutorial's hand over the map is no pop-up.
  if (const std::string front = c.FrontWindow(); !front.empty() && front != ui::window_keys::kGlobalMapUI && front != ui::window_keys::kAnimatedHandTutorialUI) {
    engine::GameObject* close = front == BotContext::kQuestionDialog ? c.ButtonInDialog("YesButton") : c.ButtonIn(front, "CloseButton");
    if (close != nullptr && c.FramesInPhase() > 10) {
      c.Tell(std::string(front == BotContext::kQuestionDialog ? "answered yes to " : "closed ") + front + " over the map");
      c.TapOn(*close);
      c.SetPhase(c.Phase());
    }
    return false;
  }
  c.TapOn(*ashore);
  return true;
}

BotStep GoAshore() {
  return {"go ashore", 6000, [](BotContext& c) {
            if (c.Phase() == 0) {
              if (c.ButtonIn(ui::window_keys::kGlobalMapUI, "EnterButton") == nullptr) return StepOutcome::Fail("the map offers no way ashore");
              if (TapTheWayAshore(c)) c.SetPhase(1);
              return StepOutcome::Going();
            }
            const IslandMapTool* tool = IslandMapTool::Get(c.World());
            const SceneNames& scenes = SceneNames::Of(c.World());
            if (!scenes.IsOnLocationScene() || tool == nullptr || !tool->IsLoaded() ||
                c.World().FindGameObjectsWithTag("Player").empty() || !c.Shows(ui::window_keys::kHUDView)) {
              return StepOutcome::Going();
            }
            // The HUD's panels (the banners) slide in as the island shows: its picture is taken
            // once they stand still.
            if (c.Phase() == 1) c.SetPhase(2);
            if (c.FramesInPhase() < kPanelFrames) return StepOutcome::Going();
            c.Tell("ashore on " + c.SceneName());
            c.Milestone("island_hud");
            return StepOutcome::Done();
          }};
}

BotRoad FirstStretch() {
  return {ReachTheGame(),
          ChooseFirstLooks(),
          ClearTheScreen("clear the screen at home"),
          WalkOffTheIsland(),
          CloseMapAnnouncements(),
          SailToAnIsland(),
          GoAshore(),
          ClearTheScreen("clear the screen ashore"),
          WalkOffTheIsland(),
          CloseMapAnnouncements(),
          SailTo("Home island"),
          GoAshore(),
          ClearTheScreen("clear the screen at home again")};
}

}  // namespace cairn::bot
