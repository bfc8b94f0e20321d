#pragma once
// A recipe opened while an item window is up: the window steps aside for the level-up pop-up,
// which lists the new recipe.
//
//   CraftUIHelper::HandleRecipeOpenEvent<PlayerInventoryUI>(world, event);
//
// The pop-up is asked for by its key; without it the ask is logged and only the hiding happens.

#include <string>
#include <vector>

#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "logic/crafting/recipes_module.h"

namespace cairn::ui {

class LevelUpPopUp;
// The pop-up's parameters that list newly opened recipes.
struct LevelUpPopUpDataRecipes {
  using Window = LevelUpPopUp;
  std::vector<std::string> NewRecipes;
};
// The pop-up's parameters that list what opened at the levels above OldLvl up to NewLvl.
struct LevelUpPopUpData {
  using Window = LevelUpPopUp;
  int OldLvl = 0;
  int NewLvl = 0;
};
class LevelUpPopUp : public UiWindow<LevelUpPopUp>,
                     public ParametrizedWindow<LevelUpPopUpDataRecipes>,
                     public ParametrizedWindow<LevelUpPopUpData> {};

struct CraftUIHelper {
  template <class T>
  static void HandleRecipeOpenEvent(engine::World& world, const OnRecipeOpenEvent& event) {
    UiWindowsManager::Instance(world).Hide<T>();
    ShowWindowByKey(world, LevelUpPopUpDataRecipes{{event.Id}}, true, "a recipe opened over an item window");
  }
};

}  // namespace cairn::ui
