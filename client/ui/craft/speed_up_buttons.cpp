/*
 * Drives the two speed-up buttons of a work bench from the state of the crafting logic. The base
 * class holds the bench id, decides at each DrawSpeedUp whether the button shows, and leaves the
 * offer test, the label and the press to the subclasses. The coin button redraws its price each
 * time and sends its command at once. The advert button keeps two flags, whether an advert can be
 * shown and whether the daily limit is reached, which UpdateView turns into label and
 * interactivity; its command goes out only from the advert's callback.
 */
#include "client/ui/craft/speed_up_buttons.h"

#include "client/core/core_reach.h"
#include "client/ads/advertisement_manager.h"
#include "client/core/game_core.h"
#include "client/ui/craft/work_bench_slot.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/time_format.h"
#include "engine/async/task.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/work_benches_module_cmd.h"

namespace cairn::ui {

// ---------------------------------------------------------------- the shared frame

Commands* SpeedUpAbstract::Facade() { return reach::Facade(GetWorld()); }

// Old listeners are removed first, so moving from bench to bench leaves one handler and a press
// sends one command. The handler reads the bench id when pressed. This also drops listeners that
// other code put on the button.
void SpeedUpAbstract::ChangeFactoryId(int32_t factoryId) {
  _hasFactory = true;
  _factoryId = factoryId;
  if (engine::Button* button = speedUpButton.Get()) {
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { OnSpeedUpButtonClick(); });
  }
}

void SpeedUpAbstract::DrawSpeedUp() {
  // A bench the logic no longer knows counts as none.
  const Commands* commands = Facade();
  if (!_hasFactory || commands == nullptr || MemberOf<WorkBenchesModuleCmd>(*commands)->GetInfo(_factoryId) == nullptr) {
    SetButtonActive(false);
    return;
  }
  // The bench is known to exist by this point. OnSuccessDrawSpeedUp runs only after a true answer,
  // and the subclasses rely on that.
  const bool can = CanSpeedUp(_factoryId);
  SetButtonActive(can);
  if (can) OnSuccessDrawSpeedUp();
}

void SpeedUpAbstract::SetButtonActive(bool value) {
  if (engine::Button* button = speedUpButton.Get()) button->GetGameObject().SetActive(value);
}

void SpeedUpAbstract::SetButtonInteraction(bool value) {
  if (engine::Button* button = speedUpButton.Get()) button->SetInteractable(value);
}

// ---------------------------------------------------------------- coins

SpeedUpByCoins::SpeedUpByCoins(const SpeedUpByCoins& original)
    : SpeedUpAbstract(original), speedUpTextNoIcon(original.speedUpTextNoIcon), speedUpButtonText(original.speedUpButtonText) {}

// A price of 25 becomes the coin sprite tag followed directly by 25.
std::string SpeedUpByCoins::PriceText(uint32_t price) { return "<sprite=\"CAIRN\" name=\"coin\">" + std::to_string(price); }

bool SpeedUpByCoins::CanSpeedUp(int32_t factoryId) {
  const Commands* commands = Facade();
  return commands != nullptr && MemberOf<WorkBenchesModuleCmd>(*commands)->CanSpeedUpByCoins(factoryId);
}

void SpeedUpByCoins::OnSuccessDrawSpeedUp() {
  // Facade() is used without a null test because DrawSpeedUp gets here only after CanSpeedUp
  // returned true, which requires the commands to exist.
  const uint32_t price = MemberOf<WorkBenchesModuleCmd>(*Facade())->GetSpeedUpPrice(FactoryId());
  engine::Text* plain = speedUpTextNoIcon.Get();
  engine::RichText* priced = speedUpButtonText.Get();
  // A price of 0 means a free speed-up: the plain label says so and the price label is hidden.
  if (price == 0) {
    if (plain != nullptr) plain->SetText(_freeSpeedUpText);
    if (priced != nullptr) priced->GetGameObject().SetActive(false);
    return;
  }
  if (plain != nullptr) plain->SetText(_speedUpText);
  if (priced != nullptr) {
    // An earlier free draw may have hidden this label, so it is turned on again before the price
    // is set.
    priced->GetGameObject().SetActive(true);
    priced->SetText(PriceText(price));
  }
}

void SpeedUpByCoins::OnSpeedUpButtonClick() {
  // The logic refuses a speed-up the coins do not cover; the button does not judge them.
  if (Commands* commands = Facade(); commands != nullptr && CanSpeedUp(FactoryId())) {
    MemberOf<WorkBenchesModuleCmd>(*commands).SpeedUpByCoins(FactoryId());
  }
}

// The copy constructor leaves these texts out, so a cloned button gets its own when it is enabled.
void SpeedUpByCoins::Localize() {
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  _speedUpText = StringFormat::NormalizeCaps(texts.TryLocalize(SPEED_UP_KEY));
  _freeSpeedUpText = StringFormat::NormalizeCaps(texts.TryLocalize(FREE_SPEED_UP_KEY));
}

// ---------------------------------------------------------------- adverts

SpeedUpByAds::SpeedUpByAds(const SpeedUpByAds& original)
    : SpeedUpAbstract(original), _speedUpAdsButtonText(original._speedUpAdsButtonText), _adsIcon(original._adsIcon) {}

// This replaces the base OnEnable, so it must call Localize itself, and before UpdateView, which
// writes the localized texts to the label.
void SpeedUpByAds::OnEnable() {
  Localize();
  UpdateView();
}

bool SpeedUpByAds::CanSpeedUp(int32_t factoryId) {
  const Commands* commands = Facade();
  return commands != nullptr && MemberOf<WorkBenchesModuleCmd>(*commands)->CanSpeedUpByAds(factoryId);
}

void SpeedUpByAds::Localize() {
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  _speedUpAdsAvailableText = StringFormat::NormalizeCaps(texts.TryLocalize(SPEED_UP_ADS_KEY));
  _speedUpAdsUnavailableText = StringFormat::NormalizeCaps(texts.TryLocalize(SPEED_UP_ADS_UNAVAILABLE_KEY));
}

// Without commands the time counts as 0. The cast drops fractions of a millisecond: 1500.9 becomes
// 1500.
std::string SpeedUpByAds::RemainingText() {
  const Commands* commands = Facade();
  const double ms = commands == nullptr ? 0.0 : MemberOf<WorkBenchesModuleCmd>(*commands)->GetRemainingTimeToNextDaily();
  return GameItemExtensions::GetTimerTextFromMsWithFormat(GetWorld(), static_cast<std::int64_t>(ms));
}

// The daily limit is read anew on each call, while _canShowAds is taken as last set. The button is
// interactive only if an advert can be shown and the limit is not reached.
void SpeedUpByAds::UpdateView() {
  const Commands* commands = Facade();
  _hasReachDailyLimit = commands != nullptr && MemberOf<WorkBenchesModuleCmd>(*commands)->HasReachAdsDailyLimit();
  engine::Text* label = _speedUpAdsButtonText.Get();
  if (!_canShowAds) {
    if (label != nullptr) label->SetText(_speedUpAdsUnavailableText);
    SetButtonInteraction(false);
  } else if (_hasReachDailyLimit) {
    if (label != nullptr) label->SetText(RemainingText());
    SetButtonInteraction(false);
  } else {
    if (label != nullptr) label->SetText(_speedUpAdsAvailableText);
    SetButtonInteraction(true);
  }
}

// Tints the label and icon along with the button, so every change of interactivity must go through
// this override to keep the three in step.
void SpeedUpByAds::SetButtonInteraction(bool value) {
  SpeedUpAbstract::SetButtonInteraction(value);
  const engine::Color color = value ? kActiveColor : kInactiveColor;
  if (engine::Text* label = _speedUpAdsButtonText.Get()) label->SetColor(color);
  if (engine::Image* icon = _adsIcon.Get()) icon->SetColor(color);
}

// Runs at each draw while the speed-up is offered. At the limit it rewrites the countdown, and at
// zero UpdateView asks the logic whether the limit has been lifted. Otherwise it polls the
// placement until an advert is ready; once _canShowAds is true there is nothing left to do here.
void SpeedUpByAds::OnSuccessDrawSpeedUp() {
  if (_hasReachDailyLimit) {
    if (engine::Text* label = _speedUpAdsButtonText.Get()) label->SetText(RemainingText());
    const Commands* commands = Facade();
    if (commands == nullptr || MemberOf<WorkBenchesModuleCmd>(*commands)->GetRemainingTimeToNextDaily() <= 0) UpdateView();
  } else if (!_canShowAds) {
    _canShowAds = client::AdvertisementManager::Instance(GetWorld()).IsDefaultRewardedPlacementReady();
    if (_canShowAds) UpdateView();
  }
}

void SpeedUpByAds::OnShowAds(bool watched) {
  // The bench may have finished or gone while the advert ran: ask only for what the logic offers.
  if (watched) {
    if (Commands* commands = Facade(); commands != nullptr && HasFactory() && CanSpeedUp(FactoryId())) {
      MemberOf<WorkBenchesModuleCmd>(*commands).SpeedUpByAds(FactoryId());
    }
  }
  // Runs for an unwatched advert too, and after the command, so the view picks up a daily limit
  // that this speed-up may have used up.
  UpdateView();
}

// Static, with the reference taken by value, so the coroutine frame holds no raw this while it
// waits. The button is looked up again afterwards and skipped if it is gone. A false result
// disables the button, and the polling in OnSuccessDrawSpeedUp can enable it again.
async::Task<void> SpeedUpByAds::AwaitShown(engine::Ref<SpeedUpByAds> self, async::Task<bool> wait) {
  const bool couldShow = co_await std::move(wait);
  if (SpeedUpByAds* button = self.Get()) {
    button->_canShowAds = couldShow;
    button->UpdateView();
  }
}

void SpeedUpByAds::OnSpeedUpButtonClick() {
  const engine::Ref<SpeedUpByAds> self(*this);
  // Two results come back separately: the callback says whether the advert was watched and may
  // trigger the command, while the task's result only updates _canShowAds.
  async::Task<bool> shown = client::AdvertisementManager::Instance(GetWorld()).ShowRewardedAsync(
      [self](bool watched) {
        if (SpeedUpByAds* button = self.Get()) button->OnShowAds(watched);
      },
      Source, Placement);
  StartRoutine(AwaitShown(self, std::move(shown)));
}

}  // namespace cairn::ui
