#pragma once
// The quest window's template, built in code and registered under "UI/QuestUI" with its window
// type and its opener (the first tab with a badge, else the quests): the tab bar of the quest
// family, the list of quests grouped by category, and the info panel with the conditions, the
// regular and the premium reward and the claim button.
//
//   InstallQuestWindows(world);   // once per app, from the game's content installer

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::ui {

void InstallQuestWindows(engine::World& world);

}  // namespace cairn::ui
