#pragma once
// The quest window's template, built in code and registered under "UI/QuestUI" with its window
// type and its opener (the first tab with a badge, else the quests): the tab bar of the quest
// family, the list of quests grouped by category, and the info panel with the conditions, the
// regular and the premium reward and the claim button.
//
//   InstallQuestWindows(world);   // once per app, from the game's content installer

namespace cairn::engine {
class RectTransform;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

class ToggleGroupQuest;

void InstallQuestWindows(engine::World& world);
// How far below the top of a window of the family its content starts: the tab bar above it ends
// there.
inline constexpr float kQuestContentTop = 150;
// The family's tab bar at the top of a window's root, as every window of the family carries it.
ToggleGroupQuest& BuildQuestTabBar(engine::RectTransform& root);

}  // namespace cairn::ui
