/*
 * Opens the invitation the logic holds after a death and wires its buttons by window type.
 * ShowDeathInvitationIfCan turns the pending DeathWindow into DeathInvitationData and opens the
 * window by key; SetParameters then picks a handler, lets it set up each button and has it show
 * the window. The handler reports the window id to the logic through ProcessWindow. Button
 * callbacks point into the handler, so the pop-up keeps it in _handler.
 */
#include "client/ui/shop/death_trade_invitation_pop_up.h"

#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/premium_view_parts.h"
#include "client/ui/widget_steps.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_trade_invitation_module_cmd.h"

namespace cairn::ui {
namespace {


void Shown(engine::Button& button, bool shown) { button.GetGameObject().SetActive(shown); }

// Reports on Show, so its ways out need not: closing is the base class's DisableWindow alone.
class ShopHandler final : public DeathTradeInvitationPopUpHandler {
 public:
  using DeathTradeInvitationPopUpHandler::DeathTradeInvitationPopUpHandler;
  void Show() override {
    DeathTradeInvitationPopUpHandler::Show();
    ProcessWindow();
  }
  void SetupCloseButton(engine::Button& button) override {
    Shown(button, true);
    ReplaceClick(&button, [this] { Close(); });
  }
  void SetupModalBlocker(engine::Button& button) override { ReplaceClick(&button, [this] { Close(); }); }
  void SetupShopButton(engine::Button& button) override {
    Shown(button, true);
    ReplaceClick(&button, [this] { Close(); });
    // Without a shop tab the button still shows, but a click only closes the pop-up.
    if (!Data().ShopParam) return;
    const DeathInvitationData::ShopData shop = *Data().ShopParam;
    engine::World& world = PopUp().GetWorld();
    // A second listener beside the closing one, added once ReplaceClick has set that. It captures
    // the world and a copy of the shop data instead of this, so it reads nothing from the handler
    // of the closing window.
    button.OnClick().AddListener([&world, shop] {
      ShopUI* window = WindowByKey<ShopUI>(world, window_keys::kShopUI, "the death invitation's shop button");
      if (window == nullptr) return;
      const Shop::ShopType tab = ShopUIHelper::ToShopTypeFromCommonModules(shop.ShopTab);
      if (shop.ShopResource.empty()) {
        window->OpenWithType(tab);
      } else {
        window->OpenWithShopResource(tab, shop.ShopResource);
      }
    });
  }
  void SetupTakeButton(engine::Button& button) override { Shown(button, false); }
};

// Reports on Close, which only the take button calls here: the close and shop buttons are hidden
// and the modal blocker gets an empty click.
class StashHandler final : public DeathTradeInvitationPopUpHandler {
 public:
  using DeathTradeInvitationPopUpHandler::DeathTradeInvitationPopUpHandler;
  void Close() override {
    DeathTradeInvitationPopUpHandler::Close();
    ProcessWindow();
  }
  void SetupCloseButton(engine::Button& button) override { Shown(button, false); }
  void SetupModalBlocker(engine::Button& button) override { ReplaceClick(&button, {}); }
  void SetupShopButton(engine::Button& button) override { Shown(button, false); }
  void SetupTakeButton(engine::Button& button) override {
    Shown(button, true);
    ReplaceClick(&button, [this] {
      engine::World& world = PopUp().GetWorld();
      // The gift is taken before Close reports the window as processed.
      if (Commands* cmd = hud::Facade(world)) MemberOf<DeathTradeInvitationModuleCmd>(*cmd).TakeGifts(Data().WindowId);
      Close();
      (void)ShowWindowByKey(world, window_keys::kMailStorageUI, "the death invitation's gift");
    });
  }
};

}  // namespace

DeathInvitationData DeathInvitationData::From(const DeathWindow& window, const std::string& shopResource) {
  DeathInvitationData data;
  data.WindowId = window.DeathWindowId;
  data.WindowType = window.WindowType;
  data.ImageName = window.Image;
  // Without a shop tab shopResource is dropped, so the handler has only ShopParam to test.
  if (window.ShopTab != ShopType::None) data.ShopParam = ShopData{window.ShopTab, shopResource};
  // The text keys derive from the window id: "wolf" gives "wolf_key" and "wolf_description".
  data.WindowTitle = window.DeathWindowId + "_key";
  data.WindowDescription = window.DeathWindowId + "_description";
  return data;
}

void DeathTradeInvitationPopUpHandler::Show() { popUp_->ShowWindow(); }

void DeathTradeInvitationPopUpHandler::Close() { popUp_->DisableWindow(); }

void DeathTradeInvitationPopUpHandler::ProcessWindow() const {
  if (Commands* cmd = hud::Facade(popUp_->GetWorld())) MemberOf<DeathTradeInvitationModuleCmd>(*cmd).ProcessWindow(data_.WindowId);
}

void DeathTradeInvitationPopUpHandler::SetupImage(engine::Image& image) {
  auto icon = data_.ImageName.empty() ? nullptr : GameItemExtensions::TryLoadIcon(popUp_->GetWorld(), data_.ImageName);
  // Tested before the move below gives the icon away. With no icon the image is hidden and a
  // sprite from an earlier opening is cleared.
  image.GetGameObject().SetActive(icon != nullptr);
  image.SetSprite(std::move(icon));
}

void DeathTradeInvitationPopUp::SetParameters(const DeathTradeInvitationPopUpParam& parameters) {
  const DeathInvitationData& data = parameters.Parameters;
  switch (data.WindowType) {
    case DeathWindowType::Shop: _handler = std::make_unique<ShopHandler>(*this, data); break;
    case DeathWindowType::Stash: _handler = std::make_unique<StashHandler>(*this, data); break;
    // Any other type leaves before anything changes: the window is not shown, and the previous
    // handler and data stay.
    default: return;
  }
  _data = data;
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  SetLabel(_title, texts.TryLocalize(data.WindowTitle));
  SetLabel(_description, texts.TryLocalize(data.WindowDescription));
  if (engine::Button* b = _closeButton.Get()) _handler->SetupCloseButton(*b);
  if (engine::Button* b = _modalBlocker.Get()) _handler->SetupModalBlocker(*b);
  if (engine::Button* b = _shopButton.Get()) _handler->SetupShopButton(*b);
  if (engine::Button* b = _takeButton.Get()) _handler->SetupTakeButton(*b);
  if (engine::Image* image = _image.Get()) _handler->SetupImage(*image);
  // Last, so that the window appears with its texts and buttons in place; for a shop invitation
  // this also reports it as processed.
  _handler->Show();
}

void DeathTradeInvitationPopUp::HandleBackButton() {
  // The stash's gift must be taken: only the shop invitation has a close button.
  engine::Button* close = _closeButton.Get();
  // The close button's active flag stands for the type: ShopHandler turns it on, StashHandler off.
  // Hiding without the handler loses no report, as the shop invitation made its own on showing.
  if (close != nullptr && close->GetGameObject().ActiveSelf()) UiWindowsManager::Instance(GetWorld()).Hide<DeathTradeInvitationPopUp>();
}

// False when there are no commands or no pending invitation; otherwise the result is that of
// ShowWindowByKey.
bool ShowDeathInvitationIfCan(engine::World& world) {
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return false;
  const auto& invitations = MemberOf<DeathTradeInvitationModuleCmd>(*cmd);
  const DeathWindow* window = invitations->GetAvailableWindow();
  if (window == nullptr) return false;
  return ShowWindowByKey(world,
                         DeathTradeInvitationPopUpParam{DeathInvitationData::From(*window, invitations->GetShopResource(window->DeathWindowId))},
                         true, "the death invitation after a scene load");
}

}  // namespace cairn::ui
