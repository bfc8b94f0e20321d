/*
 * Turns the live UI below some roots into a flat list of elements, has the layout rules check it,
 * and saves a picture with the faults outlined. SurveyScreen gathers the objects that are drawn or
 * take taps, sorts them back to front and measures each one's box, clip, ink and flags in screen
 * terms. The list's order carries meaning, since parents are referred to by their index in it.
 * CheckScreen runs the survey and the rules, and DescribeFaults words the result and names the
 * picture's path.
 */
#include "tests/support/client/layout_survey.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drawn_text.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_picture.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {
namespace {

using engine::GameObject;
using engine::Rect;

bool IsRoot(const std::vector<const GameObject*>& roots, const GameObject& object) {
  return std::find(roots.begin(), roots.end(), &object) != roots.end();
}

// Walks up and stops at the first root, whose own name starts the path, as in
// "Window/Panel/Title". An object that is itself a root gives just its name.
std::string PathFrom(const std::vector<const GameObject*>& roots, const GameObject& object) {
  std::string path = object.Name();
  if (IsRoot(roots, object)) return path;
  for (const engine::Transform* t = object.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
    const GameObject& above = t->GetGameObject();
    path = above.Name() + "/" + path;
    if (IsRoot(roots, above)) break;
  }
  return path;
}

bool TakesTaps(const GameObject& object) {
  return object.GetComponent<engine::Selectable>() != nullptr || object.GetComponent<engine::PointerClickHandler>() != nullptr ||
         object.GetComponent<engine::PointerDownHandler>() != nullptr;
}

// A box over the whole screen that catches rays is a blocker laid over what is below by design.
bool CoversScreen(const Rect& box, const Rect& screen) {
  // One unit of slack on each side lets a box that misses the edge by rounding still count as
  // covering the screen.
  return box.XMin() <= screen.XMin() + 1 && box.YMin() <= screen.YMin() + 1 && box.XMax() >= screen.XMax() - 1 &&
         box.YMax() >= screen.YMax() - 1;
}

struct Found {
  const GameObject* Object;
  int SortingOrder;
};

}  // namespace

std::vector<ui::layout::Element> SurveyScreen(engine::World& world, const GameObject& root) { return SurveyScreen(world, {&root}); }

std::vector<ui::layout::Element> SurveyScreen(engine::World& world, const std::vector<const GameObject*>& roots) {
  // Brings pending layout up to date first, as the rectangles and text layouts read below would
  // otherwise be stale.
  engine::Canvas::ForceUpdateCanvases(world);
  const engine::Screen& screenSize = world.App().Screen();
  const Rect screen{0, 0, static_cast<float>(screenSize.Width()), static_cast<float>(screenSize.Height())};
  // Back to front: lower sorting orders first, then the hierarchy's order, as the painter draws.
  std::vector<Found> found;
  const auto visit = [&](const GameObject& object) {
    const engine::Graphic* graphic = object.GetComponent<engine::Graphic>();
    const bool drawn = graphic != nullptr && graphic->IsActiveAndEnabled();
    // An object that draws nothing but takes taps is kept, because its tap area matters to the
    // layout too.
    if (!drawn && !TakesTaps(object)) return;
    if (object.GetComponent<engine::RectTransform>() == nullptr) return;
    const engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled()) return;
    found.push_back({&object, canvas->EffectiveSortingOrder()});
  };
  const auto walk = [&](const auto& self, const GameObject& object) -> void {
    // An inactive object ends the walk here, and its whole subtree is left out with it.
    if (!object.ActiveInHierarchy()) return;
    visit(object);
    for (const engine::Transform* child : object.GetTransform().Children()) self(self, child->GetGameObject());
  };
  for (const GameObject* root : roots) walk(walk, *root);
  // The sort must be stable: objects with equal sorting orders keep the order of the walk, which
  // is the hierarchy's drawing order.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.SortingOrder < b.SortingOrder; });

  std::unordered_map<const GameObject*, int> index;
  // Filled only after the sort, because Parent is a position in the final list. The loop below
  // adds exactly one element for each entry and in the same order, so skipping one there would
  // shift every later index.
  for (std::size_t i = 0; i < found.size(); ++i) index[found[i].Object] = static_cast<int>(i);
  std::vector<ui::layout::Element> elements;
  elements.reserve(found.size());
  for (const Found& f : found) {
    const GameObject& object = *f.Object;
    ui::layout::Element e;
    e.Name = PathFrom(roots, object);
    if (!IsRoot(roots, object)) {
      for (const engine::Transform* t = object.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        // Takes the nearest ancestor that was itself surveyed, passing over plain containers. If
        // there is none up to the root, Parent keeps its default.
        if (auto it = index.find(&t->GetGameObject()); it != index.end()) {
          e.Parent = it->second;
          break;
        }
        if (IsRoot(roots, t->GetGameObject())) break;
      }
    }
    const engine::RectTransform& rect = *object.GetComponent<engine::RectTransform>();
    e.Box = rect.WorldRect();
    if (const auto clip = engine::ui::ClipRect(object)) {
      e.Clipped = true;
      e.Clip = *clip;
    }
    const float alpha = engine::CanvasGroup::GroupAlpha(object);
    if (alpha <= 0.0f) e.Clipped = true, e.Clip = Rect{};  // drawn invisibly: not seen
    e.Interactive = TakesTaps(object);
    const engine::Graphic* graphic = object.GetComponent<engine::Graphic>();
    if (graphic != nullptr && graphic->IsActiveAndEnabled()) {
      e.CatchesRays = graphic->RaycastTarget() && engine::CanvasGroup::AllowsRaycasts(object);
      const bool boxy = dynamic_cast<const engine::Image*>(graphic) != nullptr || dynamic_cast<const engine::RawImage*>(graphic) != nullptr;
      const engine::Mask* mask = object.GetComponent<engine::Mask>();
      const bool maskHidden = mask != nullptr && mask->Enabled() && !mask->ShowMaskGraphic();
      // The graphic's own alpha and that of its groups multiply: a colour alpha of 0.8 in a group
      // at 0.5 gives 0.4, which doesn't count as opaque. A mask that hides its graphic covers
      // nothing either.
      e.Opaque = boxy && !maskHidden && graphic->GetColor().a * alpha >= 0.5f;
      // A raw image shows a texture (the figure's render); an image shows a picture when it has a
      // sprite, and is a flat panel of its colour when it has none.
      const auto* image = dynamic_cast<const engine::Image*>(graphic);
      e.Picture = e.Opaque && (image == nullptr || image->ActiveSprite() != nullptr);
      e.Modal = e.CatchesRays && CoversScreen(e.Box, screen);
      const Rect local = rect.GetRect();
      // Converts the text's local units to those of the world box. A rectangle 200 wide shown 100
      // wide gives 0.5, which is used for the height as well. A zero width falls back to 1 to
      // avoid dividing by zero.
      const float scale = local.width > 0.0f ? e.Box.width / local.width : 1.0f;
      const auto inkOf = [&](const Rect& bounds) {
        // Bounds without width leave Ink at its default, so a text that draws nothing claims no
        // area.
        if (bounds.width > 0.0f) {
          e.Ink = Rect{e.Box.x + bounds.x * scale, e.Box.y + bounds.y * scale, bounds.width * scale, bounds.height * scale};
        }
      };
      if (const auto* text = dynamic_cast<const engine::Text*>(graphic); text != nullptr && !text->ShownText().empty()) {
        e.IsText = true;
        e.Text = text->ShownText();
        if (const auto tagged = engine::TaggedTextLayout(*text)) {
          // Drawn run by run and never truncated: its lines' ink must lie within its box.
          inkOf(engine::RichLinesBounds(*tagged));
        } else {
          const engine::TextLayout layout = text->Layout();
          // A truncated line draws nothing: a single line taller than its box leaves the label blank.
          const bool truncated =
              text->VerticalOverflow() == engine::VerticalWrapMode::Truncate && layout.Lines.size() < layout.LineCountAll;
          // Only wrapping text can be too wide here, and one unit of slack absorbs rounding.
          const bool wide = text->HorizontalOverflow() == engine::HorizontalWrapMode::Wrap && layout.Width > local.width + 1.0f;
          e.TextFits = !truncated && !wide;
          // Rich and tagged texts never split a word (a word too wide stands alone on its line).
          for (std::size_t k = 1; k < layout.Lines.size(); ++k) {
            // Starts at the second line, since a break can only lie where a later line begins. One
            // split word is enough to set the flag for the whole text.
            e.WordSplit = e.WordSplit || ui::layout::BreakSplitsAWord(e.Text, layout.Lines[k].Start);
          }
          inkOf(layout.Bounds);
        }
      } else if (const auto* rich = dynamic_cast<const engine::RichText*>(graphic); rich != nullptr && !rich->GetParsedText().empty()) {
        e.IsText = true;
        e.Text = rich->GetParsedText();
        inkOf(engine::RichLinesBounds(rich->Layout()));
      }
    }
    if (const engine::Transform* parent = object.GetTransform().Parent()) {
      const engine::LayoutGroup* group = parent->GetGameObject().GetComponent<engine::LayoutGroup>();
      const engine::LayoutElement* own = object.GetComponent<engine::LayoutElement>();
      const bool ignored = own != nullptr && own->IsActiveAndEnabled() && own->IgnoreLayout();
      // True when an active layout group on the direct parent decides this object's position,
      // unless the object opts out through its own layout element.
      e.Placed = group != nullptr && group->IsActiveAndEnabled() && !ignored;
    }
    elements.push_back(std::move(e));
  }
  return elements;
}

namespace {

void Outline(engine::ui::UiPicture& picture, const Rect& r, std::uint32_t colour) {
  const auto put = [&](int x, int y) {
    // The rectangle's y grows upwards while the picture's rows run downwards. In a picture 1080
    // high, y = 0 lands in row 1079.
    const int row = picture.Height - 1 - y;
    if (x >= 0 && x < picture.Width && row >= 0 && row < picture.Height) {
      picture.Pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.Width) + static_cast<std::size_t>(x)] = colour;
    }
  };
  const int x0 = static_cast<int>(r.XMin()), x1 = static_cast<int>(r.XMax());
  const int y0 = static_cast<int>(r.YMin()), y1 = static_cast<int>(r.YMax());
  // Draws three nested frames inwards from the edge, giving a line three pixels thick. Pixels
  // outside the picture are dropped by put, so a box partly off the screen can still be outlined.
  for (int k = 0; k < 3; ++k) {
    for (int x = x0; x <= x1; ++x) put(x, y0 + k), put(x, y1 - k);
    for (int y = y0; y <= y1; ++y) put(x0 + k, y), put(x1 - k, y);
  }
}

}  // namespace

std::vector<ui::layout::Fault> CheckScreen(engine::World& world, const GameObject& root, const std::string& name) {
  return CheckScreen(world, std::vector<const GameObject*>{&root}, name);
}

std::vector<ui::layout::Fault> CheckScreen(engine::World& world, const std::vector<const GameObject*>& roots, const std::string& name) {
  const std::vector<ui::layout::Element> elements = SurveyScreen(world, roots);
  const engine::Screen& size = world.App().Screen();
  std::vector<ui::layout::Fault> faults =
      ui::layout::Check(elements, Rect{0, 0, static_cast<float>(size.Width()), static_cast<float>(size.Height())});
  // CAIRN_LAYOUT_PICTURES=all saves the clean screens too, to look at a fix.
  const char* pictures = std::getenv("CAIRN_LAYOUT_PICTURES");
  // Leaves before the costly drawing when there is nothing to show, unless the environment asks
  // for all pictures.
  if (faults.empty() && (pictures == nullptr || std::string_view(pictures) != "all")) return faults;
  engine::ui::UiPicture picture = engine::ui::DrawUiPicture(world);
  for (const ui::layout::Fault& f : faults) {
    Outline(picture, f.FirstBox, 0xffff2020u);
    // Second is empty for a fault that concerns one element alone, and then there is no second box
    // to outline.
    if (!f.Second.empty()) Outline(picture, f.SecondBox, 0xffffd000u);
  }
  picture.SavePng(BuildDir() / "layout_pictures" / (name + ".png"));
  return faults;
}

// Builds the same path that CheckScreen saves to, so the two must change together. The path is
// given even for an empty list, when a picture may not have been saved.
std::string DescribeFaults(const std::string& name, const std::vector<ui::layout::Fault>& faults) {
  std::string out = name + ": " + std::to_string(faults.size()) + " layout fault(s), picture " +
                    (BuildDir() / "layout_pictures" / (name + ".png")).string() + "\n";
  for (const ui::layout::Fault& f : faults) out += "  " + ui::layout::Describe(f) + "\n";
  return out;
}

}  // namespace cairn::testsupport
