/*
 * Keeps a bar of toggles in step with the window on screen. Setup wires the listeners and switches
 * the toggles, a switched toggle runs ToggleClickHandler, and the handler of a tab turned on calls
 * Setup again before it opens that tab's window. The inner call turns the old tab off, whose
 * handler hides its window, so hiding comes before opening. Where MailTab is set, the mail tab
 * goes to that callback instead.
 */
#include "client/ui/shop/shop_ui_toggles.h"

#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"

namespace cairn::ui {
namespace {

constexpr const char* kAskedBy = "the mail screen's shop tabs";

void HideByKey(engine::World& world, std::string_view key) {
  const WindowType type = WindowTypes::Of(world).Find(key);
  if (type) UiWindowsManager::Instance(world).Hide(type);
}

}  // namespace

void ShopUIToggles::Setup(Shop::ShopType variant) {
  // Wired once: a later call finds the map filled, so no toggle gets a second listener.
  if (_toggles.empty()) {
    for (const ToggleSettings& settings : _toggleSettings) {
      engine::Toggle* toggle = settings.Toggle.Get();
      if (toggle == nullptr) continue;
      const Shop::ShopType tab = settings.ShopType;
      toggle->OnValueChanged().AddListener([this, tab](bool on) { ToggleClickHandler(on, tab); });
      _toggles[tab] = toggle;
    }
  }
  ActivateToggle(variant);
}

engine::Toggle* ShopUIToggles::ToggleOf(Shop::ShopType tab) const {
  const auto it = _toggles.find(tab);
  return it == _toggles.end() ? nullptr : it->second.Get();
}

void ShopUIToggles::ActivateToggle(Shop::ShopType variant) {
  for (const auto& [tab, ref] : _toggles) {
    engine::Toggle* toggle = ref.Get();
    if (toggle == nullptr) continue;
    const bool on = tab == variant;
    toggle->SetIsOn(on);
    // The tab in front takes no taps, so a tap can't switch it off and leave the bar with no tab
    // on.
    toggle->SetInteractable(!on);
    if (auto* group = toggle->GetGameObject().GetComponent<engine::CanvasGroup>()) group->SetAlpha(on ? 1.0f : 0.5f);
  }
}

void ShopUIToggles::ToggleClickHandler(bool on, Shop::ShopType tab) {
  engine::World& world = GetWorld();
  if (tab == Shop::ShopType::MailStorage) {
    if (MailTab) {
      MailTab(on);
      return;
    }
    if (on) {
      Setup(Shop::ShopType::MailStorage);
      ShowWindowByKey(world, window_keys::kMailStorageUI, kAskedBy);
    } else {
      HideByKey(world, window_keys::kMailStorageUI);
    }
    return;
  }
  if (!on) {
    HideByKey(world, window_keys::kShopUI);
    return;
  }
  Setup(tab);
  OpenShopWithType(world, tab);
}

}  // namespace cairn::ui
