#pragma once
// The speed-up buttons of a work bench panel: one paid with coins, one paid by a watched rewarded
// advert. The panel hands each the bench (ChangeFactoryId) and calls DrawSpeedUp every frame: a
// button shows while the logic offers its speed-up and a press sends one command. Prices, limits
// and the effect are the crafting logic's; the buttons only show and ask.
//
//   for (auto& b : speedUps) b->ChangeFactoryId(world, factoryId);
//   ... every frame: for (auto& b : speedUps) b->DrawSpeedUp();
//
// The advert button reads "unavailable" until the advert system reports its default rewarded
// placement ready, counts down to the daily reset once the day's adverts are used and asks for
// the speed-up only after an advert was watched.

#include <cstdint>
#include <string>

#include "engine/async/task.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace cairn {
class Commands;
namespace engine {
class Button;
class Image;
class RichText;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class SpeedUpAbstract : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> speedUpButton;

  void ChangeFactoryId(int32_t factoryId);
  void DrawSpeedUp();
  bool HasFactory() const { return _hasFactory; }
  int32_t FactoryId() const { return _factoryId; }

 protected:
  SpeedUpAbstract() = default;
  SpeedUpAbstract(const SpeedUpAbstract& original) : engine::Behaviour(original), speedUpButton(original.speedUpButton) {}

  void OnEnable() override { Localize(); }
  virtual bool CanSpeedUp(int32_t factoryId) = 0;
  virtual void OnSuccessDrawSpeedUp() = 0;
  virtual void OnSpeedUpButtonClick() = 0;
  virtual void Localize() = 0;
  virtual void SetButtonActive(bool value);
  virtual void SetButtonInteraction(bool value);
  Commands* Facade();

 private:
  bool _hasFactory = false;
  int32_t _factoryId = -1;
};

class SpeedUpByCoins final : public SpeedUpAbstract {
 public:
  static constexpr const char* SPEED_UP_KEY = "speed_up_key";
  static constexpr const char* FREE_SPEED_UP_KEY = "free_speed_up_key";

  SpeedUpByCoins() = default;
  SpeedUpByCoins(const SpeedUpByCoins& original);

  engine::Ref<engine::Text> speedUpTextNoIcon;
  engine::Ref<engine::RichText> speedUpButtonText;

  // The price label's text for a price above zero.
  static std::string PriceText(uint32_t price);

 protected:
  bool CanSpeedUp(int32_t factoryId) override;
  void OnSuccessDrawSpeedUp() override;
  void OnSpeedUpButtonClick() override;
  void Localize() override;

 private:
  std::string _speedUpText;
  std::string _freeSpeedUpText;
};

class SpeedUpByAds final : public SpeedUpAbstract {
 public:
  static constexpr engine::Color kActiveColor = engine::Color::White();
  static constexpr engine::Color kInactiveColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5f};
  static constexpr const char* SPEED_UP_ADS_KEY = "speed_up_ads_key";
  static constexpr const char* SPEED_UP_ADS_UNAVAILABLE_KEY = "speed_up_ads_unavailable_key";
  static constexpr const char* Source = "SpeedUp";
  static constexpr const char* Placement = "DefaultPlacement";

  SpeedUpByAds() = default;
  SpeedUpByAds(const SpeedUpByAds& original);

  engine::Ref<engine::Text> _speedUpAdsButtonText;
  engine::Ref<engine::Image> _adsIcon;

  void UpdateView();
  bool CanShowAds() const { return _canShowAds; }

 protected:
  void OnEnable() override;
  bool CanSpeedUp(int32_t factoryId) override;
  void OnSuccessDrawSpeedUp() override;
  void OnSpeedUpButtonClick() override;
  void Localize() override;
  void SetButtonInteraction(bool value) override;

 private:
  void OnShowAds(bool watched);
  static async::Task<void> AwaitShown(engine::Ref<SpeedUpByAds> self, async::Task<bool> wait);
  std::string RemainingText();

  std::string _speedUpAdsAvailableText;
  std::string _speedUpAdsUnavailableText;
  bool _canShowAds = false;
  bool _hasReachDailyLimit = false;
};

}  // namespace cairn::ui
