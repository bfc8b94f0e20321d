/*
 * Turns a string into placed lines of text, with FreeType for glyph boxes, HarfBuzz for shaping
 * and ICU for break opportunities. A font set opens the faces and picks one for each character; a
 * generator shapes the text into clusters measured in em, so one shaping serves whatever font size
 * is tried. Wrapping, measuring and the best-fit search work on those clusters, and Populate
 * scales them and places the lines in a box whose y axis points up. The measuring methods read the
 * stored shaping, so Shape has to run before them.
 */
#include "engine/text/text_generator.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <unicode/ubrk.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/text/utf8.h"

namespace cairn::engine {

// ---------------------------------------------------------------------------------------------
// Faces

namespace {

struct GlyphBox {
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0;  // em
  bool Empty = true;
};

// One opened font file.
struct Face {
  FT_Face Ft = nullptr;
  hb_font_t* Hb = nullptr;
  float Upem = 1000.0f;
  float Ascender = 0.8f, Descender = -0.2f, LineHeight = 1.0f;  // em
  std::map<unsigned, GlyphBox> Boxes;

  bool Has(char32_t c) const { return FT_Get_Char_Index(Ft, c) != 0; }
  // Loads the glyph in unscaled font units and divides by Upem: a width of 1024 in a face of 2048
  // units per em is 0.5 em. A glyph that fails to load or has no area, such as a space, is stored
  // as Empty and not loaded again.
  const GlyphBox& Box(unsigned glyph) {
    auto it = Boxes.find(glyph);
    if (it != Boxes.end()) return it->second;
    GlyphBox box;
    if (FT_Load_Glyph(Ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
      const auto& m = Ft->glyph->metrics;
      if (m.width > 0 && m.height > 0) {
        box.XMin = static_cast<float>(m.horiBearingX) / Upem;
        box.XMax = static_cast<float>(m.horiBearingX + m.width) / Upem;
        box.YMax = static_cast<float>(m.horiBearingY) / Upem;
        box.YMin = static_cast<float>(m.horiBearingY - m.height) / Upem;
        box.Empty = false;
      }
    }
    return Boxes.emplace(glyph, box).first->second;
  }
};

}  // namespace

// Families runs parallel to both lists in Faces: index i means the same family in the regular list
// (0) and in the bold one (1). Clusters store that index, so the order must not change once the
// set is built.
struct FontSet::Impl {
  FT_Library Library = nullptr;
  // Per style, in the order given: faces[style][i].
  std::vector<std::unique_ptr<Face>> Faces[2];
  std::vector<ScriptFamily> Families;
  mutable std::mutex Mutex;  // FreeType faces are used by one thread at a time

  // The HarfBuzz font goes before the FreeType face it refers to, and the library goes last, since
  // closing it discards its faces. This also runs when the FontSet constructor throws, so Library
  // may still be null.
  ~Impl() {
    for (auto& list : Faces) {
      for (auto& f : list) {
        if (f->Hb) hb_font_destroy(f->Hb);
        if (f->Ft) FT_Done_Face(f->Ft);
      }
    }
    if (Library) FT_Done_FreeType(Library);
  }

  std::unique_ptr<Face> Open(const std::filesystem::path& path, const std::string& package) {
    auto face = std::make_unique<Face>();
    if (!std::filesystem::exists(path)) {
      throw std::runtime_error("font file missing: " + path.string() + " (install the Debian package " + package +
                               ", as scripts/setup.sh does)");
    }
    if (FT_New_Face(Library, path.c_str(), 0, &face->Ft) != 0 || !FT_IS_SCALABLE(face->Ft)) {
      if (face->Ft) FT_Done_Face(face->Ft);
      throw std::runtime_error("not a scalable font: " + path.string());
    }
    FT_Select_Charmap(face->Ft, FT_ENCODING_UNICODE);
    face->Upem = static_cast<float>(face->Ft->units_per_EM);
    face->Ascender = static_cast<float>(face->Ft->ascender) / face->Upem;
    face->Descender = static_cast<float>(face->Ft->descender) / face->Upem;
    face->LineHeight = static_cast<float>(face->Ft->height) / face->Upem;
    hb_face_t* hbFace = hb_ft_face_create_referenced(face->Ft);
    face->Hb = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // With this scale HarfBuzz reports advances and offsets in font units, as FT_LOAD_NO_SCALE
    // does for the boxes, so dividing either by Upem gives em.
    hb_font_set_scale(face->Hb, face->Ft->units_per_EM, face->Ft->units_per_EM);
    return face;
  }

  static ScriptFamily FamilyOf(hb_script_t script) {
    switch (script) {
      case HB_SCRIPT_HAN:
      case HB_SCRIPT_HIRAGANA:
      case HB_SCRIPT_KATAKANA:
      case HB_SCRIPT_HANGUL:
      case HB_SCRIPT_BOPOMOFO:
        return ScriptFamily::Cjk;
      case HB_SCRIPT_THAI:
        return ScriptFamily::Thai;
      case HB_SCRIPT_DEVANAGARI:
        return ScriptFamily::Devanagari;
      default:
        return ScriptFamily::Latin;
    }
  }

  // The face index for a character of a script: the script's face when it has the character,
  // else the first that has it, else the first face.
  std::size_t Choose(char32_t c, hb_script_t script, FontStyle style) const {
    const auto& list = Faces[static_cast<int>(style)];
    const ScriptFamily family = FamilyOf(script);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (Families[i] == family && list[i]->Has(c)) return i;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i]->Has(c)) return i;
    }
    // No face has the character: the first one then supplies its glyph 0. The index is valid
    // because the constructor refuses an empty set.
    return 0;
  }
};

std::vector<FontFace> FontSet::InstalledFaces() {
  return {
      {ScriptFamily::Latin, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
      // The full face has the most Chinese and Japanese; Hangul is only in the other.
      {ScriptFamily::Cjk, "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "", "fonts-droid-fallback"},
      {ScriptFamily::Cjk, "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf", "", "fonts-droid-fallback"},
      // Loma declares its outer box as its line (a line 1.59 em tall where the Latin face's is
      // 1.16 em) while its letters stand as tall as the Latin face's.
      {ScriptFamily::Thai, "/usr/share/fonts/truetype/tlwg/Loma.ttf", "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf",
       "fonts-tlwg-loma-ttf", true},
      {ScriptFamily::Devanagari, "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf", "",
       "fonts-lohit-deva"},
  };
}

std::shared_ptr<const FontSet> FontSet::Installed() {
  static std::mutex mutex;
  static std::weak_ptr<const FontSet> cached;
  // The lock is held while the fonts are opened, so threads that ask together share one set. The
  // weak pointer lets the set go with its last user; the next call then opens the files again.
  std::lock_guard lock(mutex);
  if (auto existing = cached.lock()) return existing;
  auto made = std::make_shared<const FontSet>(InstalledFaces());
  cached = made;
  return made;
}

FontSet::FontSet(const std::vector<FontFace>& faces) : impl_(std::make_unique<Impl>()) {
  if (faces.empty()) throw std::runtime_error("a font set needs at least one face");
  if (FT_Init_FreeType(&impl_->Library) != 0) throw std::runtime_error("FreeType could not start");
  for (const auto& f : faces) {
    impl_->Families.push_back(f.Family);
    impl_->Faces[0].push_back(impl_->Open(f.Regular, f.Package));
    // A family without a bold file opens its regular file a second time, which keeps both lists
    // equally long and Families valid for either.
    impl_->Faces[1].push_back(impl_->Open(f.Bold.empty() ? f.Regular : f.Bold, f.Package));
  }
  for (auto& list : impl_->Faces) {
    const Face& first = *list.front();
    // Starts at 1, as the first face is the one copied from. Only the line metrics change, not the
    // glyph boxes: a line mixing Latin and Thai stays 1.16 em tall, where Loma's own metrics would
    // make it 1.59 em.
    for (std::size_t i = 1; i < list.size(); ++i) {
      if (!faces[i].OnFirstFaceLine) continue;
      list[i]->Ascender = first.Ascender;
      list[i]->Descender = first.Descender;
      list[i]->LineHeight = first.LineHeight;
    }
  }
}

FontSet::~FontSet() = default;

// Looks at the character alone: unlike in ShapeParagraph, a digit or bracket has no neighbour to
// take a script from, so it asks for the Latin face even where it would be shaped as Thai.
std::string FontSet::FaceNameFor(char32_t character, FontStyle style) const {
  std::lock_guard lock(impl_->Mutex);
  const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), character);
  const auto& face = *impl_->Faces[static_cast<int>(style)][impl_->Choose(character, script, style)];
  return face.Ft->family_name ? face.Ft->family_name : "";
}

bool FontSet::Covers(char32_t character) const {
  std::lock_guard lock(impl_->Mutex);
  return std::any_of(impl_->Faces[0].begin(), impl_->Faces[0].end(), [&](const auto& f) { return f->Has(character); });
}

// ---------------------------------------------------------------------------------------------
// Shaping

namespace {

// The smallest piece a line can be cut at: the glyphs to which HarfBuzz gives one cluster value,
// for instance a base with its marks, or an fi ligature, which covers two bytes of text.
struct Cluster {
  std::size_t Start = 0, End = 0;  // bytes of the text
  float Advance = 0.0f;            // em
  GlyphBox Ink;                    // em, relative to the cluster's pen position
  std::size_t FaceIndex = 0;
  bool Space = false;
  bool BreakBefore = false;        // a line may start here
};

struct Paragraph {
  std::size_t Start = 0, End = 0;
  std::vector<Cluster> Clusters;
};

struct Decoded {
  char32_t C;
  std::size_t Start, End;
};

// The view is cut at the paragraph's end but still starts at byte 0, so the decoder gets nothing
// of the next paragraph and the offsets stay those of the whole text.
std::vector<Decoded> DecodeUtf8(std::string_view s, std::size_t from, std::size_t to) {
  std::vector<Decoded> out;
  const std::string_view part = s.substr(0, to);
  for (std::size_t i = from; i < to;) {
    const auto d = utf8::DecodeAt(part, i);
    out.push_back({d.CodePoint, i, i + d.Length});
    i += d.Length;
  }
  return out;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool IsScriptless(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

}  // namespace

struct TextGenerator::Impl {
  std::shared_ptr<const FontSet> Fonts;
  UBreakIterator* Breaks = nullptr;

  // The last text shaped.
  std::string Text;
  FontStyle Style = FontStyle::Normal;
  bool HaveShaped = false;
  std::vector<Paragraph> Paragraphs;

  ~Impl() {
    if (Breaks) ubrk_close(Breaks);
  }

  // Keeps the result for the last text and style, so measuring and then populating one string
  // shapes it once. The returned reference, and the spans that point into it, hold only until a
  // call with another text or style.
  const std::vector<Paragraph>& Shape(std::string_view text, FontStyle style) {
    if (HaveShaped && text == Text && style == Style) return Paragraphs;
    HaveShaped = false;  // until the shaping below is whole
    Text.assign(text);
    Style = style;
    Paragraphs.clear();
    if (Text.empty()) {
      HaveShaped = true;
      return Paragraphs;  // an empty text has no line at all
    }
    std::size_t start = 0;
    while (true) {
      std::size_t end = Text.find('\n', start);
      const bool last = end == std::string::npos;
      if (last) end = Text.size();
      std::size_t contentEnd = end;
      // The carriage return of a line ending is left out of the paragraph: "a\r\nb" gives the byte
      // ranges [0,1) and [3,4). A text that ends in a line feed still gets a last, empty
      // paragraph, which takes up a line.
      if (contentEnd > start && Text[contentEnd - 1] == '\r') --contentEnd;
      Paragraphs.push_back(ShapeParagraph(start, contentEnd));
      if (last) break;
      start = end + 1;
    }
    HaveShaped = true;
    return Paragraphs;
  }

  Paragraph ShapeParagraph(std::size_t from, std::size_t to) {
    Paragraph p{from, to, {}};
    const auto chars = DecodeUtf8(Text, from, to);
    if (chars.empty()) return p;
    auto& set = const_cast<FontSet::Impl&>(Fonts->Internals());
    std::lock_guard lock(set.Mutex);
    auto& faces = set.Faces[static_cast<int>(Style)];
    hb_unicode_funcs_t* ucd = hb_unicode_funcs_get_default();

    // Scripts, with scriptless characters taking their neighbour's.
    std::vector<hb_script_t> scripts(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) scripts[i] = hb_unicode_script(ucd, chars[i].C);
    // Forward, a scriptless character takes the script before it, which leaves those ahead of the
    // first scripted one. The backward pass gives them the script after them, or Latin when the
    // paragraph has none. Around a Thai word, the closing bracket becomes Thai in the first pass
    // and the opening one in the second.
    hb_script_t carry = HB_SCRIPT_INVALID;
    for (auto& s : scripts) {
      if (IsScriptless(s)) {
        if (carry != HB_SCRIPT_INVALID) s = carry;
      } else {
        carry = s;
      }
    }
    carry = HB_SCRIPT_LATIN;
    for (std::size_t i = chars.size(); i-- > 0;) {
      if (IsScriptless(scripts[i])) scripts[i] = carry;
      else carry = scripts[i];
    }
    // Faces: marks stay on their base's face.
    std::vector<std::size_t> faceOf(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
      // A mark on another face would start a new run, and HarfBuzz could not position it against
      // its base.
      const bool mark = hb_unicode_general_category(ucd, chars[i].C) == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK;
      faceOf[i] = (mark && i > 0 && faces[faceOf[i - 1]]->Has(chars[i].C)) ? faceOf[i - 1]
                                                                          : set.Choose(chars[i].C, scripts[i], Style);
    }

    hb_buffer_t* buffer = hb_buffer_create();
    for (std::size_t runStart = 0; runStart < chars.size();) {
      std::size_t runEnd = runStart + 1;
      while (runEnd < chars.size() && faceOf[runEnd] == faceOf[runStart] && scripts[runEnd] == scripts[runStart]) ++runEnd;
      Face& face = *faces[faceOf[runStart]];
      hb_buffer_clear_contents(buffer);
      const std::size_t byteEnd = chars[runEnd - 1].End;
      // Code points decoded once, ours, each with its byte offset as its cluster: malformed
      // bytes then read the same here as everywhere else.
      hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
      for (std::size_t k = runStart; k < runEnd; ++k) {
        hb_buffer_add(buffer, chars[k].C, static_cast<unsigned>(chars[k].Start));
      }
      hb_buffer_set_script(buffer, scripts[runStart]);
      // Left to right makes the cluster values rise from glyph to glyph, which the merging of
      // glyphs and the ends taken from the next cluster's start both rely on.
      hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
      hb_buffer_guess_segment_properties(buffer);
      hb_shape(face.Hb, buffer, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
      const std::size_t first = p.Clusters.size();
      for (unsigned g = 0; g < count; ++g) {
        if (p.Clusters.size() == first || p.Clusters.back().Start != info[g].cluster) {
          Cluster c;
          c.Start = info[g].cluster;
          c.FaceIndex = faceOf[runStart];
          p.Clusters.push_back(c);
        }
        Cluster& c = p.Clusters.back();
        const GlyphBox& box = face.Box(info[g].codepoint);
        if (!box.Empty) {
          // c.Advance holds the sum of the cluster's earlier glyphs, so each box is measured from
          // the cluster's pen; this glyph's own advance is therefore added only after its box.
          const float dx = (static_cast<float>(pos[g].x_offset) / face.Upem) + c.Advance;
          const float dy = static_cast<float>(pos[g].y_offset) / face.Upem;
          if (c.Ink.Empty) {
            c.Ink = {box.XMin + dx, box.XMax + dx, box.YMin + dy, box.YMax + dy, false};
          } else {
            c.Ink.XMin = std::min(c.Ink.XMin, box.XMin + dx);
            c.Ink.XMax = std::max(c.Ink.XMax, box.XMax + dx);
            c.Ink.YMin = std::min(c.Ink.YMin, box.YMin + dy);
            c.Ink.YMax = std::max(c.Ink.YMax, box.YMax + dy);
          }
        }
        c.Advance += static_cast<float>(pos[g].x_advance) / face.Upem;
      }
      for (std::size_t k = first; k < p.Clusters.size(); ++k) {
        p.Clusters[k].End = k + 1 < p.Clusters.size() ? p.Clusters[k + 1].Start : byteEnd;
      }
      runStart = runEnd;
    }
    hb_buffer_destroy(buffer);

    // Spaces and break opportunities.
    std::vector<std::size_t> charAt;  // UTF-16 index -> index into chars
    std::u16string utf16;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      char32_t c = chars[i].C;
      if (c >= 0x10000) {
        // ICU reads UTF-16, where such a character takes two units: U+1F600 becomes 0xD83D,
        // 0xDE00. charAt gets two entries so that later indexes still match.
        c -= 0x10000;
        utf16.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        utf16.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        charAt.push_back(i);
        charAt.push_back(i);
      } else {
        utf16.push_back(static_cast<char16_t>(c));
        charAt.push_back(i);
      }
    }
    std::vector<bool> breakAt(Text.size() + 1, false);
    UErrorCode status = U_ZERO_ERROR;
    if (!Breaks) Breaks = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
    if (U_SUCCESS(status) && Breaks) {
      ubrk_setText(Breaks, reinterpret_cast<const UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()), &status);
      if (U_SUCCESS(status)) {
        for (int32_t b = ubrk_first(Breaks); b != UBRK_DONE; b = ubrk_next(Breaks)) {
          // The paragraph's two ends are no wrapping points. Boundaries are kept by byte offset
          // and looked up at cluster starts, so one that falls inside a cluster has no effect.
          if (b > 0 && static_cast<std::size_t>(b) < utf16.size()) breakAt[chars[charAt[b]].Start] = true;
        }
      }
    }
    std::size_t ci = 0;
    for (auto& c : p.Clusters) {
      c.BreakBefore = breakAt[c.Start];
      while (ci < chars.size() && chars[ci].Start < c.Start) ++ci;
      c.Space = true;
      for (std::size_t k = ci; k < chars.size() && chars[k].Start < c.End; ++k) c.Space = c.Space && IsSpace(chars[k].C);
    }
    return p;
  }

  struct Metrics {
    float Ascender = 0, Descender = 0, LineHeight = 0;  // em
  };
  // Uses the style of the last Shape. It takes no lock, as these numbers are set while the font
  // set is built and not changed afterwards.
  Metrics FaceMetrics(std::size_t face) const {
    const auto& f = *Fonts->Internals().Faces[static_cast<int>(Style)][face];
    return {f.Ascender, f.Descender, f.LineHeight};
  }

  struct Span {
    const Paragraph* P;
    std::size_t First, Last;  // clusters
    float Width;              // em, without trailing spaces
  };

  // Greedy wrapping of every paragraph in maxWidth em (no wrapping when negative). A word wider
  // than the line is cut where the line ends; brokeWord says whether that had to happen.
  std::vector<Span> Wrap(float maxWidth, bool* brokeWord = nullptr) const {
    std::vector<Span> spans;
    if (brokeWord != nullptr) *brokeWord = false;
    // Trailing spaces stay in the span but not in its width, so they do not shift centred or
    // right-aligned lines.
    auto widthOf = [](const Paragraph& p, std::size_t a, std::size_t b) {
      std::size_t e = b;
      while (e > a && p.Clusters[e - 1].Space) --e;
      float w = 0;
      for (std::size_t k = a; k < e; ++k) w += p.Clusters[k].Advance;
      return w;
    };
    for (const auto& p : Paragraphs) {
      const std::size_t n = p.Clusters.size();
      std::size_t lineStart = 0;
      if (maxWidth >= 0) {
        float x = 0;
        std::size_t lastBreak = 0;
        // Take "ab cd" at 0.5 em a cluster and a maxWidth of 2. At d the line would reach 2.5 and
        // the last break is before c, so the cut is 3: the first span is [0,3), 1 em wide without
        // its space. x restarts at 0.5 for c, and the last span is [3,5).
        for (std::size_t i = 0; i < n; ++i) {
          const Cluster& c = p.Clusters[i];
          if (c.BreakBefore && i > lineStart) lastBreak = i;
          // Spaces may hang over the edge instead of starting a line. The test i > lineStart
          // leaves at least one cluster on a line, so even a width of 0 makes progress. The small
          // allowance absorbs rounding in the sum.
          if (!c.Space && i > lineStart && x + c.Advance > maxWidth + 1e-6f) {
            const std::size_t cut = lastBreak > lineStart ? lastBreak : i;
            // cut also equals i when a break lies right before this cluster; only a cut without
            // one splits a word.
            if (cut == i && !c.BreakBefore && brokeWord != nullptr) *brokeWord = true;
            spans.push_back({&p, lineStart, cut, widthOf(p, lineStart, cut)});
            lineStart = cut;
            x = 0;
            for (std::size_t k = lineStart; k < i; ++k) x += p.Clusters[k].Advance;
            lastBreak = 0;
          }
          x += c.Advance;
        }
      }
      spans.push_back({&p, lineStart, n, widthOf(p, lineStart, n)});
    }
    return spans;
  }

  float LineHeightOf(const Span& s) const {
    float h = 0;
    if (s.First == s.Last) return FaceMetrics(0).LineHeight;
    for (std::size_t k = s.First; k < s.Last; ++k) h = std::max(h, FaceMetrics(s.P->Clusters[k].FaceIndex).LineHeight);
    return h;
  }

  struct Measure {
    std::vector<Span> Spans;
    float Width = 0, Height = 0;  // em (height includes the line spacing)
    bool BrokeWord = false;       // a word was cut across two lines
  };
  Measure MeasureAt(float size, const TextSettings& s) const {
    Measure m;
    const bool wrap = s.HorizontalOverflow == HorizontalWrapMode::Wrap;
    // The box width is turned into em: 200 at size 20 allows 10 em. A negative box width counts as
    // 0, because Wrap takes a negative limit as no wrapping. size must be above 0, which SizeFor
    // ensures.
    m.Spans = Wrap(wrap ? std::max(0.0f, s.GenerationExtents.x) / size : -1.0f, &m.BrokeWord);
    for (const auto& span : m.Spans) {
      m.Width = std::max(m.Width, span.Width);
      m.Height += LineHeightOf(span) * s.LineSpacing;
    }
    return m;
  }

  bool FitsAt(int size, const TextSettings& s, bool wholeWords) const {
    const Measure m = MeasureAt(static_cast<float>(size), s);
    const float scale = static_cast<float>(size);
    if (wholeWords && m.BrokeWord) return false;
    return m.Width * scale <= s.GenerationExtents.x + 1e-3f && m.Height * scale <= s.GenerationExtents.y + 1e-3f;
  }

  // The largest size in [lo, hi] that fits, or 0. Every length grows with the size, so fitting
  // (and keeping every word on one line) holds up to some size and not above it.
  int LargestFitting(int lo, int hi, const TextSettings& s, bool wholeWords) const {
    // Binary search: from 10 to 40, with 30 the largest that fits, it tries 25, 33, 29, 31 and 30.
    int best = 0;
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      if (FitsAt(mid, s, wholeWords)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    return best;
  }

  // The result is at least 1, which MeasureAt needs for its division. A maximum below the minimum
  // is raised to it, and when no size fits the minimum is used.
  int SizeFor(const TextSettings& s) const {
    if (!s.ResizeTextForBestFit) return std::max(1, s.FontSize);
    const int lo0 = std::max(1, s.ResizeTextMinSize);
    const int hi0 = std::max(lo0, s.ResizeTextMaxSize);
    // A smaller size that keeps every word whole reads better than a larger one that splits a
    // word between its letters; only a word too wide even at the smallest size is split.
    if (const int whole = LargestFitting(lo0, hi0, s, true); whole > 0) return whole;
    if (const int any = LargestFitting(lo0, hi0, s, false); any > 0) return any;
    return lo0;
  }
};

TextGenerator::TextGenerator(std::shared_ptr<const FontSet> fonts) : impl_(std::make_unique<Impl>()) {
  if (!fonts) throw std::invalid_argument("a text generator needs a font set");
  impl_->Fonts = std::move(fonts);
}

TextGenerator::~TextGenerator() = default;

int TextGenerator::FontSizeFor(std::string_view text, const TextSettings& settings) {
  impl_->Shape(text, settings.Style);
  return impl_->SizeFor(settings);
}

// The size is chosen with the caller's wrapping, but the text is then measured without it, so this
// is the width of the widest paragraph on one line.
float TextGenerator::PreferredWidth(std::string_view text, const TextSettings& settings) {
  const int size = FontSizeFor(text, settings);
  TextSettings unwrapped = settings;
  unwrapped.HorizontalOverflow = HorizontalWrapMode::Overflow;
  return impl_->MeasureAt(static_cast<float>(size), unwrapped).Width * static_cast<float>(size);
}

float TextGenerator::PreferredHeight(std::string_view text, const TextSettings& settings) {
  const int size = FontSizeFor(text, settings);
  return impl_->MeasureAt(static_cast<float>(size), settings).Height * static_cast<float>(size);
}

TextLayout TextGenerator::Populate(std::string_view text, const TextSettings& settings) {
  impl_->Shape(text, settings.Style);
  TextLayout out;
  out.FontSize = impl_->SizeFor(settings);
  const float size = static_cast<float>(out.FontSize);
  const auto m = impl_->MeasureAt(size, settings);
  out.LineCountAll = m.Spans.size();
  out.Width = m.Width * size;
  out.Height = m.Height * size;
  const float boxW = settings.GenerationExtents.x;
  const float boxH = settings.GenerationExtents.y;
  // Judged on all lines, before truncation, so it can be false while the lines shown lie within
  // the box.
  out.Fits = out.Width <= boxW + 1e-3f && out.Height <= boxH + 1e-3f;

  // Lines shown, from the top.
  std::vector<const Impl::Span*> shown;
  float shownHeight = 0;
  for (const auto& span : m.Spans) {
    const float h = impl_->LineHeightOf(span) * settings.LineSpacing * size;
    if (settings.VerticalOverflow == VerticalWrapMode::Truncate && shownHeight + h > boxH + 1e-3f) break;
    shown.push_back(&span);
    shownHeight += h;
  }

  // Relies on TextAnchor listing rows of three: MiddleRight is 5, so column 2 and row 1.
  const int anchor = static_cast<int>(settings.Alignment);
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  // Top edge of the first line, measured up from the box's bottom. In a box 100 high with 40 of
  // lines, upper starts at 100, middle at 70 and lower at 40.
  float top = boxH;
  if (row == 1) top = boxH - (boxH - shownHeight) / 2;
  if (row == 2) top = shownHeight;

  bool anyInk = false;
  float inkX0 = 0, inkX1 = 0, inkY0 = 0, inkY1 = 0;
  for (const auto* span : shown) {
    TextLine line;
    const auto& clusters = span->P->Clusters;
    line.Start = span->First < clusters.size() ? clusters[span->First].Start : span->P->Start;
    line.End = span->Last > span->First ? clusters[span->Last - 1].End : line.Start;
    if (span->First == span->Last && span->First == clusters.size()) line.Start = line.End = span->P->End;
    line.Width = span->Width * size;
    line.Height = impl_->LineHeightOf(*span) * settings.LineSpacing * size;
    float ascender = 0;
    if (span->First == span->Last) ascender = impl_->FaceMetrics(0).Ascender;
    for (std::size_t k = span->First; k < span->Last; ++k) {
      ascender = std::max(ascender, impl_->FaceMetrics(clusters[k].FaceIndex).Ascender);
    }
    line.X = column == 0 ? 0 : column == 1 ? (boxW - line.Width) / 2 : boxW - line.Width;
    // A glyph may reach past its advance (the hook of a capital J left of its pen): a line whose
    // ink fits the box's width is moved just so far that its ink stays inside the box.
    bool lineInked = false;
    float inkFrom = 0, inkTo = 0, advance = 0;  // em, from the line's start
    for (std::size_t k = span->First; k < span->Last; ++k) {
      const Cluster& c = clusters[k];
      if (!c.Ink.Empty) {
        inkFrom = lineInked ? std::min(inkFrom, advance + c.Ink.XMin) : advance + c.Ink.XMin;
        inkTo = lineInked ? std::max(inkTo, advance + c.Ink.XMax) : advance + c.Ink.XMax;
        lineInked = true;
      }
      advance += c.Advance;
    }
    if (lineInked && (inkTo - inkFrom) * size <= boxW) {
      const float left = line.X + inkFrom * size, right = line.X + inkTo * size;
      // The ink is no wider than the box here, so correcting one side cannot push the other out.
      // With left at -2, the line moves right by 2.
      if (left < 0) line.X -= left;
      else if (right > boxW) line.X -= right - boxW;
    }
    line.Top = top;
    // The tallest ascender among the line's faces sets one baseline for all of them. LineSpacing
    // does not scale it, so added spacing falls below the letters.
    line.Baseline = top - ascender * size;
    float pen = line.X;
    for (std::size_t k = span->First; k < span->Last; ++k) {
      const Cluster& c = clusters[k];
      if (!c.Ink.Empty) {
        const float x0 = pen + c.Ink.XMin * size, x1 = pen + c.Ink.XMax * size;
        const float y0 = line.Baseline + c.Ink.YMin * size, y1 = line.Baseline + c.Ink.YMax * size;
        if (!anyInk) {
          inkX0 = x0, inkX1 = x1, inkY0 = y0, inkY1 = y1;
          anyInk = true;
        } else {
          inkX0 = std::min(inkX0, x0), inkX1 = std::max(inkX1, x1);
          inkY0 = std::min(inkY0, y0), inkY1 = std::max(inkY1, y1);
        }
      }
      pen += c.Advance * size;
    }
    top -= line.Height;
    out.Lines.push_back(line);
  }
  if (anyInk) {
    // The same upward and downward (marks stacked over a capital, as Vietnamese writes them).
    const float inkHeight = inkY1 - inkY0;
    float shift = 0;
    // All lines move together, which keeps their spacing. In a box 20 high, ink from 4 to 22
    // shifts by -2 and ends at 20. Ink taller than the box stays where the alignment put it.
    if (inkHeight <= boxH) {
      if (inkY1 > boxH) shift = boxH - inkY1;
      else if (inkY0 < 0) shift = -inkY0;
    }
    for (TextLine& line : out.Lines) line.Top += shift, line.Baseline += shift;
    out.Bounds = Rect(inkX0, inkY0 + shift, inkX1 - inkX0, inkHeight);
  }
  return out;
}

// Sums the clusters of all paragraphs, trailing spaces included, without wrapping and at FontSize
// itself, not the best-fit size.
float TextGenerator::Advance(std::string_view text, const TextSettings& settings) {
  impl_->Shape(text, settings.Style);
  float em = 0;
  for (const auto& p : impl_->Paragraphs) {
    for (const auto& c : p.Clusters) em += c.Advance;
  }
  return em * static_cast<float>(std::max(1, settings.FontSize));
}

float TextGenerator::LineHeight(const TextSettings& settings) {
  // Shaping the empty text sets the style that FaceMetrics reads. It also replaces the stored
  // shaping, so the next call with a real text shapes again.
  impl_->Shape("", settings.Style);
  return impl_->FaceMetrics(0).LineHeight * settings.LineSpacing * static_cast<float>(std::max(1, settings.FontSize));
}

}  // namespace cairn::engine
