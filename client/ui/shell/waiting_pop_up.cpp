#include "client/ui/shell/waiting_pop_up.h"

#include <cmath>
#include <utility>

#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_sounds.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {

namespace {

constexpr const char* kWaitIcon = "wait-pb";
constexpr const char* kOkIcon = "green-ok-icon";
constexpr const char* kFailIcon = "red-cross-icon";

engine::RichText& RichLabel(engine::RectTransform& parent, const std::string& name, float size) {
  engine::RichText& label = Stretched(parent, name).GetGameObject().AddComponent<engine::RichText>();
  label.SetFontSize(size);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  label.SetColor(engine::Color::White());
  label.SetRaycastTarget(false);
  return label;
}

void BuildWaitingPopUp(engine::GameObject& root) {
  engine::RectTransform& rootRect = root.AddComponent<engine::RectTransform>();
  rootRect.SetAnchorMin({0, 0});
  rootRect.SetAnchorMax({1, 1});
  rootRect.SetOffsetMin({0, 0});
  rootRect.SetOffsetMax({0, 0});
  engine::Image& background = root.AddComponent<engine::Image>();
  background.SetColor(engine::Color{0, 0, 0, 0});
  WaitingPopUp& popUp = root.AddComponent<WaitingPopUp>();
  WaitingPopUp::Parts& parts = popUp.GetParts();

  engine::RectTransform& panel = Anchored(rootRect, "Panel", {0.5f, 0.5f}, {0, 0}, {820, 760});
  panel.GetGameObject().AddComponent<engine::Image>().SetColor(engine::Color{0.16f, 0.19f, 0.24f, 1.0f});
  parts.ResultTitle = &RichLabel(Anchored(panel, "Title", {0.5f, 1}, {0, -30}, {760, 90}), "Text", 48);
  engine::RectTransform& picture = Anchored(panel, "Picture", {0.5f, 0.5f}, {0, 60}, {220, 220});
  engine::Image& image = picture.GetGameObject().AddComponent<engine::Image>();
  image.SetType(engine::Image::Type::Filled);
  image.SetFillMethod(engine::Image::FillMethod::Radial360);
  image.SetRaycastTarget(false);
  parts.ResultImage = &image;
  parts.ResultDescription = &RichLabel(Anchored(panel, "Description", {0.5f, 0}, {0, 190}, {760, 90}), "Text", 36);
  engine::Text* okText = nullptr;
  parts.OkButton = &TextButton(panel, "OkButton", {0.5f, 0}, {0, 40}, {360, 110}, engine::Color{0.25f, 0.62f, 0.32f, 1}, okText);
  okText->SetText("OK");

  DialogMotion(popUp, panel, background, 140);
}

}  // namespace

void RegisterWaitingPopUp(engine::Resources& resources) {
  for (const char* icon : {kWaitIcon, kOkIcon, kFailIcon}) {
    resources.AddPicture(std::string(GameItemExtensions::kItemAtlasFolder) + icon);
  }
  resources.AddTemplate("UI/WaitingPopUp", BuildWaitingPopUp);
}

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
    image->SetFillAmount(1.0f);
    return;
  }
  _curValue = std::fabs(std::sin(GetWorld().Time().Time()));
  image->SetFillClockwise(_curValue > _prevValue);
  image->SetFillAmount(_curValue);
  _prevValue = _curValue;
}

}  // namespace cairn::ui
