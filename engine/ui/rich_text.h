#pragma once
// Rich text: labels whose text carries tags.
//
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=red> ... </color>
//   <size=40> (pixels)  <size=120%>  <size=1.5em> ... </size>
//   <voffset=-0.1em> <voffset=4> (pixels, up) ... </voffset>
//   <u> ... </u>   <s> ... </s>   <s color=#RRGGBBAA> ... </s>   <b> ... </b>   <i> ... </i>
//   <sprite="ASSET" name="coin">  <sprite name="coin">  <sprite=3>  <sprite index=3>
//
// Tags nest; a closing tag restores what was before its opening tag, and one without an open
// tag is ignored; tags left open run to the end. Anything that is not one of these tags stays
// as text, so a stray '<' shows. Sizes in percent are of the label's own size (so 100% goes back
// to it), in em of the size in force; offsets in em are of the size in force.
//
// A RichText graphic lays its runs out on the world's text generator: each run is measured at
// its own size with the real fonts, an inline sprite is one em of its size wide, lines break at
// '\n' (and at words within its width when it wraps), and a line is as high as the tallest line height among its runs.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/text/text_generator.h"
#include "engine/ui/graphics.h"

namespace cairn::engine {

struct RichTextStyle {
  Color TextColor = Color::White();
  float Size = 14.0f;     // pixels per em
  float VOffset = 0.0f;   // pixels, up
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  bool StrikeColored = false;  // else the strike takes the text's colour
  Color StrikeColor = Color::White();
};

struct RichTextRun {
  std::string Text;        // empty for a sprite; never holds '\n'
  RichTextStyle Style;
  bool IsSprite = false;
  std::string SpriteAsset;  // empty: the default asset
  std::string SpriteName;   // empty when given by index
  int SpriteIndex = -1;
  int LineBreaksBefore = 0;  // the '\n's just before it (a text ending in breaks ends in an
                             // empty run that carries them)
};

// The runs of a tagged text for a base size and colour. Never throws.
std::vector<RichTextRun> ParseRichText(std::string_view text, float baseSize, Color baseColor);
// The text without its tags (a sprite becomes nothing).
std::string StripRichText(std::string_view text);

struct RichTextPlacedRun {
  RichTextRun Run;
  float X = 0.0f;      // from the line's left end
  float Width = 0.0f;
};
struct RichTextLine {
  std::vector<RichTextPlacedRun> Runs;
  float X = 0.0f;       // left end in the box (alignment)
  float Top = 0.0f;     // from the box's bottom, y up
  float Baseline = 0.0f;
  float Width = 0.0f;
  float Height = 0.0f;
};
struct RichTextLayout {
  std::vector<RichTextLine> Lines;
  float Width = 0.0f;   // the widest line
  float Height = 0.0f;  // all lines
};

// Lays runs out in a box of the given extents (y up, origin at the lower left) with the
// alignment; lines may overflow the box. With a wrap width above 0, a word that would pass it
// after what its line holds begins a new line (a word wider than the width stands alone).
RichTextLayout LayOutRichText(TextGenerator& generator, const std::vector<RichTextRun>& runs, Vector2 extents,
                              TextAnchor alignment, float lineSpacing = 1.0f, float wrapWidth = 0.0f);

class RichText final : public Graphic {
 public:
  RichText() = default;
  RichText(const RichText&) = default;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0.0f ? size : fontSize_; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }

  // The text without tags.
  std::string GetParsedText() const { return StripRichText(text_); }
  std::vector<RichTextRun> Runs() const { return ParseRichText(text_, fontSize_, GetColor()); }
  // Whether lines wrap at words within the box's width; off by default ('\n' only).
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap) { wordWrap_ = wrap; }
  // Laid out in its rectangle now, or in a box of the given extents.
  RichTextLayout Layout() const;
  RichTextLayout LayoutIn(Vector2 extents) const;

  float PreferredWidth() const override;
  float PreferredHeight() const override;

 private:
  std::string text_;
  float fontSize_ = 36.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.0f;
  bool wordWrap_ = false;
};

}  // namespace cairn::engine
