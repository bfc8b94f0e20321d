#include "engine/ui/scene_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <utility>

#include "engine/app/application.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/font_text_metrics.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/picture_painter.h"
#include "engine/ui/rich_text_mesh.h"

namespace cairn::engine::ui {

namespace {

const Color kSolid{0.5f, 0.65f, 0.8f, 1.0f};
const Color kTrigger{0.85f, 0.55f, 0.9f, 1.0f};
const Color kCharacter{0.25f, 0.88f, 0.25f, 1.0f};

std::array<Vector3, 8> Corners(const BoxCollider& box) {
  const Transform& t = box.GetTransform();
  const Vector3 half = box.Size() * 0.5f;
  std::array<Vector3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const Vector3 sign{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
    corners[static_cast<std::size_t>(i)] = t.TransformPoint(box.Center() + Vector3(half.x * sign.x, half.y * sign.y, half.z * sign.z));
  }
  return corners;
}

}  // namespace

struct ScenePicture::Canvas {
  Canvas(UiPicture start, Rect region) : Picture(std::move(start)) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, Picture.Width);
    if (stride != Picture.Width * 4) throw std::logic_error("a scene picture's rows are not packed");
    Surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Picture.Pixels.data()),
                                                  CAIRO_FORMAT_ARGB32, Picture.Width, Picture.Height, stride);
    Cr = cairo_create(Surface);
    Painter.emplace(Cr, region);
  }
  ~Canvas() {
    Painter.reset();
    cairo_destroy(Cr);
    cairo_surface_destroy(Surface);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // A point in the painter's pixels; none behind a camera's near plane.
  std::optional<Vector2> Project(Vector3 p) const {
    if (View == nullptr) return Vector2{(p.x - Ground.x) * Scale, (p.z - Ground.y) * Scale};
    const Vector3 s = View->WorldToScreenPoint(p);
    if (s.z < View->NearClipPlane()) return std::nullopt;
    return Vector2{s.x, s.y};
  }

  // The segment's part in front of the camera's near plane.
  void Segment(Vector3 a, Vector3 b, Color colour, float width) {
    if (View != nullptr) {
      const float nearPlane = View->NearClipPlane();
      const float za = View->WorldToScreenPoint(a).z;
      const float zb = View->WorldToScreenPoint(b).z;
      if (za < nearPlane && zb < nearPlane) return;
      if (za < nearPlane) a = a + (b - a) * ((nearPlane - za) / (zb - za));
      if (zb < nearPlane) b = b + (a - b) * ((nearPlane - zb) / (za - zb));
    }
    const auto pa = Project(a);
    const auto pb = Project(b);
    if (pa && pb) Painter->Segment(*pa, *pb, colour, width);
  }

  float PixelsAcross(Vector3 centre, float radius) const {
    if (View == nullptr) return radius * Scale;
    const auto c = Project(centre);
    const auto e = Project(centre + View->GetTransform().Right() * radius);
    return c && e ? Vector2::Distance(*c, *e) : 0.0f;
  }

  World* Owner = nullptr;
  const Camera* View = nullptr;
  Rect Ground;
  float Scale = 1.0f;
  UiPicture Picture;
  cairo_surface_t* Surface = nullptr;
  cairo_t* Cr = nullptr;
  std::optional<PicturePainter> Painter;
};

ScenePicture::ScenePicture(std::unique_ptr<Canvas> canvas) : canvas_(std::move(canvas)) {}
ScenePicture::ScenePicture(ScenePicture&&) noexcept = default;
ScenePicture& ScenePicture::operator=(ScenePicture&&) noexcept = default;
ScenePicture::~ScenePicture() = default;

ScenePicture ScenePicture::TopDown(World& world, Rect groundRegion, float pixelsPerUnit) {
  if (!(pixelsPerUnit > 0.0f)) throw std::invalid_argument("a top-down scene picture needs a positive scale");
  const int width = static_cast<int>(std::lround(groundRegion.width * pixelsPerUnit));
  const int height = static_cast<int>(std::lround(groundRegion.height * pixelsPerUnit));
  if (width <= 0 || height <= 0) throw std::invalid_argument("a top-down scene picture needs a region of some size");
  UiPicture start;
  start.Width = width;
  start.Height = height;
  start.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF1F2126u);
  auto canvas = std::make_unique<Canvas>(std::move(start), Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
  canvas->Owner = &world;
  canvas->Ground = groundRegion;
  canvas->Scale = pixelsPerUnit;
  return ScenePicture(std::move(canvas));
}

ScenePicture ScenePicture::ThroughCamera(World& world, const Camera& camera) {
  const Screen& screen = world.App().Screen();
  auto canvas = std::make_unique<Canvas>(DrawUiPicture(world),
                                         Rect{0.0f, 0.0f, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
  canvas->Owner = &world;
  canvas->View = &camera;
  return ScenePicture(std::move(canvas));
}

ScenePicture& ScenePicture::Colliders() {
  Canvas& c = *canvas_;
  std::vector<const BoxCollider*> boxes;
  for (const BoxCollider* box : c.Owner->FindObjectsOfType<BoxCollider>()) {
    if (box->IsActiveAndEnabled()) boxes.push_back(box);
  }
  if (c.View != nullptr) {
    for (const BoxCollider* box : boxes) {
      const auto corners = Corners(*box);
      // Corners that differ in one sign share an edge.
      for (std::size_t a = 0; a < 8; ++a) {
        for (const std::size_t bit : {1u, 2u, 4u}) {
          if ((a & bit) == 0) c.Segment(corners[a], corners[a | bit], box->IsTrigger() ? kTrigger : kSolid, 2.0f);
        }
      }
    }
    return *this;
  }
  // Top down, the larger boxes first, so that walls stand on the ground rather than under it.
  const auto area = [](const BoxCollider* b) {
    const Vector3 s = b->Size();
    const Vector3 scale = b->GetTransform().LossyScale();
    return std::fabs(s.x * scale.x * s.z * scale.z);
  };
  std::stable_sort(boxes.begin(), boxes.end(), [&](const BoxCollider* a, const BoxCollider* b) { return area(a) > area(b); });
  for (const BoxCollider* box : boxes) {
    const auto corners = Corners(*box);
    // The upper face: the corners with +y, in order round it.
    const std::array<std::size_t, 4> face{2, 3, 7, 6};
    const Color edge = box->IsTrigger() ? kTrigger : kSolid;
    cairo_new_path(c.Cr);
    for (const std::size_t i : face) {
      const Vector2 p = *c.Project(corners[i]);
      cairo_line_to(c.Cr, c.Painter->X(p.x), c.Painter->Y(p.y));
    }
    cairo_close_path(c.Cr);
    c.Painter->SetColor(edge, 0.18f);
    cairo_fill_preserve(c.Cr);
    c.Painter->SetColor(edge, 1.0f);
    cairo_set_line_width(c.Cr, 1.5);
    cairo_stroke(c.Cr);
  }
  return *this;
}

ScenePicture& ScenePicture::Characters() {
  Canvas& c = *canvas_;
  for (const CharacterController* character : c.Owner->FindObjectsOfType<CharacterController>()) {
    if (!character->IsActiveAndEnabled()) continue;
    const Transform& t = character->GetTransform();
    const Vector3 feet = t.Position();
    const auto at = c.Project(feet);
    if (!at) continue;
    const float radius = c.PixelsAcross(feet, character->Radius());
    c.Painter->Disc(*at, radius, Color{kCharacter.r, kCharacter.g, kCharacter.b, 0.45f}, kCharacter);
    c.Segment(feet, feet + t.Forward() * (character->Radius() * 2.0f), kCharacter, 2.5f);
  }
  return *this;
}

ScenePicture& ScenePicture::Texts() {
  Canvas& c = *canvas_;
  for (const RichTextMesh* label : c.Owner->FindObjectsOfType<RichTextMesh>()) {
    const Vector3 origin = label->GetTransform().Position();
    const auto at = c.Project(origin);
    if (!label->Enabled() || !at) continue;
    const float perUnit = c.PixelsAcross(origin, 1.0f);
    for (const RichTextLine& line : label->Layout().Lines) {
      for (const RichTextPlacedRun& placed : line.Runs) {
        const RichTextStyle& st = placed.Run.Style;
        const float x = at->x + (line.X + placed.X) * perUnit;
        const float baseline = at->y + (line.Baseline + st.VOffset) * perUnit;
        const float size = st.Size * perUnit;
        if (placed.Run.IsSprite) {
          const Rect box{x + size * 0.05f, baseline - size * 0.1f, size * 0.9f, size * 0.9f};
          c.Painter->Box(box, Color{0.85f, 0.7f, 0.25f, st.TextColor.a}, 1.0f);
          c.Painter->Label(box, placed.Run.SpriteName, st.TextColor.a);
          continue;
        }
        c.Painter->Line(placed.Run.Text, x, baseline, size, st.Bold, st.TextColor, 1.0f);
      }
    }
  }
  for (const TextMesh* mesh : c.Owner->FindObjectsOfType<TextMesh>()) {
    const Vector3 origin = mesh->GetTransform().Position();
    const auto at = c.Project(origin);
    if (!mesh->Enabled() || !at || mesh->Text().empty()) continue;
    const float perUnit = c.PixelsAcross(origin, 1.0f);
    const Bounds box = mesh->LocalBounds();
    const float em = static_cast<float>(mesh->FontSize()) * mesh->CharacterSize() / 10.0f;
    const FontTextMetrics& metrics = FontTextMetrics::Of(*c.Owner);
    const int column = static_cast<int>(mesh->Anchor()) % 3;
    std::string_view rest = mesh->Text();
    float top = box.Max().y;
    while (true) {
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      const Vector2 size = metrics.Measure(line.empty() ? std::string_view(" ") : line) * em;
      const float left = column == 0 ? box.Min().x : column == 1 ? -size.x / 2.0f : box.Max().x - size.x;
      c.Painter->Line(line, at->x + left * perUnit, at->y + (top - size.y * 0.8f) * perUnit, em * perUnit, false,
                      mesh->GetColor(), 1.0f);
      top -= size.y;
      if (end == std::string_view::npos) break;
      rest = rest.substr(end + 1);
    }
  }
  return *this;
}

ScenePicture& ScenePicture::Line(Vector3 a, Vector3 b, Color colour, float width) {
  canvas_->Segment(a, b, colour, width);
  return *this;
}

ScenePicture& ScenePicture::Path(const std::vector<Vector3>& points, Color colour, float width) {
  for (std::size_t i = 1; i < points.size(); ++i) canvas_->Segment(points[i - 1], points[i], colour, width);
  return *this;
}

ScenePicture& ScenePicture::Disc(Vector3 centre, float radius, Color colour) {
  Canvas& c = *canvas_;
  if (const auto at = c.Project(centre)) {
    c.Painter->Disc(*at, c.PixelsAcross(centre, radius), Color{colour.r, colour.g, colour.b, colour.a * 0.45f}, colour);
  }
  return *this;
}

const UiPicture& ScenePicture::Picture() {
  cairo_surface_flush(canvas_->Surface);
  return canvas_->Picture;
}

const ScenePicture& ScenePicture::SavePng(const std::filesystem::path& path) {
  Picture().SavePng(path);
  return *this;
}

}  // namespace cairn::engine::ui
