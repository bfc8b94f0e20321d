#pragma once
// Pictures of the UI: the UI trees of a world as they stand in the frame, drawn to a PNG, so a
// person can check a screen's layout and texts by looking at it, in tests and from the game.
//
// Every graphic that is active and enabled on an enabled canvas is drawn in draw order (canvas
// sorting order, then the hierarchy's order, as the ray casts see it), clipped by its masks and
// faded by its canvas groups: images as boxes tinted with their colour and labelled with their
// sprite's name (filled images as the part their fill shows), raw images likewise with their
// texture's name, texts and rich texts in the real fonts at the places their layouts give,
// rich texts with their colours, sizes, offsets, underlines and strike-throughs, inline sprites
// as small labelled boxes. A mask that hides its graphic draws none.
//
// Positions are screen pixels (origin at the bottom left) turned to the picture's rows, top
// first.

#include <filesystem>
#include <optional>

#include "engine/math/color.h"
#include "engine/math/shapes.h"

namespace cairn::engine {

class World;

namespace ui {

struct PictureOptions {
  // The part of the screen drawn (pixels); the whole screen when not set.
  std::optional<Rect> Region;
  Color Background{0.12f, 0.13f, 0.15f, 1.0f};
};

// Draws the world's UI and writes it as a PNG to the path (its folder is made when missing).
// Throws std::runtime_error naming the path when it cannot be written, or an empty region.
void SaveUiPicture(World& world, const std::filesystem::path& path, const PictureOptions& options = {});

}  // namespace ui
}  // namespace cairn::engine
