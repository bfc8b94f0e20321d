// The road at home: what the home offers a new game fetched as a person would (the shop's free
// gift, the mail), something crafted in hand from the HUD's craft window, a home bench used for a
// craft whose result is taken, and a buildable placed on the home grid in build mode.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/bot/bot_road.h"
#include "client/ui/build/build_mode_panel.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "logic/building/building_defs.h"

namespace cairn::bot {
namespace {

// Counted from the last phase change or close attempt, this is how long a step waits with its
// window gone before it counts as done. The bench step also waits this long after a repair before
// it uses the bench again.
constexpr int kHomeQuietFrames = 30;
// Frames a window gets to slide in and stand its buttons up, and a tap to be answered.
constexpr int kHomeSettleFrames = 20;
// How near (in the ground's units) the player walks to an object before using it.
constexpr float kUseReach = 1.3f;

// Height is left out, so an object whose origin sits above or below the player's still counts as
// reached: (0, 0, 0) and (3, 5, 4) are 5 apart here, not about 7.
float GroundDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The first object tagged as the player, or null when the scene has none; each caller tests for
// that before reading a position. It is looked up afresh on every call, so no pointer is kept from
// one frame to the next.
engine::GameObject* ThePlayer(BotContext& c) {
  const auto players = c.World().FindGameObjectsWithTag("Player");
  return players.empty() ? nullptr : players.front();
}

// The shop's cell of the entry (by its id, as its picture names it), standing on the open tab.
engine::GameObject* ShopCell(BotContext& c, const std::string& entry) {
  // Null stands for several cases alike: the shop is not showing, the open tab has no such entry,
  // or the entry's button cannot be pressed now. The caller reports them all as nothing to buy.
  if (!c.Shows(ui::window_keys::kShopUI)) return nullptr;
  auto* shop = ui::UiWindowsManager::Instance(c.World()).Get<ui::ShopUI>();
  if (shop == nullptr) return nullptr;
  for (const auto& ref : shop->ContentObjects()) {
    // The list holds references rather than plain pointers, so a cell may already be gone; such a
    // cell, or one with no resource set, is passed over.
    ui::BaseShopElement* cell = ref.Get();
    if (cell == nullptr || cell->Resource == nullptr || cell->Resource->Id != entry) continue;
    engine::Button* buy = cell->ClickButton();
    // A matching cell whose button is hidden or not interactable does not end the search, so a
    // later cell with the same id can still be returned.
    if (buy != nullptr && buy->GetGameObject().ActiveInHierarchy() && buy->IsInteractable()) return &buy->GetGameObject();
  }
  return nullptr;
}

// The shop's tab toggle whose label reads so.
engine::GameObject* ShopTab(BotContext& c, const std::string& shown) {
  // Tabs are matched by the text they show, so the name passed in has to be the label a player
  // reads and not an id. Hidden toggles are passed over even when their label fits.
  if (!c.Shows(ui::window_keys::kShopUI)) return nullptr;
  auto* shop = ui::UiWindowsManager::Instance(c.World()).Get<ui::ShopUI>();
  if (shop == nullptr || shop->_toggles.Get() == nullptr) return nullptr;
  for (const auto& toggle : shop->_toggles->_toggles) {
    if (toggle && toggle->GetGameObject().ActiveInHierarchy() && c.Reads(BotContext::TextOf(toggle->GetGameObject()), shown)) {
      return &toggle->GetGameObject();
    }
  }
  return nullptr;
}

// The build list's cell of the buildable (by its id, as its picture names it), standing.
engine::GameObject* BuildableCell(BotContext& c, const std::string& buildable) {
  // A cell without the element component or without an item is skipped, so null means that no
  // listed cell carries this id.
  for (engine::GameObject* cell : c.ElementsIn(ui::window_keys::kBuildingUI, "BuildableCell")) {
    const auto* element = cell->GetComponent<ui::BuildableObjectElement>();
    if (element != nullptr && element->Item != nullptr && element->Item->Id == buildable) return cell;
  }
  return nullptr;
}

}  // namespace

// Walks over every transform in the world and keeps the object nearest the player whose name
// starts with the prefix. With no player all distances count as 0, and since only a strictly
// smaller one replaces the best, the first match found is returned. Null means that nothing
// matches.
engine::GameObject* SceneObject(BotContext& c, const std::string& namePrefix) {
  engine::GameObject* player = ThePlayer(c);
  engine::GameObject* nearest = nullptr;
  float best = 0.0f;
  for (engine::Transform* transform : c.World().FindObjectsOfType<engine::Transform>()) {
    engine::GameObject* object = &transform->GetGameObject();
    // Searching backward from position 0 can only match at the very start, which makes this a
    // starts-with test: "furniture_box" also finds "furniture_box_2", but not "old_furniture_box".
    if (object->Name().rfind(namePrefix, 0) != 0) continue;
    const float d = player == nullptr ? 0.0f
                                      : engine::Vector3::Distance(player->GetTransform().Position(),
                                                                  object->GetTransform().Position());
    if (nearest == nullptr || d < best) {
      nearest = object;
      best = d;
    }
  }
  return nearest;
}

// Does one frame's worth of walking and is meant to be called each frame until it returns true.
// False covers both still on the way and no direction to be had this frame, so a caller cannot
// tell the two apart. It pushes straight at the point and does not step round obstacles as the
// fight's steering does.
bool WalkToward(BotContext& c, engine::Vector3 point, float reach) {
  engine::GameObject* player = ThePlayer(c);
  if (player == nullptr) return false;
  const engine::Vector3 at = player->GetTransform().Position();
  // Arrival is tested before anything is projected, so it is noticed even when the point does not
  // show on the screen. The stick is centred here, so callers need not let it go themselves.
  if (GroundDistance(at, point) <= reach) {
    c.Stick({0.0f, 0.0f});
    return true;
  }
  const auto from = c.OnScreen(at);
  const auto to = c.OnScreen(point);
  // Without both screen points there is no direction to take, and the stick is left as the last
  // call set it.
  if (!from || !to) return false;
  // The direction is taken between the two points on the screen and not in the scene, because the
  // stick is pushed in the screen's terms.
  engine::Vector2 way{to->x - from->x, to->y - from->y};
  const float length = std::hypot(way.x, way.y);
  // Two points that all but coincide on the screen give no usable direction, and dividing by such
  // a length would yield a huge or undefined push.
  if (length < 1e-3f) return false;
  // Scaled to length 1, so the push is equally strong near and far: a way of (30, 40) has length
  // 50 and becomes (0.6, 0.8).
  c.Stick({way.x / length, way.y / length});
  return false;
}

// Taps the window's own close button when it offers one, else presses back. The back press names
// no window, so it depends on this one being the one that back would close. Nothing is waited for
// here; ClosedAndQuiet checks afterwards that the window went.
void CloseHomeWindow(BotContext& c, std::string_view key) {
  if (engine::GameObject* close = c.ButtonIn(key, "CloseButton")) {
    c.TapOn(*close);
  } else {
    c.PressBack();
  }
}

// The shared last phase of the steps at home, called every frame. While the window shows, it is
// closed again each time the settle frames run out; once it is gone, the step is done when the
// phase has lasted longer than the quiet frames. With 20 and 30, a window still up at frame 21 is
// closed and the count restarts, and the step ends at frame 31 of the new count if the window
// stays away.
StepOutcome ClosedAndQuiet(BotContext& c, std::string_view window, int settleFrames, int quietFrames) {
  if (c.Shows(window)) {
    if (c.FramesInPhase() > settleFrames) {
      CloseHomeWindow(c, window);
      // Setting the same phase again restarts its frame count. Without this the close would be
      // repeated on every following frame, and the quiet time would be measured from before the
      // close.
      c.SetPhase(c.Phase());
    }
    return StepOutcome::Going();
  }
  return c.FramesInPhase() > quietFrames ? StepOutcome::Done() : StepOutcome::Going();
}

// Opens the shop, picks the tab once, then goes round Pick and Buying until the wanted number is
// bought, and closes the shop. The tab is not tapped again between purchases, so it has to stay
// open throughout. A count below 1 still buys once, as the count is first compared after a
// purchase.
BotStep BuyInTheShop(const std::string& tabShown, const std::string& entry, int times) {
  struct Memory {
    int Bought = 0;
    int CommandsBefore = 0;
  };
  // The step's function is called anew each frame, so what must last between calls lives behind a
  // shared pointer; copies of the function then work on the same counts.
  auto memory = std::make_shared<Memory>();
  enum Phase { Open = 0, Opening = 1, Tab = 2, Pick = 3, Buying = 4, Closing = 5 };
  return {"buy " + std::to_string(times) + " of " + entry + " in the shop", 4000, [memory, tabShown, entry, times](BotContext& c) {
            switch (c.Phase()) {
              case Open:
              case Opening:
                // Both opening phases go through the same helper. As long as it returns an
                // outcome, a failure included, that outcome is passed on; an empty result means
                // that the shop stands open and the tab can be chosen.
                if (auto waiting = OpenFromTheHud(c, "ShopButton", ui::window_keys::kShopUI, kHomeSettleFrames)) return *waiting;
                c.SetPhase(Tab);
                return StepOutcome::Going();
              case Tab: {
                engine::GameObject* tab = ShopTab(c, tabShown);
                if (tab == nullptr) return StepOutcome::Fail("the shop shows no tab \"" + tabShown + "\"");
                c.TapOn(*tab);
                c.SetPhase(Pick);
                return StepOutcome::Going();
              }
              case Pick: {
                // The tab's cells get time to appear after the tap. The same wait stands between
                // two purchases, so the cell is looked up again only after the list has had time
                // to change.
                if (c.FramesInPhase() < kHomeSettleFrames) return StepOutcome::Going();
                engine::GameObject* cell = ShopCell(c, entry);
                if (cell == nullptr) return StepOutcome::Fail("the tab \"" + tabShown + "\" shows no " + entry + " to buy");
                // Noted before the tap, so that a command run in answer to it is sure to raise the
                // count above this mark.
                memory->CommandsBefore = c.Commands();
                c.Tell("the cell of " + entry + " tapped");
                c.TapOn(*cell);
                c.SetPhase(Buying);
                return StepOutcome::Going();
              }
              case Buying: {
                // Bought once the shop's command ran; a pack's choice or a confirmation first.
                if (c.Commands() > memory->CommandsBefore && c.FrontWindow() == ui::window_keys::kShopUI) {
                  c.Tell("bought by " + c.LastCommand());
                  // Counted up first, then compared: with 3 wanted, the first and second purchase
                  // give 1 and 2 and go back to Pick, while the third gives 3 and goes on to close
                  // the shop.
                  if (++memory->Bought < times) {
                    c.SetPhase(Pick);
                    return StepOutcome::Going();
                  }
                  c.Milestone("shop_bought");
                  CloseHomeWindow(c, ui::window_keys::kShopUI);
                  c.SetPhase(Closing);
                  return StepOutcome::Going();
                }
                // Every tap below restarts this wait, so a window that is still sliding in or out
                // is not tapped a second time.
                if (c.FramesInPhase() < kHomeSettleFrames) return StepOutcome::Going();
                if (engine::GameObject* single = c.ElementIn(ui::window_keys::kMultiPackWindow, "Option1")) {
                  for (engine::GameObject* buy : c.ElementsIn(ui::window_keys::kMultiPackWindow, "BuyButton")) {
                    // Each choice of the pack may have a button of the same name, so only the one
                    // that sits beneath the first choice is tapped.
                    if (!buy->GetTransform().IsChildOf(single->GetTransform())) continue;
                    c.Tell("the pack's first choice");
                    c.TapOn(*buy);
                    c.SetPhase(Buying);
                    return StepOutcome::Going();
                  }
                }
                if (engine::GameObject* ok = c.ButtonIn(ui::window_keys::kConfirmBuyForInternalUi, "OkButton")) {
                  c.Tell("the price confirmed");
                  c.TapOn(*ok);
                  c.SetPhase(Buying);
                  return StepOutcome::Going();
                }
                // The 300 frames count from the last tap and not from the start of the purchase,
                // since the pack's choice and the confirmation each set the phase again.
                return c.FramesInPhase() > 300 ? StepOutcome::Fail(entry + " was not bought") : StepOutcome::Going();
              }
              default:
                return ClosedAndQuiet(c, ui::window_keys::kShopUI, kHomeSettleFrames, kHomeQuietFrames);
            }
          }};
}

// Claims one mail at a time by going back and forth between Claim and Claiming until no claim
// button is left. With three mails the fourth look finds none, and the step then checks that a
// mail command was heard before it closes the window. A mailbox with nothing to claim makes the
// step fail.
BotStep ClaimTheMail() {
  auto commandsBefore = std::make_shared<size_t>(0);
  enum Phase { Open = 0, Opening = 1, Claim = 2, Claiming = 3, Closing = 4 };
  return {"claim the mail", 3000, [commandsBefore](BotContext& c) {
            switch (c.Phase()) {
              case Open:
              case Opening:
                // The mark is taken before the helper can leave the Open phase, and not again
                // after that, so commands heard while the window opens already lie past it.
                if (c.Phase() == Open) *commandsBefore = c.CommandsHeard().size();
                if (auto waiting = OpenFromTheHud(c, "MailButton", ui::window_keys::kMailStorageUI, kHomeSettleFrames)) return *waiting;
                c.SetPhase(Claim);
                return StepOutcome::Going();
              case Claim: {
                // Each mail's claim in turn, until none stands.
                if (engine::GameObject* claim = c.ButtonIn(ui::window_keys::kMailStorageUI, "ClaimButton")) {
                  c.Tell("a mail claimed");
                  c.TapOn(*claim);
                  c.SetPhase(Claiming);
                  return StepOutcome::Going();
                }
                // A mail's items go into free slots as they are, which the inventory does not tell
                // as additions: the claims are the mail's commands.
                // Only the mail's own commands count: another screen's may come meanwhile.
                const std::string* claimed = c.HeardFrom(*commandsBefore, "MailStorageModule");
                // Reached only when no claim button is found, so it tells a mailbox that was
                // emptied just now from one that had nothing in it.
                if (claimed == nullptr) return StepOutcome::Fail("the mail held nothing to claim");
                // The text of a heard command may be empty, in which case a general word takes its
                // place in the message.
                c.Tell("claimed, the first by " + (claimed->empty() ? std::string("a command") : *claimed));
                CloseHomeWindow(c, ui::window_keys::kMailStorageUI);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              }
              case Claiming:
                // Gives the claimed mail time to leave the list; looking at once could find the
                // same button again.
                if (c.FramesInPhase() < kHomeSettleFrames) return StepOutcome::Going();
                c.SetPhase(Claim);
                return StepOutcome::Going();
              default:
                return ClosedAndQuiet(c, ui::window_keys::kMailStorageUI, kHomeSettleFrames, kHomeQuietFrames);
            }
          }};
}

// With a name, the recipe that reads so is chosen and crafted, or the step fails if the pockets
// cannot pay. With an empty name, the recipe already shown is tried first and then each cell in
// turn, until one offers its craft button.
BotStep CraftInHand(const std::string& shownName) {
  struct Memory {
    // The cell to tap next, and also the sign that a cell has been tapped at all: above 0, the
    // recipe on show is one this step chose.
    size_t NextCell = 0;
    size_t HeardBefore = 0;
  };
  auto memory = std::make_shared<Memory>();
  enum Phase { Open = 0, Opening = 1, Pick = 2, Look = 3, Crafting = 4, Closing = 5 };
  return {shownName.empty() ? std::string("craft in hand") : "craft " + shownName + " in hand", 3000,
          [memory, shownName](BotContext& c) {
            switch (c.Phase()) {
              case Open: {
                engine::GameObject* craft = c.ButtonIn(ui::window_keys::kHUDView, "CraftButton");
                // A HUD that does not offer the button yet is waited on here, not taken as a
                // failure.
                if (craft == nullptr) return StepOutcome::Going();
                c.Tell("the HUD's craft button");
                c.TapOn(*craft);
                c.SetPhase(Opening);
                return StepOutcome::Going();
              }
              case Opening:
                if (!c.Shows(ui::window_keys::kInHandCraftView)) {
                  // The window gets 60 frames to show, three times the settle time, before the tap
                  // counts as unanswered.
                  return c.FramesInPhase() > kHomeSettleFrames * 3 ? StepOutcome::Fail("the craft button opened no craft window")
                                                               : StepOutcome::Going();
                }
                if (c.FramesInPhase() < kHomeSettleFrames) return StepOutcome::Going();
                c.SetPhase(Pick);
                return StepOutcome::Going();
              case Pick: {
                // The recipe shown first may already be the one wanted and paid for.
                engine::GameObject* craft = c.ButtonIn(ui::window_keys::kInHandCraftView, "CraftButton");
                // The button being on offer is what tells that the recipe can be paid for. A named
                // recipe is accepted only after its cell was tapped, since the one shown at the
                // start may be another.
                if (craft != nullptr && (shownName.empty() || memory->NextCell > 0)) {
                  memory->HeardBefore = c.ItemsHeard().size();
                  c.Tell("a recipe the pockets pay for: crafted");
                  c.TapOn(*craft);
                  c.SetPhase(Crafting);
                  return StepOutcome::Going();
                }
                std::vector<engine::GameObject*> cells = c.ElementsIn(ui::window_keys::kInHandCraftView, "RecipeCell");
                if (!shownName.empty()) {
                  // A cell was tapped and still no craft button came, so the named recipe is out
                  // of reach. Other cells are not tried, unlike in the unnamed case.
                  if (memory->NextCell > 0) return StepOutcome::Fail("the pockets do not pay for " + shownName);
                  // Only the cells that read as the name are kept, so index 0 below is the first
                  // match and not the first cell of the window.
                  std::erase_if(cells, [&](const engine::GameObject* cell) { return !c.Reads(BotContext::TextOf(*cell), shownName); });
                  if (cells.empty()) return StepOutcome::Fail("the craft window shows no recipe " + shownName);
                }
                // The unnamed search ends here: with three recipes that cannot be paid for, cells
                // 0, 1 and 2 are tapped, and the fourth look finds the index at 3.
                if (memory->NextCell >= cells.size()) {
                  return StepOutcome::Fail("none of the " + std::to_string(cells.size()) +
                                           " recipes of the craft window can be crafted from the pockets");
                }
                c.TapOn(*cells[memory->NextCell++]);
                c.SetPhase(Look);
                return StepOutcome::Going();
              }
              case Look:
                // Half the settle time, 10 frames, is left for the window to show the tapped
                // recipe before its craft button is looked for.
                if (c.FramesInPhase() < kHomeSettleFrames / 2) return StepOutcome::Going();
                c.SetPhase(Pick);
                return StepOutcome::Going();
              case Crafting:
                if (c.ItemsHeard().size() <= memory->HeardBefore) return StepOutcome::Going();
                // The count noted before the tap is the index of the first item heard after it:
                // with 5 items before, the crafted one is at index 5.
                c.Tell("crafted: " + c.ItemsHeard()[memory->HeardBefore]);
                c.Milestone("craft_in_hand");
                CloseHomeWindow(c, ui::window_keys::kInHandCraftView);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              default:
                return ClosedAndQuiet(c, ui::window_keys::kInHandCraftView, kHomeSettleFrames, kHomeQuietFrames);
            }
          }};
}

// Walks to the nearest box of that name, holds the use button, taps take-all and waits for a
// command as the proof that something was taken. An empty box therefore ends in failure, either
// because no take-all is offered or because no command follows.
BotStep TakeAllFromAHomeBox(const std::string& boxPrefix) {
  auto commandsBefore = std::make_shared<int>(0);
  enum Phase { Walk = 0, Use = 1, Opening = 2, Taking = 3, Closing = 4 };
  return {"take all from the home box " + boxPrefix, 6000, [commandsBefore, boxPrefix](BotContext& c) {
            switch (c.Phase()) {
              case Walk: {
                // Looked up on every frame of the walk, so the target can change to another
                // matching box if that one becomes the nearer.
                engine::GameObject* box = SceneObject(c, boxPrefix);
                if (box == nullptr) return StepOutcome::Fail("no " + boxPrefix + " stands at home");
                if (!WalkToward(c, box->GetTransform().Position(), kUseReach)) return StepOutcome::Going();
                c.Tell("at the box " + box->Name());
                c.SetPhase(Use);
                return StepOutcome::Going();
              }
              case Use:
                // The player stands still for a moment before the use, as WalkToward let the stick
                // go only in the frame before this phase.
                if (c.FramesInPhase() < kHomeSettleFrames) return StepOutcome::Going();
                c.Tell("the use button held");
                c.HoldButton("Using", 90);
                c.SetPhase(Opening);
                return StepOutcome::Going();
              case Opening: {
                engine::GameObject* all = c.ButtonIn(ui::window_keys::kOtherStorageUI, "TakeAll");
                // A button that is missing and one that came too soon are treated alike: both
                // wait, and only after 300 frames does the step give up.
                if (all == nullptr || c.FramesInPhase() < kHomeSettleFrames) {
                  return c.FramesInPhase() > 300 ? StepOutcome::Fail("the use of the box opened no storage with a take-all")
                                                 : StepOutcome::Going();
                }
                *commandsBefore = c.Commands();
                c.Tell("the box's take-all");
                c.TapOn(*all);
                c.SetPhase(Taking);
                return StepOutcome::Going();
              }
              case Taking:
                // Any command run since the tap counts as the answer, so the number must be
                // strictly above the mark.
                if (c.Commands() <= *commandsBefore) {
                  return c.FramesInPhase() > 300 ? StepOutcome::Fail("the take-all took nothing") : StepOutcome::Going();
                }
                c.Tell("taken by " + c.LastCommand());
                c.SetPhase(Closing);
                return StepOutcome::Going();
              default:
                // A take-all that empties the box closes its window.
                return ClosedAndQuiet(c, ui::window_keys::kOtherStorageUI, kHomeSettleFrames, kHomeQuietFrames);
            }
          }};
}

namespace {

// A bench's use, as both its steps play it: with leaveRunning the craft is left running once the
// window shows it (its milestone picture then), else sped up or waited out and its result taken.
BotStep UseABench(std::string name, const std::string& benchPrefix, const std::string& repairWith,
                  const std::vector<std::string>& ingredients, const std::string& milestone, bool leaveRunning) {
  struct Memory {
    size_t HeardBefore = 0;
    // The index of the ingredient being put in, and at the same time of the slot it goes into.
    size_t NextIngredient = 0;
    int RepairDrags = 0;
    // Counts the drags for all ingredients together, retries included, and is not set back when
    // one is taken.
    int Drags = 0;
    size_t CellsBefore = 0;
    // Set while a drag awaits its verdict. It keeps the first look at the pockets from being
    // compared with a cell count that was never noted.
    bool Dragged = false;
    bool SpedUp = false;
  };
  auto memory = std::make_shared<Memory>();
  // A whole bench goes Walk, Use, Opening, Fill, Brewing, Taking, Closing. A broken one turns off
  // at Opening to Repair, Complete and Repaired, then comes back to Use and opens a second time. A
  // craft left running skips Taking.
  enum Phase { Walk = 0, Use = 1, Opening = 2, Repair = 3, Complete = 4, Repaired = 5, Fill = 6, Brewing = 7, Taking = 8,
               Closing = 9 };
  return {std::move(name), 20000, [memory, benchPrefix, repairWith, ingredients, milestone, leaveRunning](BotContext& c) {
            switch (c.Phase()) {
              case Walk: {
                engine::GameObject* bench = SceneObject(c, benchPrefix);
                if (bench == nullptr) return StepOutcome::Fail("no " + benchPrefix + " stands here");
                if (!WalkToward(c, bench->GetTransform().Position(), kUseReach)) return StepOutcome::Going();
                c.Tell("at the bench " + bench->Name());
                c.SetPhase(Use);
                return StepOutcome::Going();
              }
              case Use:
                // The stick let go and the aim settled on the bench before the use is held.
                if (c.FramesInPhase() < kHomeSettleFrames) return StepOutcome::Going();
                c.Tell("the use button held");
                c.HoldButton("Using", 90);
                c.SetPhase(Opening);
                return StepOutcome::Going();
              case Opening:
                // Which window the use opens tells the state of the bench: the repair's trade for
                // a broken one, the workbench for a whole one. Either must have had time to settle
                // before it is worked with.
                if (c.Shows(ui::window_keys::kTradeCompleteView) && c.FramesInPhase() > kHomeSettleFrames) {
                  c.Tell("the bench is broken: its repair asks for what it needs");
                  c.SetPhase(Repair);
                  return StepOutcome::Going();
                }
                if (c.Shows(ui::window_keys::kWorkBenchView) && c.FramesInPhase() > kHomeSettleFrames) {
                  c.SetPhase(Fill);
                  return StepOutcome::Going();
                }
                if (c.FramesInPhase() > 300) return StepOutcome::Fail("the use of the bench opened no window");
                return StepOutcome::Going();
              case Repair: {
                // The pockets' cells of the item dragged onto the repair's line until its complete
                // button replaces where-to-find; each drag gets the frames its answer takes.
                if (memory->RepairDrags > 0 && c.FramesInPhase() < kHomeSettleFrames) return StepOutcome::Going();
                // Looked for before any drag, so a repair whose needs are already met is completed
                // straight away and uses up none of the tries.
                if (engine::GameObject* complete = c.ButtonIn(ui::window_keys::kTradeCompleteView, "CompleteButton")) {
                  c.Tell("the repair's needs handed in: completed");
                  c.TapOn(*complete);
                  c.SetPhase(Complete);
                  return StepOutcome::Going();
                }
                // Four drags are allowed; the fifth round fails before it drags anything.
                if (++memory->RepairDrags > 4) return StepOutcome::Fail("the repair took in too little of the pockets' " + repairWith);
                // The cells are collected again each round, because an earlier drag may have
                // emptied or moved them.
                const std::vector<engine::GameObject*> cells = c.ItemCellsIn(ui::window_keys::kTradeCompleteView, repairWith);
                engine::GameObject* line = c.ElementIn(ui::window_keys::kTradeCompleteView, "Line0");
                if (cells.empty() || line == nullptr) {
                  return StepOutcome::Fail("the repair needs more than the pockets' " + repairWith);
                }
                const auto* from = cells.front()->GetComponent<engine::RectTransform>();
                const auto* to = line->GetComponent<engine::RectTransform>();
                c.Tell("the pockets' " + repairWith + " dragged onto the repair's line");
                c.Drag(from->WorldRect().Center(), to->WorldRect().Center(), 12);
                c.SetPhase(Repair);
                return StepOutcome::Going();
              }
              case Complete:
                // The tap on complete counts as answered once the window goes; using the bench
                // earlier would happen behind a window that is still open.
                if (c.Shows(ui::window_keys::kTradeCompleteView)) {
                  return c.FramesInPhase() > 300 ? StepOutcome::Fail("the repair's window stayed after its completion")
                                                 : StepOutcome::Going();
                }
                c.SetPhase(Repaired);
                return StepOutcome::Going();
              case Repaired:
                // Used again, now whole.
                if (c.FramesInPhase() < kHomeQuietFrames) return StepOutcome::Going();
                c.Tell("the bench repaired: used again");
                // Use adds its own wait, so about 50 frames pass between the repair's window
                // closing and the button being held again.
                c.SetPhase(Use);
                return StepOutcome::Going();
              case Fill: {
                // The ingredients into the bench's slots in turn, each dragged from the pockets
                // once the window holds still; a drag the bench did not take is tried again.
                static constexpr const char* kSlots[] = {"First", "Second"};
                // Twice the usual settle time, which serves both the window sliding in on the
                // first round and the bench's answer to a drag on the later ones.
                if (c.FramesInPhase() < kHomeSettleFrames * 2) return StepOutcome::Going();
                // Taken when the pockets show fewer cells of it (a whole stack goes in).
                if (memory->Dragged && c.ItemCellsIn(ui::window_keys::kWorkBenchView, ingredients[memory->NextIngredient]).size() <
                                           memory->CellsBefore) {
                  // With two cells of water before the drag and one after, water counts as taken
                  // and the next ingredient's turn comes. If the number is unchanged, the index
                  // stays and the same ingredient is dragged again.
                  ++memory->NextIngredient;
                }
                // Each drag is judged once; left set, the flag would have the next ingredient's
                // cells compared with the count of the one before.
                memory->Dragged = false;
                // Ends when every ingredient is in or both slots have had theirs; a third
                // ingredient in the list would not be dragged.
                if (memory->NextIngredient >= ingredients.size() || memory->NextIngredient >= std::size(kSlots)) {
                  c.SetPhase(Brewing);
                  return StepOutcome::Going();
                }
                // The tries are shared: two ingredients allow 6 drags in all, so one may take up
                // to 5 of them as long as the other goes in at once. The seventh fails.
                if (++memory->Drags > 3 * static_cast<int>(ingredients.size())) {
                  return StepOutcome::Fail("the bench took no " + ingredients[memory->NextIngredient] + " dragged into it");
                }
                const std::string& ingredient = ingredients[memory->NextIngredient];
                const std::vector<engine::GameObject*> cells = c.ItemCellsIn(ui::window_keys::kWorkBenchView, ingredient);
                engine::GameObject* slot = c.ElementIn(ui::window_keys::kWorkBenchView, kSlots[memory->NextIngredient]);
                if (cells.empty() || slot == nullptr) return StepOutcome::Fail("the bench's window shows no " + ingredient + " to put in");
                memory->HeardBefore = c.ItemsHeard().size();
                // Noted just before the drag, to be compared when this phase next comes round.
                memory->CellsBefore = cells.size();
                memory->Dragged = true;
                c.Tell("the pockets' " + ingredient + " dragged into the bench's slot " + kSlots[memory->NextIngredient]);
                c.Drag(cells.front()->GetComponent<engine::RectTransform>()->WorldRect().Center(),
                       slot->GetComponent<engine::RectTransform>()->WorldRect().Center(), 12);
                c.SetPhase(Fill);
                return StepOutcome::Going();
              }
              case Brewing: {
                if (c.FramesInPhase() < kHomeSettleFrames) return StepOutcome::Going();
                if (leaveRunning) {
                  // The milestone comes before the close, while the bench's window still shows the
                  // running craft.
                  c.Milestone(milestone);
                  c.Tell("the craft left running");
                  CloseHomeWindow(c, ui::window_keys::kWorkBenchView);
                  c.SetPhase(Closing);
                  return StepOutcome::Going();
                }
                // Looked for before the speed-up, so a craft that is already finished is taken and
                // not sped up.
                if (engine::GameObject* take = c.ButtonIn(ui::window_keys::kWorkBenchView, "Take")) {
                  c.Milestone(milestone);
                  // Set again here, so that only items heard after the tap count as the result.
                  memory->HeardBefore = c.ItemsHeard().size();
                  c.Tell("the result taken");
                  c.TapOn(*take);
                  c.SetPhase(Taking);
                  return StepOutcome::Going();
                }
                // A short craft is sped up for nothing; a longer one is waited out.
                if (!memory->SpedUp) {
                  if (engine::GameObject* coins = c.ButtonIn(ui::window_keys::kWorkBenchView, "SpeedUpCoins")) {
                    c.Tell("the craft sped up");
                    memory->SpedUp = true;
                    c.TapOn(*coins);
                  }
                }
                // There is no limit within this phase, as a long craft may take its time; the look
                // for the take button simply repeats on the next frame.
                return StepOutcome::Going();
              }
              case Taking:
                if (c.ItemsHeard().size() <= memory->HeardBefore) {
                  return c.FramesInPhase() > 300 ? StepOutcome::Fail("the take button gave nothing") : StepOutcome::Going();
                }
                c.Tell("taken: " + c.ItemsHeard()[memory->HeardBefore]);
                CloseHomeWindow(c, ui::window_keys::kWorkBenchView);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              default:
                return ClosedAndQuiet(c, ui::window_keys::kWorkBenchView, kHomeSettleFrames, kHomeQuietFrames);
            }
          }};
}

}  // namespace

// Sees the craft through to its result in the pockets. The repair item comes into play only if the
// bench turns out to be broken; with a whole one it is never looked for.
BotStep CraftOnAHomeBench(const std::string& benchPrefix, const std::string& repairWith,
                          const std::vector<std::string>& ingredients, const std::string& milestone) {
  return UseABench("craft on the home bench " + benchPrefix, benchPrefix, repairWith, ingredients, milestone, false);
}

// Ends with the craft still running, so no item is waited for and the result stays in the bench
// for a later visit.
BotStep StartACraftOnABench(const std::string& benchPrefix, const std::vector<std::string>& ingredients,
                            const std::string& milestone) {
  return UseABench("start a craft on the bench " + benchPrefix, benchPrefix, "", ingredients, milestone, true);
}

// Opens build mode, chooses the buildable, then tries cells of the grid from the nearest outward,
// applying the build on each until one takes it. A refusal goes back to Place only, since the
// preview is still there and the buildable need not be chosen again.
BotStep BuildOnTheHomeGrid(const std::string& buildable, const std::string& regionId, const std::string& milestone) {
  struct Memory {
    size_t NextCell = 0;
    int CommandsBefore = 0;
    std::string Cell;
  };
  auto memory = std::make_shared<Memory>();
  enum Phase { Open = 0, Opening = 1, Choose = 2, Chosen = 3, Place = 4, Placed = 5, Apply = 6, Closing = 7 };
  return {"build " + buildable + " on the home grid", 4000, [memory, buildable, regionId, milestone](BotContext& c) {
            switch (c.Phase()) {
              case Open: {
                engine::GameObject* open = c.ElementIn(ui::window_keys::kHUDView, "OpenBuildButton");
                if (open == nullptr) return StepOutcome::Fail("the HUD shows no build button at home");
                c.Tell("the HUD's build button");
                c.TapOn(*open);
                c.SetPhase(Opening);
                return StepOutcome::Going();
              }
              case Opening:
                // A window not yet showing and one still sliding in wait in the same branch; the
                // failure comes only after 300 frames.
                if (!c.Shows(ui::window_keys::kBuildingUI) || c.FramesInPhase() < kHomeSettleFrames) {
                  return c.FramesInPhase() > 300 ? StepOutcome::Fail("the build button opened no build mode") : StepOutcome::Going();
                }
                c.SetPhase(Choose);
                return StepOutcome::Going();
              case Choose: {
                engine::GameObject* cell = BuildableCell(c, buildable);
                if (cell == nullptr) return StepOutcome::Fail("the build list shows no " + buildable);
                c.TapOn(*cell);
                c.SetPhase(Chosen);
                return StepOutcome::Going();
              }
              case Chosen:
                if (c.FramesInPhase() < kHomeSettleFrames) return StepOutcome::Going();
                // The apply button is taken as the sign that the preview stands, since the grid is
                // not worth tapping without one.
                if (c.ButtonIn(ui::window_keys::kBuildingUI, "Apply") == nullptr) return StepOutcome::Fail("the choice of " + buildable + " made no preview");
                c.Tell("a buildable chosen: its preview stands");
                memory->NextCell = 0;
                c.SetPhase(Place);
                return StepOutcome::Going();
              case Place: {
                // A cell of the grid a few steps from the player (not the one they stand on),
                // tapped where the screen shows it; the next one when the build is refused there.
                engine::GameObject* player = ThePlayer(c);
                if (player == nullptr) return StepOutcome::Fail("no player at home");
                const engine::Vector3 at = player->GetTransform().Position();
                std::vector<std::pair<float, engine::GameObject*>> cells;
                for (engine::Transform* transform : c.World().FindObjectsOfType<engine::Transform>()) {
                  engine::GameObject& cell = transform->GetGameObject();
                  // The bracket belongs to the prefix, so a region whose name merely begins with
                  // this one is not taken in: "yard[" matches "yard[1,2]" but not
                  // "yard_back[1,2]".
                  if (cell.Name().rfind(regionId + "[", 0) != 0) continue;
                  const float d = GroundDistance(cell.GetTransform().Position(), at);
                  if (d >= 2.0f) cells.emplace_back(d, &cell);
                }
                // The list is built again on every try, so the index means the next cell only if
                // the order repeats. The player stands still meanwhile, and the stable sort keeps
                // cells at equal distance in the order they were found. With cells at 2.0, 2.2 and
                // 3.0, the second try takes the one at 2.2.
                std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                // At most six cells are tried, fewer when the region has fewer at that distance.
                // No matching cell at all ends here too, on the first try.
                if (memory->NextCell >= cells.size() || memory->NextCell >= 6) {
                  return StepOutcome::Fail("the grid of " + regionId + " took the build on none of the cells tried");
                }
                engine::GameObject* cell = cells[memory->NextCell++].second;
                const auto point = c.OnScreen(cell->GetTransform().Position());
                // A cell that cannot be projected ends the step at once; the cells after it are
                // not tried.
                if (!point) return StepOutcome::Fail("the grid's cell " + cell->Name() + " is not on the screen");
                // Only the name is kept for the messages of the later phases, so no pointer to the
                // cell has to outlive this frame.
                memory->Cell = cell->Name();
                c.Tell("the grid's cell " + memory->Cell + " tapped");
                c.Tap(*point);
                c.SetPhase(Placed);
                return StepOutcome::Going();
              }
              case Placed: {
                if (c.FramesInPhase() < kHomeSettleFrames) return StepOutcome::Going();
                engine::GameObject* apply = c.ButtonIn(ui::window_keys::kBuildingUI, "Apply");
                if (apply == nullptr) return StepOutcome::Fail("the preview went with the tap on " + memory->Cell);
                // Noted before the tap, for the comparison in the next phase.
                memory->CommandsBefore = c.Commands();
                c.Tell("the build applied");
                c.TapOn(*apply);
                c.SetPhase(Apply);
                return StepOutcome::Going();
              }
              case Apply:
                if (c.FramesInPhase() < kHomeSettleFrames) return StepOutcome::Going();
                // A build counts only when both signs agree: a command ran after the tap, and the
                // apply button is gone with the preview. If either is missing, the cell is taken
                // to have refused it.
                if (c.Commands() <= memory->CommandsBefore || c.ButtonIn(ui::window_keys::kBuildingUI, "Apply") != nullptr) {
                  // Refused there: the preview stays; the next cell.
                  c.Tell("no build on " + memory->Cell);
                  c.SetPhase(Place);
                  return StepOutcome::Going();
                }
                c.Tell("built on " + memory->Cell + " by " + c.LastCommand());
                c.Milestone(milestone);
                CloseHomeWindow(c, ui::window_keys::kBuildingUI);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              default:
                return ClosedAndQuiet(c, ui::window_keys::kBuildingUI, kHomeSettleFrames, kHomeQuietFrames);
            }
          }};
}

// Gathering comes before spending: the shop, the mail and the box fill the pockets first, because
// the craft in hand and the bench fail when the pockets lack what they ask for. Moving a craft
// ahead of these would leave it with only what the player already carries.
BotRoad HomeStretch() {
  // The crafts' and the build's experience bring level-ups and achievements over the HUD: each
  // is followed by a clear screen.
  return {BuyInTheShop("Free", "shop_free_fiber", 1),
          BuyInTheShop("Resources", "shop_wood_bundle", 3),
          ClaimTheMail(),
          CraftInHand("Wooden club"),
          ClearTheScreen("clear the screen after the craft in hand"),
          TakeAllFromAHomeBox("furniture_box"),
          CraftOnAHomeBench("factory_alchemy_table", "wood", {"food_water", "fiber"}),
          ClearTheScreen("clear the screen after the bench"),
          BuildOnTheHomeGrid("building_tier2_base", "location_home_opened_region"),
          ClearTheScreen("clear the screen after building")};
}

}  // namespace cairn::bot
