#pragma once
// The where-to-find pop-up: every resource something needs (a recipe, a trade, a build
// container's upgrade), owned against needed, with where it comes from: the first recipe that
// makes it (dismantling left out), with its work bench's icon and, for an in-hand recipe, a
// button that selects it in the in-hand craft window while that window is shown; else the best
// location (lowest source order, then the most it yields); else "needs a scheme" or "later".
//
//   UiWindowsManager::Instance(world).GetOrCreate<RequiresSourcesView>().ShowForRecipe("rope_craft");

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"
#include "engine/scene/component.h"

namespace cairn {
class Location;
class RecipeDef;
namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class RequirementItem;

class ResourceSourcePanel final : public engine::Behaviour {
 public:
  ResourceSourcePanel() = default;
  ResourceSourcePanel(const ResourceSourcePanel& original);

  engine::Ref<RequirementItem> _element;
  engine::Ref<engine::Image> _sourceIcon;
  engine::Ref<engine::Text> _sourceTextWithIcon;
  engine::Ref<engine::Text> _sourceTextNoIcon;
  engine::Ref<engine::Button> _redirectToRecipeBtn;
  // Raised by the redirect button with the recipe it was last bound to.
  std::function<void()> OnClickInHandRecipe = [] {};

  void Draw(const std::string& id, int needed, const Location* location, const RecipeDef* recipeDef, int ownedCount);
};

class RequiresSourcesView final : public UiWindow<RequiresSourcesView, PopUp> {
 public:
  RequiresSourcesView() = default;
  RequiresSourcesView(const RequiresSourcesView& original);

  engine::Ref<ResourceSourcePanel> _resourceSourcePanelTemplate;
  engine::Ref<engine::Transform> _resourceSourcePanelsRoot;
  engine::Ref<engine::Button> _okBtn;
  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _modalBlocker;
  engine::Ref<engine::ScrollRect> _scroll;

  using Requirements = std::vector<std::pair<std::string, int>>;
  using CountGetter = std::function<int(const std::string&)>;

  void ShowForRecipe(const std::string& recipeId);
  void ShowForTrade(int tradeId);
  void ShowForBuildContainer(int buildContainerId);
  void Show(const Requirements& requirements, const CountGetter& countGetter);
  // Selects the recipe in the shown in-hand craft window and hides this pop-up; nothing when
  // that window is not shown or does not list it.
  void OnClickInHandRecipe(const RecipeDef& recipe);

  const std::vector<engine::Ref<ResourceSourcePanel>>& Elements() const { return _elements; }
  // Every location definition, by source order, then level (as sorted at the last showing).
  const std::vector<const Location*>& ActiveLocations() const { return _activeLocations; }

 protected:
  void Awake() override;
  void OnEnable() override { ShowWindow(); }

 private:
  void Close();
  std::vector<engine::Ref<ResourceSourcePanel>> _elements;
  std::vector<const Location*> _activeLocations;
};

}  // namespace cairn::ui
