#include "client/ui/layout_rules.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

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

}  // namespace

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
      if (inked) {
        const engine::Rect ink = VisibleInk(e);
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
  }
  return first;
}

}  // namespace cairn::ui::layout
