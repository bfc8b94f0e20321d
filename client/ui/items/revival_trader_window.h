#pragma once
// The revival trader's pop-up: the items the player lost at a death away from home, one tile
// each with its durability, and the ways to take them back: free while free uses are left, one
// random item for a watched rewarded advert while advert uses are left, or all for coins.
//
//   ShowWindowByKey(world, window_keys::kRevivalTraderUI, "the revival trader");
//
// Each showing rebuilds the buttons, the coins caption (the localised key with the price
// appended) and the tiles from the logic, reusing the tiles made before. The advert's reward
// comes only through the advert manager's revival-trader reward after a watched advert; without
// a ready advert the pop-up stays and says so (CanNotShowRevivalTraderAdsEvent).

#include <vector>

#include "client/world/objects/object_windows.h"

namespace cairn::engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

namespace loot_box {
class RewardElement;
}  // namespace loot_box

class RevivalTraderWindow final : public RevivalTraderUI {
 public:
  static constexpr const char* kPlacement = "DefaultPlacement";

  RevivalTraderWindow() = default;
  RevivalTraderWindow(const RevivalTraderWindow& original);

  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _freeButton;
  engine::Ref<engine::Button> _adsButton;
  engine::Ref<engine::Button> _coinsButton;
  engine::Ref<loot_box::RewardElement> _elementTemplate;
  engine::Ref<engine::Text> _coinsButtonText;
  engine::Ref<engine::RectTransform> _content;

  const std::vector<engine::Ref<loot_box::RewardElement>>& Elements() const { return _elements; }
  void OnFreeClick();
  void OnCoinsClick();
  void OnAdsClick();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Fill();

  std::vector<engine::Ref<loot_box::RewardElement>> _elements;
};

// The pop-up's template "UI/RevivalTraderUI" and its key.
void BuildRevivalTraderWindow(engine::GameObject& root);
void InstallRevivalTraderWindow(engine::World& world);

}  // namespace cairn::ui
