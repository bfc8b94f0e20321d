#pragma once
// The pieces that the templates of windows and dialogs are built from in code: elements anchored
// at a point or stretched over their parent, rows, columns and grids that place their children,
// labels and text buttons.
//
// An anchored element's pivot is its anchor: `at` moves the element's anchor point from the
// parent's, so {0, 1} at {30, -30} puts the element's top left corner 30 in from the parent's
// top left. Elements side by side are not placed by hand: a Row, Column or Grid places its
// children (each keeps the size it was made with) with the spacing given, in the order made.
//
//   RectTransform& panel = Anchored(root, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 620});
//   RectTransform& buttons = Row(panel, "Buttons", {0.5f, 0}, {0, 40}, {800, 110}, 40);
//   Text* label = nullptr;
//   Button& ok = TextButton(buttons, "OkButton", {0.5f, 0.5f}, {0, 0}, {360, 110}, kGreen, label);

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/text/text_generator.h"

namespace cairn::engine {
class Button;
class Dropdown;
class Image;
class GameObject;
class RectTransform;
class RichText;
class ScrollRect;
class Text;
struct RectPadding;
}  // namespace cairn::engine

namespace cairn::ui {

class PopUp;
class PopUpMotion;

// An element whose anchors and pivot are the point, placed at `at` from it with the size.
engine::RectTransform& Anchored(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 at, engine::Vector2 size);
// A row (left to right), a column (top to bottom) or a grid (rows of cells of one size, left to
// right from the top left) anchored as Anchored is, placing its active children with spacing
// and aligned in it as `alignment` says; a child's own anchors and position no longer count.
engine::RectTransform& Row(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                           engine::Vector2 size, float spacing, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::RectTransform& Column(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                              engine::Vector2 size, float spacing, engine::TextAnchor alignment = engine::TextAnchor::UpperCenter);
engine::RectTransform& Grid(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                            engine::Vector2 size, engine::Vector2 cell, engine::Vector2 spacing);
// An element hanging `gap` under `above`, a sibling anchored at the parent's top (a header, a tab
// strip), centred across the parent: what follows it down the screen starts where it ends, so
// moving or resizing the strip moves what hangs under it.
engine::RectTransform& Below(engine::RectTransform& parent, const engine::RectTransform& above, const std::string& name,
                             engine::Vector2 size, float gap);
// An element hanging `gap` under `above` as Below hangs it, `width` wide, whose bottom edge is tied
// `bottom` above the parent's: it takes the height the screen leaves between the two, on a tall
// phone and a short one alike. Nothing hangs Below it.
engine::RectTransform& BelowDownTo(engine::RectTransform& parent, const engine::RectTransform& above, const std::string& name,
                                   float width, float gap, float bottom);
// A title hanging `top` under the panel's top, centred, as wide as the panel leaves once both
// sides keep clear of `corner` (its close button, anchored in a top corner): a translation too
// long for one line takes a second where `height` holds two, or shrinks, and never runs under
// the button.
engine::Text& TitleClearOf(engine::RectTransform& panel, const engine::RectTransform& corner, const std::string& name, float top,
                           float height, int fontSize);
// An element `height` high across the room left between two siblings on one line (`left` and
// `right`, each anchored at a point of the parent), `gap` clear of each, at the parent's middle
// height: a header's title between what stands beside it.
engine::RectTransform& Between(engine::RectTransform& parent, const engine::RectTransform& left, const engine::RectTransform& right,
                               const std::string& name, float height, float gap);
// An element of a size for a row, column or grid to place.
engine::RectTransform& Sized(engine::RectTransform& parent, const std::string& name, engine::Vector2 size);
// An element that fills its parent.
engine::RectTransform& Stretched(engine::RectTransform& parent, const std::string& name);
// The root rectangle of a window's template, filling the screen.
engine::RectTransform& FullScreen(engine::GameObject& root);
// A plain image of one colour on the element, a ray-cast target only when asked.
engine::Image& FlatImage(engine::RectTransform& rect, engine::Color color, bool raycast = false);
// A picture of one colour in an element of its own, placed as Anchored places it.
engine::Image& FlatPicture(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                           engine::Vector2 size, engine::Color color);
// A white label filling its parent, not a ray-cast target.
engine::Text& Label(engine::RectTransform& parent, const std::string& name, int size, engine::TextAnchor alignment);
// The same for a text with tags (colours, sizes) or one whose colour is tweened.
engine::RichText& RichLabel(engine::RectTransform& parent, const std::string& name, int size, engine::TextAnchor alignment);
// The same rich label on the element itself.
engine::RichText& RichLabelOn(engine::RectTransform& rect, int size, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// The label shrinks, down to minSize, where its text in some language is too long for its box,
// rather than being cut.
engine::Text& ShrinkToFit(engine::Text& label, int minSize = 18);
// A label that shows the text of `key` in the player's language, again whenever it changes.
engine::Text& KeyText(engine::RectTransform& parent, const std::string& name, const std::string& key, int size,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A coloured button whose centred caption shows `key`'s text (shrunk where a language's is too
// long for it); an empty key leaves the caption to the code, given back through `caption`.
engine::Button& KeyButton(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                          engine::Vector2 size, engine::Color colour, const std::string& key, engine::Text** caption = nullptr);
// A coloured button with a centred label (given back through label).
engine::Button& TextButton(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor,
                           engine::Vector2 at, engine::Vector2 size, engine::Color color, engine::Text*& label);

// The viewport scrolls the content (up and down, or side to side), stopping at its ends; the
// content's length follows its children, so the list ends at its last row. The drags are taken
// by `dragArea` where given (a frame around the viewport), else by the viewport.
engine::ScrollRect& ScrollingList(engine::RectTransform& viewport, engine::RectTransform& content, bool vertical = true,
                                  engine::RectTransform* dragArea = nullptr);
// A strip of cells that scrolls side to side in `viewport`: its content ("Content", `height` tall,
// given back through `content`) lays its children from the left, `spacing` apart inside
// `padding`, and is as long as they make it.
engine::ScrollRect& SideScrollingRow(engine::RectTransform& viewport, float height, float spacing, engine::RectPadding padding,
                                     engine::RectTransform*& content, engine::RectTransform* dragArea = nullptr);
// The list a drop-down opens under itself (without one a tap on it opens nothing): rows of the
// drop-down's own size, `shown` of them in view and the rest scrolled to, each a tap target with
// a centred label.
engine::RectTransform& DropDownList(engine::Dropdown& dropdown, int shown, int fontSize, engine::Color list, engine::Color row);
// The "X" that closes a panel, at its top right corner.
engine::Button& CloseCross(engine::RectTransform& panel);
// A centred label in a box of its own, placed as Anchored places it.
engine::Text& BoxedLabel(engine::RectTransform& parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 at,
                         engine::Vector2 size, int fontSize);
// The full-screen root of a pop-up with its blocker (taking the taps that miss the panel; a
// button as well when `blocker` asks for one) and its panel, which the pop-up's motion slides up
// from wholly below the screen (a panel peeking in would take taps) while it shades the blocker.
engine::RectTransform& SlidingPopUpPanel(engine::GameObject& root, PopUpMotion& popUp, engine::Vector2 size,
                                         engine::Color panel, engine::Button** blocker = nullptr);
// The motion of a pop-up whose panel rises from 1600 px below into place over its dimmed
// background; hidden, it stays in the scene, and is disabled as well when `disableAtEnd`.
PopUp& RisingPopUp(engine::GameObject& root, engine::RectTransform& panel, engine::Image& background, bool disableAtEnd);
// The motion of a dialog: its panel rises from 1400 px below, past its place by `overshoot` px,
// and settles there over its dimmed background; hidden, the dialog is disabled.
void DialogMotion(PopUp& popUp, engine::RectTransform& panel, engine::Image& background, float overshoot = 60);

}  // namespace cairn::ui
