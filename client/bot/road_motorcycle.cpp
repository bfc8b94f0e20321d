// The road's motorcycle: the home's broken motorbike workshop repaired with what its repair asks
// (stones the shop gives, ropes from the islands), the motorcycle that takes its place mounted
// with the HUD's use button, ridden with the stick while the HUD's charge goes down, got off by the
// HUD's get-out button, and its bag opened with its charge panel. Everything is decided from what
// the screens and the scene show.
#include <functional>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/bot/bot_road.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace cairn::bot {
namespace {

// Frames a window gets to slide in and stand its buttons up, and a tap to be answered.
constexpr int kBikeSettleFrames = 20;
// The workshop's model and the motorcycle's, as the scene names their objects.
constexpr const char* kWorkshop = "factory_motorbike";
constexpr const char* kMotorcycle = "motorbike";
// Where the player stands to use a point of the bike: this far beyond it, away from the bike's
// middle (nearer to it than to the bike's other point), and how near that place is near enough.
constexpr float kPointStandOff = 0.6f;
constexpr float kPointReach = 0.35f;
constexpr float kWorkshopReach = 1.3f;

// What the HUD's charge reads while riding ("48%"); empty when it does not show.
std::string ChargeShown(BotContext& c) {
  engine::GameObject* charge = c.ElementIn(ui::window_keys::kHUDView, "ChargePercentage");
  return charge == nullptr ? std::string() : BotContext::TextOf(*charge);
}

bool Riding(BotContext& c) { return c.ElementIn(ui::window_keys::kHUDView, "MotorcycleGetOutButton") != nullptr; }

// A walk that goes around what holds it up: once the player has stood still a while, the stick
// is held square to the way for a stretch, to one side and then the other in turn.
struct Detour {
  engine::Vector3 Was;
  int64_t StillSince = 0;
  int64_t AsideUntil = -1;
  int Side = 1;
};

bool WalkAround(BotContext& c, Detour& walk, engine::Vector3 point, float reach) {
  const std::optional<engine::Vector3> at = c.PlayerAt();
  if (!at) return false;
  const int64_t now = c.FramesInStep();
  if (now < walk.AsideUntil) return false;
  if ((*at - walk.Was).SqrMagnitude() > 0.1f * 0.1f) {
    walk.Was = *at;
    walk.StillSince = now;
  } else if (now - walk.StillSince > 60) {
    // Square to the way over the ground, on the screen's axes as the stick reads them.
    const engine::Vector2 way{point.x - at->x, point.z - at->z};
    const float length = std::hypot(way.x, way.y);
    if (length > 1e-3f) {
      c.Tell(std::string("held up on the way: a step to the ") + (walk.Side > 0 ? "right" : "left"));
      c.Stick({way.y / length * static_cast<float>(walk.Side), -way.x / length * static_cast<float>(walk.Side)});
      walk.Side = -walk.Side;
      walk.AsideUntil = now + 45;
      walk.StillSince = now + 45;
      return false;
    }
  }
  return WalkToward(c, point, reach);
}

// The standing motorcycle's usable point of that name (the object the scene shows), or null.
engine::GameObject* BikePoint(BotContext& c, const std::string& point) {
  engine::GameObject* bike = SceneObject(c, kMotorcycle);
  if (bike == nullptr || bike->Name().rfind(kWorkshop, 0) == 0) return nullptr;
  for (engine::Transform* child : bike->GetTransform().Children()) {
    if (child->GetGameObject().Name() == point) return &child->GetGameObject();
  }
  return nullptr;
}

// Walked up to the bike's point, the use button held until done sees what it brings.
BotStep UseTheBikePoint(const std::string& name, const std::string& point, std::function<bool(BotContext&)> done,
                        std::string milestone) {
  enum Phase { Walk = 0, Use = 1, Waiting = 2 };
  auto tries = std::make_shared<int>(0);
  auto walk = std::make_shared<Detour>();
  return {name, 3000, [point, done, milestone, tries, walk](BotContext& c) {
            switch (c.Phase()) {
              case Walk: {
                engine::GameObject* at = BikePoint(c, point);
                if (at == nullptr) return StepOutcome::Fail("no motorcycle with its " + point + " stands at home");
                const engine::Vector3 middle = at->GetTransform().Parent()->Position();
                const engine::Vector3 spot = at->GetTransform().Position();
                engine::Vector3 out{spot.x - middle.x, 0.0f, spot.z - middle.z};
                const float length = std::hypot(out.x, out.z);
                if (length > 1e-3f) out = out * (kPointStandOff / length);
                if (!WalkAround(c, *walk, spot + out, kPointReach)) {
                  return c.FramesInPhase() > 1200 ? StepOutcome::Fail("the walk to the motorcycle's " + point + " got nowhere")
                                                  : StepOutcome::Going();
                }
                c.SetPhase(Use);
                return StepOutcome::Going();
              }
              case Use:
                // The stick let go and the aim settled on the point before the use is held.
                if (c.FramesInPhase() < kBikeSettleFrames) return StepOutcome::Going();
                if (++*tries > 3) return StepOutcome::Fail("the use of the motorcycle's " + point + " did nothing");
                c.Tell("at the motorcycle's " + point + ": the use button held");
                c.HoldButton("Using", 30);
                c.SetPhase(Waiting);
                return StepOutcome::Going();
              default:
                if (done(c)) {
                  if (!milestone.empty()) c.Milestone(milestone);
                  return StepOutcome::Done();
                }
                if (c.FramesInPhase() > 400) c.SetPhase(Walk);
                return StepOutcome::Going();
            }
          }};
}

}  // namespace

BotStep RepairTheMotorbikeWorkshop(const std::vector<std::string>& needs) {
  struct Memory {
    size_t Next = 0;
    int Drags = 0;
    std::shared_ptr<Detour> Walk = std::make_shared<Detour>();
  };
  auto memory = std::make_shared<Memory>();
  enum Phase { Walk = 0, Use = 1, Opening = 2, HandIn = 3, Complete = 4, Gone = 5 };
  return {"repair the motorbike workshop", 6000, [memory, needs](BotContext& c) {
            switch (c.Phase()) {
              case Walk: {
                engine::GameObject* workshop = SceneObject(c, kWorkshop);
                if (workshop == nullptr) return StepOutcome::Fail("no motorbike workshop stands at home");
                if (!WalkAround(c, *memory->Walk, workshop->GetTransform().Position(), kWorkshopReach)) {
                  return StepOutcome::Going();
                }
                c.Tell("at the workshop " + workshop->Name());
                c.SetPhase(Use);
                return StepOutcome::Going();
              }
              case Use:
                if (c.FramesInPhase() < kBikeSettleFrames) return StepOutcome::Going();
                c.Tell("the use button held");
                c.HoldButton("Using", 90);
                c.SetPhase(Opening);
                return StepOutcome::Going();
              case Opening:
                if (c.Shows(ui::window_keys::kTradeCompleteView) && c.FramesInPhase() > kBikeSettleFrames) {
                  c.Tell("the workshop is broken: its repair asks for what it needs");
                  c.SetPhase(HandIn);
                  return StepOutcome::Going();
                }
                return c.FramesInPhase() > 300 ? StepOutcome::Fail("the use of the workshop opened no window")
                                               : StepOutcome::Going();
              case HandIn: {
                // Each need's cells of the pockets dragged onto the repair's line until its complete
                // button replaces where-to-find; each drag gets the frames its answer takes.
                if (memory->Drags > 0 && c.FramesInPhase() < kBikeSettleFrames) return StepOutcome::Going();
                if (engine::GameObject* complete = c.ButtonIn(ui::window_keys::kTradeCompleteView, "CompleteButton")) {
                  c.Tell("the repair's needs handed in: completed");
                  c.TapOn(*complete);
                  c.SetPhase(Complete);
                  return StepOutcome::Going();
                }
                if (++memory->Drags > 4 * static_cast<int>(needs.size())) {
                  return StepOutcome::Fail("the repair took in too little of the pockets' " + needs[memory->Next % needs.size()]);
                }
                std::vector<engine::GameObject*> cells;
                while (memory->Next < needs.size() && (cells = c.ItemCellsIn(ui::window_keys::kTradeCompleteView, needs[memory->Next])).empty()) {
                  ++memory->Next;
                }
                // Each need onto its own line, the lines in the order of the needs.
                engine::GameObject* line = c.ElementIn(ui::window_keys::kTradeCompleteView, "Line" + std::to_string(memory->Next));
                if (cells.empty() || line == nullptr) return StepOutcome::Fail("the repair needs more than the pockets hold");
                c.Tell("the pockets' " + needs[memory->Next] + " dragged onto the repair's line " + std::to_string(memory->Next));
                c.Drag(cells.front()->GetComponent<engine::RectTransform>()->WorldRect().Center(),
                       line->GetComponent<engine::RectTransform>()->WorldRect().Center(), 12);
                c.SetPhase(HandIn);
                return StepOutcome::Going();
              }
              case Complete:
                if (c.Shows(ui::window_keys::kTradeCompleteView)) {
                  return c.FramesInPhase() > 300 ? StepOutcome::Fail("the repair's window stayed after its completion")
                                                 : StepOutcome::Going();
                }
                c.SetPhase(Gone);
                return StepOutcome::Going();
              default:
                // The workshop gives way to the motorcycle where it stood.
                if (BikePoint(c, "DriveInteractionPoint") != nullptr && SceneObject(c, kWorkshop) == nullptr) {
                  c.Tell("the workshop gave way to the motorcycle");
                  return StepOutcome::Done();
                }
                return c.FramesInPhase() > 300 ? StepOutcome::Fail("no motorcycle took the repaired workshop's place")
                                               : StepOutcome::Going();
            }
          }};
}

BotStep MountTheMotorcycle() {
  return UseTheBikePoint("mount the motorcycle", "DriveInteractionPoint",
                         [](BotContext& c) {
                           if (!Riding(c)) return false;
                           c.Tell("riding: the HUD shows the get-out button and the charge " + ChargeShown(c));
                           return true;
                         },
                         {});
}

BotStep RideTheMotorcycle() {
  struct Memory {
    std::string Before;
    bool Pictured = false;
  };
  auto memory = std::make_shared<Memory>();
  enum Phase { Read = 0, Ride = 1 };
  return {"ride the motorcycle", 2400, [memory](BotContext& c) {
            std::string* before = &memory->Before;
            if (!Riding(c)) return StepOutcome::Fail("not riding");
            switch (c.Phase()) {
              case Read:
                *before = ChargeShown(c);
                if (before->empty()) return StepOutcome::Fail("the HUD shows no charge while riding");
                c.Tell("full throttle on the stick from the charge " + *before);
                c.Stick({0.0f, 1.0f});
                c.SetPhase(Ride);
                return StepOutcome::Going();
              default: {
                // Driving spends the charge in stretches; two of them read off the HUD.
                const std::string now = ChargeShown(c);
                if (!memory->Pictured && c.FramesInPhase() >= 60) {
                  memory->Pictured = true;
                  c.Milestone("motorcycle_ride");
                }
                if (now != *before && c.FramesInPhase() > 60) {
                  c.Tell("the charge went from " + *before + " to " + now);
                  *before = now;
                  if (c.FramesInPhase() > 200) {
                    c.Stick({0.0f, 0.0f});
                    return StepOutcome::Done();
                  }
                }
                // The stick held again, in case a gesture let it go.
                if (c.FramesInPhase() % 30 == 0) c.Stick({0.0f, 1.0f});
                return c.FramesInPhase() > 1500 ? StepOutcome::Fail("the charge shown never went down while riding")
                                                : StepOutcome::Going();
              }
            }
          }};
}

BotStep GetOffTheMotorcycle() {
  auto taps = std::make_shared<int>(0);
  enum Phase { Slow = 0, Tap = 1, Off = 2 };
  return {"get off the motorcycle", 3000, [taps](BotContext& c) {
            switch (c.Phase()) {
              case Slow:
                // The stick let go; the bike rolls to a halt before the get-out is asked.
                if (c.FramesInPhase() < 90) {
                  c.Stick({0.0f, 0.0f});
                  return StepOutcome::Going();
                }
                c.SetPhase(Tap);
                return StepOutcome::Going();
              case Tap: {
                engine::GameObject* out = c.ElementIn(ui::window_keys::kHUDView, "MotorcycleGetOutButton");
                if (out == nullptr) return StepOutcome::Fail("the HUD shows no get-out button");
                if (++*taps > 5) return StepOutcome::Fail("every get-out was refused");
                c.Tell("the HUD's get-out button");
                c.TapOn(*out);
                c.SetPhase(Off);
                return StepOutcome::Going();
              }
              default:
                // A refused get-out (still too fast, the place taken) leaves the bike ridden.
                // Off once the get-out button has gone and the dismount's wait is over.
                if (!Riding(c) && c.PlayerAt() && c.FramesInPhase() > 240) {
                  c.Tell("off the motorcycle, on foot");
                  return StepOutcome::Done();
                }
                if (Riding(c) && c.FramesInPhase() > 60) c.SetPhase(Tap);
                return c.FramesInPhase() > 600 ? StepOutcome::Fail("the dismount never ended") : StepOutcome::Going();
            }
          }};
}

BotStep OpenTheMotorcycleBag() {
  return UseTheBikePoint(
      "open the motorcycle's bag and its charge", "BagInteractionPoint",
      [](BotContext& c) {
        if (!c.Shows(ui::window_keys::kMotorcycleBagUI) || c.ElementIn(ui::window_keys::kMotorcycleBagUI, "ChargeButton") == nullptr) return false;
        c.Tell("the bag's window shows its cells and the charge panel");
        return true;
      },
      "motorcycle_bag");
}

BotRoad MotorcycleStretch() {
  return {BuyInTheShop("Free", "shop_stone_pile", 1),
          ClaimTheMail(),
          RepairTheMotorbikeWorkshop({"stone", "rope"}),
          ClearTheScreen("clear the screen after the repair"),
          MountTheMotorcycle(),
          RideTheMotorcycle(),
          GetOffTheMotorcycle(),
          OpenTheMotorcycleBag(),
          ClearTheScreen("close the motorcycle's bag")};
}

}  // namespace cairn::bot
