// The road's pets: a wild pet of an island walked up to and taken in with the HUD's use button,
// the walk up to a thing and its use serving other stretches too; at home the pen crafted in hand
// and built on the home grid, the pet let out of the pockets into it, fed at its feeder, grown
// with coins and sent on guard from the pets window.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/bot/bot_road.h"
#include "client/character/components/aiming_target.h"
#include "client/ui/craft/work_bench_slot.h"
#include "client/ui/pets/pets_enclosure_view.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "engine/render/renderer.h"  // the pen's header holds mesh renderers it does not define
#include "client/world/building/pets_enclosure.h"
#include "client/world/objects/island_points.h"
#include "logic/pets/pets_state.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"

namespace cairn::bot {
namespace {

// Near enough for the HUD to aim its use at the thing.
constexpr float kUseDistance = 1.5f;
// Frames the screen gets after the use, for what it brings up.
constexpr int kAfterUseFrames = 60;
// Frames a window gets to stand its buttons up, and a tap to be answered.
constexpr int kPetsSettleFrames = 20;
// Frames a window or an answer is waited for before the step fails.
constexpr int kPetsWaitFrames = 300;
// How near the player walks to a home object before using it.
constexpr float kPetsUseReach = 1.3f;
// The pet item the road carries home.
constexpr const char* kPetItem = "lion_cub";

// The child of that name under the element, standing or not.
engine::GameObject* ChildNamed(engine::GameObject& parent, const std::string& name) {
  // The first element of that name ends the search, so a name used twice below the parent gives
  // the earlier one. Activity is not tested, and the steps that tap a button found this way check
  // ActiveInHierarchy themselves first.
  for (engine::RectTransform* rect : parent.GetComponentsInChildren<engine::RectTransform>()) {
    if (rect->GetGameObject().Name() == name) return &rect->GetGameObject();
  }
  return nullptr;
}

// The pets window's slots as it draws them.
std::vector<ui::PetStorageElement*> PetSlots(BotContext& c) {
  // An empty list means either that the window is not shown or that it has no active slots.
  // Callers cannot tell the two apart, and PetSlot turns both into null.
  std::vector<ui::PetStorageElement*> slots;
  ui::IUiWindow* window = c.Shows(ui::window_keys::kPetsMainUI) ? ui::WindowByKey(c.World(), ui::window_keys::kPetsMainUI, "the bot") : nullptr;
  if (window == nullptr) return slots;
  for (ui::PetStorageElement* slot : window->WindowObject().GetComponentsInChildren<ui::PetStorageElement>()) {
    // Slots that are built but inactive are left out, so what is returned can be tapped on the
    // screen.
    if (slot->GetGameObject().ActiveInHierarchy()) slots.push_back(slot);
  }
  return slots;
}

// The first slot of the storage that shows a pet.
ui::PetStorageElement* PetSlot(BotContext& c, PetStorageType storage) {
  // SendThePetOnGuard uses this in two ways: with Main to choose the pet it taps, and with Guard
  // to confirm that the pet has arrived.
  for (ui::PetStorageElement* slot : PetSlots(c)) {
    if (slot->StorageType == storage && slot->HasItem()) return slot;
  }
  return nullptr;
}

// The built pen's feeder, where its aim stands enabled.
const engine::GameObject* PenFeeder(BotContext& c) {
  // Null covers three cases: no pen in the world, a pen without a feeder target, and a target that
  // is not enabled. FeedThePet treats them alike and fails.
  const EnclosureInitializer* pen = c.World().FindObjectOfType<EnclosureInitializer>();
  const AimingTarget* feeder = pen == nullptr ? nullptr : pen->_feederTarget.Get();
  return feeder == nullptr || !feeder->Enabled() ? nullptr : &feeder->GetGameObject();
}

// The first three phases of a step that uses a home object: the walk up to it (phase 0), its use
// held once the aim has settled (1), the window awaited (2). Nothing once the window stands
// settled; until then the step's outcome.
std::optional<StepOutcome> WalkUpAndOpen(BotContext& c, engine::Vector3 at, std::string_view window) {
  // The caller must number its own phases to fit: 0 for the walk, 1 for the use and 2 for the
  // opening. It must set a later phase once it gets nullopt, since any phase other than 0 and 1
  // lands in the default branch here.
  switch (c.Phase()) {
    case 0:
      if (WalkToward(c, at, kPetsUseReach)) c.SetPhase(1);
      return StepOutcome::Going();
    case 1:
      // Reaching the thing is not enough to use it. The button is held from frame 20 of this
      // phase, which gives the aim time to find the object after the walk ends.
      if (c.FramesInPhase() < kPetsSettleFrames) return StepOutcome::Going();
      c.Tell("the use button held");
      c.HoldButton("Using", 90);
      c.SetPhase(2);
      return StepOutcome::Going();
    default:
      // Frames count from the hold, not from the window's appearance. A window that comes at frame
      // 5 is accepted at frame 40, one that comes at frame 100 at once, and one still missing at
      // frame 301 fails the step.
      if (c.Shows(window) && c.FramesInPhase() >= kPetsSettleFrames * 2) return std::nullopt;
      return c.FramesInPhase() > kPetsWaitFrames ? StepOutcome::Fail("the use opened no " + std::string(window)) : StepOutcome::Going();
  }
}

}  // namespace

// The thing is searched for again on each run, and its disappearance is the sign that the use
// worked. So find must return null once its thing is used up, and must keep returning something
// while the walk to it goes on. The phase stays at Seek through the walk and the taps, and becomes
// Used once the thing is gone and an item was heard.
BotStep WalkUpAndUse(std::string name, std::function<const engine::GameObject*(BotContext&)> find, std::string milestone) {
  struct Memory {
    bool Looked = false;
    // Tells a thing that was here and went from one that never stood here. The two cases have
    // different time limits and different failures.
    bool Found = false;
    bool Tapped = false;
    // Number of items heard before the step did anything. Growth beyond it shows that the use
    // brought something.
    size_t HeardBefore = 0;
  };
  // Held by shared pointer so that copies of the step's function work on the same state from one
  // frame to the next.
  auto memory = std::make_shared<Memory>();
  enum Phase { Seek = 0, Used = 1 };
  return {std::move(name), 12000, [memory, find = std::move(find), milestone = std::move(milestone)](BotContext& c) {
            // The count is taken on the first run and not when the step is built, because a road
            // builds its steps before it walks them, and earlier steps may add items in between.
            if (!memory->Looked) {
              memory->Looked = true;
              memory->HeardBefore = c.ItemsHeard().size();
            }
            // The milestone is already recorded here. The step only stays on for more than 60
            // frames, so that whatever the use brings up is on the screen before the next step
            // starts.
            if (c.Phase() == Used) return c.FramesInPhase() > kAfterUseFrames ? StepOutcome::Done() : StepOutcome::Going();
            const engine::GameObject* thing = find(c);
            if (thing == nullptr) {
              c.Stick({0.0f, 0.0f});
              // Both conditions are needed: without Found, an unrelated item would pass for a use.
              // With 3 items heard at the start, the fourth completes the use.
              if (memory->Found && c.ItemsHeard().size() > memory->HeardBefore) {
                c.Tell("used; the inventory got " + c.ItemsHeard().back());
                if (!milestone.empty()) c.Milestone(milestone);
                c.SetPhase(Used);
                return StepOutcome::Going();
              }
              // What it gives may come a few frames after it went.
              if (memory->Found) {
                // The last tap set the phase anew, so this wait normally runs from that tap: up to
                // 120 frames for the item to follow the thing's disappearance.
                return c.FramesInPhase() > kAfterUseFrames * 2
                           ? StepOutcome::Fail("the thing went, and nothing came into the inventory")
                           : StepOutcome::Going();
              }
              // Reached when nothing was ever found. The search goes on for 300 frames of the step
              // before it gives up, so a thing that appears late is still picked up.
              return c.FramesInStep() > kAfterUseFrames * 5 ? StepOutcome::Fail("nothing of the kind stands here")
                                                            : StepOutcome::Going();
            }
            memory->Found = true;
            const engine::Vector3 at = thing->GetTransform().Position();
            const std::optional<float> away = c.FromPlayer(at);
            // Without a distance, neither walking nor tapping can be decided, so the frame passes
            // with no input.
            if (!away) return StepOutcome::Going();
            engine::GameObject* use = c.ElementIn(ui::window_keys::kHUDView, "UseButton");
            // A missing use button counts as not being there yet. At a distance of 1.2 without a
            // button the player keeps walking towards the thing; the tap needs both the distance
            // and the button.
            if (*away > kUseDistance || use == nullptr) {
              c.StickToward(at);
              return StepOutcome::Going();
            }
            c.Stick({0.0f, 0.0f});
            // A use under way is let run before the button is tapped again.
            if (c.FramesInPhase() < kAfterUseFrames && memory->Tapped) return StepOutcome::Going();
            memory->Tapped = true;
            c.Tell("by " + thing->Name() + ": the use button tapped");
            c.TapOn(*use);
            // Seek is set again although it is already the phase: the 60 frames between taps count
            // from here. A thing that still stands after them is tapped again.
            c.SetPhase(Seek);
            return StepOutcome::Going();
          }};
}

BotStep TakeInAWildPet() {
  return WalkUpAndUse("take in a wild pet", [](BotContext& c) -> const engine::GameObject* {
    // The search runs again each frame, so no pointer to a pet is kept after the pet has been
    // taken in and its object is gone.
    const auto pets = c.World().FindObjectsOfType<IslandPet>();
    return pets.empty() ? nullptr : &pets.front()->GetGameObject();
  }, "pet_taken_in");
}

// Claim and Claiming alternate, one mail per round, until a look through the list finds nothing
// more to claim. A mail without the wanted names is therefore no failure: the window is closed and
// the step ends.
BotStep ClaimFromTheMail(std::vector<std::string> namesShown) {
  enum Phase { Open = 0, Opening = 1, Claim = 2, Claiming = 3, Closing = 4 };
  return {"claim what the pen needs from the mail", 2000, [namesShown = std::move(namesShown)](BotContext& c) {
            switch (c.Phase()) {
              case Open:
              case Opening:
                // The helper serves both opening phases and gives an outcome for as long as the
                // step has to wait. Nothing returned means that the mail is ready to be read.
                if (auto waiting = OpenFromTheHud(c, "MailButton", ui::window_keys::kMailStorageUI, kPetsSettleFrames)) return *waiting;
                c.SetPhase(Claim);
                return StepOutcome::Going();
              case Claim: {
                // The first mail whose name reads one of the names, claimed; none left, the mail closed.
                for (engine::GameObject* name : c.ElementsIn(ui::window_keys::kMailStorageUI, "Name")) {
                  // The name and the claim button are joined through the row that holds them.
                  // Searching the row and not the window keeps the tap on the mail whose name was
                  // read.
                  const engine::Transform* row = name->GetTransform().Parent();
                  const std::string shown = BotContext::TextOf(*name);
                  if (row == nullptr || std::none_of(namesShown.begin(), namesShown.end(),
                                                     [&](const std::string& name) { return c.Reads(shown, name); }))
                    continue;
                  engine::GameObject* claim = ChildNamed(row->GetGameObject(), "ClaimButton");
                  // A matching row whose button is absent or inactive is passed over. Were it
                  // tapped instead, the rounds would come back to it without end.
                  if (claim == nullptr || !claim->ActiveInHierarchy()) continue;
                  c.Tell("the mail holds \"" + shown + "\": claimed");
                  c.TapOn(*claim);
                  c.SetPhase(Claiming);
                  // One claim ends the look through the list, since the claim may change the rows.
                  // The next round reads them afresh.
                  return StepOutcome::Going();
                }
                CloseHomeWindow(c, ui::window_keys::kMailStorageUI);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              }
              case Claiming:
                if (c.FramesInPhase() < kPetsSettleFrames) return StepOutcome::Going();
                c.SetPhase(Claim);
                return StepOutcome::Going();
              default:
                return ClosedAndQuiet(c, ui::window_keys::kMailStorageUI, kPetsSettleFrames, kPetsSettleFrames);
            }
          }};
}

// A bench that is missing is a failure, but a bench without the item is not: the window is closed
// and the road goes on. The strings are captured by value, because the parameters are references
// that may be gone when the step runs.
BotStep TakeBackFromAHomeBench(const std::string& benchPrefix, const std::string& item) {
  auto cellsBefore = std::make_shared<size_t>(0);
  enum Phase { Walk = 0, Use = 1, Opening = 2, Drag = 3, Dragged = 4, Closing = 5 };
  return {"take the " + item + " back from " + benchPrefix, 3000, [cellsBefore, benchPrefix, item](BotContext& c) {
            switch (c.Phase()) {
              case Walk:
              case Use:
              case Opening: {
                // The bench is looked up again on each frame of the walk, the use and the opening,
                // so its position is current and no pointer is kept between frames.
                engine::GameObject* bench = SceneObject(c, benchPrefix);
                if (bench == nullptr) return StepOutcome::Fail("no " + benchPrefix + " stands at home");
                if (auto waiting = WalkUpAndOpen(c, bench->GetTransform().Position(), ui::window_keys::kWorkBenchView)) return *waiting;
                c.SetPhase(Drag);
                return StepOutcome::Going();
              }
              case Drag: {
                // The bench's ingredient slot that shows the item, dragged onto a free cell of the pockets.
                for (const char* slotName : {"First", "Second"}) {
                  engine::GameObject* slot = c.ElementIn(ui::window_keys::kWorkBenchView, slotName);
                  const auto* held = slot == nullptr ? nullptr : slot->GetComponentInChildren<ui::RefineryItemTouchHandler>();
                  // A slot may be absent, have no handler, be empty or hold something else. The
                  // item is compared only after the null checks before it.
                  if (held == nullptr || held->Item() == nullptr || held->Item()->Id != item) continue;
                  const std::vector<engine::GameObject*> free = c.ItemCellsIn(ui::window_keys::kWorkBenchView, "");
                  // Room is checked before the drag, so full pockets fail with their own message
                  // and not through the long wait after the drag.
                  if (free.empty()) return StepOutcome::Fail("the pockets have no room for the " + item);
                  *cellsBefore = c.ItemCellsIn(ui::window_keys::kWorkBenchView, item).size();
                  c.Tell("the bench's " + item + " dragged back into the pockets");
                  // Both ends are the centres of the elements' rectangles as they lie in this
                  // frame, so they must be read just before the drag.
                  c.Drag(slot->GetComponent<engine::RectTransform>()->WorldRect().Center(),
                         free.front()->GetComponent<engine::RectTransform>()->WorldRect().Center(), 12);
                  c.SetPhase(Dragged);
                  return StepOutcome::Going();
                }
                c.Tell("the bench holds no " + item);
                CloseHomeWindow(c, ui::window_keys::kWorkBenchView);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              }
              case Dragged:
                if (c.FramesInPhase() < kPetsSettleFrames) return StepOutcome::Going();
                // The drag counts as done when more cells show the item than before. With 1 such
                // cell at the start, 2 are needed. The drop goes to a free cell, which is why the
                // number of cells is what grows.
                if (c.ItemCellsIn(ui::window_keys::kWorkBenchView, item).size() <= *cellsBefore) {
                  return c.FramesInPhase() > kPetsWaitFrames ? StepOutcome::Fail("the pockets took no " + item + " back")
                                                             : StepOutcome::Going();
                }
                c.Tell("taken back by " + c.LastCommand());
                CloseHomeWindow(c, ui::window_keys::kWorkBenchView);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              default:
                return ClosedAndQuiet(c, ui::window_keys::kWorkBenchView, kPetsSettleFrames, kPetsSettleFrames);
            }
          }};
}

// Picking the cub and using it are separate taps, because the use button appears only once the
// cell is selected. From there the pop-up leads: it confirms the pet, its button sends the pet to
// the pen, and the inventory is closed after it has gone.
BotStep LetThePetIntoThePen() {
  struct Memory {
    int CommandsBefore = 0;
    // Taps on the inventory cell over the whole step, raised in Pick and read in Picked to limit
    // the tries.
    int Taps = 0;
  };
  auto memory = std::make_shared<Memory>();
  enum Phase { Open = 0, Opening = 1, Pick = 2, Picked = 3, Used = 4, Sending = 5, Closing = 6 };
  return {"let the pet into the pen", 3000, [memory](BotContext& c) {
            switch (c.Phase()) {
              case Open:
              case Opening:
                if (auto waiting = OpenFromTheHud(c, "BagButton", ui::window_keys::kPlayerInventoryUI, kPetsSettleFrames)) return *waiting;
                c.SetPhase(Pick);
                return StepOutcome::Going();
              case Pick: {
                const std::vector<engine::GameObject*> cells = c.ItemCellsIn(ui::window_keys::kPlayerInventoryUI, kPetItem);
                // This also ends the step if the cub vanishes between two tries, since Pick reads
                // the cells anew each time.
                if (cells.empty()) return StepOutcome::Fail(std::string("the inventory shows no ") + kPetItem);
                c.Tell(std::string("the inventory's ") + kPetItem + " tapped");
                c.TapOn(*cells.front());
                ++memory->Taps;
                c.SetPhase(Picked);
                return StepOutcome::Going();
              }
              case Picked: {
                if (c.FramesInPhase() < kPetsSettleFrames) return StepOutcome::Going();
                engine::GameObject* use = c.ButtonIn(ui::window_keys::kPlayerInventoryUI, "UseButton");
                if (use == nullptr) {
                  // A cell pairs its first press with its making on the wall clock: a tap that
                  // soon after the window came is a double tap, which selects nothing. Tapped again.
                  if (memory->Taps < 3) {
                    // Pick raises the count before this check, so the cell is tapped at most three
                    // times: misses after the first and second tap come back here, and the third
                    // fails.
                    c.SetPhase(Pick);
                    return StepOutcome::Going();
                  }
                  return StepOutcome::Fail(std::string("the inventory offers no use of the ") + kPetItem);
                }
                // Taken right before the tap, so that only commands sent after it can account for
                // the pop-up.
                memory->CommandsBefore = c.Commands();
                c.Tell("its use tapped");
                c.TapOn(*use);
                c.SetPhase(Used);
                return StepOutcome::Going();
              }
              case Used: {
                // The pen takes the pet in and the new pet's pop-up names it.
                engine::GameObject* send = c.ButtonIn(ui::window_keys::kNewPetPopUp, "SendToEnclosureButton");
                // The pop-up is left to settle for 20 frames even when its button is there at
                // once. The wait ends in failure after 300.
                if (send == nullptr || c.FramesInPhase() < kPetsSettleFrames) {
                  return c.FramesInPhase() > kPetsWaitFrames ? StepOutcome::Fail("the use brought no new pet's pop-up")
                                                             : StepOutcome::Going();
                }
                // The pop-up alone does not prove that the pet was taken in; a command must have
                // gone out since the use was tapped.
                if (c.Commands() <= memory->CommandsBefore) return StepOutcome::Fail("a new pet's pop-up without a command");
                c.Tell("a new pet by " + c.LastCommand() + ": sent to the pen");
                c.Milestone("pet_in_pen");
                c.TapOn(*send);
                c.SetPhase(Sending);
                return StepOutcome::Going();
              }
              case Sending:
                // The pop-up must be gone before the inventory behind it is closed, or the closing
                // would meet the wrong window in front.
                if (c.Shows(ui::window_keys::kNewPetPopUp)) {
                  return c.FramesInPhase() > kPetsWaitFrames ? StepOutcome::Fail("the new pet's pop-up stayed")
                                                             : StepOutcome::Going();
                }
                CloseHomeWindow(c, ui::window_keys::kPlayerInventoryUI);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              default:
                return ClosedAndQuiet(c, ui::window_keys::kPlayerInventoryUI, kPetsSettleFrames, kPetsSettleFrames);
            }
          }};
}

// Fill, Filled and Feeding form a loop, run once for each provision that the pockets hold. One
// provision is enough for success; none at all is a failure. The feeder's window is left open at
// the end, since SendThePetOnGuard starts from its pets tab.
BotStep FeedThePet() {
  struct Memory {
    // Index of the provision in hand. It stays put through Filled and Feeding, which read
    // kProvisions with it, and moves on after the feeder's command was heard.
    size_t Next = 0;
    // Feeders actually used. It separates an end with something given from an end where each
    // provision was skipped.
    int Fed = 0;
    size_t CommandsBefore = 0;
  };
  auto memory = std::make_shared<Memory>();
  // What the pockets may hold for each feeder: food, then drink.
  static const std::pair<const char*, const char*> kProvisions[] = {{"food_meat_fried", "FoodFeeder"},
                                                                    {"food_water", "WaterFeeder"}};
  enum Phase { Walk = 0, Use = 1, Opening = 2, Fill = 3, Filled = 4, Feeding = 5, Done = 6 };
  return {"feed the pet at the pen's feeder", 6000, [memory](BotContext& c) {
            switch (c.Phase()) {
              case Walk:
              case Use:
              case Opening: {
                const engine::GameObject* feeder = PenFeeder(c);
                if (feeder == nullptr) return StepOutcome::Fail("no pen with a feeder stands at home");
                if (auto waiting = WalkUpAndOpen(c, feeder->GetTransform().Position(), ui::window_keys::kEnclosureFeederUI)) return *waiting;
                c.SetPhase(Fill);
                return StepOutcome::Going();
              }
              case Fill: {
                // Each provision the pockets hold dragged onto its feeder's slot.
                for (; memory->Next < std::size(kProvisions); ++memory->Next) {
                  // The loop resumes at Next and does not start over. With water but no fried
                  // meat, index 0 is skipped and index 1 is dragged; after the feeding Next is 2,
                  // the loop ends, and Fed at 1 lets the step succeed.
                  const auto& [item, feederName] = kProvisions[memory->Next];
                  const std::vector<engine::GameObject*> cells = c.ItemCellsIn(ui::window_keys::kEnclosureFeederUI, item);
                  engine::GameObject* feeder = c.ElementIn(ui::window_keys::kEnclosureFeederUI, feederName);
                  engine::GameObject* slot = feeder == nullptr ? nullptr : ChildNamed(*feeder, "FeederSlot");
                  // An item the pockets lack, or a feeder without its slot, is skipped and not
                  // failed.
                  if (cells.empty() || slot == nullptr) continue;
                  c.Tell(std::string("the pockets' ") + item + " dragged onto the " + feederName);
                  c.Drag(cells.front()->GetComponent<engine::RectTransform>()->WorldRect().Center(),
                         slot->GetComponent<engine::RectTransform>()->WorldRect().Center(), 12);
                  c.SetPhase(Filled);
                  return StepOutcome::Going();
                }
                if (memory->Fed == 0) return StepOutcome::Fail("the pockets hold nothing the feeders take");
                c.Milestone("pet_fed");
                c.SetPhase(Done);
                return StepOutcome::Going();
              }
              case Filled: {
                if (c.FramesInPhase() < kPetsSettleFrames) return StepOutcome::Going();
                engine::GameObject* feeder = c.ElementIn(ui::window_keys::kEnclosureFeederUI, kProvisions[memory->Next].second);
                engine::GameObject* use = feeder == nullptr ? nullptr : ChildNamed(*feeder, "UseButton");
                // The feeder's own use button shows whether the drag worked: if it is not active
                // 20 frames later, the slot took nothing.
                if (use == nullptr || !use->ActiveInHierarchy()) {
                  return StepOutcome::Fail(std::string("the ") + kProvisions[memory->Next].second + " took nothing to give");
                }
                // Kept as a position in the list of commands heard, from which Feeding searches
                // for the one this tap causes.
                memory->CommandsBefore = c.CommandsHeard().size();
                c.TapOn(*use);
                c.SetPhase(Feeding);
                return StepOutcome::Going();
              }
              case Feeding: {
                // Only the pets' own command counts: another screen's may come meanwhile.
                const std::string* given = c.HeardFrom(memory->CommandsBefore, "PetsModule");
                // Even a command heard at once waits until frame 20, so the window has answered
                // before the next drag starts.
                if (given == nullptr || c.FramesInPhase() < kPetsSettleFrames) {
                  return c.FramesInPhase() > kPetsWaitFrames ? StepOutcome::Fail("the feeder's use sent nothing")
                                                             : StepOutcome::Going();
                }
                c.Tell(std::string("the ") + kProvisions[memory->Next].second + " given by " + (given->empty() ? std::string("a command") : *given));
                ++memory->Fed;
                // Raised after the message, which still names the provision by this index. Without
                // it, Fill would offer the same provision again.
                ++memory->Next;
                c.SetPhase(Fill);
                return StepOutcome::Going();
              }
              default:
                return c.FramesInPhase() > kPetsSettleFrames ? StepOutcome::Done() : StepOutcome::Going();
            }
          }};
}

// Grow is the hub: a raise button is taken first, then a speed-up, and with neither the pet counts
// as grown. Each paid speed-up returns to Grow, so a pet with several stages left goes round once
// for each. Later phases act on the card of the pet tapped in Select, so nothing in between may
// change the selection.
BotStep SendThePetOnGuard() {
  auto commandsBefore = std::make_shared<int>(0);
  enum Phase { Open = 0, Opening = 1, Select = 2, Grow = 3, Growing = 4, Raising = 5, Guard = 6, Guarding = 7,
               Closing = 8 };
  return {"grow the pet and send it on guard", 6000, [commandsBefore](BotContext& c) {
            switch (c.Phase()) {
              case Open: {
                // From the feeder window its pets tab; else the pets window is already in front.
                if (c.Shows(ui::window_keys::kPetsMainUI)) {
                  c.SetPhase(Opening);
                  return StepOutcome::Going();
                }
                engine::GameObject* tab = c.ButtonIn(ui::window_keys::kEnclosureFeederUI, "PetsTab");
                // This step opens no window from the world itself. It needs the feeder's window or
                // the pets window to be in front already.
                if (tab == nullptr) return StepOutcome::Fail("no pets tab stands in front");
                c.TapOn(*tab);
                c.SetPhase(Opening);
                return StepOutcome::Going();
              }
              case Opening:
                if (!c.Shows(ui::window_keys::kPetsMainUI) || c.FramesInPhase() < kPetsSettleFrames) {
                  return c.FramesInPhase() > kPetsWaitFrames ? StepOutcome::Fail("the pets tab opened no pets window")
                                                             : StepOutcome::Going();
                }
                c.SetPhase(Select);
                return StepOutcome::Going();
              case Select: {
                ui::PetStorageElement* pet = PetSlot(c, PetStorageType::Main);
                // Looks at the pen's storage alone, so a pet already on guard does not satisfy it.
                if (pet == nullptr) return StepOutcome::Fail("the pets window shows no pet in the pen");
                c.Tell("the pen's pet tapped");
                c.TapOn(pet->GetGameObject());
                c.SetPhase(Grow);
                return StepOutcome::Going();
              }
              case Grow: {
                if (c.FramesInPhase() < kPetsSettleFrames) return StepOutcome::Going();
                // Asked before the speed-up, so a pet that is ready to be raised costs no further
                // coins.
                if (engine::GameObject* raise = c.ButtonIn(ui::window_keys::kPetsMainUI, "RaiseButton")) {
                  c.Tell("grown: raised");
                  c.TapOn(*raise);
                  c.SetPhase(Raising);
                  return StepOutcome::Going();
                }
                engine::GameObject* speedUp = c.ButtonIn(ui::window_keys::kPetsMainUI, "SpeedUpButton");
                if (speedUp == nullptr) {
                  // Grown already: on to the guard.
                  c.SetPhase(Guard);
                  return StepOutcome::Going();
                }
                *commandsBefore = c.Commands();
                c.Tell("the growth sped up for coins");
                c.TapOn(*speedUp);
                c.SetPhase(Growing);
                return StepOutcome::Going();
              }
              case Growing:
                if (c.FramesInPhase() < kPetsSettleFrames) return StepOutcome::Going();
                // Two signs of an unpaid speed-up: a dialog with a no button came up, or no
                // command went out since the tap. If the count was 7 before, it must now be at
                // least 8.
                if (c.ButtonInDialog("NoButton") != nullptr || c.Commands() <= *commandsBefore) {
                  return StepOutcome::Fail("the growth's speed-up was not paid: coins short");
                }
                c.Tell("sped up by " + c.LastCommand());
                c.SetPhase(Grow);
                return StepOutcome::Going();
              case Raising:
                if (c.FramesInPhase() < kPetsSettleFrames) return StepOutcome::Going();
                // The raise is confirmed by its button leaving the card, for which up to 300
                // frames are allowed.
                if (c.ButtonIn(ui::window_keys::kPetsMainUI, "RaiseButton") != nullptr) {
                  return c.FramesInPhase() > kPetsWaitFrames ? StepOutcome::Fail("the raise left the pet a cub")
                                                             : StepOutcome::Going();
                }
                c.SetPhase(Guard);
                return StepOutcome::Going();
              case Guard: {
                // The grown pet, still selected, sent on guard with its card's button.
                if (c.FramesInPhase() < kPetsSettleFrames) return StepOutcome::Going();
                engine::GameObject* guard = c.ButtonIn(ui::window_keys::kPetsMainUI, "SetGuardButton");
                if (guard == nullptr) return StepOutcome::Fail("the grown pet's card offers no guard");
                c.Tell("the card's guard button tapped");
                c.TapOn(*guard);
                c.SetPhase(Guarding);
                return StepOutcome::Going();
              }
              case Guarding:
                if (c.FramesInPhase() < kPetsSettleFrames) return StepOutcome::Going();
                // The tap is not taken as proof: a slot of the guard storage has to show a pet
                // before the milestone is recorded.
                if (PetSlot(c, PetStorageType::Guard) == nullptr) {
                  return c.FramesInPhase() > kPetsWaitFrames ? StepOutcome::Fail("the guard took no pet")
                                                             : StepOutcome::Going();
                }
                c.Tell("on guard by " + c.LastCommand());
                c.Milestone("pets");
                CloseHomeWindow(c, ui::window_keys::kPetsMainUI);
                c.SetPhase(Closing);
                return StepOutcome::Going();
              default:
                return ClosedAndQuiet(c, ui::window_keys::kPetsMainUI, kPetsSettleFrames, kPetsSettleFrames);
            }
          }};
}

// The order carries the supplies. The mail gives the cub, the alchemy table gives back the water
// that one feeder takes, and the pen must stand before the cub is let in. SendThePetOnGuard
// directly follows FeedThePet because it needs the window left open there; a clear screen between
// them would close it.
BotRoad PetsStretch() {
  // Level-ups and achievements of the crafts and the build come over the HUD: each is followed by
  // a clear screen. The pen goes up before the fire is used: built where the player stood by the
  // fire, its feeder would share the fire's aim.
  return {ClaimFromTheMail({"Lion cub", "Wood"}),
          TakeBackFromAHomeBench("factory_alchemy_table", "food_water"),
          CraftInHand("Pet enclosure"),
          ClearTheScreen("clear the screen after the pen's craft"),
          BuildOnTheHomeGrid("pet_enclosure_lvl_1", "location_home_opened_region", "pen_built"),
          ClearTheScreen("clear the screen after the pen's build"),
          CraftOnAHomeBench("factory_fire_lvl_1", "wood", {}, "fire_meat"),
          ClearTheScreen("clear the screen after the fire"),
          LetThePetIntoThePen(),
          ClearTheScreen("clear the screen after the new pet"),
          FeedThePet(),
          SendThePetOnGuard(),
          ClearTheScreen("clear the screen after the guard")};
}

}  // namespace cairn::bot
