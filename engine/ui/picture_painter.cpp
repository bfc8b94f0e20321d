#include "engine/ui/picture_painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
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
  return 0;
}

cairo_font_face_t* PictureFonts::Cairo(std::size_t face, bool bold) const {
  const Faces::Entry& e = faces_->Entries[face];
  return bold && e.CairoBold ? e.CairoBold : e.CairoRegular;
}

void PicturePainter::Box(const Rect& r, Color c, float alpha) {
  SetColor(c, alpha);
  cairo_rectangle(cr_, X(r.x), Y(r.y + r.height), r.width, r.height);
  cairo_fill(cr_);
}

void PicturePainter::Outline(const Rect& r, Color c, float alpha) {
  SetColor(c, alpha);
  cairo_set_line_width(cr_, 1.0);
  cairo_rectangle(cr_, X(r.x) + 0.5, Y(r.y + r.height) + 0.5, std::max(0.0f, r.width - 1.0f), std::max(0.0f, r.height - 1.0f));
  cairo_stroke(cr_);
}

void PicturePainter::Segment(Vector2 a, Vector2 b, Color c, float width) {
  SetColor(c, 1.0f);
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr_, X(a.x), Y(a.y));
  cairo_line_to(cr_, X(b.x), Y(b.y));
  cairo_stroke(cr_);
}

void PicturePainter::AddCircle(cairo_t* cr, double x, double y, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, radius, 0.0, 2.0 * M_PI);
}

void PicturePainter::AddRing(cairo_t* cr, double x, double y, double radius, double width) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, radius + width / 2.0, 0.0, 2.0 * M_PI);
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, x, y, std::max(0.0, radius - width / 2.0), 2.0 * M_PI, 0.0);
  cairo_close_path(cr);
}

void PicturePainter::Disc(Vector2 centre, float radius, Color fill, Color edge) {
  const double r = std::max(1.0f, radius);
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
    const std::string stretch(text.substr(i, j - i));
    cairo_set_font_face(cr_, fonts_.Cairo(face, bold));
    cairo_set_font_size(cr_, size);
    cairo_move_to(cr_, pen, y);
    cairo_show_text(cr_, stretch.c_str());
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, stretch.c_str(), &ext);
    pen += ext.x_advance;
    i = j;
  }
  return pen - X(x);
}

void PicturePainter::Label(const Rect& r, const std::string& name, float alpha) {
  if (name.empty() || r.width < 8.0f || r.height < 8.0f) return;
  const float size = std::clamp(r.height * 0.22f, 7.0f, 14.0f);
  cairo_save(cr_);
  cairo_rectangle(cr_, X(r.x), Y(r.y + r.height), r.width, r.height);
  cairo_clip(cr_);
  Box({r.x, r.y + r.height - size * 1.3f, r.width, size * 1.3f}, Color{1, 1, 1, 0.55f}, alpha);
  Line(name, r.x + 2.0f, r.y + r.height - size * 1.0f, size, false, Color{0.05f, 0.05f, 0.1f, 0.9f}, alpha);
  cairo_restore(cr_);
}

}  // namespace cairn::engine::ui
