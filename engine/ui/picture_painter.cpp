/*
 * Draws text and simple shapes through cairo and records which tiles of the picture they touch.
 * Each drawing method turns screen coordinates into picture rows, marks the area it may cover,
 * then fills or strokes it. Text asks PictureFonts for a face index per character, then for the
 * cairo face at that index. Marks gather in PaintedTiles until CopyMarked reads them, and Reset
 * must first give it the picture's size.
 */
#include "engine/ui/picture_painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/text/text_generator.h"
#include "platform/text/utf8.h"

namespace cairn::engine::ui {

struct PictureFonts::Faces {
  struct Entry {
    FT_Face Regular = nullptr;
    FT_Face Bold = nullptr;
    cairo_font_face_t* CairoRegular = nullptr;
    cairo_font_face_t* CairoBold = nullptr;
  };
  FT_Library Library = nullptr;
  std::vector<Entry> Entries;
};

PictureFonts::PictureFonts() : faces_(new Faces()) {
  if (FT_Init_FreeType(&faces_->Library) != 0) throw std::runtime_error("FreeType did not start for the pictures");
  for (const FontFace& face : FontSet::InstalledFaces()) {
    Faces::Entry entry;
    // A face that does not open is left out, so an index from FaceFor counts the opened entries,
    // not the installed faces. A bold file that does not open leaves null, and Cairo then gives
    // the regular face.
    if (FT_New_Face(faces_->Library, face.Regular.c_str(), 0, &entry.Regular) != 0) continue;
    const auto& boldPath = face.Bold.empty() ? face.Regular : face.Bold;
    if (FT_New_Face(faces_->Library, boldPath.c_str(), 0, &entry.Bold) != 0) entry.Bold = nullptr;
    entry.CairoRegular = cairo_ft_font_face_create_for_ft_face(entry.Regular, 0);
    entry.CairoBold = entry.Bold ? cairo_ft_font_face_create_for_ft_face(entry.Bold, 0) : nullptr;
    faces_->Entries.push_back(entry);
  }
  if (faces_->Entries.empty()) throw std::runtime_error("no font could be opened for the pictures");
}

const PictureFonts& PictureFonts::Installed() {
  static const PictureFonts& fonts = *new PictureFonts();
  return fonts;
}

std::size_t PictureFonts::FaceFor(char32_t c) const {
  for (std::size_t i = 0; i < faces_->Entries.size(); ++i) {
    if (FT_Get_Char_Index(faces_->Entries[i].Regular, c) != 0) return i;
  }
  // No face has the character, so the first one stands in. The constructor throws on an empty
  // list, so index 0 exists.
  return 0;
}

cairo_font_face_t* PictureFonts::Cairo(std::size_t face, bool bold) const {
  const Faces::Entry& e = faces_->Entries[face];
  return bold && e.CairoBold ? e.CairoBold : e.CairoRegular;
}

void PaintedTiles::Reset(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Rounded up so the last pixels have a tile too: a width of 100 gives 7 columns, the last 4
  // pixels wide.
  columns_ = (width_ + kSize - 1) / kSize;
  rows_ = (height_ + kSize - 1) / kSize;
  tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

void PaintedTiles::MarkAll() { std::fill(tiles_.begin(), tiles_.end(), std::uint8_t{1}); }

void PaintedTiles::Mark(double x0, double y0, double x1, double y1) {
  // Turning a NaN or an out-of-range double into an int is undefined, so these values must not
  // reach the casts below.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
    MarkAll();
    return;
  }
  if (x1 <= 0.0 || y1 <= 0.0 || x0 >= width_ || y0 >= height_ || x0 >= x1 || y0 >= y1) return;
  const int c0 = static_cast<int>(std::max(0.0, x0)) / kSize;
  // The end is exclusive: x1 = 32 gives (32 - 1) / 16 = 1 and leaves column 2 alone, while 32.5
  // rounds up to 33 and takes it.
  const int c1 = (static_cast<int>(std::ceil(std::min<double>(width_, x1))) - 1) / kSize;
  const int r0 = static_cast<int>(std::max(0.0, y0)) / kSize;
  const int r1 = (static_cast<int>(std::ceil(std::min<double>(height_, y1))) - 1) / kSize;
  for (int r = r0; r <= r1; ++r) {
    std::uint8_t* row = tiles_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_);
    std::fill(row + c0, row + c1 + 1, std::uint8_t{1});
  }
}

void PaintedTiles::MarkUser(cairo_t* cr, double x0, double y0, double x1, double y1, double margin) {
  x0 -= margin;
  y0 -= margin;
  x1 += margin;
  y1 += margin;
  double lowX = 0.0;
  double lowY = 0.0;
  double highX = 0.0;
  double highY = 0.0;
  // Under a rotation any corner may be the outermost, so all four are turned to device space and
  // their bounds taken. The low bit of the count picks x, the next one y.
  for (int corner = 0; corner < 4; ++corner) {
    double x = corner & 1 ? x1 : x0;
    double y = corner & 2 ? y1 : y0;
    cairo_user_to_device(cr, &x, &y);
    lowX = corner == 0 ? x : std::min(lowX, x);
    lowY = corner == 0 ? y : std::min(lowY, y);
    highX = corner == 0 ? x : std::max(highX, x);
    highY = corner == 0 ? y : std::max(highY, y);
  }
  // A pixel more: the antialiased edge of what lies on a pixel's border.
  Mark(lowX - 1.0, lowY - 1.0, highX + 1.0, highY + 1.0);
}

// Both buffers hold width times height pixels with no padding between rows, and must not overlap.
void PaintedTiles::CopyMarked(const std::uint32_t* from, std::uint32_t* to) const {
  for (int r = 0; r < rows_; ++r) {
    const std::uint8_t* row = tiles_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_);
    for (int c = 0; c < columns_;) {
      if (row[c] == 0) {
        ++c;
        continue;
      }
      const int first = c;
      while (c < columns_ && row[c] != 0) ++c;
      const std::size_t left = static_cast<std::size_t>(first) * kSize;
      // A run of neighbouring marked tiles is copied as one piece per row, cut at the picture's
      // edge: with a width of 100 and columns 5 and 6 marked, it is (100 - 80) * 4 = 80 bytes.
      const std::size_t bytes = (std::min<std::size_t>(static_cast<std::size_t>(width_), static_cast<std::size_t>(c) * kSize) - left) * 4u;
      for (int y = r * kSize, end = std::min(height_, y + kSize); y < end; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + left;
        std::memcpy(to + at, from + at, bytes);
      }
    }
  }
}

void PicturePainter::Box(const Rect& r, Color c, float alpha) {
  // Nothing seen is drawn by a clear box: no pixel to put back.
  if (c.a * alpha > 0.0f) MarkRect(r, 0.0);
  SetColor(c, alpha);
  // The box's upper edge on the screen is its first row in the picture: in a region from 0 to 100,
  // a box at 10 with height 20 starts at row 70.
  cairo_rectangle(cr_, X(r.x), Y(r.y + r.height), r.width, r.height);
  cairo_fill(cr_);
}

void PicturePainter::Outline(const Rect& r, Color c, float alpha) {
  if (c.a * alpha > 0.0f) MarkRect(r, 1.0);
  SetColor(c, alpha);
  cairo_set_line_width(cr_, 1.0);
  // A stroke is centred on its path, so the path lies half a pixel inside the box: for a width of
  // 10 it runs from 0.5 to 9.5 and inks 0 to 10.
  cairo_rectangle(cr_, X(r.x) + 0.5, Y(r.y + r.height) + 0.5, std::max(0.0f, r.width - 1.0f), std::max(0.0f, r.height - 1.0f));
  cairo_stroke(cr_);
}

void PicturePainter::Segment(Vector2 a, Vector2 b, Color c, float width) {
  Mark(std::min(X(a.x), X(b.x)), std::min(Y(a.y), Y(b.y)), std::max(X(a.x), X(b.x)), std::max(Y(a.y), Y(b.y)), width / 2.0 + 1.0);
  SetColor(c, 1.0f);
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr_, X(a.x), Y(a.y));
  cairo_line_to(cr_, X(b.x), Y(b.y));
  cairo_stroke(cr_);
}

void PicturePainter::AddCircle(cairo_t* cr, double x, double y, double radius) {
  // Without a new sub-path the arc would be joined by a line to the path's current point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, radius, 0.0, 2.0 * M_PI);
}

void PicturePainter::AddRing(cairo_t* cr, double x, double y, double radius, double width) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, radius + width / 2.0, 0.0, 2.0 * M_PI);
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  // Turning the other way cancels the winding inside, which leaves the hole unfilled. Radius 10
  // and width 1.5 give circles of 10.75 and 9.25; a radius of half the width or less leaves no
  // hole.
  cairo_arc_negative(cr, x, y, std::max(0.0, radius - width / 2.0), 2.0 * M_PI, 0.0);
  cairo_close_path(cr);
}

void PicturePainter::Disc(Vector2 centre, float radius, Color fill, Color edge) {
  const double r = std::max(1.0f, radius);
  Mark(X(centre.x) - r, Y(centre.y) - r, X(centre.x) + r, Y(centre.y) + r, 1.0);
  cairo_new_path(cr_);
  AddCircle(cr_, X(centre.x), Y(centre.y), r);
  SetColor(fill, 1.0f);
  cairo_fill(cr_);
  AddRing(cr_, X(centre.x), Y(centre.y), r, 1.5);
  SetColor(edge, 1.0f);
  cairo_fill(cr_);
}

double PicturePainter::Line(std::string_view text, float x, float baseline, float size, bool bold, Color c, float alpha) {
  SetColor(c, alpha);
  double pen = X(x);
  const double y = Y(baseline);
  std::size_t i = 0;
  while (i < text.size()) {
    // One stretch of characters drawn with the same face.
    const std::size_t face = fonts_.FaceFor(utf8::DecodeAt(text, i).CodePoint);
    std::size_t j = i;
    while (j < text.size()) {
      const utf8::Decoded d = utf8::DecodeAt(text, j);
      if (fonts_.FaceFor(d.CodePoint) != face) break;
      j += d.Length;
    }
    // cairo takes a terminated string, which a view does not promise.
    const std::string stretch(text.substr(i, j - i));
    cairo_set_font_face(cr_, fonts_.Cairo(face, bold));
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, stretch.c_str(), &ext);
    // The ink's box, and a unit more for glyphs hinted past their outlines.
    if (ext.width > 0.0 && ext.height > 0.0) {
      Mark(pen + ext.x_bearing, y + ext.y_bearing, pen + ext.x_bearing + ext.width, y + ext.y_bearing + ext.height, 1.0);
    }
    cairo_move_to(cr_, pen, y);
    cairo_show_text(cr_, stretch.c_str());
    // Spaces have no ink to mark but still move the pen.
    pen += ext.x_advance;
    i = j;
  }
  return pen - X(x);
}

void PicturePainter::Label(const Rect& r, const std::string& name, float alpha) {
  if (name.empty() || r.width < 8.0f || r.height < 8.0f) return;
  // A height of 40 gives 8.8, while 100 would give 22 and is held at 14.
  const float size = std::clamp(r.height * 0.22f, 7.0f, 14.0f);
  cairo_save(cr_);
  cairo_rectangle(cr_, X(r.x), Y(r.y + r.height), r.width, r.height);
  // Cuts a long name off at the box until the restore below. Marks do not follow the clip, so such
  // a name also marks tiles beyond the box.
  cairo_clip(cr_);
  Box({r.x, r.y + r.height - size * 1.3f, r.width, size * 1.3f}, Color{1, 1, 1, 0.55f}, alpha);
  Line(name, r.x + 2.0f, r.y + r.height - size * 1.0f, size, false, Color{0.05f, 0.05f, 0.1f, 0.9f}, alpha);
  cairo_restore(cr_);
}

}  // namespace cairn::engine::ui
