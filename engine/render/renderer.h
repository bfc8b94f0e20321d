#pragma once
// Renderers, recorded: what would be drawn, with which materials, and its bounds in the world.
//
// Materials are shared until a renderer asks for its own: Material() (and Materials()) makes
// this renderer a copy of each shared material on first use, named "<name> (Instance)", which
// changes nothing for the other renderers; SharedMaterial() is the material as shared. A copy
// of the object keeps the same materials (an instanced one included) until it asks for its own.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/resources/asset.h"
#include "engine/scene/component.h"
#include "engine/text/text_anchor.h"
#include "engine/scene/engine_object.h"
#include "engine/tween/tween_targets.h"

namespace cairn::engine {

class Transform;

// Up to four bones that bend one point, by index into the renderer's bones; the weights of a
// point add up to 1 (a zero weight leaves its slot unused).
struct BoneWeight {
  int boneIndex[4] = {0, 0, 0, 0};
  float weight[4] = {0, 0, 0, 0};
};

// A mesh's geometry in its own space: points, triangles (three point indices each), and for a
// skinned mesh a weight per point and a bind pose per bone (the bone's world-to-local matrix
// at the time the mesh was bound, relative to the mesh).
struct MeshGeometry {
  std::vector<Vector3> points;
  std::vector<int> triangles;
  std::vector<BoneWeight> boneWeights;
  std::vector<Matrix4x4> bindPoses;
};

// A mesh: its name, size and local bounds, and its geometry when it has one (a mesh made from
// bounds alone has none).
class Mesh final : public Asset {
 public:
  Mesh(std::string name, Bounds bounds, int vertexCount = 0) : Asset(std::move(name)), bounds_(bounds), vertices_(vertexCount) {}
  // Bounds and count from the points. Throws std::invalid_argument for a triangle index
  // outside the points, a triangle list not in threes, or weights for some points only.
  Mesh(std::string name, MeshGeometry geometry);
  Bounds LocalBounds() const { return bounds_; }
  int VertexCount() const { return vertices_; }
  const MeshGeometry& Geometry() const { return geometry_; }
  const std::vector<Vector3>& Points() const { return geometry_.points; }
  const std::vector<int>& Triangles() const { return geometry_.triangles; }
  const std::vector<BoneWeight>& BoneWeights() const { return geometry_.boneWeights; }
  const std::vector<Matrix4x4>& BindPoses() const { return geometry_.bindPoses; }
  // Whether the program may read the mesh's data (static batching merges only such meshes).
  bool IsReadable() const { return readable_; }
  void SetReadable(bool readable) { readable_ = readable; }

 private:
  Bounds bounds_;
  int vertices_;
  bool readable_ = true;
  MeshGeometry geometry_;
};

class Renderer : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Draw order among renderers of one sorting layer: higher draws later, over lower ones.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // The first shared material (none without materials).
  std::shared_ptr<Material> SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // This renderer's own copy of the first material (made on first use); none without one.
  std::shared_ptr<Material> GetMaterial();
  std::vector<std::shared_ptr<Material>> GetMaterials();
  // Whether the first material is this renderer's own.
  bool HasOwnMaterial() const;

  // Its box in the world: the local bounds through the object's transform.
  Bounds WorldBounds() const;
  virtual Bounds LocalBounds() const { return {}; }

  // Merged into another renderer by a combiner (engine/render/mesh_combiner.h).
  bool IsCombined() const { return combined_; }
  bool IsStaticBatched() const { return staticBatched_; }

 protected:
  Renderer() = default;
  Renderer(const Renderer& original);

 private:
  friend class SkinnedMeshCombiner;
  friend struct StaticBatching;
  void Own(std::size_t index);

  bool enabled_ = true;
  int sortingOrder_ = 0;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> own_;  // which slots hold this renderer's own copy
  bool combined_ = false;
  bool staticBatched_ = false;
};

class MeshRenderer : public Renderer {
 public:
  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  Bounds LocalBounds() const override { return mesh_ ? mesh_->LocalBounds() : Bounds{}; }

 private:
  std::shared_ptr<const Mesh> mesh_;
};

// A mesh bent by bones: transforms of a skeleton, matched by name.
class SkinnedMeshRenderer : public Renderer {
 public:
  const std::shared_ptr<const Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  std::vector<Transform*> Bones() const;
  void SetBones(const std::vector<Transform*>& bones);
  // The bone of that object name, or null.
  Transform* FindBone(std::string_view name) const;
  // Sets the bones to the transforms of the names among root and everything below it, in the
  // order of the names; returns the names that none has (their slots stay empty).
  std::vector<std::string> BindBones(Transform& root, const std::vector<std::string>& names);
  Transform* RootBone() const { return rootBone_.Get(); }
  void SetRootBone(Transform* bone) { rootBone_ = bone; }
  Bounds LocalBounds() const override { return mesh_ ? mesh_->LocalBounds() : Bounds{}; }
  // A new mesh of the shared mesh's points bent by the bones as they stand now, in this
  // object's space, with the same triangles and no weights (a still copy of the pose). A
  // point's weight on a missing bone keeps that share where the mesh modelled it. Without a
  // shared mesh the bake is an empty mesh.
  std::shared_ptr<Mesh> BakeMesh() const;

 private:
  std::shared_ptr<const Mesh> mesh_;
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
};

// How a sprite renderer draws its sprite: at the sprite's own size, or stretched to a drawn size
// of its own with the borders kept (sliced) or the middle repeated (tiled).
enum class SpriteDrawMode { Simple, Sliced, Tiled };

// A sprite in the world, tinted, flipped, and filled to a fraction (a filled gauge's share).
class SpriteRenderer : public Renderer, public ColorTarget, public FillTarget {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;

  SpriteDrawMode DrawMode() const { return drawMode_; }
  // Leaving simple drawing starts the drawn size at the sprite's own.
  void SetDrawMode(SpriteDrawMode mode);
  // The drawn size in the object's units: the one set when sliced or tiled, else the sprite's
  // (zero without a sprite).
  Vector2 Size() const;
  // Kept in any mode; it shows only while sliced or tiled.
  void SetSize(Vector2 size) { size_ = size; }

  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  Color GetColor() const override { return color_; }
  void SetColor(Color color) override { color_ = color; }
  // Clamped to 0..1.
  float GetFillAmount() const override { return fill_; }
  void SetFillAmount(float amount) override;
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  // The drawn rectangle (the sprite's at 100 pixels a unit, or the drawn size), about its pivot.
  Bounds LocalBounds() const override;

 private:
  Vector2 SpriteSize() const;

  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Vector2 size_;
  std::shared_ptr<const Sprite> sprite_;
  Color color_ = Color::White();
  float fill_ = 1.0f;
  bool flipX_ = false;
  bool flipY_ = false;
};

class LineRenderer : public Renderer {
 public:
  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Keeps the first positions and adds zero points as needed; negative counts are 0.
  void SetPositionCount(int count);
  const std::vector<Vector3>& Positions() const { return positions_; }
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  // Throws std::out_of_range for an index outside the positions.
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 position);
  // Positions in world space, or in the object's space.
  bool UseWorldSpace() const { return worldSpace_; }
  void SetUseWorldSpace(bool world) { worldSpace_ = world; }
  float StartWidth() const { return startWidth_; }
  float EndWidth() const { return endWidth_; }
  void SetWidth(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
  }
  Color StartColor() const { return startColor_; }
  Color EndColor() const { return endColor_; }
  void SetColors(Color start, Color end) {
    startColor_ = start;
    endColor_ = end;
  }
  // The box of the positions in the object's space.
  Bounds LocalBounds() const override;

 private:
  std::vector<Vector3> positions_;
  bool worldSpace_ = true;
  float startWidth_ = 1.0f, endWidth_ = 1.0f;
  Color startColor_ = Color::White(), endColor_ = Color::White();
};

// How wide and tall a text is, in ems (the font size). Text meshes measure on the installed
// fonts (font_text_metrics.h); the fixed-advance metrics below serve where a test wants round
// numbers.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Width of the widest line and height of all lines, in ems.
  virtual Vector2 Measure(std::string_view text) const = 0;
};

// Every character (a UTF-8 sequence) 0.5 em wide, every line 1 em tall; "\n" breaks lines.
class SimpleTextMetrics final : public TextMetrics {
 public:
  Vector2 Measure(std::string_view text) const override;
  static const SimpleTextMetrics& Shared();
};


// A text label in the scene. One em is fontSize x characterSize / 10 world units.
class TextMesh : public Renderer, public ColorTarget {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size > 0 ? size : 13; }
  float CharacterSize() const { return characterSize_; }
  void SetCharacterSize(float size) { characterSize_ = size; }
  TextAnchor Anchor() const { return anchor_; }
  void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }
  Color GetColor() const override { return color_; }
  void SetColor(Color color) override { color_ = color; }
  // Measured with these metrics from now on (the world's fonts by default; not owned).
  void SetMetrics(const TextMetrics* metrics) { metrics_ = metrics; }
  // The text's box in the object's space (x right, y up), placed by the anchor.
  Bounds LocalBounds() const override;

 private:
  std::string text_;
  int fontSize_ = 13;
  float characterSize_ = 1.0f;
  TextAnchor anchor_ = TextAnchor::UpperLeft;
  Color color_ = Color::White();
  const TextMetrics* metrics_ = nullptr;
};

}  // namespace cairn::engine
