#pragma once
// The detail of one in-hand recipe: the product's icon, name, description and stat line, a
// requirement line per ingredient, and one of three buttons: craft, where-to-find (ingredients
// missing) or a blocked button saying why (no scheme, level too low, inventory full). Craft
// issues the in-hand craft command at once; the progress bar that follows only paces the player
// (the products are already in the inventory), and a tap while it runs does nothing.
//
//   view.SetModel(recipe);              // the build-mode window's way
//   view.Recipe = &recipe; view.Draw(); // the in-hand craft window's way

#include <functional>
#include <string>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {
class GameItemDef;
class RecipeDef;
struct StorageChangeEvent;
struct LevelUpEvent;
namespace in_hand_craft_events {
struct CraftCompleteEvent;
}
namespace engine {
class Button;
class Image;
class RectTransform;
class RichText;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class RequirementItem;

class InHandProgressBar final : public engine::Behaviour {
 public:
  InHandProgressBar() = default;
  InHandProgressBar(const InHandProgressBar& original);

  engine::Ref<engine::Image> _progressBar;
  engine::Ref<engine::RectTransform> _slider;
  engine::Ref<engine::RectTransform> _rectTransform;

  // Shows the bar and fills it linearly over the time; then calls onComplete and hides it. A new
  // run drops the old one's completion.
  void RunFilling(float timeInSeconds, std::function<void()> onComplete);
  bool IsShowing() const;

 private:
  async::Task<void> Fill(float timeInSeconds, std::function<void()> onComplete, async::CancellationToken stop);
  engine::Routine _filling;
};

class InHandRecipeView final : public engine::Behaviour {
 public:
  static constexpr const char* _itemStatFormat = "<voffset=-0.1em><size=120%>{0}</size></voffset> {1}{2}";
  static constexpr const char* _consumablesFormat = "<voffset=-0.1em><size=120%>{0}</size></voffset> {1}{2}    ";

  InHandRecipeView() = default;
  InHandRecipeView(const InHandRecipeView& original);

  engine::Ref<engine::Text> _productNameText;
  engine::Ref<engine::Text> _productDescription;
  engine::Ref<engine::RichText> _productStats;
  engine::Ref<engine::Image> _productIcon;
  std::vector<engine::Ref<RequirementItem>> _requirementItems;
  engine::Ref<engine::Button> _craftBtn;
  engine::Ref<engine::Button> _sourcesBtn;
  engine::Ref<engine::Button> _blockedBtn;
  engine::Ref<engine::Text> _blockedBtnText;
  engine::Ref<InHandProgressBar> _progressBar;
  bool _useShortBtnText = false;
  const RecipeDef* Recipe = nullptr;
  // After a craft command that succeeded.
  std::function<void(const RecipeDef&)> OnCraft = [](const RecipeDef&) {};

  void SetModel(const RecipeDef& recipe);
  void Draw();
  engine::Button* GetCraftBtn() const;

  // The short stat line of an item (consumable, armour, weapon; empty for anything else).
  static std::string ShortDescription(engine::World& world, const GameItemDef* item);

  void OnStorageChange(const StorageChangeEvent& e);
  void OnCraftComplete(const in_hand_craft_events::CraftCompleteEvent& e);
  void OnLevelUp(const LevelUpEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void DrawProduct();
  void DrawRequirements();
  void DrawButtons();
  void Craft();
  void Sources();
  Lifetime lifetime_;
};

}  // namespace cairn::ui
