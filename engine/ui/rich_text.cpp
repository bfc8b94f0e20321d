/*
 * Turns tagged text into styled runs, and runs into placed lines. A parser walks the text once,
 * gathering plain characters until a tag or a line break ends the run with the style in force. The
 * layout then measures the runs with the text generator and fills lines from the left, and a
 * second pass sets heights and alignment once the whole height is known. Stripping goes through
 * the same parser, so both agree on what counts as a tag. The label's own methods keep no result:
 * each call parses and lays out again.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"

namespace cairn::engine {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char may hold.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  // The length check keeps a lone quote, which is its own front and back, from being cut as a
  // pair.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) return s.substr(1, s.size() - 2);
  return s;
}

// One tag: its name, the value after '=' and the further key=value attributes.
struct Tag {
  bool Closing = false;
  std::string Name;
  std::optional<std::string> Value;
  std::map<std::string, std::string> Attributes;
};

// Splits "name=value key=value ..." at blanks outside quotes.
std::optional<Tag> ReadTag(std::string_view inner) {
  Tag tag;
  inner = Trim(inner);
  if (!inner.empty() && inner.front() == '/') {
    tag.Closing = true;
    // All that follows the slash is the name, so "/color x" gives "color x", which matches no tag
    // and stays text.
    tag.Name = Lower(Trim(inner.substr(1)));
    return tag.Name.empty() ? std::nullopt : std::optional<Tag>(tag);
  }
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  char quote = 0;
  // Runs one step past the end with a made-up blank, so that the last part is pushed like the
  // others. A quote still open there stays open and rejects the tag below.
  for (std::size_t i = 0; i <= inner.size(); ++i) {
    const char c = i < inner.size() ? inner[i] : ' ';
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (i > start) parts.push_back(inner.substr(start, i - start));
      start = i + 1;
    }
  }
  if (quote || parts.empty()) return std::nullopt;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::size_t eq = parts[k].find('=');
    // Without '=' the position is npos and the whole part is the key. Blanks around '=' split the
    // tag: "color = red" has the part "=", whose key is empty, so it is rejected.
    const std::string key = Lower(Trim(parts[k].substr(0, eq)));
    if (key.empty()) return std::nullopt;
    std::optional<std::string> value;
    if (eq != std::string_view::npos) value = std::string(Unquote(parts[k].substr(eq + 1)));
    if (k == 0) {
      tag.Name = key;
      tag.Value = value;
    } else {
      if (!value) return std::nullopt;
      // A key given twice keeps its last value.
      tag.Attributes[key] = *value;
    }
  }
  return tag;
}

std::optional<float> Number(std::string_view s) {
  s = Trim(s);
  // std::from_chars takes a minus but no leading plus, so the plus is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must use up the whole string, so "4x" fails. The finite check is needed because
  // from_chars also reads "inf" and "nan".
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A length in pixels: plain or "px" pixels, "em" of the size in force, "%" of the base size.
std::optional<float> Length(std::string_view s, float em, float base) {
  s = Trim(s);
  float unit = 1.0f;
  if (s.ends_with("%")) {
    unit = base / 100.0f;
    s.remove_suffix(1);
  } else if (s.ends_with("em")) {
    unit = em;
    s.remove_suffix(2);
  } else if (s.ends_with("px")) {
    s.remove_suffix(2);
  }
  const auto n = Number(s);
  if (!n) return std::nullopt;
  // With a base of 20, "150%" gives 30; with 40 in force, "1.5em" gives 60. The product can
  // overflow to infinity, so callers check it again.
  return *n * unit;
}

// A sprite index: a whole number from 0 up to, not including, 2^31 (the float nearest INT_MAX
// is 2^31 itself, which no int holds).
std::optional<int> SpriteIndex(std::string_view s) {
  const auto n = Number(s);
  // The range is checked before the cast, since converting a float that no int can hold is
  // undefined.
  if (!n || *n < 0 || *n >= 2147483648.0f || *n != std::floor(*n)) return std::nullopt;
  return static_cast<int>(*n);
}

class Parser {
 public:
  Parser(float baseSize, Color baseColor) : baseSize_(baseSize) {
    style_.Size = baseSize;
    style_.TextColor = baseColor;
  }

  std::vector<RichTextRun> Run(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '\n') {
        // The text before the break is closed first, so the break counts towards the next run:
        // "a\n\nb" gives "a" with 0 breaks and "b" with 2.
        Flush();
        ++lineBreaks_;
        ++i;
        continue;
      }
      if (c == '<') {
        const std::size_t close = text.find('>', i + 1);
        const std::size_t reopen = text.find('<', i + 1);
        // A '<' opens a tag only if a '>' comes before the next '<'. In "1 < 2 <b>x</b>" the first
        // one therefore stays text and the bold tag still works. Quotes are not looked at here, so
        // a '>' inside a quoted value ends the tag.
        if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
          if (Apply(text.substr(i + 1, close - i - 1))) {
            i = close + 1;
            continue;
          }
        }
      }
      // After a refused tag only its '<' is taken as text, and reading goes on with the character
      // behind it.
      text_ += c;
      ++i;
    }
    Flush();
    if (lineBreaks_ > 0) {
      RichTextRun end;
      end.Style = style_;
      end.LineBreaksBefore = lineBreaks_;
      runs_.push_back(std::move(end));
    }
    return std::move(runs_);
  }

 private:
  // Closes the gathered text as a run in the style in force, so it must be called before style_
  // changes. With no text it leaves lineBreaks_ alone, which lets consecutive breaks add up.
  void Flush() {
    if (text_.empty()) return;
    RichTextRun run;
    run.Text = std::move(text_);
    run.Style = style_;
    run.LineBreaksBefore = lineBreaks_;
    lineBreaks_ = 0;
    runs_.push_back(std::move(run));
    text_.clear();
  }

  // Applies a known tag; false leaves it as text.
  bool Apply(std::string_view inner) {
    // Every refusal below returns before Flush, so a tag left as text has changed neither the runs
    // nor the style.
    const std::optional<Tag> tag = ReadTag(inner);
    if (!tag) return false;
    const std::string& name = tag->Name;
    if (tag->Closing) {
      // "sprite" is not listed because it encloses nothing; "</sprite>" stays text.
      static const char* const kKnown[] = {"color", "size", "voffset", "u", "s", "b", "i"};
      if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return name == k; }) == std::end(kKnown)) {
        return false;
      }
      Flush();
      // Each tag name has its own stack. In "<b><i>x</b>y</i>" the closing b takes back only the
      // bold, so y is still italic.
      auto& stack = stacks_[name];
      if (!stack.empty()) {
        // Only what the tag set goes back, so tags closed out of order undo their own part.
        const RichTextStyle& saved = stack.back();
        if (name == "color") style_.TextColor = saved.TextColor;
        if (name == "size") style_.Size = saved.Size;
        if (name == "voffset") style_.VOffset = saved.VOffset;
        if (name == "u") style_.Underline = saved.Underline;
        if (name == "b") style_.Bold = saved.Bold;
        if (name == "i") style_.Italic = saved.Italic;
        if (name == "s") {
          style_.Strikethrough = saved.Strikethrough;
          style_.StrikeColored = saved.StrikeColored;
          style_.StrikeColor = saved.StrikeColor;
        }
        stack.pop_back();
      }
      return true;
    }
    RichTextStyle next = style_;
    if (name == "sprite") {
      RichTextRun sprite;
      sprite.IsSprite = true;
      sprite.Style = style_;
      if (tag->Value) {
        // A whole number is an index only when it stands alone: <sprite=3> is index 3, while
        // <sprite=3 name="coin"> looks for "coin" in an asset called "3".
        if (const auto n = SpriteIndex(*tag->Value); n && tag->Attributes.empty()) {
          sprite.SpriteIndex = *n;
        } else {
          sprite.SpriteAsset = *tag->Value;
        }
      }
      if (const auto it = tag->Attributes.find("name"); it != tag->Attributes.end()) sprite.SpriteName = it->second;
      if (const auto it = tag->Attributes.find("index"); it != tag->Attributes.end()) {
        const auto n = SpriteIndex(it->second);
        if (!n) return false;
        sprite.SpriteIndex = *n;
      }
      // An asset alone picks no sprite; without a name or an index (-1 means none) the tag stays
      // text.
      if (sprite.SpriteName.empty() && sprite.SpriteIndex < 0) return false;
      // Pending text goes out first and takes the breaks before it; the sprite gets them only when
      // no text stood between.
      Flush();
      sprite.LineBreaksBefore = lineBreaks_;
      lineBreaks_ = 0;
      runs_.push_back(std::move(sprite));
      return true;
    }
    if (name == "color") {
      const auto color = tag->Value ? ParseHtmlColor(*tag->Value) : std::nullopt;
      if (!color) return false;
      next.TextColor = *color;
    } else if (name == "size") {
      // "em" builds on the size in force and "%" on the label's: from 10, two nested 2em tags give
      // 20 and then 40, but a 200% inside them gives 20.
      const auto size = tag->Value ? Length(*tag->Value, style_.Size, baseSize_) : std::nullopt;
      if (!size || !(*size > 0.0f) || !std::isfinite(*size)) return false;
      next.Size = *size;
    } else if (name == "voffset") {
      const auto offset = tag->Value ? Length(*tag->Value, style_.Size, baseSize_) : std::nullopt;
      if (!offset || !std::isfinite(*offset)) return false;
      next.VOffset = *offset;
    } else if (name == "u" && !tag->Value) {
      next.Underline = true;
    } else if (name == "b" && !tag->Value) {
      next.Bold = true;
    } else if (name == "i" && !tag->Value) {
      next.Italic = true;
    } else if (name == "s" && !tag->Value) {
      next.Strikethrough = true;
      if (const auto it = tag->Attributes.find("color"); it != tag->Attributes.end()) {
        const auto color = ParseHtmlColor(it->second);
        if (!color) return false;
        next.StrikeColored = true;
        next.StrikeColor = *color;
      }
    } else {
      // Unknown names end here, and so do u, b, i and s given a value, as in <b=1>.
      return false;
    }
    // The order matters: the text so far closes in the old style, that style is saved for the
    // closing tag, and only then does the new one take over.
    Flush();
    stacks_[name].push_back(style_);
    style_ = next;
    return true;
  }

  float baseSize_;
  RichTextStyle style_;
  std::map<std::string, std::vector<RichTextStyle>> stacks_;
  std::vector<RichTextRun> runs_;
  std::string text_;
  int lineBreaks_ = 0;
};

}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view text, float baseSize, Color baseColor) {
  return Parser(baseSize, baseColor).Run(text);
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const RichTextRun& run : ParseRichText(text, 14.0f, Color::White())) {
    // Breaks are written before a run's text because the run carries those ahead of it; the empty
    // last run brings back the closing ones.
    out.append(static_cast<std::size_t>(run.LineBreaksBefore), '\n');
    out += run.Text;
  }
  return out;
}

RichTextLayout LayOutRichText(TextGenerator& generator, const std::vector<RichTextRun>& runs, Vector2 extents,
                              TextAnchor alignment, float lineSpacing, float wrapWidth) {
  RichTextLayout layout;
  const auto settingsFor = [&](const RichTextStyle& style) {
    TextSettings s;
    // Fonts are measured at whole pixels, at least 1, while a sprite's width keeps the exact size:
    // at 10.4, text is measured at 10 and a sprite is 10.4 wide.
    s.FontSize = std::max(1, static_cast<int>(std::lround(style.Size)));
    s.Style = style.Bold ? FontStyle::Bold : FontStyle::Normal;
    s.LineSpacing = lineSpacing;
    s.HorizontalOverflow = HorizontalWrapMode::Overflow;
    return s;
  };
  // One line is open from the start, so Lines.back() is valid throughout the loop.
  layout.Lines.emplace_back();
  const auto place = [&](const RichTextRun& run, std::string text, float width, const TextSettings& s) {
    RichTextLine& line = layout.Lines.back();
    RichTextPlacedRun placed;
    placed.Run = run;
    placed.Run.Text = std::move(text);
    // The breaks have already become lines, so the placed copy carries none.
    placed.Run.LineBreaksBefore = 0;
    placed.X = line.Width;
    placed.Width = width;
    line.Width += placed.Width;
    line.Height = std::max(line.Height, generator.LineHeight(s));
    line.Runs.push_back(std::move(placed));
  };
  const bool wrap = wrapWidth > 0.0f;
  for (const RichTextRun& run : runs) {
    for (int k = 0; k < run.LineBreaksBefore; ++k) layout.Lines.emplace_back();
    const TextSettings s = settingsFor(run.Style);
    if (run.IsSprite) {
      if (wrap && !layout.Lines.back().Runs.empty() && layout.Lines.back().Width + run.Style.Size > wrapWidth) {
        layout.Lines.emplace_back();
      }
      place(run, run.Text, run.Style.Size, s);
      continue;
    }
    if (!wrap) {
      place(run, run.Text, generator.Advance(run.Text, s), s);
      continue;
    }
    // Word by word (a word with the blanks after it, which take no width at a line's end); a
    // word that does not fit after what the line holds starts the next line.
    std::string chunk;
    std::size_t at = 0;
    while (at < run.Text.size()) {
      // Finds the start of the next word: in "ab  cd" the first word is "ab  " and the next begins
      // at 4. Without a further blank both searches give npos and the word runs to the end.
      std::size_t end = run.Text.find_first_not_of(' ', run.Text.find(' ', at));
      if (end == std::string::npos) end = run.Text.size();
      const std::string word = run.Text.substr(at, end - at);
      const std::string trimmed = word.substr(0, word.find_last_not_of(' ') + 1);
      const float lineWidth = layout.Lines.back().Width;
      const bool lineHasSome = !layout.Lines.back().Runs.empty() || !chunk.empty();
      // The gathered chunk is not yet in lineWidth, so it is measured together with the new word.
      // With 60 used of 100 and 50 for both, the chunk is placed and the word opens a new line.
      if (lineHasSome && !trimmed.empty() && lineWidth + generator.Advance(chunk + trimmed, s) > wrapWidth) {
        if (!chunk.empty()) place(run, chunk, generator.Advance(chunk, s), s);
        chunk.clear();
        layout.Lines.emplace_back();
      }
      chunk += word;
      at = end;
    }
    // An empty run is placed too, so the line after closing breaks takes its height from that
    // run's own size.
    place(run, chunk, generator.Advance(chunk, s), s);
  }
  // Lines ending at a '\n' before anything else still take a line's height.
  const float baseHeight = [&] {
    TextSettings s;
    // A line without runs takes the first run's size: a blank line between text of 20 and text of
    // 40 is as high as one of 20.
    s.FontSize = runs.empty() ? 14 : std::max(1, static_cast<int>(std::lround(runs.front().Style.Size)));
    s.LineSpacing = lineSpacing;
    return generator.LineHeight(s);
  }();
  if (runs.empty()) layout.Lines.clear();
  for (RichTextLine& line : layout.Lines) {
    if (line.Runs.empty()) line.Height = baseHeight;
    layout.Width = std::max(layout.Width, line.Width);
    layout.Height += line.Height;
  }
  // The alignment counts row by row in threes: 4 gives column 1 and row 1, the middle both ways.
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  // With y up, 40 of text in a box 100 high starts at 100, 70 or 40. Text of 140 in the middle
  // starts at 120 and passes both edges by 20.
  float top = row == 0 ? extents.y : row == 1 ? (extents.y + layout.Height) / 2.0f : layout.Height;
  for (RichTextLine& line : layout.Lines) {
    line.X = column == 0 ? 0.0f : column == 1 ? (extents.x - line.Width) / 2.0f : extents.x - line.Width;
    line.Top = top;
    // The baseline sits about four fifths down a line, as a face's ascender does.
    line.Baseline = top - line.Height * 0.8f;
    top -= line.Height;
  }
  return layout;
}

RichTextLayout RichText::Layout() const {
  return LayoutIn(Rect().Size());
}

RichTextLayout RichText::LayoutIn(Vector2 extents) const {
  // A wrap width of 0 turns wrapping off, so a box of no width does not wrap even with word wrap
  // on.
  return LayOutRichText(UiTextGenerator(GetWorld()), Runs(), extents, alignment_, lineSpacing_,
                        wordWrap_ ? extents.x : 0.0f);
}

// Both sizes come from the layout in the present rectangle, so with word wrap on they depend on
// its current width.
float RichText::PreferredWidth() const { return Layout().Width; }
float RichText::PreferredHeight() const { return Layout().Height; }

}  // namespace cairn::engine
