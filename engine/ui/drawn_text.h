#pragma once
// How a label's text is drawn, for the painter and for whoever must measure what it draws (the
// layout check): a Text carrying tags is drawn run by run as a rich text is (rich_text.h), at the
// size it is drawn at, unwrapped, in its own box; a plain one as the generator's lines.

#include <optional>

#include "engine/math/shapes.h"
#include "engine/ui/rich_text.h"

namespace cairn::engine {

// The runs' layout a tagged Text is drawn with; none for a text drawn as plain lines (no tags, or
// its rich text off).
std::optional<RichTextLayout> TaggedTextLayout(const Text& text);

// The rectangle the lines of a rich layout take (x right, y up from its box's lower left): each line from its left end to its width, from its top down its height.
// Empty when no line holds anything.
Rect RichLinesBounds(const RichTextLayout& layout);

}  // namespace cairn::engine
