#pragma once
// The pieces that the templates of windows and dialogs are built from in code: elements anchored
// at a point or stretched over their parent, labels and text buttons.
//
//   RectTransform& panel = Anchored(root, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 620});
//   Text* label = nullptr;
//   Button& ok = TextButton(panel, "OkButton", {0.5f, 0}, {0, 50}, {360, 110}, kGreen, label);

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/text/text_generator.h"

namespace cairn::engine {
class Button;
class Image;
class GameObject;
class RectTransform;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

// An element whose anchors and pivot are the point, placed at `at` from it with the size.
engine::RectTransform& Anchored(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 at, engine::Vector2 size);
// An element that fills its parent.
engine::RectTransform& Stretched(engine::RectTransform& parent, const std::string& name);
// The root rectangle of a window's template, filling the screen.
engine::RectTransform& FullScreen(engine::GameObject& root);
// A plain image of one colour on the element, a ray-cast target only when asked.
engine::Image& FlatImage(engine::RectTransform& rect, engine::Color color, bool raycast = false);
// A white label filling its parent, not a ray-cast target.
engine::Text& Label(engine::RectTransform& parent, const std::string& name, int size, engine::TextAnchor alignment);
// A coloured button with a centred label (given back through label).
engine::Button& TextButton(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor,
                           engine::Vector2 at, engine::Vector2 size, engine::Color color, engine::Text*& label);

}  // namespace cairn::ui
