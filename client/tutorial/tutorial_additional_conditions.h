#pragma once
// What fits the tutorial to what the player has already done: for one step, whether to skip it,
// complete it at once, break it, restart the steps it needs, or let it start. Made at the
// controller's set-up, when it reads the two ids the tutorial takes from quests: the tool to craft
// (the craft condition of "Quest_Story_2") and the island of the first trip (the travel condition
// of the settings' travel quest). Quest data that does not name exactly one id throws
// std::runtime_error ("Incorrect configs", "Result is not assigned").

#include <string>

#include "logic/progression/action_types.h"

namespace cairn::client {

class TutorialController;
class TutorialStepData;

class TutorialAdditionalConditionsController {
 public:
  static constexpr const char* QuestId2 = "Quest_Story_2";

  explicit TutorialAdditionalConditionsController(TutorialController& controller);

  const std::string& ToolId() const { return _toolId; }
  std::string ToolRecipeId() const { return "recipe_" + _toolId; }
  const std::string& TravelLocationId() const { return _travelLocationId; }
  // The in-hand craft window is there with the tool's recipe selected (it is never made for this).
  bool IsTutorialToolSelected() const;

  void CheckAdditionalConditions(TutorialStepData& step, bool startTutorial);
  // The chest's steps (opening it, taking the weapon, closing it) skipped, and the steps after
  // them started as if they had been played: for a player who has the weapon already, has no
  // room for it, or finds the chest emptied.
  void PassTheChestSteps(TutorialStepData& opened);

 private:
  std::string ReadIdFromQuest(const std::string& questId, ActionType action) const;
  bool HaveToolResources() const;

  TutorialController* controller_;
  std::string _toolId;
  std::string _travelLocationId;
};

}  // namespace cairn::client
