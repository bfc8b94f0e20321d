#pragma once
// The rules every laid-out screen keeps, as plain geometry: what a survey of a screen found (its
// elements back to front, in screen pixels) goes in, the faults a player would see come out.
//
//   - a text is cut, or its ink runs outside its box or off the screen;
//   - a text is hidden under a box drawn after it, or its ink runs into another text's;
//   - a word is split between its letters across two lines (a break the script's own rules
//     allow, between Japanese or Chinese characters or Thai words, splits no word);
//   - a text shows a localization key raw ("#inventory_key"): its document lacks the key;
//   - a text is printed over a picture drawn before it that is not its own: not an ancestor of
//     it, nor the face of the small group holding both (a label on its button's image, a count on
//     its cell's icon are its own; stat rows over the figure beside them are not);
//   - an element that takes taps lies (partly) off the screen;
//   - an element that takes taps is covered by a later element that catches rays, which is not
//     one of its own (a badge, label or overlay below it) and not a modal laid over everything
//     (a full-screen backdrop that takes taps is covered by its panel by design);
//   - siblings placed as rows, columns, cells or tabs intersect.
//
// Touching edges and a slack of a few pixels are not faults: the rules look for what a person sees.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/shapes.h"

namespace cairn::ui::layout {

// One element of a screen as the rules see it.
struct Element {
  std::string Name;               // its path from the screen's root, for the report
  int Parent = -1;                // the index of its nearest surveyed ancestor
  engine::Rect Box;               // its rectangle, screen pixels
  bool Clipped = false;           // a mask above it leaves it only Clip
  engine::Rect Clip;
  bool Interactive = false;       // takes taps or drags (a button, toggle, slider, field, cell)
  bool CatchesRays = false;       // a ray-cast target: a tap on it goes no further
  bool Opaque = false;            // a box drawn solid enough to hide what lies under it
  bool Modal = false;             // a blocker meant to lie over everything below it
  bool IsText = false;
  std::string Text;               // the text as shown
  bool TextFits = true;           // the generator laid every line whole within the box
  bool WordSplit = false;         // the generator had to cut a word between its letters
  bool Picture = false;           // an opaque image that shows a picture, not a flat panel
  engine::Rect Ink;               // the text's ink, screen pixels
  bool Placed = false;            // a row, column, cell or tab of its parent's layout
};

enum class FaultKind {
  TextCut,
  TextOffScreen,
  TextHidden,
  TextOverText,
  OffScreen,
  Covered,
  SiblingsIntersect,
  WordSplit,
  RawKey,
  TextOverPicture,
};

struct Fault {
  FaultKind Kind = FaultKind::TextCut;
  std::string First;   // the element at fault (the covered one, the cut text)
  std::string Second;  // the other element, or empty (a raw key: the text shown)
  engine::Rect FirstBox;
  engine::Rect SecondBox;
};

// How much two rectangles must share, in both directions, to count as lying over each other.
inline constexpr float kOverlapSlack = 4.0f;

// The part of the element a player can see: its box within its masks (empty when none is left).
engine::Rect VisibleBox(const Element& element);
// Whether the text shows a localization key raw: a word "#" plus a key's first letter, or "#" alone
// (the key was empty).
bool ShowsRawKey(std::string_view text);
// Whether a line that starts at byte `at` of the text splits a word: the characters either side
// of the break are both letters (or digits) of a script that puts spaces between its words and
// breaks only there (Latin, Cyrillic, Greek, Devanagari). Chinese, Japanese and Thai write no
// spaces and break between characters or words by their own rules, and Korean breaks between
// any two syllables, so a break beside one of theirs splits nothing; nor does a break after a
// space, a hyphen or a line break.
bool BreakSplitsAWord(std::string_view text, std::size_t at);
// Whether `ancestor` is `element` or lies above it.
bool IsWithin(const std::vector<Element>& elements, int element, int ancestor);
// The faults of a screen: `elements` back to front, `screen` the screen's rectangle.
std::vector<Fault> Check(const std::vector<Element>& elements, engine::Rect screen);

const char* KindName(FaultKind kind);
// "the button "Panel/Ok" (100,50 300x110) is covered by "Panel/Badge" (350,120 60x60)".
std::string Describe(const Fault& fault);

}  // namespace cairn::ui::layout
