#pragma once
// The diary's templates, built in code: the window "UI/DiaryUI" (registered with its window type)
// with the family's tab bar, the chapter strip and its switch template, the chapter's header,
// the quest entry template, the reward cells and the all-rewards pop-up with its chapter block
// template; and the pictures they use.
//
//   InstallDiaryWindow(world);   // once per app, from the game's content installer

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::ui {

inline constexpr const char* kDiarySpecialSlotPicture = "UI/Sprites/diary_special_slot";
inline constexpr const char* kDiaryBattlePassButtonPicture = "UI/Sprites/diary_battle_pass_btn";

void InstallDiaryWindow(engine::World& world);

}  // namespace cairn::ui
