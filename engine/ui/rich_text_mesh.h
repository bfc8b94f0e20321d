#pragma once
// A rich-text label in the scene, outside any canvas: tagged text (rich_text.h, sprites
// included) laid out on the world's fonts in a box about its object's origin, in the object's
// own units (x right, y up). One em is font size / 10 units, as for a text mesh of character
// size 1. Margins narrow the box on each side; the text is aligned within what is left and
// may overflow it.
//
//   RichTextMesh& label = object.AddComponent<RichTextMesh>();
//   label.SetText("<sprite=\"CAIRN\" name=\"combat_phys_yellow_icon\">12");
//   label.SetFontSize(5);                       // half a unit an em
//   label.SetMargins({.Left = 0.4f});
//   Vector2 size = label.PreferredSize({3, 1});  // what it takes in a box of 3 x 1
//
// A renderer and a colour target, so its bounds, materials and tweens work as for others.

#include <string>

#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/scene/transform.h"  // complete before the renderers read their bones
#include "engine/render/renderer.h"
#include "engine/text/text_anchor.h"
#include "engine/tween/tween_targets.h"
#include "engine/ui/rich_text.h"

namespace cairn::engine {

class RichTextMesh final : public Renderer, public ColorTarget {
 public:
  static constexpr float kUnitsPerEmPerSize = 0.1f;

  struct Margins {
    float Left = 0.0f;
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;
  };

  RichTextMesh() = default;
  RichTextMesh(const RichTextMesh&) = default;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Sizes that are not above 0 are ignored.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0.0f ? size : fontSize_; }
  Color GetColor() const override { return color_; }
  void SetColor(Color color) override { color_ = color; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
  // Whether lines wrap at words within the box's width less the margins; off by default.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap) { wordWrap_ = wrap; }
  const Margins& GetMargins() const { return margins_; }
  void SetMargins(Margins margins) { margins_ = margins; }
  void SetLeftMargin(float left) { margins_.Left = left; }
  // The box, in the object's units, centred on its origin.
  Vector2 BoxSize() const { return box_; }
  void SetBoxSize(Vector2 size) { box_ = size; }

  // The text without tags.
  std::string GetParsedText() const { return StripRichText(text_); }
  // Laid out in its box: every length in the object's units, lines placed from the box's
  // centre (Top and Baseline are heights above it, X from its centre to the line's left end).
  RichTextLayout Layout() const { return LayoutIn(box_); }
  RichTextLayout LayoutIn(Vector2 box) const;
  // The text's width and height with the margins, laid out in its own box or in one of that
  // size (wrapping within its width when word wrap is on).
  Vector2 PreferredSize() const { return PreferredSize(box_); }
  Vector2 PreferredSize(Vector2 box) const;
  // The lines' box in the object's space; nothing for no text.
  Bounds LocalBounds() const override;

 private:
  std::string text_;
  float fontSize_ = 3.6f;
  Color color_ = Color::White();
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  float lineSpacing_ = 1.0f;
  bool wordWrap_ = false;
  Margins margins_;
  Vector2 box_{20.0f, 5.0f};
};

}  // namespace cairn::engine
