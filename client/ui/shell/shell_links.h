#pragma once
// The windows and services that the shell's dialogs open but that are written elsewhere: the
// shop window (found by its window type "ShopUI"), the energy dialog (made from its template
// "UI/NotEnoughEnergyDialog", outside the window manager) and the client's advert manager (the
// world's, once it has registered itself).
//
//   OpenShopWithType(world, Shop::ShopType::Imperials);
//   SetAdvertisementManager(world, adverts);              // the advert manager, at its start
//   if (auto* adverts = FindAdvertisementManager(world)) adverts->ShowRewarded(VideoReward::Energy, "DefaultPlacement");

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/ads/advertisement_types.h"
#include "engine/scene/component.h"

namespace cairn::engine {
class World;
}

namespace cairn::ui {

namespace Shop {
// The shop window's tabs (the logic's shop types are numbered otherwise).
enum class ShopType : std::int32_t {
  Equip = 0, Resources = 1, Imperials = 2, Special = 3, MailStorage = 4,
  SpecialOffer = 5, Exp = 6, Transport = 7, Free = 8, Pets = 9,
};
}  // namespace Shop

// The shop window as other screens open it; the shop window implements it.
class IShopWindow {
 public:
  virtual ~IShopWindow() = default;
  virtual void OpenWithType(Shop::ShopType tab) = 0;
};
// Opens the shop window, made by the window manager when needed, on the tab. False (logged as an
// error) when no shop window type is registered or its window is no IShopWindow.
bool OpenShopWithType(engine::World& world, Shop::ShopType tab);

// The reward an advert is watched for.
using client::VideoReward;

// The client's advert manager, as far as the dialogs ask it.
class IAdvertisementManager {
 public:
  virtual ~IAdvertisementManager() = default;
  // Shows a rewarded advert for the placement; its reward is granted when it completes.
  virtual void ShowRewarded(VideoReward kind, const std::string& placementId) = 0;
};
void SetAdvertisementManager(engine::World& world, std::shared_ptr<IAdvertisementManager> manager);
IAdvertisementManager* FindAdvertisementManager(engine::World& world);

// The energy dialog: a title with its icon, and two buttons of a left text, a right text and
// an icon each (icons by name; an empty text part is hidden). It closes and destroys itself 0.5 s
// after either button.
class INotEnoughEnergyDialog : public engine::Behaviour {
 public:
  struct Button {
    std::string LeftPart;
    std::string RightPart;
    std::string Icon;
    std::function<void()> Click;
  };
  virtual void Setup(const std::string& title, const std::string& description, const std::string& titleIcon,
                     Button yes, Button no) = 0;
  virtual void Show() = 0;

 protected:
  INotEnoughEnergyDialog() = default;
  INotEnoughEnergyDialog(const INotEnoughEnergyDialog& original) : engine::Behaviour(original) {}
};

}  // namespace cairn::ui
