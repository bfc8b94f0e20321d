#pragma once
// The cairo painter under every picture the engine draws (the UI's, the scene's): the installed
// fonts opened once for cairo, and boxes, outlines, lines, discs and text in screen pixels
// (origin at the bottom left) turned to the picture's rows, top first, relative to a region.
// Only the pictures' own sources include this: it brings cairo in.

#include <cairo.h>

#include <cstddef>
#include <string>
#include <string_view>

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

class PicturePainter {
 public:
  PicturePainter(cairo_t* cr, Rect region) : cr_(cr), fonts_(PictureFonts::Installed()), region_(region) {}

  // Screen pixels to the picture's: rows from the top, relative to the region.
  double X(float x) const { return x - region_.x; }
  double Y(float y) const { return (region_.y + region_.height) - y; }

  void SetColor(Color c, float alpha) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * alpha); }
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
};

// The UI of the frame (ui_picture.h) drawn onto a cairo context, the region of the screen filling
// the context's pixels from its top left (under any transform the context has).
void PaintUi(cairn::engine::World& world, cairo_t* cr, Rect region);

}  // namespace cairn::engine::ui
