/*
 * Draws a world's UI with cairo. PaintUi gathers the enabled graphics, sorts them by canvas and
 * gives them one by one to a Painter, then does the same with the elements of the immediate GUI.
 * DrawUiPicture runs PaintUi on an image surface of its own and copies the result into a
 * UiPicture, which At reads back and SavePng writes out. Boxes arrive with y growing upwards while
 * cairo's rows grow downwards, so a rectangle goes to cairo by its top edge, y plus height. Layout
 * units become screen pixels by the ratio of a graphic's world width to its local width.
 */
#include "engine/ui/ui_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/render/material.h"
#include "engine/resources/asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/text/text_generator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drawn_text.h"
#include "engine/ui/graphics.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/mask.h"
#include "engine/ui/picture_painter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::engine::ui {

namespace {

// The sprites drawn lately as cairo surfaces: a texture's pixels are converted once, not each
// frame (the minimap's island picture is a megapixel). A few are kept, each with its sprite.
cairo_surface_t* SpriteSurface(const Sprite& sprite) {
  struct Entry {
    // Holding the texture keeps its address from being used again, so comparing pointers is enough
    // to recognise it. A hit goes by the texture object and the rectangle, not by the pixels.
    std::shared_ptr<const Texture2D> Texture;
    Rect Area;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> Surface{nullptr, &cairo_surface_destroy};
  };
  // Shared by all calls and without a lock, so sprites must be drawn from one thread at a time.
  static std::vector<Entry> cache;
  const std::shared_ptr<const Texture2D>& texture = sprite.Texture();
  if (!texture || !texture->HasPixels()) return nullptr;
  const Rect area = sprite.GetRect();
  for (Entry& e : cache)
    if (e.Texture == texture && e.Area.x == area.x && e.Area.y == area.y && e.Area.width == area.width &&
        e.Area.height == area.height)
      return e.Surface.get();
  // The rectangle is cut to the texture. With a texture 64 wide, x 50 and width 20 give x0 = 50
  // and w = 14. As x0 is at most the width, the upper bound of the second clamp never falls below
  // zero.
  const int x0 = std::clamp(static_cast<int>(area.x), 0, texture->Width());
  const int y0 = std::clamp(static_cast<int>(area.y), 0, texture->Height());
  const int w = std::clamp(static_cast<int>(area.width), 0, texture->Width() - x0);
  const int h = std::clamp(static_cast<int>(area.height), 0, texture->Height() - y0);
  if (w <= 0 || h <= 0) return nullptr;
  Entry entry{texture, area, {cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), &cairo_surface_destroy}};
  cairo_surface_t* surface = entry.Surface.get();
  // Cairo wants a flush before its pixels are written directly and a mark_dirty afterwards;
  // without them it may work from stale contents.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y) {
    // The stride is in bytes and may be more than four times the width, so each row's start is
    // worked out from it.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const Color32 p = texture->GetPixel(x0 + x, y0 + y);
      // ARGB32 holds colours already multiplied by alpha: a channel of 200 at alpha 128 is stored
      // as 200 * 128 / 255 = 100.
      const auto pre = [&](std::uint8_t c) { return static_cast<std::uint32_t>(c * p.a / 255); };
      row[x] = static_cast<std::uint32_t>(p.a) << 24 | pre(p.r) << 16 | pre(p.g) << 8 | pre(p.b);
    }
  }
  cairo_surface_mark_dirty(surface);
  // The entry converted longest ago goes first; a hit does not renew its place. Its surface is
  // destroyed with it, so a returned pointer is borrowed and is to be used before the next sprite
  // is asked for.
  if (cache.size() >= 8) cache.erase(cache.begin());
  cache.push_back(std::move(entry));
  return surface;
}

// Draws one graphic or GUI element at a time on the base class's context. Draw and DrawGui each
// wrap their work in a cairo save and restore, so that a clip set for one element does not cut the
// next.
class Painter final : public PicturePainter {
 public:
  using PicturePainter::PicturePainter;

  void Draw(const Graphic& g) {
    const GameObject& object = g.GetGameObject();
    // Only the mask's own graphic is left out here. The objects under it come through their own
    // Draw calls.
    if (const Mask* mask = object.GetComponent<Mask>(); mask && mask->Enabled() && !mask->ShowMaskGraphic()) return;
    const float alpha = CanvasGroup::GroupAlpha(object);
    // The early returns stand before cairo_save, so that each save meets its restore at the end.
    if (alpha <= 0.0f) return;
    cairo_save(cr_);
    if (const auto clip = ClipRect(object)) {
      // Cairo takes the top left corner: a clip with y 100 and height 50 starts at Y(150) and runs
      // 50 rows down.
      cairo_rectangle(cr_, X(clip->x), Y(clip->y + clip->height), clip->width, clip->height);
      cairo_clip(cr_);
    }
    const Rect r = g.Rect().WorldRect();
    // The kind of graphic picks the drawing; a graphic of a kind not listed here leaves nothing on
    // the picture.
    if (const auto* image = dynamic_cast<const Image*>(&g)) {
      DrawImage(*image, r, alpha);
    } else if (const auto* raw = dynamic_cast<const RawImage*>(&g)) {
      Box(r, raw->GetColor(), alpha);
      // A camera's target is named as its texture would be.
      std::string name;
      if (raw->GetRenderTexture()) {
        name = raw->GetRenderTexture()->Name();
      } else if (raw->GetTexture()) {
        name = raw->GetTexture()->Name();
      }
      Label(r, name, alpha);
    } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
      DrawText(*text, r, alpha);
    } else if (const auto* rich = dynamic_cast<const RichText*>(&g)) {
      DrawRichText(*rich, r, alpha);
    }
    cairo_restore(cr_);
  }

  // An element of the immediate GUI's pass; screenHeight turns its rows (from the top) to
  // screen pixels.
  void DrawGui(World& world, const GuiElement& e, float screenHeight) {
    // On a screen 1080 high, an area at y 20 with height 30 has its bottom edge at 1080 - 20 - 30
    // = 1030, counted from the bottom.
    const Rect r{e.Area.x, screenHeight - e.Area.y - e.Area.height, e.Area.width, e.Area.height};
    cairo_save(cr_);
    if (e.What == GuiElement::Kind::Box) {
      // The default skin's box: dark and see-through, with a lighter edge.
      Box(r, Color{0.1f, 0.1f, 0.1f, 0.6f}, 1.0f);
      Outline(r, Color{0.6f, 0.6f, 0.6f, 0.8f}, 1.0f);
    }
    // Set after the box and its outline are drawn, so the clip cuts the text and not the frame.
    if (e.Style.Clipping == TextClipping::Clip) {
      cairo_rectangle(cr_, X(r.x), Y(r.y + r.height), r.width, r.height);
      cairo_clip(cr_);
    }
    // A style with no positive font size is laid out at 14.
    const float size = static_cast<float>(e.Style.FontSize > 0 ? e.Style.FontSize : 14);
    std::vector<RichTextRun> runs;
    if (e.Style.RichText) {
      runs = ParseRichText(e.Text, size, e.Style.TextColor);
    } else {
      // Untagged: the text split at its line breaks, each line one run.
      std::size_t start = 0;
      // Zero for the first line and one for each later line. "a\n\nb" gives the runs "a", "" and
      // "b" with 0, 1 and 1 breaks before them, so the empty line keeps its place; an empty text
      // still gives one empty run.
      int breaks = 0;
      while (true) {
        const std::size_t end = e.Text.find('\n', start);
        RichTextRun run;
        run.Text = e.Text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        run.Style.Size = size;
        run.Style.TextColor = e.Style.TextColor;
        run.LineBreaksBefore = breaks;
        runs.push_back(std::move(run));
        if (end == std::string::npos) break;
        start = end + 1;
        breaks = 1;
      }
    }
    // A bold style makes every run bold, whatever the tags said; it never takes bold away.
    if (e.Style.Style == FontStyle::Bold) {
      for (RichTextRun& run : runs) run.Style.Bold = true;
    }
    // The box's width is given as the wrapping width only when the style wraps words; otherwise
    // zero is passed.
    const RichTextLayout layout = LayOutRichText(UiTextGenerator(world), runs, r.Size(), e.Style.Alignment, 1.0f,
                                                 e.Style.WordWrap ? r.width : 0.0f);
    // GUI areas are in screen pixels already and have no canvas group, so scale and alpha are both
    // 1.
    DrawRichLayout(layout, r, 1.0f, 1.0f);
    cairo_restore(cr_);
  }

 private:
  void DrawImage(const Image& image, Rect r, float alpha) {
    const Rect local = image.Rect().GetRect();
    const Rect drawn = image.DrawnRect();
    const float scale = local.width > 0.0f ? r.width / local.width : 1.0f;
    // The part the image covers is moved from local units into the world box. With local {-50,
    // -50, 100, 100}, world {200, 200, 200, 200} and drawn {-50, -25, 100, 50} the scale is 2 and
    // the result {200, 250, 200, 100}. One scale, from the widths, serves both axes; a local width
    // of zero gives 1.
    r = {r.x + (drawn.x - local.x) * scale, r.y + (drawn.y - local.y) * scale, drawn.width * scale, drawn.height * scale};
    const Color c = image.GetColor();
    if (image.GetType() == Image::Type::Filled && image.GetFillAmount() < 1.0f) {
      const float f = image.GetFillAmount();
      const int origin = image.FillOrigin();
      switch (image.GetFillMethod()) {
        case Image::FillMethod::Horizontal:
          // Origin 1 fills from the right: for x 100, width 200 and a fill of 0.25 the box starts
          // at 100 + 150 = 250 and is 50 wide. Any other origin fills from the left.
          Box({origin == 1 ? r.x + r.width * (1 - f) : r.x, r.y, r.width * f, r.height}, c, alpha);
          break;
        case Image::FillMethod::Vertical:
          // The same upwards: as y grows towards the top, origin 1 keeps the part at the top edge
          // and any other origin the part at the bottom.
          Box({r.x, origin == 1 ? r.y + r.height * (1 - f) : r.y, r.width, r.height * f}, c, alpha);
          break;
        default:
          // Radial fills as a slice of the box from its centre, from the top, clockwise.
          if (f > 0.0f) RadialSlice(r, f, c, alpha);
          break;
      }
    } else {
      Box(r, c, alpha);
    }
    if (const auto& sprite = image.ActiveSprite()) {
      if (!DrawSpritePixels(*sprite, r, alpha)) {
        Outline(r, Color{0, 0, 0, 0.5f}, alpha);
        Label(r, sprite->Name(), alpha);
      }
    }
  }

  // The part of the box within the angle from its top clockwise, as a polygon of the box's
  // outline: the centre, where the angle's first and last rays leave the box, and the corners
  // between (rather than a large sector clipped to the box, which costs cairo a mask).
  void RadialSlice(const Rect& r, float fill, Color c, float alpha) {
    // The whole box is marked, however small the slice in it.
    MarkRect(r, 1.0);
    const double left = X(r.x);
    const double top = Y(r.y + r.height);
    const double halfW = r.width / 2.0;
    const double halfH = r.height / 2.0;
    const double cx = left + halfW;
    const double cy = top + halfH;
    // Where a ray from the centre at an angle (0 to the right, turning clockwise on the picture)
    // leaves the box.
    const auto edge = [&](double angle) {
      const double dx = std::cos(angle);
      const double dy = std::sin(angle);
      // The ray leaves through whichever side it meets first, so the shorter distance counts. For
      // half sizes 50 and 20 at 45 degrees these are about 70.7 and 28.3, which gives the point
      // (20, 20) on the bottom edge. A ray running along an axis never meets the sides parallel to
      // it; the 1e-12 test avoids that division.
      const double along = std::min(std::fabs(dx) > 1e-12 ? halfW / std::fabs(dx) : HUGE_VAL,
                                    std::fabs(dy) > 1e-12 ? halfH / std::fabs(dy) : HUGE_VAL);
      cairo_line_to(cr_, cx + dx * along, cy + dy * along);
    };
    // With y growing downwards, -pi/2 points to the top. A fill of 0.25 ends at 0, straight to the
    // right; a fill above 1 counts as a full turn.
    const double start = -M_PI / 2.0;
    const double end = start + 2.0 * M_PI * std::min(1.0f, fill);
    cairo_new_path(cr_);
    cairo_move_to(cr_, cx, cy);
    edge(start);
    // The corners clockwise from the top: top right, bottom right, bottom left, top left.
    const double corners[4][2] = {{halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}, {-halfW, -halfH}};
    for (const auto& corner : corners) {
      // atan2 answers between -pi and pi, which puts the top left corner before the start. A full
      // turn is added there, so in a square the corners come at -pi/4, pi/4, 3pi/4 and 5pi/4, in
      // the order the outline needs.
      double angle = std::atan2(corner[1], corner[0]);
      if (angle < start) angle += 2.0 * M_PI;
      // For a fill of one half the end is pi/2: both right-hand corners are added, then edge(end)
      // closes at the middle of the bottom. A corner exactly at the end is left to edge.
      if (angle < end) cairo_line_to(cr_, cx + corner[0], cy + corner[1]);
    }
    edge(end);
    cairo_close_path(cr_);
    SetColor(c, alpha);
    cairo_fill(cr_);
  }

  // A sprite over a texture with pixels: its rectangle of them, scaled into the box; false for a
  // placeholder, which is drawn as its named box.
  bool DrawSpritePixels(const Sprite& sprite, const Rect& r, float alpha) {
    cairo_surface_t* pixels = SpriteSurface(sprite);
    // A box without size must not reach cairo_scale: a zero factor makes the matrix invalid and
    // puts the whole context in an error state, which would stop all later drawing.
    if (pixels == nullptr || r.width <= 0.0f || r.height <= 0.0f) return false;
    MarkRect(r, 1.0);
    // Keeps the move, the scale and the source surface from reaching what is drawn next.
    cairo_save(cr_);
    cairo_translate(cr_, X(r.x), Y(r.y + r.height));
    // From here one unit is one sprite pixel: a 64 by 64 sprite in a box 128 by 32 is scaled by 2
    // and 0.5.
    cairo_scale(cr_, r.width / cairo_image_surface_get_width(pixels), r.height / cairo_image_surface_get_height(pixels));
    cairo_set_source_surface(cr_, pixels, 0, 0);
    // Paint covers the whole clip, but outside the surface the source is transparent, so only the
    // box changes.
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    return true;
  }

  void DrawText(const Text& text, const Rect& r, float alpha) {
    const Rect local = text.Rect().GetRect();
    const float scale = local.width > 0.0f ? r.width / local.width : 1.0f;
    // A text with a tagged layout is drawn run by run, like a RichText; the plain path below has
    // one style for all its lines.
    if (const auto tagged = TaggedTextLayout(text)) {
      DrawRichLayout(*tagged, r, scale, alpha);
      return;
    }
    const TextLayout layout = text.Layout();
    // The lines' Start and End are offsets into the shown text. The string is kept in a local
    // because the views cut from it must not outlive it.
    const std::string s = text.ShownText();
    for (const TextLine& line : layout.Lines) {
      // X and Baseline are measured from the box's bottom left corner in local units. At scale 2 a
      // font size of 14 is drawn at 28.
      Line(std::string_view(s).substr(line.Start, line.End - line.Start), r.x + line.X * scale, r.y + line.Baseline * scale,
           static_cast<float>(layout.FontSize) * scale, text.GetFontStyle() == FontStyle::Bold, text.GetColor(), alpha);
    }
  }

  void DrawRichText(const RichText& text, const Rect& r, float alpha) {
    const Rect local = text.Rect().GetRect();
    DrawRichLayout(text.Layout(), r, local.width > 0.0f ? r.width / local.width : 1.0f, alpha);
  }

  // The shared end of tagged texts, rich texts and GUI elements: the layout has settled the
  // places, and this only scales and draws them.
  void DrawRichLayout(const RichTextLayout& layout, const Rect& r, float scale, float alpha) {
    for (const RichTextLine& line : layout.Lines) {
      for (const RichTextPlacedRun& placed : line.Runs) {
        const RichTextStyle& st = placed.Run.Style;
        const float x = r.x + (line.X + placed.X) * scale;
        // The offset is added to the line's baseline before scaling, so a positive one raises the
        // run by the same share at any scale.
        const float baseline = r.y + (line.Baseline + st.VOffset) * scale;
        const float width = placed.Width * scale;
        const float size = st.Size * scale;
        if (placed.Run.IsSprite) {
          // A sprite stands in a square a little smaller than the font size: at size 20 it is 18
          // by 18, 1 to the right of the run's start and 2 below the baseline.
          const Rect box{x + size * 0.05f, baseline - size * 0.1f, size * 0.9f, size * 0.9f};
          Box(box, Color{0.85f, 0.7f, 0.25f, 1.0f}, alpha);
          // Without a name the label is the sprite's index, such as "#3".
          Label(box, placed.Run.SpriteName.empty() ? "#" + std::to_string(placed.Run.SpriteIndex) : placed.Run.SpriteName, alpha);
          continue;
        }
        Line(placed.Run.Text, x, baseline, size, st.Bold, st.TextColor, alpha);
        // One pixel for each 14 of size and never thinner than one: size 28 gives 2, size 10 gives
        // 1.
        const double thickness = std::max(1.0, size / 14.0);
        // At size 20 the underline's box starts 2.4 below the baseline and the strike-through's 6
        // above it.
        if (st.Underline) Box({x, baseline - size * 0.12f, width, static_cast<float>(thickness)}, st.TextColor, alpha);
        if (st.Strikethrough) {
          Box({x, baseline + size * 0.3f, width, static_cast<float>(thickness)}, st.StrikeColored ? st.StrikeColor : st.TextColor,
              alpha);
        }
      }
    }
  }

};

}  // namespace

// Undoes the premultiplied alpha. For 0x80646464 alpha is 128 / 255 and each channel is 100 / 128,
// about 0.78.
Color UiPicture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return Color::Clear();
  const std::uint32_t p = Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)];
  const float a = static_cast<float>(p >> 24) / 255.0f;
  const auto channel = [&](int shift) {
    const float v = static_cast<float>((p >> shift) & 0xFFu) / 255.0f;
    // A fully transparent pixel has no colour left to recover and gives zeros, without dividing by
    // zero. The upper limit holds back a channel stored larger than its alpha.
    return a > 0.0f ? std::min(1.0f, v / a) : 0.0f;
  };
  return {channel(16), channel(8), channel(0), a};
}

void UiPicture::SavePng(const std::filesystem::path& path) const {
  if (Width <= 0 || Height <= 0) throw std::runtime_error("an empty UI picture cannot be written: " + path.string());
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, Width);
  // Cairo needs writable memory with rows at its own stride, so the pixels are copied row by row
  // into a buffer laid out that way.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(stride) * static_cast<std::size_t>(Height));
  for (int y = 0; y < Height; ++y) {
    std::memcpy(bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Width),
                static_cast<std::size_t>(Width) * 4u);
  }
  // The surface uses the bytes without owning them. It is declared after them so that it is
  // destroyed first.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create_for_data(bytes.data(), CAIRO_FORMAT_ARGB32, Width, Height, stride), &cairo_surface_destroy);
  std::error_code ec;
  // The error code is not looked at: if the folder could not be made, the write below fails and
  // throws with the path.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("the UI picture could not be written: " + path.string());
  }
}

// Paints over whatever the context already holds; a background is the caller's part.
void PaintUi(World& world, cairo_t* cr, Rect region, PaintedTiles* painted) {
  std::vector<const Graphic*> drawn;
  for (const Graphic* g : world.FindObjectsOfType<Graphic>()) {
    if (!g->IsActiveAndEnabled()) continue;
    const Canvas* canvas = g->GetCanvas();
    // Only graphics with a canvas are kept, which the comparison below relies on when it follows
    // GetCanvas without a test.
    if (canvas && canvas->IsActiveAndEnabled()) drawn.push_back(g);
  }
  // Back to front: lower sorting orders first, then the hierarchy's order.
  std::stable_sort(drawn.begin(), drawn.end(), [](const Graphic* a, const Graphic* b) {
    return a->GetCanvas()->EffectiveSortingOrder() < b->GetCanvas()->EffectiveSortingOrder();
  });
  Painter painter(cr, region);
  painter.MarkOn(painted);
  for (const Graphic* g : drawn) painter.Draw(*g);
  // The immediate GUI draws over every canvas.
  if (const ImmediateGui* gui = world.Statics().Find<ImmediateGui>()) {
    // Rows are turned by the height of the whole screen, even when the region is only a part of
    // it.
    for (const GuiElement& e : gui->Pass()) painter.DrawGui(world, e, static_cast<float>(world.App().Screen().Height()));
  }
}

UiPicture DrawUiPicture(World& world, const PictureOptions& options) {
  const Screen& screen = world.App().Screen();
  const Rect region = options.Region.value_or(Rect{0.0f, 0.0f, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
  // Rounded to whole pixels, so 99.6 becomes 100 and a region under half a pixel counts as empty.
  // PaintUi still gets the region unrounded.
  const int width = static_cast<int>(std::lround(region.width));
  const int height = static_cast<int>(std::lround(region.height));
  if (width <= 0 || height <= 0) throw std::invalid_argument("a UI picture needs a region of some size");

  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
  {
    // The inner block destroys the context before the surface's pixels are read.
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
    const Color bg = options.Background;
    cairo_set_source_rgba(cr.get(), bg.r, bg.g, bg.b, bg.a);
    // A new surface is transparent, so a background with alpha below 1 leaves the picture
    // see-through where nothing is drawn.
    cairo_paint(cr.get());
    PaintUi(world, cr.get(), region);
  }
  cairo_surface_flush(surface.get());
  UiPicture picture;
  picture.Width = width;
  picture.Height = height;
  picture.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    // Rows lie a stride apart in the surface and without gaps in the picture, so At can index with
    // y * Width + x.
    std::memcpy(picture.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride), static_cast<std::size_t>(width) * 4u);
  }
  return picture;
}

void SaveUiPicture(World& world, const std::filesystem::path& path, const PictureOptions& options) {
  DrawUiPicture(world, options).SavePng(path);
}

}  // namespace cairn::engine::ui
