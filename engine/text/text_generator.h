#pragma once
// Text measurement and layout, on real fonts: FreeType opens the faces and gives their metrics
// and glyph boxes, HarfBuzz shapes each run of one script and one face (so Thai and Devanagari
// join and reorder as they should), ICU finds the places where a line may break (spaces in
// Latin, between characters in Chinese and Japanese, between words in Thai, which has no
// spaces).
//
// A FontSet holds one face per script family, with fallback: a character takes the face of its
// script, else the first face that has it. Characters of no script (spaces, digits,
// punctuation, marks) go with their neighbours. Installed() finds the faces of the Debian font
// packages that cover every language of the game (Latin, Cyrillic, Chinese, Japanese, Korean,
// Thai, Devanagari) at their fixed paths.
//
// Layout is in pixels in the box's own frame: the box spans (0, 0) to its extents, y up. Text is
// shaped once at the face's own units and scaled, so a size changes every length in proportion
// (no hinting); that makes best fit a search over one monotone test. Each line is as high as the
// highest line spacing among the faces it uses, times the line spacing setting; the text's
// height is the sum of its lines. A face that sits on the first face's line (FontFace) lends
// a line the first face's ascent, descent and spacing. Lines wrap greedily at the last break opportunity that fits;
// a word wider than the box breaks between characters. Spaces at the end of a line take no
// width. '\n' always breaks.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/text/text_anchor.h"

namespace cairn::engine {

enum class FontStyle : std::uint8_t { Normal, Bold };

// Which characters a face is first choice for.
enum class ScriptFamily : std::uint8_t { Latin, Cjk, Thai, Devanagari };

struct FontFace {
  ScriptFamily Family = ScriptFamily::Latin;
  std::filesystem::path Regular;
  std::filesystem::path Bold;  // empty: the regular face serves
  std::string Package;         // the Debian package that installs it, for the error message
  // The face's lines take the first face's ascent, descent and spacing instead of its own. For
  // a face whose declared ascent and descent are its glyphs' outer box rather than its line, as
  // Thai faces declare room for a tone mark stacked over an upper vowel over a tall consonant:
  // its letters are as large as the first face's at the same size, but its own line stands
  // half as tall again, so a label sized for the game's main face would drop the line whole.
  bool OnFirstFaceLine = false;
};

class FontSet {
 public:
  // The faces of the game's Debian font packages. Throws std::runtime_error naming the missing
  // file and its package.
  static std::shared_ptr<const FontSet> Installed();
  static std::vector<FontFace> InstalledFaces();

  // The first face is the fallback of last resort. Throws std::runtime_error for a file that is
  // missing or is no font.
  explicit FontSet(const std::vector<FontFace>& faces);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // The family name of the face a character is drawn with (for tests and diagnostics).
  std::string FaceNameFor(char32_t character, FontStyle style = FontStyle::Normal) const;
  // Whether some face has a glyph for the character.
  bool Covers(char32_t character) const;

  struct Impl;
  const Impl& Internals() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

enum class HorizontalWrapMode : std::uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : std::uint8_t { Truncate, Overflow };

struct TextSettings {
  int FontSize = 14;  // pixels per em
  FontStyle Style = FontStyle::Normal;
  float LineSpacing = 1.0f;
  TextAnchor Alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode HorizontalOverflow = HorizontalWrapMode::Wrap;
  // Truncate drops the lines that do not fit the box's height whole.
  VerticalWrapMode VerticalOverflow = VerticalWrapMode::Truncate;
  // The largest size in ResizeTextMinSize..ResizeTextMaxSize at which the text fits the box;
  // the minimum when none does.
  bool ResizeTextForBestFit = false;
  int ResizeTextMinSize = 10;
  int ResizeTextMaxSize = 40;
  Vector2 GenerationExtents;  // the box
};

struct TextLine {
  std::size_t Start = 0;  // bytes of the text, without the line break
  std::size_t End = 0;
  float X = 0.0f;         // left end of the line
  float Top = 0.0f;
  float Baseline = 0.0f;
  float Height = 0.0f;    // the line's advance
  float Width = 0.0f;     // without trailing spaces
};

struct TextLayout {
  int FontSize = 0;                // the size used (best fit's choice when on)
  std::vector<TextLine> Lines;     // those shown
  std::size_t LineCountAll = 0;    // before truncation
  float Width = 0.0f;              // the widest line
  float Height = 0.0f;             // all lines, also those truncated
  Rect Bounds;                     // the ink of the lines shown
  bool Fits = false;               // every line within the box's width and height
};

// Lays texts out on a font set. Keeps the shaping of the last text it saw, so measuring one text
// in several ways (best fit, then preferred sizes) shapes it once. One thread at a time.
class TextGenerator {
 public:
  explicit TextGenerator(std::shared_ptr<const FontSet> fonts = FontSet::Installed());
  ~TextGenerator();
  TextGenerator(const TextGenerator&) = delete;
  TextGenerator& operator=(const TextGenerator&) = delete;

  // Text is UTF-8; a byte that is not is drawn as U+FFFD.
  TextLayout Populate(std::string_view text, const TextSettings& settings);
  // The size Populate would use.
  int FontSizeFor(std::string_view text, const TextSettings& settings);
  // Without wrapping, at FontSizeFor's size: the widest line.
  float PreferredWidth(std::string_view text, const TextSettings& settings);
  // Wrapped in the box's width (unless wrapping is off), at FontSizeFor's size: all lines.
  float PreferredHeight(std::string_view text, const TextSettings& settings);
  // The advance of the text as one run at the settings' font size, spaces at its ends
  // included (line breaks are not advances): how far a run within a longer line reaches.
  float Advance(std::string_view text, const TextSettings& settings);
  // The height of one line at the settings' font size and line spacing, on the first face.
  float LineHeight(const TextSettings& settings);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cairn::engine
