#include "client/ui/layout_rules.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "platform/text/utf8.h"

namespace cairn::ui::layout {
namespace {

// Edges closer than this are the same edge: measured boxes carry rounding.
constexpr float kEdgeSlack = 1.0f;

engine::Rect Intersection(const engine::Rect& a, const engine::Rect& b) {
  const float x0 = std::max(a.XMin(), b.XMin()), x1 = std::min(a.XMax(), b.XMax());
  const float y0 = std::max(a.YMin(), b.YMin()), y1 = std::min(a.YMax(), b.YMax());
  return engine::Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

bool Empty(const engine::Rect& r) { return r.width <= 0.0f || r.height <= 0.0f; }

// Whether the two lie over each other by more than the slack in both directions.
bool LieOver(const engine::Rect& a, const engine::Rect& b) {
  const engine::Rect common = Intersection(a, b);
  return common.width > kOverlapSlack && common.height > kOverlapSlack;
}

bool Within(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.XMin() >= outer.XMin() - kEdgeSlack && inner.XMax() <= outer.XMax() + kEdgeSlack &&
         inner.YMin() >= outer.YMin() - kEdgeSlack && inner.YMax() <= outer.YMax() + kEdgeSlack;
}

// The text's ink a player can see.
engine::Rect VisibleInk(const Element& e) { return e.Clipped ? Intersection(e.Ink, e.Clip) : e.Ink; }

float Area(const engine::Rect& r) { return Empty(r) ? 0.0f : r.width * r.height; }

bool KeyLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool KeyChar(char c) { return KeyLetter(c) || (c >= '0' && c <= '9') || c == '.'; }
bool HexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A letter, digit or mark of a script that writes spaces between its words and breaks lines only
// there. Korean spaces its words too, but its lines break between any two syllables, as the text
// generator breaks them (and as Korean is set by default), so Hangul is not one of these.
bool SpacedWordChar(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
  const std::pair<char32_t, char32_t> ranges[] = {
      {0x00C0, 0x024F},  // Latin with accents (less × and ÷, below)
      {0x0300, 0x036F},  // combining marks
      {0x0370, 0x03FF},  // Greek
      {0x0400, 0x052F},  // Cyrillic
      {0x0900, 0x097F},  // Devanagari
      {0x1E00, 0x1EFF},  // Latin for Vietnamese
  };
  if (c == 0x00D7 || c == 0x00F7) return false;
  return std::any_of(std::begin(ranges), std::end(ranges), [c](const auto& r) { return c >= r.first && c <= r.second; });
}

// The nearest element that is `a` or above it and also `b` or above it, or -1.
int CommonAncestor(const std::vector<Element>& elements, int a, int b) {
  for (std::size_t steps = 0; a >= 0 && steps <= elements.size(); ++steps) {
    if (IsWithin(elements, b, a)) return a;
    a = elements[static_cast<std::size_t>(a)].Parent;
  }
  return -1;
}

// A picture drawn before a text is the text's own when it is the text's background (an ancestor),
// a picture of the same group (a cell's icon and the count in its corner, a reward's icon and its
// name: one thing composed by its template), or the face of the group that holds both (a group
// mostly taken by the picture: a button and its image). A text of another group that stands only
// partly on the picture is a badge at its edge (a count on its box's corner); one printed wholly
// inside a picture of another group (stat rows over the figure above them) was laid over
// something else.
bool OwnPicture(const std::vector<Element>& elements, const std::vector<engine::Rect>& visible, int text, int picture,
                const engine::Rect& ink) {
  if (IsWithin(elements, text, picture) || elements[text].Parent == elements[picture].Parent) return true;
  if (!Within(ink, visible[picture])) return true;
  const int group = CommonAncestor(elements, text, picture);
  return group >= 0 && Area(visible[picture]) * 2.0f >= Area(visible[group]);
}

}  // namespace

bool BreakSplitsAWord(std::string_view text, std::size_t at) {
  if (at == 0 || at >= text.size()) return false;
  std::size_t before = at - 1;
  // Back to the first byte of the character that ends the line above.
  while (before > 0 && (static_cast<unsigned char>(text[before]) & 0xC0u) == 0x80u) --before;
  return SpacedWordChar(utf8::DecodeAt(text, before).CodePoint) && SpacedWordChar(utf8::DecodeAt(text, at).CodePoint);
}

bool ShowsRawKey(std::string_view text) {
  if (text == "#") return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '#' || (i > 0 && text[i - 1] != ' ' && text[i - 1] != '\n')) continue;
    std::size_t end = i + 1;
    while (end < text.size() && KeyChar(text[end])) ++end;
    const std::string_view word = text.substr(i + 1, end - i - 1);
    if (word.size() < 2 || !KeyLetter(word[0])) continue;
    // A colour written out ("#ffcc00") is no key.
    const bool hex = std::all_of(word.begin(), word.end(), HexDigit) && (word.size() == 6 || word.size() == 8);
    if (!hex) return true;
  }
  return false;
}

engine::Rect VisibleBox(const Element& element) {
  return element.Clipped ? Intersection(element.Box, element.Clip) : element.Box;
}

bool IsWithin(const std::vector<Element>& elements, int element, int ancestor) {
  // Bounded by the count: a malformed parent chain cannot loop forever.
  for (std::size_t steps = 0; element >= 0 && steps <= elements.size(); ++steps) {
    if (element == ancestor) return true;
    element = elements[static_cast<std::size_t>(element)].Parent;
  }
  return false;
}

std::vector<Fault> Check(const std::vector<Element>& elements, engine::Rect screen) {
  std::vector<Fault> faults;
  const int n = static_cast<int>(elements.size());
  std::vector<engine::Rect> visible(elements.size());
  std::vector<bool> shown(elements.size());
  for (int i = 0; i < n; ++i) {
    visible[i] = VisibleBox(elements[i]);
    shown[i] = !Empty(visible[i]);
  }
  const auto related = [&](int a, int b) { return IsWithin(elements, a, b) || IsWithin(elements, b, a); };
  const auto add = [&](FaultKind kind, int a, int b, engine::Rect aBox, engine::Rect bBox) {
    faults.push_back({kind, elements[a].Name, b >= 0 ? elements[b].Name : std::string(), aBox, bBox});
  };
  std::set<std::pair<int, int>> covering;

  for (int i = 0; i < n; ++i) {
    if (!shown[i]) continue;
    const Element& e = elements[i];
    if (e.IsText) {
      const bool inked = !Empty(e.Ink);
      if (!e.TextFits || (inked && !Within(e.Ink, e.Box))) {
        add(FaultKind::TextCut, i, -1, e.Box, e.Ink);
      } else if (inked && !Within(VisibleInk(e), screen)) {
        add(FaultKind::TextOffScreen, i, -1, e.Ink, screen);
      }
      if (e.WordSplit) add(FaultKind::WordSplit, i, -1, e.Box, e.Ink);
      if (ShowsRawKey(e.Text)) faults.push_back({FaultKind::RawKey, e.Name, e.Text, e.Box, e.Ink});
      if (inked) {
        const engine::Rect ink = VisibleInk(e);
        // From the front: a solid box under the whole text (its own panel or picture) hides
        // whatever lies further back.
        for (int j = i - 1; j >= 0; --j) {
          if (!shown[j] || !LieOver(ink, visible[j])) continue;
          if (elements[j].Picture && !OwnPicture(elements, visible, i, j, ink)) {
            add(FaultKind::TextOverPicture, i, j, ink, visible[j]);
            break;  // the front-most picture is enough to name
          }
          if (elements[j].Opaque && Within(ink, visible[j])) break;
        }
        for (int j = i + 1; j < n; ++j) {
          if (!shown[j] || related(i, j)) continue;
          const Element& other = elements[j];
          if (other.IsText && !Empty(other.Ink) && LieOver(ink, VisibleInk(other))) {
            add(FaultKind::TextOverText, i, j, ink, VisibleInk(other));
          } else if (!other.IsText && other.Opaque && !other.Modal && LieOver(ink, visible[j])) {
            add(FaultKind::TextHidden, i, j, ink, visible[j]);
          }
        }
      }
    }
    if (!e.Interactive) continue;
    if (!Within(visible[i], screen)) add(FaultKind::OffScreen, i, -1, visible[i], screen);
    // A backdrop that takes taps (a tap beside the panel closes it) lies under the panel by design.
    if (e.Modal) continue;
    for (int j = i + 1; j < n; ++j) {
      const Element& other = elements[j];
      if (!shown[j] || !other.CatchesRays || other.Modal || related(i, j)) continue;
      if (LieOver(visible[i], visible[j])) {
        add(FaultKind::Covered, i, j, visible[i], visible[j]);
        covering.insert({i, j});
        break;  // the front-most is enough to name: the fault is that a tap misses it
      }
    }
  }

  for (int a = 0; a < n; ++a) {
    if (!shown[a]) continue;
    for (int b = a + 1; b < n; ++b) {
      if (!shown[b] || elements[a].Parent != elements[b].Parent || covering.count({a, b}) != 0) continue;
      const bool rows = elements[a].Placed && elements[b].Placed;
      const bool taps = elements[a].Interactive && elements[b].Interactive;
      if ((rows || taps) && LieOver(visible[a], visible[b])) add(FaultKind::SiblingsIntersect, a, b, visible[a], visible[b]);
    }
  }
  return faults;
}

const char* KindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::TextCut: return "text cut";
    case FaultKind::TextOffScreen: return "text off screen";
    case FaultKind::TextHidden: return "text hidden";
    case FaultKind::TextOverText: return "text over text";
    case FaultKind::OffScreen: return "off screen";
    case FaultKind::Covered: return "covered";
    case FaultKind::SiblingsIntersect: return "siblings intersect";
    case FaultKind::WordSplit: return "word split";
    case FaultKind::RawKey: return "raw key";
    case FaultKind::TextOverPicture: return "text over picture";
  }
  return "?";
}

namespace {
std::string Box(const engine::Rect& r) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.0f,%.0f %.0fx%.0f)", static_cast<double>(r.x), static_cast<double>(r.y),
                static_cast<double>(r.width), static_cast<double>(r.height));
  return buffer;
}
}  // namespace

std::string Describe(const Fault& f) {
  const std::string first = "\"" + f.First + "\" " + Box(f.FirstBox);
  const std::string second = "\"" + f.Second + "\" " + Box(f.SecondBox);
  switch (f.Kind) {
    case FaultKind::TextCut: return "the text " + first + " is cut: its ink " + Box(f.SecondBox) + " does not fit its box";
    case FaultKind::TextOffScreen: return "the text " + first + " runs off the screen " + Box(f.SecondBox);
    case FaultKind::TextHidden: return "the text " + first + " is hidden under " + second;
    case FaultKind::TextOverText: return "the text " + first + " runs into the text " + second;
    case FaultKind::OffScreen: return "the tap target " + first + " lies off the screen " + Box(f.SecondBox);
    case FaultKind::Covered: return "the tap target " + first + " is covered by " + second;
    case FaultKind::SiblingsIntersect: return "the siblings " + first + " and " + second + " intersect";
    case FaultKind::WordSplit: return "the text " + first + " splits a word between its letters across two lines";
    case FaultKind::RawKey: return "the text " + first + " shows a localization key raw: \"" + f.Second + "\"";
    case FaultKind::TextOverPicture: return "the text " + first + " is printed over the picture " + second;
  }
  return first;
}

}  // namespace cairn::ui::layout
