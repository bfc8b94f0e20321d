#include "engine/ui/scene_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/app/application.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/font_text_metrics.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/picture_painter.h"
#include "engine/ui/pixel_ink.h"
#include "engine/ui/rich_text_mesh.h"

namespace cairn::engine::ui {

namespace {

const Color kSolid{0.5f, 0.65f, 0.8f, 1.0f};
const Color kTrigger{0.85f, 0.55f, 0.9f, 1.0f};
const Color kZoneLeave{1.0f, 0.45f, 0.1f, 1.0f};
const Color kSubLocationEnter{0.15f, 0.9f, 0.95f, 1.0f};
const Color kCharacter{0.25f, 0.88f, 0.25f, 1.0f};
const Color kAgent{0.95f, 0.75f, 0.2f, 1.0f};
const Color kNavMesh{0.35f, 0.8f, 0.55f, 1.0f};
const Color kPlayer{1.0f, 1.0f, 1.0f, 1.0f};
const Color kName{0.95f, 0.95f, 0.92f, 1.0f};
const std::uint32_t kGround = 0xFF1F2126u;
// The radius in pixels up to which discs are drawn from kept coverings.
constexpr float kLargestKeptDisc = 40.0f;
// The other named layers take these by their number.
const std::array<Color, 6> kLayerHues{{{0.9f, 0.85f, 0.35f, 1.0f},
                                        {0.95f, 0.5f, 0.6f, 1.0f},
                                        {0.55f, 0.9f, 0.45f, 1.0f},
                                        {0.7f, 0.6f, 1.0f, 1.0f},
                                        {0.95f, 0.7f, 0.45f, 1.0f},
                                        {0.45f, 0.75f, 0.95f, 1.0f}}};

// The convex hull of points on the ground, counter-clockwise.
std::vector<Vector2> Hull(std::vector<Vector2> points) {
  std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return points;
  const auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vector2> hull(points.size() * 2);
  std::size_t k = 0;
  for (const Vector2 p : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

float Widest(Vector3 scale) { return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}); }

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

// The kinds a picture draws, kept for a world between pictures and gathered again only when
// what FindObjectsOfType finds changes (StructureVersion), rather than walking the scene for
// each kind each frame; and the last top-down picture of the colliders and the navigation mesh
// over the bare ground, with what it showed, so that a frame whose static ground and colliders
// did not change copies it instead of drawing them again.
// How a disc of a radius, its centre at an eighth's place within a pixel, covers the pixels
// about that pixel: by its inside and by the band about its edge (half as wide as given either
// side of it). The pixels only inside come first, then those of both, then those of the band.
struct DiscMask {
  struct Cover {
    int Dx;
    int Dy;
    float Inside;
    float Band;
  };
  float Reach = 0.0f;
  std::vector<Cover> Covers;
  std::size_t BothFrom = 0;
  std::size_t BandFrom = 0;

  DiscMask(float radius, float halfBand, int eighthX, int eighthY) {
    const float cx = (static_cast<float>(eighthX) + 0.5f) / 8.0f;
    const float cy = (static_cast<float>(eighthY) + 0.5f) / 8.0f;
    const float outer = radius + halfBand;
    Reach = outer + 0.5f;
    const int span = static_cast<int>(std::ceil(Reach)) + 1;
    std::vector<Cover> both;
    std::vector<Cover> band;
    for (int y = -span; y <= span; ++y) {
      for (int x = -span; x <= span; ++x) {
        const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
        const float in = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
        const float on = std::clamp(std::min(outer + 0.5f - d, d - (radius - halfBand) + 0.5f), 0.0f, 1.0f);
        if (in > 0.0f && on > 0.0f) {
          both.push_back({x, y, in, on});
        } else if (in > 0.0f) {
          Covers.push_back({x, y, in, on});
        } else if (on > 0.0f) {
          band.push_back({x, y, in, on});
        }
      }
    }
    BothFrom = Covers.size();
    Covers.insert(Covers.end(), both.begin(), both.end());
    BandFrom = Covers.size();
    Covers.insert(Covers.end(), band.begin(), band.end());
  }
};

// A name as the picture writes it, drawn once and kept: its pixels (premultiplied, over
// nothing) and where its pen starts and its baseline lies within them.
struct NameLabel {
  int Width = 0;
  int Height = 0;
  int PenX = 0;
  int BaselineY = 0;
  std::vector<std::uint32_t> Pixels;
};

struct SceneKinds {
  std::uint64_t Version = 0;
  bool Gathered = false;
  std::vector<const Collider*> Colliders;
  std::vector<const BoxCollider*> Boxes;
  std::vector<const CapsuleCollider*> Capsules;
  std::vector<const MeshCollider*> Meshes;
  std::vector<const NavMeshAgent*> Agents;
  std::vector<const CharacterController*> Characters;
  std::vector<const RichTextMesh*> RichTexts;
  std::vector<const TextMesh*> TextMeshes;

  // Colliders seen to move (their transforms changed between pictures), with bodies and
  // characters: drawn over the static layer each picture rather than in it, so that their
  // moves do not draw the layer again. The stamps are those the last picture saw.
  std::unordered_map<const Collider*, std::uint64_t> Stamps;
  std::unordered_set<const Collider*> Moving;
  // The discs' coverings by radius (its bits) and centre within a pixel; a picture of many
  // sizes (a zoom that keeps changing) starts them anew past a bound.
  std::unordered_map<std::uint64_t, DiscMask> Masks;
  const DiscMask& MaskOf(float radius, float halfBand, int eighthX, int eighthY) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &radius, sizeof bits);
    const std::uint64_t band = halfBand == 0.75f ? 0u : 1u;
    const std::uint64_t key = static_cast<std::uint64_t>(bits) << 9 | band << 8 | static_cast<std::uint64_t>(eighthX) << 4 |
                              static_cast<std::uint64_t>(eighthY);
    if (const auto found = Masks.find(key); found != Masks.end()) return found->second;
    if (Masks.size() >= 4096) Masks.clear();
    return Masks.try_emplace(key, radius, halfBand, eighthX, eighthY).first->second;
  }
  // The names drawn so far; past a bound they start anew.
  std::unordered_map<std::string, NameLabel> Labels;
  // The static layer's pixels and a fingerprint of everything they were drawn from.
  std::vector<std::uint32_t> StaticPixels;
  std::vector<std::uint64_t> StaticDrawnFrom;
  std::vector<std::uint64_t> Fingerprint;  // this picture's, kept for its room
  // Counts the static layer's drawings, so that a picture kept over it knows it is the same.
  std::uint64_t StaticGeneration = 0;
  // The window's picture, drawn again each frame in the same pixels: the tiles the last one drew
  // on over the static layer (of the generation named) are put back from it, the rest stands.
  UiPicture Kept;
  bool KeptValid = false;
  std::uint64_t KeptGeneration = 0;
  PaintedTiles KeptPainted;
  PaintedTiles Painting;  // the picture being drawn's

  // The agent types whose meshes a picture shows: the default's and those the agents walk on,
  // in order.
  std::vector<int> MeshTypes;
  const std::vector<int>& TypesShown() {
    MeshTypes.assign(1, 0);
    for (const NavMeshAgent* agent : Agents) {
      if (agent->IsActiveAndEnabled()) MeshTypes.push_back(agent->AgentTypeId());
    }
    std::sort(MeshTypes.begin(), MeshTypes.end());
    MeshTypes.erase(std::unique(MeshTypes.begin(), MeshTypes.end()), MeshTypes.end());
    return MeshTypes;
  }

  static SceneKinds& Of(World& world) {
    SceneKinds& kinds = world.Statics().Get<SceneKinds>();
    if (!kinds.Gathered || kinds.Version != world.StructureVersion()) kinds.Gather(world);
    return kinds;
  }

 private:
  template <typename T>
  static void Into(const World& world, std::vector<const T*>& out) {
    out.clear();
    for (const T* t : world.FindObjectsOfType<T>()) out.push_back(t);
  }
  void Gather(World& world) {
    Into(world, Colliders);
    Into(world, Boxes);
    Into(world, Capsules);
    Into(world, Meshes);
    Into(world, Agents);
    Into(world, Characters);
    Into(world, RichTexts);
    Into(world, TextMeshes);
    Version = world.StructureVersion();
    Gathered = true;
    // Those gone are forgotten (a new collider may come at the same address).
    const std::unordered_set<const Collider*> present(Colliders.begin(), Colliders.end());
    std::erase_if(Stamps, [&](const auto& entry) { return !present.contains(entry.first); });
    std::erase_if(Moving, [&](const Collider* collider) { return !present.contains(collider); });
  }

 public:
  // Whether the collider moves, learnt as the pictures see it.
  bool Moves(const Collider& collider) {
    if (Moving.contains(&collider)) return true;
    const std::uint64_t stamp = collider.GetTransform().HierarchyChangeStamp();
    const auto [seen, first] = Stamps.try_emplace(&collider, stamp);
    if (ComponentCast<CharacterController>(collider) != nullptr || collider.AttachedRigidbody() != nullptr ||
        (!first && seen->second != stamp)) {
      Moving.insert(&collider);
      Stamps.erase(seen);
      return true;
    }
    return false;
  }
};

std::uint64_t Bits(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
void Add(std::vector<std::uint64_t>& into, Vector3 v) {
  into.push_back(Bits(v.x) << 32 | Bits(v.y));
  into.push_back(Bits(v.z));
}
void Add(std::vector<std::uint64_t>& into, Color c) {
  into.push_back(Bits(c.r) << 32 | Bits(c.g));
  into.push_back(Bits(c.b) << 32 | Bits(c.a));
}

}  // namespace

struct ScenePicture::Canvas {
  // A picture with its pixels (drawn on at once), or of a size only, whose pixels are laid when
  // first drawn on: the bare ground, or the static layer copied straight in.
  Canvas(UiPicture start, Rect region) : Picture(std::move(start)), Region(region) {
    if (!Picture.Pixels.empty()) Ready();
  }
  ~Canvas() {
    Painter.reset();
    if (Cr != nullptr) cairo_destroy(Cr);
    if (Surface != nullptr) cairo_surface_destroy(Surface);
  }
  // The canvas with its pixels, the bare ground's unless given.
  Canvas& Ready(const std::vector<std::uint32_t>* pixels = nullptr) {
    if (Surface != nullptr) return *this;
    const std::size_t count = static_cast<std::size_t>(Picture.Width) * static_cast<std::size_t>(Picture.Height);
    if (pixels != nullptr) {
      Picture.Pixels = *pixels;
    } else if (Picture.Pixels.size() != count) {
      Picture.Pixels.assign(count, kGround);
    }
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, Picture.Width);
    if (stride != Picture.Width * 4) throw std::logic_error("a scene picture's rows are not packed");
    Surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Picture.Pixels.data()),
                                                  CAIRO_FORMAT_ARGB32, Picture.Width, Picture.Height, stride);
    Cr = cairo_create(Surface);
    Painter.emplace(Cr, Region);
    return *this;
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  // Whether what only a developer looks for is drawn: trigger volumes (leave zones among them),
  // the navigation mesh, the agents' paths and the debug lines. The frame's pictures draw it only
  // in the debug view (SceneDebugView); a picture a test asks for draws everything asked.
  bool Debug = true;

  // A point in the painter's pixels; none behind a camera's near plane.
  std::optional<Vector2> Project(Vector3 p) const {
    if (View == nullptr) return Vector2{(p.x - Ground.x) * Scale, (p.z - Ground.y) * Scale};
    const Vector3 s = View->WorldToScreenPoint(p);
    if (s.z < View->NearClipPlane()) return std::nullopt;
    return Vector2{s.x, s.y};
  }

  // The segment's part in front of the camera's near plane.
  void Segment(Vector3 a, Vector3 b, Color colour, float width) {
    if (const auto ends = Clipped(a, b)) Painter->Segment(ends->first, ends->second, colour, width);
  }
  // Discs as PicturePainter::Disc draws them (an inside, and an edge 1.5 pixels wide), written
  // straight into the pixels: small shapes cost cairo far more to set up than to cover. A disc's
  // coverage of each pixel is worked out once for its radius and its centre within a pixel (to
  // an eighth), and kept for the world: a picture has many discs of a few sizes.
  void Discs(const std::vector<std::pair<Vector2, float>>& discs, Color fill, Color edge, float halfBand = 0.75f) {
    cairo_surface_flush(Surface);
    const Ink inside(fill);
    const Ink band(edge);
    SceneKinds& kinds = SceneKinds::Of(*Owner);
    std::vector<std::pair<Vector2, float>> large;
    for (const auto& [at, r] : discs) {
      const float cx = static_cast<float>(Painter->X(at.x));
      const float cy = static_cast<float>(Painter->Y(at.y));
      if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) continue;
      // A large disc's covering would be large to keep; few are drawn, so cairo draws them.
      if (r > kLargestKeptDisc) {
        large.emplace_back(at, r);
        continue;
      }
      const float fx = std::floor(cx);
      const float fy = std::floor(cy);
      const DiscMask& mask = kinds.MaskOf(std::max(1.0f, r), halfBand, std::min(7, static_cast<int>((cx - fx) * 8.0f)),
                                          std::min(7, static_cast<int>((cy - fy) * 8.0f)));
      const float reach = mask.Reach + 2.0f;
      if (cx + reach < 0.0f || cy + reach < 0.0f || cx - reach > static_cast<float>(Picture.Width) ||
          cy - reach > static_cast<float>(Picture.Height)) {
        continue;
      }
      const int px = static_cast<int>(fx);
      const int py = static_cast<int>(fy);
      if (Marks != nullptr) Marks->Mark(cx - reach, cy - reach, cx + reach, cy + reach);
      const bool whole = px - static_cast<int>(reach) >= 0 && py - static_cast<int>(reach) >= 0 &&
                         px + static_cast<int>(reach) < Picture.Width && py + static_cast<int>(reach) < Picture.Height;
      const auto cover = [&](std::size_t from, std::size_t to, auto&& blend) {
        for (std::size_t i = from; i < to; ++i) {
          const DiscMask::Cover& c = mask.Covers[i];
          const int x = px + c.Dx;
          const int y = py + c.Dy;
          if (!whole && (x < 0 || y < 0 || x >= Picture.Width || y >= Picture.Height)) continue;
          std::uint32_t& pixel = Row(y)[x];
          pixel = blend(pixel, c);
        }
      };
      cover(0, mask.BothFrom, [&](std::uint32_t p, const DiscMask::Cover& c) { return inside.Over(p, c.Inside); });
      cover(mask.BothFrom, mask.BandFrom,
            [&](std::uint32_t p, const DiscMask::Cover& c) { return band.Over(inside.Over(p, c.Inside), c.Band); });
      cover(mask.BandFrom, mask.Covers.size(), [&](std::uint32_t p, const DiscMask::Cover& c) { return band.Over(p, c.Band); });
    }
    cairo_surface_mark_dirty(Surface);
    for (const auto& [at, r] : large) {
      if (halfBand == 0.75f) {
        Painter->Disc(at, r, fill, edge);
        continue;
      }
      Painter->Mark(Painter->X(at.x) - r, Painter->Y(at.y) - r, Painter->X(at.x) + r, Painter->Y(at.y) + r, halfBand + 1.0);
      cairo_new_path(Cr);
      cairo_arc(Cr, Painter->X(at.x), Painter->Y(at.y), r, 0.0, 2.0 * std::numbers::pi);
      Painter->SetColor(fill, 1.0f);
      cairo_fill_preserve(Cr);
      Painter->SetColor(edge, 1.0f);
      cairo_set_line_width(Cr, 2.0 * halfBand);
      cairo_stroke(Cr);
    }
  }
  // Segments of one colour and width with round ends, written straight into the pixels as the
  // discs are: each pixel takes the colour by how far its centre lies from the segment. Cairo's
  // stroke of many short pieces costs far more than covering their few pixels.
  void Lines(const std::vector<std::pair<Vector2, Vector2>>& segments, Color colour, float width) {
    cairo_surface_flush(Surface);
    const Ink ink(colour);
    const float reach = width / 2.0f + 0.5f;
    for (const auto& [from, to] : segments) {
      const float ax = static_cast<float>(Painter->X(from.x));
      const float ay = static_cast<float>(Painter->Y(from.y));
      const float dx = static_cast<float>(Painter->X(to.x)) - ax;
      const float dy = static_cast<float>(Painter->Y(to.y)) - ay;
      const float length2 = dx * dx + dy * dy;
      const float along = length2 > 0.0f ? 1.0f / length2 : 0.0f;
      if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(dx) || !std::isfinite(dy)) continue;
      const LineBand band{ax, ay, dx, dy, along, reach};
      // The rows and then the columns whose pixel centres lie within the band's reach.
      const int y0 = std::max(0, FirstCentreAbove(std::min(ay, ay + dy) - reach));
      const int y1 = std::min(Picture.Height - 1, LastCentreBelow(std::max(ay, ay + dy) + reach));
      for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // Where along the segment its band can reach this row's pixel centres, and so which
        // columns it can touch.
        float t0 = 0.0f;
        float t1 = 1.0f;
        if (dy != 0.0f) {
          t0 = (py - reach - ay) / dy;
          t1 = (py + reach - ay) / dy;
          if (t0 > t1) std::swap(t0, t1);
          t0 = std::max(t0, 0.0f);
          t1 = std::min(t1, 1.0f);
          if (t0 > t1) continue;
        }
        const float xa = ax + dx * t0;
        const float xb = ax + dx * t1;
        const int x0 = std::max(0, FirstCentreAbove(std::min(xa, xb) - reach));
        const int x1 = std::min(Picture.Width - 1, LastCentreBelow(std::max(xa, xb) + reach));
        if (Marks != nullptr) Marks->MarkRow(y, x0, x1);
        InkLineRow(Row(y), x0, x1, py, band, ink);
      }
    }
    cairo_surface_mark_dirty(Surface);
  }
  // A name of the scene, 13 pixels high, its pen and baseline at a point: drawn once for the
  // world and laid over the pixels after, since a line of text costs cairo far more than
  // its few pixels.
  void Label(const std::string& name, Vector2 at) {
    const double penX = Painter->X(at.x);
    const double baseline = Painter->Y(at.y);
    if (!std::isfinite(penX) || !std::isfinite(baseline)) return;
    SceneKinds& kinds = SceneKinds::Of(*Owner);
    auto found = kinds.Labels.find(name);
    if (found == kinds.Labels.end()) {
      if (kinds.Labels.size() >= 1024) kinds.Labels.clear();
      found = kinds.Labels.emplace(name, DrawLabel(name)).first;
    }
    const NameLabel& label = found->second;
    const int left = static_cast<int>(std::lround(penX)) - label.PenX;
    const int top = static_cast<int>(std::lround(baseline)) - label.BaselineY;
    if (left >= Picture.Width || top >= Picture.Height || left + label.Width <= 0 || top + label.Height <= 0) return;
    if (Marks != nullptr) Marks->Mark(left, top, left + label.Width, top + label.Height);
    cairo_surface_flush(Surface);
    for (int y = std::max(0, -top); y < label.Height && top + y < Picture.Height; ++y) {
      std::uint32_t* row = Row(top + y);
      const std::uint32_t* from = label.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(label.Width);
      for (int x = std::max(0, -left); x < label.Width && left + x < Picture.Width; ++x) {
        const std::uint32_t s = from[x];
        if (s == 0u) continue;
        std::uint32_t& d = row[left + x];
        // A premultiplied pixel over another.
        const std::uint32_t keep = 255u - (s >> 24);
        const std::uint32_t rb = (((d & 0x00FF00FFu) * keep + 0x00800080u) >> 8) & 0x00FF00FFu;
        const std::uint32_t ag = ((((d >> 8) & 0x00FF00FFu) * keep + 0x00800080u) >> 8) & 0x00FF00FFu;
        d = s + (rb | ag << 8);
      }
    }
    cairo_surface_mark_dirty(Surface);
  }
  static NameLabel DrawLabel(const std::string& name) {
    constexpr float kSize = 13.0f;
    const auto measure = [&](int width, int height, NameLabel* into) {
      UiPicture picture;
      picture.Width = width;
      picture.Height = height;
      picture.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
      cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.Pixels.data()),
                                                                     CAIRO_FORMAT_ARGB32, width, height, width * 4);
      cairo_t* cr = cairo_create(surface);
      double advance = 0.0;
      {
        PicturePainter painter(cr, Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
        advance = painter.Line(name, 2.0f, static_cast<float>(height) - 16.0f, kSize, false, kName, 1.0f);
      }
      cairo_destroy(cr);
      cairo_surface_flush(surface);
      cairo_surface_destroy(surface);
      if (into != nullptr) {
        into->Width = width;
        into->Height = height;
        into->PenX = 2;
        into->BaselineY = 16;
        into->Pixels = std::move(picture.Pixels);
      }
      return advance;
    };
    const double advance = measure(1, 1, nullptr);
    NameLabel label;
    const int width = std::clamp(static_cast<int>(std::ceil(advance)) + 6, 4, 2048);
    measure(width, 22, &label);
    return label;
  }
  // The first pixel whose centre lies past v, and the last short of it (clamped far outside
  // the picture, where they are cut to it anyway).
  static int FirstCentreAbove(float v) { return static_cast<int>(std::floor(std::clamp(v, -8.0f, 65536.0f) - 0.5f)) + 1; }
  static int LastCentreBelow(float v) { return static_cast<int>(std::ceil(std::clamp(v, -8.0f, 65536.0f) - 0.5f)) - 1; }
  std::uint32_t* Row(int y) { return Picture.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Picture.Width); }
  using Ink = PixelInk;

  std::optional<std::pair<Vector2, Vector2>> Clipped(Vector3 a, Vector3 b) const {
    if (View != nullptr) {
      const float nearPlane = View->NearClipPlane();
      const float za = View->WorldToScreenPoint(a).z;
      const float zb = View->WorldToScreenPoint(b).z;
      if (za < nearPlane && zb < nearPlane) return std::nullopt;
      if (za < nearPlane) a = a + (b - a) * ((nearPlane - za) / (zb - za));
      if (zb < nearPlane) b = b + (a - b) * ((nearPlane - zb) / (za - zb));
    }
    const auto pa = Project(a);
    const auto pb = Project(b);
    if (!pa || !pb) return std::nullopt;
    return std::pair{*pa, *pb};
  }

  // A polygon filled with one alpha and edged with another; skipped when a corner is out of view.
  void Polygon(const std::vector<Vector3>& corners, Color colour, float fill, float edge, float width) {
    std::vector<Vector2> at;
    for (const Vector3 p : corners) {
      const auto q = Project(p);
      if (!q) return;
      at.push_back(*q);
    }
    Polygon(at, colour, fill, edge, width);
  }
  void Polygon(const std::vector<Vector2>& at, Color colour, float fill, float edge, float width) {
    if (at.size() < 2) return;
    if (Marks != nullptr) {
      double x0 = Painter->X(at[0].x);
      double x1 = x0;
      double y0 = Painter->Y(at[0].y);
      double y1 = y0;
      for (const Vector2 p : at) {
        x0 = std::min(x0, Painter->X(p.x));
        x1 = std::max(x1, Painter->X(p.x));
        y0 = std::min(y0, Painter->Y(p.y));
        y1 = std::max(y1, Painter->Y(p.y));
      }
      // The stroke's mitred corners reach further than half its width.
      Painter->Mark(x0, y0, x1, y1, width * 2.0 + 1.0);
    }
    cairo_new_path(Cr);
    for (const Vector2 p : at) cairo_line_to(Cr, Painter->X(p.x), Painter->Y(p.y));
    cairo_close_path(Cr);
    if (fill > 0.0f) {
      Painter->SetColor(colour, fill);
      cairo_fill_preserve(Cr);
    }
    Painter->SetColor(colour, edge);
    cairo_set_line_width(Cr, width);
    cairo_stroke(Cr);
  }

  float PixelsAcross(Vector3 centre, float radius) const {
    if (View == nullptr) return radius * Scale;
    const auto c = Project(centre);
    const auto e = Project(centre + View->GetTransform().Right() * radius);
    return c && e ? Vector2::Distance(*c, *e) : 0.0f;
  }

  // The colliders, or those of the static layer or those over it.
  enum class Pick { All, Still, Moving };
  void DrawColliders(Pick pick) {
  Canvas& c = *this;
  World& world = *c.Owner;
  SceneKinds& kinds = SceneKinds::Of(world);
  const auto picked = [&](const Collider& collider) {
    return collider.IsActiveAndEnabled() && (c.Debug || !collider.IsTrigger()) &&
           (pick == Pick::All || kinds.Moves(collider) == (pick == Pick::Moving));
  };
  std::vector<const BoxCollider*> boxes;
  for (const BoxCollider* box : kinds.Boxes) {
    if (picked(*box)) boxes.push_back(box);
  }
  const auto colour = [&](const Collider& collider) {
    return SceneLayerColour(world, collider.GetGameObject().Layer(), collider.IsTrigger());
  };
  if (c.View != nullptr) {
    for (const BoxCollider* box : boxes) {
      const auto corners = Corners(*box);
      // Corners that differ in one sign share an edge.
      for (std::size_t a = 0; a < 8; ++a) {
        for (const std::size_t bit : {1u, 2u, 4u}) {
          if ((a & bit) == 0) c.Segment(corners[a], corners[a | bit], colour(*box), 2.0f);
        }
      }
    }
  } else {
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
      c.Polygon(std::vector<Vector3>{corners[2], corners[3], corners[7], corners[6]}, colour(*box), box->IsTrigger() ? 0.0f : 0.18f,
                1.0f, 1.5f);
    }
    for (const MeshCollider* mesh : kinds.Meshes) {
      if (!picked(*mesh)) continue;
      const Transform& t = mesh->GetTransform();
      std::vector<Vector2> ground;
      for (const Vector3 p : mesh->Points()) {
        const Vector3 w = t.TransformPoint(p);
        ground.push_back(*c.Project(w));
      }
      c.Polygon(Hull(std::move(ground)), colour(*mesh), mesh->IsTrigger() ? 0.0f : 0.18f, 1.0f, 1.5f);
    }
  }
  for (const CapsuleCollider* capsule : kinds.Capsules) {
    if (!picked(*capsule)) continue;
    const Transform& t = capsule->GetTransform();
    const Vector3 centre = t.TransformPoint(capsule->Center());
    const auto at = c.Project(centre);
    if (!at) continue;
    const Color edge = colour(*capsule);
    const float radius = c.PixelsAcross(centre, capsule->Radius() * Widest(t.LossyScale()));
    c.Painter->Disc(*at, radius, Color{edge.r, edge.g, edge.b, capsule->IsTrigger() ? 0.0f : 0.18f}, edge);
  }
  }


  // Where what is drawn is marked, when the picture is one drawn again over its static layer.
  void MarkOn(PaintedTiles* marks) {
    Marks = marks;
    Painter->MarkOn(marks);
  }

  World* Owner = nullptr;
  const Camera* View = nullptr;
  PaintedTiles* Marks = nullptr;
  Rect Ground;
  float Scale = 1.0f;
  UiPicture Picture;
  Rect Region;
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
  return OnGround(world, width, height, groundRegion, pixelsPerUnit);
}

ScenePicture ScenePicture::OnGround(World& world, int width, int height, Rect ground, float scale) {
  UiPicture start;
  start.Width = width;
  start.Height = height;
  auto canvas = std::make_unique<Canvas>(std::move(start), Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
  canvas->Owner = &world;
  canvas->Ground = ground;
  canvas->Scale = scale;
  return ScenePicture(std::move(canvas));
}

ScenePicture ScenePicture::TopDown(World& world, const SceneView& view) {
  const Screen& screen = world.App().Screen();
  const int width = view.Width > 0 ? view.Width : screen.Width();
  const int height = view.Height > 0 ? view.Height : screen.Height();
  if (view.Width < 0 || view.Height < 0 || width <= 0 || height <= 0) {
    throw std::invalid_argument("a top-down scene picture needs a size of some pixels");
  }
  if (!(view.Zoom > 0.0f) || !std::isfinite(view.Zoom)) throw std::invalid_argument("a top-down scene picture needs a positive zoom");
  const Vector2 centre = CentreOf(world, view);
  const float across = static_cast<float>(width) / view.Zoom;
  const float up = static_cast<float>(height) / view.Zoom;
  return OnGround(world, width, height, Rect{centre.x - across / 2.0f, centre.y - up / 2.0f, across, up}, view.Zoom);
}

Vector2 ScenePicture::CentreOf(World& world, const SceneView& view) {
  if (view.Centre) return *view.Centre;
  if (const GameObject* player = world.FindWithTag("Player"); player != nullptr && player->ActiveInHierarchy()) {
    const Vector3 at = player->GetTransform().Position();
    return Vector2{at.x, at.z};
  }
  if (const Camera* camera = Camera::Main(world)) {
    const Transform& t = camera->GetTransform();
    const Vector3 eye = t.Position();
    const Vector3 look = t.Forward();
    // Looking down, the target is where the view meets the ground; level or up, below the eye.
    if (look.y < -1e-4f && eye.y > 0.0f) {
      const float along = -eye.y / look.y;
      return Vector2{eye.x + look.x * along, eye.z + look.z * along};
    }
    return Vector2{eye.x, eye.z};
  }
  return Vector2{0.0f, 0.0f};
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
  canvas_->Ready().DrawColliders(Canvas::Pick::All);
  return *this;
}

ScenePicture& ScenePicture::StaticLayer(bool intoKept) {
  Canvas& c = *canvas_;
  // Something is drawn already: the layer would cover it.
  if (c.Surface != nullptr || c.View != nullptr) {
    if (intoKept) throw std::logic_error("a kept scene picture starts with its static layer");
    return Colliders().NavMesh();
  }
  World& world = *c.Owner;
  SceneKinds& kinds = SceneKinds::Of(world);
  // What the still colliders and the mesh are drawn from, beside the view.
  std::vector<std::uint64_t>& print = kinds.Fingerprint;
  print.clear();
  print.push_back(static_cast<std::uint64_t>(c.Picture.Width) << 32 | static_cast<std::uint64_t>(c.Picture.Height));
  print.push_back(c.Debug ? 1u : 0u);
  Add(print, Vector3{c.Ground.x, c.Ground.y, c.Ground.width});
  Add(print, Vector3{c.Ground.height, c.Scale, 0.0f});
  for (const Collider* collider : kinds.Colliders) {
    if (!collider->IsActiveAndEnabled() || kinds.Moves(*collider)) continue;
    const GameObject& object = collider->GetGameObject();
    print.push_back(reinterpret_cast<std::uintptr_t>(collider));
    print.push_back(collider->GetTransform().HierarchyChangeStamp());
    Add(print, SceneLayerColour(world, object.Layer(), collider->IsTrigger()));
    print.push_back(collider->IsTrigger() ? 1u : 0u);
    if (const auto* box = ComponentCast<BoxCollider>(*collider)) {
      Add(print, box->Size());
      Add(print, box->Center());
    } else if (const auto* capsule = ComponentCast<CapsuleCollider>(*collider)) {
      Add(print, capsule->Center());
      print.push_back(Bits(capsule->Radius()));
    } else if (const auto* mesh = ComponentCast<MeshCollider>(*collider)) {
      for (const Vector3 p : mesh->Points()) Add(print, p);
      print.push_back(mesh->Points().size());
    }
  }
  // The meshes by the types shown and the count of their changes, rather than their polygons.
  Navigation& navigation = Navigation::Of(world);
  const std::vector<int>& types = kinds.TypesShown();
  print.push_back(navigation.MeshChanges());
  print.push_back(types.size());
  for (const int type : types) print.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(type)));
  const std::size_t count = static_cast<std::size_t>(c.Picture.Width) * static_cast<std::size_t>(c.Picture.Height);
  const bool same = print == kinds.StaticDrawnFrom && kinds.StaticPixels.size() == count;
  if (intoKept) {
    // Drawn in the kept picture's pixels; they are the picture's until it is done.
    const bool standing = same && kinds.KeptValid && kinds.KeptGeneration == kinds.StaticGeneration &&
                          kinds.Kept.Width == c.Picture.Width && kinds.Kept.Height == c.Picture.Height &&
                          kinds.Kept.Pixels.size() == count && kinds.KeptPainted.Width() == c.Picture.Width &&
                          kinds.KeptPainted.Height() == c.Picture.Height;
    kinds.KeptValid = false;
    c.Picture.Pixels = std::move(kinds.Kept.Pixels);
    if (standing) {
      kinds.KeptPainted.CopyMarked(kinds.StaticPixels.data(), c.Picture.Pixels.data());
    } else if (same) {
      c.Picture.Pixels.assign(kinds.StaticPixels.begin(), kinds.StaticPixels.end());
    } else {
      c.Picture.Pixels.assign(count, kGround);
    }
  }
  if (same) {
    // Copied straight in (or put back where the kept picture was drawn on): the bare ground is
    // never laid under it.
    c.Ready(intoKept ? nullptr : &kinds.StaticPixels);
  } else {
    c.Ready().DrawColliders(Canvas::Pick::Still);
    for (const int type : c.Debug ? types : std::vector<int>{}) {
      for (const std::vector<Vector3>& polygon : navigation.Polygons(type)) c.Polygon(polygon, kNavMesh, 0.1f, 0.3f, 1.0f);
    }
    cairo_surface_flush(c.Surface);
    kinds.StaticPixels.assign(c.Picture.Pixels.begin(), c.Picture.Pixels.end());
    kinds.StaticDrawnFrom.swap(print);
    ++kinds.StaticGeneration;
  }
  if (intoKept) {
    kinds.Painting.Reset(c.Picture.Width, c.Picture.Height);
    c.MarkOn(&kinds.Painting);
  }
  c.DrawColliders(Canvas::Pick::Moving);
  return *this;
}

ScenePicture& ScenePicture::NavMesh() {
  Canvas& c = canvas_->Ready();
  if (!c.Debug) return *this;
  Navigation& navigation = Navigation::Of(*c.Owner);
  // The default type's mesh, and the meshes the agents walk on.
  for (const int type : SceneKinds::Of(*c.Owner).TypesShown()) {
    for (const std::vector<Vector3>& polygon : navigation.Polygons(type)) c.Polygon(polygon, kNavMesh, 0.1f, 0.3f, 1.0f);
  }
  return *this;
}

ScenePicture& ScenePicture::Agents() {
  Canvas& c = canvas_->Ready();
  Navigation& navigation = Navigation::Of(*c.Owner);
  // Paths first, then their corners, the bodies and their ticks over them.
  std::vector<std::pair<Vector2, Vector2>> paths;
  std::vector<std::pair<Vector2, float>> corners;
  std::vector<std::pair<Vector2, float>> bodies;
  std::vector<std::pair<Vector2, Vector2>> ticks;
  for (const NavMeshAgent* agent : SceneKinds::Of(*c.Owner).Agents) {
    if (!agent->IsActiveAndEnabled()) continue;
    const Transform& t = agent->GetTransform();
    const Vector3 feet = t.Position();
    Vector3 from = feet;
    for (const Vector3 corner : c.Debug ? agent->Path().Corners() : std::vector<Vector3>{}) {
      if (const auto ends = c.Clipped(from, corner)) paths.push_back(*ends);
      if (const auto at = c.Project(corner)) corners.emplace_back(*at, 3.0f);
      from = corner;
    }
    float radius = 0.5f;
    try {
      radius = navigation.AgentType(agent->AgentTypeId()).Radius;
    } catch (const std::out_of_range&) {
      // An agent of a type since removed keeps the default's size.
    }
    if (const auto at = c.Project(feet)) {
      bodies.emplace_back(*at, c.PixelsAcross(feet, radius));
      if (const auto ends = c.Clipped(feet, feet + t.Forward() * (radius * 2.0f))) ticks.push_back(*ends);
    }
  }
  c.Lines(paths, Color{kAgent.r, kAgent.g, kAgent.b, 0.6f}, 1.5f);
  c.Discs(corners, kAgent, kAgent);
  c.Discs(bodies, Color{kAgent.r, kAgent.g, kAgent.b, 0.45f}, kAgent);
  c.Lines(ticks, kAgent, 2.5f);
  return *this;
}

ScenePicture& ScenePicture::Names(LayerMask layers) {
  Canvas& c = canvas_->Ready();
  std::set<const GameObject*> named;
  for (const Collider* collider : SceneKinds::Of(*c.Owner).Colliders) {
    const GameObject& object = collider->GetGameObject();
    if (!collider->IsActiveAndEnabled() || !layers.Contains(object.Layer()) || object.Name().empty()) continue;
    // A trigger volume's name is for the debug view: a player looks for the things themselves.
    if (!c.Debug && collider->IsTrigger()) continue;
    if (!named.insert(&object).second) continue;
    const auto at = c.Project(object.GetTransform().Position());
    if (!at) continue;
    c.Label(object.Name(), *at + Vector2{4.0f, 4.0f});
  }
  return *this;
}

ScenePicture& ScenePicture::Player() {
  Canvas& c = canvas_->Ready();
  const GameObject* player = c.Owner->FindWithTag("Player");
  if (player == nullptr || !player->ActiveInHierarchy()) return *this;
  const Transform& t = player->GetTransform();
  const Vector3 feet = t.Position();
  const auto at = c.Project(feet);
  if (!at) return *this;
  // A ring that reads at any zoom, and an arrow along the facing.
  const float ring = std::max(c.PixelsAcross(feet, 0.9f), 9.0f);
  c.Discs({{*at, ring}}, Color{0.0f, 0.0f, 0.0f, 0.0f}, kPlayer, 1.5f);
  if (const auto ahead = c.Project(feet + t.Forward() * (ring / std::max(c.PixelsAcross(feet, 1.0f), 1e-3f) * 1.6f))) {
    c.Lines({{*at, *ahead}}, kPlayer, 3.0f);
  }
  return *this;
}

ScenePicture& ScenePicture::DebugLines() {
  Canvas& c = canvas_->Ready();
  if (!c.Debug) return *this;
  for (const DebugDrawLine& line : DebugDraw::Of(*c.Owner).Record()) c.Segment(line.From, line.To, line.Colour, 2.0f);
  return *this;
}

ScenePicture& ScenePicture::Everything() { return Colliders().NavMesh().Agents().Characters().Names().Player().DebugLines(); }

ScenePicture& ScenePicture::Ui() {
  Canvas& c = canvas_->Ready();
  if (c.View != nullptr) return *this;
  const Screen& screen = c.Owner->App().Screen();
  const Rect whole{0.0f, 0.0f, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
  // Straight onto the scene's pixels: a frame's picture at the screen's size copies nothing.
  cairo_save(c.Cr);
  if (screen.Width() != c.Picture.Width || screen.Height() != c.Picture.Height) {
    cairo_scale(c.Cr, static_cast<double>(c.Picture.Width) / screen.Width(), static_cast<double>(c.Picture.Height) / screen.Height());
  }
  PaintUi(*c.Owner, c.Cr, whole, c.Marks);
  cairo_restore(c.Cr);
  return *this;
}

ScenePicture& ScenePicture::Characters() {
  Canvas& c = canvas_->Ready();
  std::vector<std::pair<Vector2, float>> bodies;
  std::vector<std::pair<Vector2, Vector2>> ticks;
  for (const CharacterController* character : SceneKinds::Of(*c.Owner).Characters) {
    if (!character->IsActiveAndEnabled()) continue;
    const Transform& t = character->GetTransform();
    const Vector3 feet = t.Position();
    const auto at = c.Project(feet);
    if (!at) continue;
    bodies.emplace_back(*at, c.PixelsAcross(feet, character->Radius()));
    if (const auto ends = c.Clipped(feet, feet + t.Forward() * (character->Radius() * 2.0f))) ticks.push_back(*ends);
  }
  c.Discs(bodies, Color{kCharacter.r, kCharacter.g, kCharacter.b, 0.45f}, kCharacter);
  c.Lines(ticks, kCharacter, 2.5f);
  return *this;
}

ScenePicture& ScenePicture::Texts() {
  Canvas& c = canvas_->Ready();
  for (const RichTextMesh* label : SceneKinds::Of(*c.Owner).RichTexts) {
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
  for (const TextMesh* mesh : SceneKinds::Of(*c.Owner).TextMeshes) {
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
  canvas_->Ready().Segment(a, b, colour, width);
  return *this;
}

ScenePicture& ScenePicture::Path(const std::vector<Vector3>& points, Color colour, float width) {
  for (std::size_t i = 1; i < points.size(); ++i) canvas_->Ready().Segment(points[i - 1], points[i], colour, width);
  return *this;
}

ScenePicture& ScenePicture::Disc(Vector3 centre, float radius, Color colour) {
  Canvas& c = canvas_->Ready();
  if (const auto at = c.Project(centre)) {
    c.Painter->Disc(*at, c.PixelsAcross(centre, radius), Color{colour.r, colour.g, colour.b, colour.a * 0.45f}, colour);
  }
  return *this;
}

UiPicture ScenePicture::TakePicture() && {
  cairo_surface_flush(canvas_->Ready().Surface);
  UiPicture picture = std::move(canvas_->Picture);
  canvas_.reset();
  return picture;
}

const UiPicture& ScenePicture::Picture() {
  cairo_surface_flush(canvas_->Ready().Surface);
  return canvas_->Picture;
}

const ScenePicture& ScenePicture::SavePng(const std::filesystem::path& path) {
  Picture().SavePng(path);
  return *this;
}

Color SceneLayerColour(const World& world, int layer, bool trigger) {
  const std::string_view name = world.Layers().LayerToName(layer);
  if (name == "ZoneLeave") return kZoneLeave;
  if (name == "SubLocationEnter") return kSubLocationEnter;
  if (layer <= 0 || layer >= kLayerCount) return trigger ? kTrigger : kSolid;
  return kLayerHues[static_cast<std::size_t>(layer) % kLayerHues.size()];
}

SceneDebugView& SceneDebugView::Of(World& world) { return world.Statics().Get<SceneDebugView>(); }

UiPicture DrawScenePicture(World& world, const SceneView& view) {
  ScenePicture picture = ScenePicture::TopDown(world, view);
  picture.canvas_->Debug = SceneDebugView::Of(world).Shown;
  // Everything(), with the static ground as its cached layer.
  picture.StaticLayer().Agents().Characters().Names().Player().DebugLines().Ui();
  return std::move(picture).TakePicture();
}

SceneView WindowSceneView(World& world, Vector2 windowPixels, float zoom, std::optional<Vector2> centre) {
  // Drawn at the size the window shows it, so that nothing is drawn large and scaled down and
  // the names stay at a size that reads; the ground shown is the screen's.
  const Screen& screen = world.App().Screen();
  const float sw = static_cast<float>(screen.Width());
  const float sh = static_cast<float>(screen.Height());
  const float fit = std::min(windowPixels.x / sw, windowPixels.y / sh);
  if (!(fit > 0.0f) || !std::isfinite(fit)) throw std::invalid_argument("a window's picture needs a window of some pixels");
  SceneView view;
  view.Width = std::max(1, static_cast<int>(std::lround(sw * fit)));
  view.Height = std::max(1, static_cast<int>(std::lround(sh * fit)));
  view.Zoom = zoom * static_cast<float>(view.Width) / sw;
  view.Centre = ScenePicture::CentreOf(world, SceneView{0, 0, zoom, centre});
  return view;
}

const UiPicture& DrawWindowPicture(World& world, Vector2 windowPixels, float zoom, std::optional<Vector2> centre) {
  ScenePicture picture = ScenePicture::TopDown(world, WindowSceneView(world, windowPixels, zoom, centre));
  picture.canvas_->Debug = SceneDebugView::Of(world).Shown;
  // As DrawScenePicture draws it, in the pixels of the window's last picture.
  picture.StaticLayer(true).Agents().Characters().Names().Player().DebugLines().Ui();
  SceneKinds& kinds = SceneKinds::Of(world);
  kinds.Kept = std::move(picture).TakePicture();
  std::swap(kinds.KeptPainted, kinds.Painting);
  kinds.KeptGeneration = kinds.StaticGeneration;
  kinds.KeptValid = true;
  return kinds.Kept;
}

void SaveScenePicture(World& world, const std::filesystem::path& path, const SceneView& view) {
  DrawScenePicture(world, view).SavePng(path);
}

void InstallCameraTargetPainter(World& world) {
  SetCameraTargetPainter(world, [&world](const Camera& camera, RenderTexture& target) {
    const Transform& eye = camera.GetTransform();
    if (!camera.Orthographic() || eye.Forward().y > -0.999f || camera.OrthographicSize() <= 0.0f) return;
    const float scale = static_cast<float>(target.Height()) / (2.0f * camera.OrthographicSize());
    const float halfWidth = static_cast<float>(target.Width()) / scale / 2.0f;
    const Vector3 at = eye.Position();
    const Rect ground{at.x - halfWidth, at.z - camera.OrthographicSize(), 2.0f * halfWidth, 2.0f * camera.OrthographicSize()};
    ScenePicture drawn = ScenePicture::TopDown(world, ground, scale);
    const UiPicture& picture = drawn.Colliders().Picture();
    std::vector<Color32>& pixels = target.MutablePixels();
    const int width = std::min(picture.Width, target.Width());
    const int height = std::min(picture.Height, target.Height());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = picture.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) +
                                               static_cast<std::size_t>(x)];
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(target.Width()) + static_cast<std::size_t>(x)] = {
            static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
            static_cast<std::uint8_t>(p >> 24)};
      }
    }
  });
}

}  // namespace cairn::engine::ui
