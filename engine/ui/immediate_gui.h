#pragma once
// The immediate GUI: boxes and labels that code draws anew in every frame's GUI phase, over the
// canvases, without objects of their own (developer overlays such as the frame-rate counter).
//
// A drawer joins with AddDrawer, typically from OnEnable, and leaves with RemoveDrawer from
// OnDisable. Each GUI phase forgets the previous pass and calls the drawers in the order they
// joined; what they draw stays as the frame's pass until the next GUI phase, for the UI picture
// (ui_picture.h) and for tests to read.
//
//   void OnEnable() override { drawer_ = ImmediateGui::Of(GetWorld()).AddDrawer([this](ImmediateGui& gui) {
//     gui.Label({0, 0, 200, 40}, text_, style_);
//   }); }
//
// Areas are in GUI pixels: the origin at the screen's top left, y downwards.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/scene/signal.h"
#include "engine/text/text_anchor.h"
#include "engine/text/text_generator.h"

namespace cairn::engine {

class World;

enum class TextClipping : std::uint8_t { Overflow, Clip };

struct GuiStyle {
  TextAnchor Alignment = TextAnchor::UpperLeft;
  bool WordWrap = false;
  // Tags as in rich_text.h; off, the text shows as it stands.
  bool RichText = false;
  TextClipping Clipping = TextClipping::Overflow;
  FontStyle Style = FontStyle::Normal;
  int FontSize = 14;  // pixels per em; 0 or less takes 14
  Color TextColor = Color::White();
};

struct GuiElement {
  enum class Kind : std::uint8_t { Box, Label };
  Kind What = Kind::Label;
  Rect Area;  // GUI pixels (above)
  std::string Text;
  GuiStyle Style;
};

class ImmediateGui {
 public:
  using Drawer = std::function<void(ImmediateGui&)>;
  using DrawerId = Signal<ImmediateGui&>::Connection;

  // The world's GUI; its pass runs in each frame's GUI phase from the first use on.
  static ImmediateGui& Of(World& world);
  explicit ImmediateGui(World& world);
  ImmediateGui(const ImmediateGui&) = delete;
  ImmediateGui& operator=(const ImmediateGui&) = delete;
  ~ImmediateGui();

  DrawerId AddDrawer(Drawer drawer) { return drawers_.Add(std::move(drawer)); }
  void RemoveDrawer(DrawerId id) { drawers_.Remove(id); }

  // A box behind its text (centred by the style's alignment), and a text alone.
  void Box(const Rect& area, std::string_view text, const GuiStyle& style);
  void Label(const Rect& area, std::string_view text, const GuiStyle& style);

  // What the last GUI phase drew, back to front.
  const std::vector<GuiElement>& Pass() const { return pass_; }
  // Runs a pass now (the GUI phase's work).
  void RunPass();

 private:
  World& world_;
  Signal<ImmediateGui&> drawers_;
  std::vector<GuiElement> pass_;
  Signal<>::Connection system_ = 0;
};

}  // namespace cairn::engine
