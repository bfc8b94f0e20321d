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
// as small labelled boxes. A mask that hides its graphic draws none. Over them all, the immediate
// GUI's last pass (immediate_gui.h): its boxes and labels in their styles.
//
// Positions are screen pixels (origin at the bottom left) turned to the picture's rows, top
// first.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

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

// A drawn picture: rows from the top, each pixel 0xAARRGGBB (alpha premultiplied).
struct UiPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;

  // The colour at a pixel, counted from the picture's top left; clear outside it.
  Color At(int x, int y) const;
  // Writes a PNG (its folder is made when missing). Throws std::runtime_error naming the path
  // when it cannot be written.
  void SavePng(const std::filesystem::path& path) const;
};

// Draws the world's UI now. Throws std::invalid_argument for a region of no size.
UiPicture DrawUiPicture(World& world, const PictureOptions& options = {});
// DrawUiPicture, then SavePng.
void SaveUiPicture(World& world, const std::filesystem::path& path, const PictureOptions& options = {});

}  // namespace ui
}  // namespace cairn::engine
