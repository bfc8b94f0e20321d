// The road's pets: a wild pet of an island walked up to and taken in with the HUD's use button,
// the walk up to a thing and its use serving other stretches too.
#include <memory>
#include <string>
#include <utility>

#include "client/bot/bot_road.h"
#include "client/world/objects/island_points.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::bot {
namespace {

// Near enough for the HUD to aim its use at the thing.
constexpr float kUseDistance = 1.5f;
// Frames the screen gets after the use, for what it brings up.
constexpr int kAfterUseFrames = 60;

}  // namespace

BotStep WalkUpAndUse(std::string name, std::function<const engine::GameObject*(BotContext&)> find, std::string milestone) {
  struct Memory {
    bool Looked = false;
    bool Found = false;
    bool Tapped = false;
    size_t HeardBefore = 0;
  };
  auto memory = std::make_shared<Memory>();
  enum Phase { Seek = 0, Used = 1 };
  return {std::move(name), 12000, [memory, find = std::move(find), milestone = std::move(milestone)](BotContext& c) {
            if (!memory->Looked) {
              memory->Looked = true;
              memory->HeardBefore = c.ItemsHeard().size();
            }
            if (c.Phase() == Used) return c.FramesInPhase() > kAfterUseFrames ? StepOutcome::Done() : StepOutcome::Going();
            const engine::GameObject* thing = find(c);
            if (thing == nullptr) {
              c.Stick({0.0f, 0.0f});
              if (memory->Found && c.ItemsHeard().size() > memory->HeardBefore) {
                c.Tell("used; the inventory got " + c.ItemsHeard().back());
                if (!milestone.empty()) c.Milestone(milestone);
                c.SetPhase(Used);
                return StepOutcome::Going();
              }
              // What it gives may come a few frames after it went.
              if (memory->Found) {
                return c.FramesInPhase() > kAfterUseFrames * 2
                           ? StepOutcome::Fail("the thing went, and nothing came into the inventory")
                           : StepOutcome::Going();
              }
              return c.FramesInStep() > kAfterUseFrames * 5 ? StepOutcome::Fail("nothing of the kind stands here")
                                                            : StepOutcome::Going();
            }
            memory->Found = true;
            const engine::Vector3 at = thing->GetTransform().Position();
            const std::optional<float> away = c.FromPlayer(at);
            if (!away) return StepOutcome::Going();
            engine::GameObject* use = c.ElementIn("HUDView", "UseButton");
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
            c.SetPhase(Seek);
            return StepOutcome::Going();
          }};
}

BotStep TakeInAWildPet() {
  return WalkUpAndUse("take in a wild pet", [](BotContext& c) -> const engine::GameObject* {
    const auto pets = c.World().FindObjectsOfType<IslandPet>();
    return pets.empty() ? nullptr : &pets.front()->GetGameObject();
  }, "pet_taken_in");
}

BotRoad PetsStretch() { return {TakeInAWildPet()}; }

}  // namespace cairn::bot
