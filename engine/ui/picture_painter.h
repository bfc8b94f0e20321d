#pragma once
// The cairo painter under every picture the engine draws (the UI's, the scene's): the installed
// fonts opened once for cairo, and boxes, outlines, lines, discs and text in screen pixels
// (origin at the bottom left) turned to the picture's rows, top first, relative to a region.
// Only the pictures' own sources include this: it brings cairo in.

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/shapes.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::engine::ui {

// The installed faces, opened for cairo: a character takes the first face (in the font set's
// order) that has a glyph for it, as text measurement does for characters of the Latin face.
// Made once and kept for the process: cairo may hold on to a face in its caches after its last
// user lets go, so the FreeType faces below it are never closed.
class PictureFonts {
 public:
  static const PictureFonts& Installed();

  std::size_t FaceFor(char32_t c) const;
  cairo_font_face_t* Cairo(std::size_t face, bool bold) const;

 private:
  PictureFonts();
  struct Faces;
  Faces* faces_;  // never freed, as above
};

// The pixels a picture was drawn on, in tiles of 16 x 16: what a picture drawn again over a
// layer it keeps puts back from the layer before its next frame, rather than the whole layer.
// Marks are in the picture's pixels and may reach past it (cut to it); a mark that is not
// finite marks everything.
class PaintedTiles {
 public:
  static constexpr int kSize = 16;

  void Reset(int width, int height);
  void MarkAll();
  // The pixels of columns [x0, x1) and rows [y0, y1), widened to whole tiles.
  void Mark(double x0, double y0, double x1, double y1);
  // The columns [x0, x1] of one row.
  void MarkRow(int y, int x0, int x1) {
    if (y < 0 || y >= height_ || x1 < 0 || x0 >= width_ || x0 > x1) return;
    std::uint8_t* row = tiles_.data() + static_cast<std::size_t>(y / kSize) * static_cast<std::size_t>(columns_);
    for (int t = std::max(0, x0) / kSize, last = std::min(width_ - 1, x1) / kSize; t <= last; ++t) row[t] = 1;
  }
  // A box of the context's user space, widened by a margin of its units and a pixel, under the
  // context's transform.
  void MarkUser(cairo_t* cr, double x0, double y0, double x1, double y1, double margin);
  // Copies every marked tile's pixels from one picture's rows into another's of the same size.
  void CopyMarked(const std::uint32_t* from, std::uint32_t* to) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint8_t> tiles_;
};

class PicturePainter {
 public:
  PicturePainter(cairo_t* cr, Rect region) : cr_(cr), fonts_(PictureFonts::Installed()), region_(region) {}

  // Screen pixels to the picture's: rows from the top, relative to the region.
  double X(float x) const { return x - region_.x; }
  double Y(float y) const { return (region_.y + region_.height) - y; }

  void SetColor(Color c, float alpha) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * alpha); }
  // What is drawn from now on is marked there (nothing is marked while unset).
  void MarkOn(PaintedTiles* painted) { painted_ = painted; }
  // A box of the context's user space about to be drawn on, widened by a margin of its units.
  void Mark(double x0, double y0, double x1, double y1, double margin) {
    if (painted_ != nullptr) painted_->MarkUser(cr_, x0, y0, x1, y1, margin);
  }
  // A rectangle of screen pixels, as Box draws it.
  void MarkRect(const Rect& r, double margin) {
    const double x0 = X(r.x);
    const double y0 = Y(r.y + r.height);
    Mark(std::min(x0, x0 + r.width), std::min(y0, y0 + r.height), std::max(x0, x0 + r.width), std::max(y0, y0 + r.height), margin);
  }
  void Box(const Rect& r, Color c, float alpha);
  void Outline(const Rect& r, Color c, float alpha);
  void Segment(Vector2 a, Vector2 b, Color c, float width);
  void Disc(Vector2 centre, float radius, Color fill, Color edge);
  // A circle as a new piece of the path; a ring of a width about a circle as one to fill (two
  // circles of opposite turns): filled, it looks as the circle's stroke and costs far less.
  static void AddCircle(cairo_t* cr, double x, double y, double radius);
  static void AddRing(cairo_t* cr, double x, double y, double radius, double width);
  // Text from (x, baseline) in screen pixels; the width it took.
  double Line(std::string_view text, float x, float baseline, float size, bool bold, Color c, float alpha);
  // A name in small dark letters at the box's top left, over a light band so it reads on any
  // tint.
  void Label(const Rect& r, const std::string& name, float alpha);

 protected:
  cairo_t* cr_;
  const PictureFonts& fonts_;
  Rect region_;
  PaintedTiles* painted_ = nullptr;
};

// The UI of the frame (ui_picture.h) drawn onto a cairo context, the region of the screen filling
// the context's pixels from its top left (under any transform the context has).
// What it draws is marked in painted where given.
void PaintUi(cairn::engine::World& world, cairo_t* cr, Rect region, PaintedTiles* painted = nullptr);

}  // namespace cairn::engine::ui
