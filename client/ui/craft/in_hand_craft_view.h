#pragma once
// The in-hand craft window: every opened in-hand recipe (not hidden, of a type), by level,
// grouped by type, with the selected one's detail from which it is crafted. The first showing
// selects the first survival recipe; the selection stays between openings. Selecting a recipe
// the player may make and has not looked at marks it as watched (one command). The window opens
// by its key "InHandCraftView", whose opener is Show.
//
//   UiWindowsManager::Instance(world).GetOrCreate<InHandCraftView>().Show();
//   craft.SelectRecipeWithDelay("rope_craft");   // one frame later; the last ask of a frame wins

#include <map>
#include <string>
#include <vector>

#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "core/records/value_types.h"
#include "engine/scene/component.h"

namespace cairn {
class RecipeCraft;
struct LevelUpEvent;
struct OnRecipeWatchEvent;
namespace engine {
class Button;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CounterUnit;
class CraftElementLayout;
class CraftRecipe;
class InHandRecipeView;

class InHandCraftView final : public UiWindow<InHandCraftView>, public IBackButtonHandler {
 public:
  InHandCraftView() = default;
  InHandCraftView(const InHandCraftView& original);

  engine::Ref<CraftRecipe> _elementTemplate;
  engine::Ref<engine::Transform> _elementsRoot;
  engine::Ref<InHandRecipeView> _recipeView;
  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<CraftElementLayout> _craftElementLayout;

  void Show();
  bool SelectRecipe(const std::string& recipeId);
  void SelectRecipeWithDelay(const std::string& recipeId);
  bool IsSelected(const std::string& recipeId) const;
  CraftRecipe* GetElement(const std::string& recipeId) const;
  engine::Button* GetCraftBtn() const;
  engine::Button* GetCloseBtn() const;
  void HandleBackButton() override;

  CraftRecipe* CurrentElement() const;
  const std::vector<engine::Ref<CraftRecipe>>& Elements() const { return _elements; }
  const std::vector<const RecipeCraft*>& RecipeDefs() const { return _recipeDefs; }

  void OnRecipeWatch(const OnRecipeWatchEvent& e);
  void OnLevelUp(const LevelUpEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void DrawList();
  void Select(CraftRecipe& cell);
  void RefreshSelectedMarker();
  async::Task<void> DelaySelect(std::string recipeId, async::CancellationToken stop);

  engine::Ref<CraftRecipe> _currentElement;
  std::vector<engine::Ref<CraftRecipe>> _elements;
  std::vector<const RecipeCraft*> _recipeDefs;
  // Insertion order kept: the list's order.
  std::vector<std::pair<int32_t, engine::Ref<CraftRecipe>>> _craftElements;
  engine::Routine _delaySelect;
  Lifetime lifetime_;
};

// The HUD's craft button: opens the in-hand craft window.
class CraftButton final : public engine::Behaviour {
 public:
  CraftButton() = default;
  CraftButton(const CraftButton& original);
  engine::Ref<engine::Button> _button;

 protected:
  void Start() override;
};

// Registers the in-hand craft window ("UI/InHandCraftView", its key and Show as its opener), the
// where-to-find pop-up ("UI/RequiresSourcesView") and their parts.
void InstallInHandCraft(engine::World& world);

}  // namespace cairn::ui
