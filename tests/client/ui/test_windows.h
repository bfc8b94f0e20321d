#pragma once
// Stand-in windows for the window system's tests: a titled panel each, registered under
// "UI/" + its class name. The HUD stand-in is named as the HUD is, so the back key's exit rule
// meets it.

#include <string>
#include <vector>

#include "client/ui/ui_window.h"
#include "engine/math/color.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui::test {

// A window that remembers what was asked of it.
template <class Self>
class RecordingWindow : public UiWindow<Self> {
 public:
  bool Woken = false;
  std::vector<std::string> Parameters;

 protected:
  RecordingWindow() = default;
  RecordingWindow(const RecordingWindow& original) : UiWindow<Self>(original) {}
  void Awake() override { Woken = true; }
};

class HUDView final : public RecordingWindow<HUDView> {};
class InventoryScreen;
struct InventoryTab {
  using Window = InventoryScreen;
  std::string Tab;
};
class InventoryScreen final : public RecordingWindow<InventoryScreen>, public ParametrizedWindow<InventoryTab> {
 public:
  void SetParameters(const InventoryTab& tab) override {
    // The manager hands parameters to a woken window only.
    Parameters.push_back((Woken ? "" : "asleep ") + tab.Tab);
  }
};
class CraftScreen final : public RecordingWindow<CraftScreen> {};
// Handles the back key itself (closes a tab first, say).
class MapScreen final : public RecordingWindow<MapScreen>, public IBackButtonHandler {
 public:
  int BackPresses = 0;
  void HandleBackButton() override { ++BackPresses; }
};
// The damage flash: never the front window.
class FlashOverlay final : public RecordingWindow<FlashOverlay> {
 public:
  bool IgnoreAsSibling() const override { return true; }
};
// Not a window at all.
class NotAWindow final : public engine::Behaviour {};

// A panel of the window's colour with its name written on it, centred at `at`.
template <class W>
void AddWindowTemplate(engine::World& world, engine::Color color, engine::Vector2 at = {540, 960},
                       engine::Vector2 size = {900, 1300}, const std::string& path = "") {
  const std::string name = WindowType::Of<W>().Name();
  world.App().Resources().AddTemplate(path.empty() ? "UI/" + name : path, [=](engine::GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    root.AddComponent<engine::Image>().SetColor(color);
    engine::RectTransform& title = engine::ui::CreateElement(rect, "Title");
    title.SetAnchorMin({0, 1});
    title.SetAnchorMax({1, 1});
    title.SetPivot({0.5f, 1});
    title.SetSizeDelta({0, 120});
    auto& label = title.GetGameObject().AddComponent<engine::Text>();
    label.SetText(name);
    label.SetFontSize(56);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    if constexpr (!std::is_same_v<W, NotAWindow>) root.AddComponent<W>();
  });
}

}  // namespace cairn::ui::test
