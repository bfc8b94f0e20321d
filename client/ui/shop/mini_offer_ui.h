#pragma once
// A small window that sells a short list of shop entries for one purpose (keys for a locked
// object, fuel for the motorcycle), each with its own buy button. Any buy click closes it; the
// opener may set OnClose after showing it, to run once the window closes.
//
//   ShowWindowByKey(world, MiniOfferUIParameters{{"shop_fuel_can"}, titleKey, descriptionKey}, true, "who");
//   windows.Get<MiniOfferUI>()->OnClose = [&] { Recount(); };
//
// Each set-up makes the cells anew; each cell rolls its entry's first drop by a recorded command.

#include <functional>
#include <string>
#include <vector>

#include "client/ui/ui_window.h"

namespace cairn {
class ShopResource;
namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class MiniOfferUI;
class RewardElement;
class ShopElementButton;

struct MiniOfferUIParameters {
  using Window = MiniOfferUI;
  std::vector<std::string> OfferInfo;  // shop entry ids, in display order
  std::string TitleKey;
  std::string DescriptionKey;
};

class MiniOfferElement final : public engine::Behaviour {
 public:
  MiniOfferElement() = default;
  MiniOfferElement(const MiniOfferElement& original) = default;

  engine::Ref<ShopElementButton> _buyButton;
  engine::Ref<RewardElement> _rewardElement;
  std::function<void()> OnBuyButtonClicked;

  void Initialize(const ShopResource& shopResource);
  const ShopResource* Resource() const { return _shopResource; }

 private:
  const ShopResource* _shopResource = nullptr;
};

class MiniOfferUI final : public UiWindow<MiniOfferUI>, public ParametrizedWindow<MiniOfferUIParameters> {
 public:
  MiniOfferUI() = default;
  MiniOfferUI(const MiniOfferUI& original) = default;

  engine::Ref<MiniOfferElement> _offerElementsTemplate;
  engine::Ref<engine::RectTransform> _offerElementsContainer;
  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Text> _description;
  engine::Ref<engine::Button> _closeButton;
  std::function<void()> OnClose;

  void SetParameters(const MiniOfferUIParameters& parameters) override;
  void CreateOfferElement(const std::string& offerId);
  void CloseWindow();
  std::vector<MiniOfferElement*> Elements() const;

 protected:
  void Awake() override;
};

}  // namespace cairn::ui
