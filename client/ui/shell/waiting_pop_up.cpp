/*
 * Drives one window through two states, waiting and showing a result, which share the same
 * picture, title and description. ShowAndWait and ShowResult set the flag _waiting, and OnUpdate
 * reads it to decide whether the picture pulses or stands full. The OK button is hidden during the
 * wait and gets a new handler with each result, so the action of an earlier result is not carried
 * over to a later one.
 */
#include "client/ui/shell/waiting_pop_up.h"

#include <cmath>
#include <utility>

#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_sounds.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {

void WaitingPopUp::Start() {
  PopUp::Start();
  WireOk({});
}

void WaitingPopUp::WireOk(std::function<void()> action) {
  if (!parts_.OkButton) return;
  auto& click = parts_.OkButton->OnClick();
  click.RemoveAllListeners();
  click.AddListener([this, action = std::move(action)] {
    // Once per result: a second tap while it slides out would run the action again.
    parts_.OkButton->OnClick().RemoveAllListeners();
    DisableWindow();
    UISounds::PlayBtnClick();
    if (action) action();
  });
}

// Activation comes before ShowWindow, and moving to the last sibling places the window after the
// others under its parent.
void WaitingPopUp::BringToFront() {
  GetGameObject().SetActive(true);
  ShowWindow();
  GetTransform().SetAsLastSibling();
}

void WaitingPopUp::ShowAndWait() {
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  if (parts_.OkButton) parts_.OkButton->GetGameObject().SetActive(false);
  if (parts_.ResultImage) parts_.ResultImage->SetSprite(GameItemExtensions::LoadIcon(world, kWaitIcon));
  if (parts_.ResultTitle) parts_.ResultTitle->SetText(texts.Localize("please_wait_key"));
  if (parts_.ResultDescription) parts_.ResultDescription->SetText(texts.Localize("wait_key"));
  _waiting = true;
  BringToFront();
}

void WaitingPopUp::PositiveReslut(const std::string& resultKey, std::function<void()> action) {
  ShowResult(resultKey, kOkIcon, "success_key", std::move(action));
}

void WaitingPopUp::NegativeResult(const std::string& resultKey, std::function<void()> action) {
  ShowResult(resultKey, kFailIcon, "error_key", std::move(action));
}

// The caller's key becomes the title; the fixed success or error key goes into the description.
void WaitingPopUp::ShowResult(const std::string& resultKey, const char* icon, const char* descriptionKey,
                              std::function<void()> action) {
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  _waiting = false;
  if (parts_.OkButton) parts_.OkButton->GetGameObject().SetActive(true);
  WireOk(std::move(action));
  if (parts_.ResultImage) parts_.ResultImage->SetSprite(GameItemExtensions::LoadIcon(world, icon));
  if (parts_.ResultTitle) parts_.ResultTitle->SetText(texts.Localize(resultKey));
  if (parts_.ResultDescription) parts_.ResultDescription->SetText(texts.Localize(descriptionKey));
  BringToFront();
}

void WaitingPopUp::OnUpdate() {
  engine::Image* image = parts_.ResultImage.Get();
  if (image == nullptr) return;
  if (!_waiting) {
    // Undoes whatever partial fill the wait left behind.
    image->SetFillAmount(1.0f);
    return;
  }
  // The absolute sine repeats every pi units of game time, so that is one fill and one drain.
  _curValue = std::fabs(std::sin(GetWorld().Time().Time()));
  // Compared before _prevValue is overwritten: going from 0.5 to 0.6 turns clockwise, from 0.6 to
  // 0.5 the other way.
  image->SetFillClockwise(_curValue > _prevValue);
  image->SetFillAmount(_curValue);
  _prevValue = _curValue;
}

}  // namespace cairn::ui
