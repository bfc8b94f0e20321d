/*
 * Works out what renderers would show: their materials, their boxes and, for skinned meshes, the
 * bent points. LocalBounds() gives a box in the object's space, and WorldBounds() carries that box
 * into the world. Materials sit in slots with a parallel own_ flag; both lists must keep the same
 * length, as Own() indexes them together. A copied renderer starts with its flags false, so it
 * makes its own instances even from an instanced material.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/math/matrix4x4.h"
#include "engine/render/font_text_metrics.h"
#include "engine/scene/transform.h"

namespace cairn::engine {

// ---- meshes ----

Mesh::Mesh(std::string name, MeshGeometry geometry)
    : Asset(std::move(name)), vertices_(static_cast<int>(geometry.points.size())), geometry_(std::move(geometry)) {
  // The parameter was moved into geometry_ above, so the checks read the member; vertices_ took
  // its count first because it is declared before geometry_.
  const std::size_t count = geometry_.points.size();
  if (geometry_.triangles.size() % 3 != 0) throw std::invalid_argument("mesh \"" + Name() + "\": triangles not in threes");
  for (int index : geometry_.triangles) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
      throw std::invalid_argument("mesh \"" + Name() + "\": triangle index " + std::to_string(index) + " outside its points");
    }
  }
  if (!geometry_.boneWeights.empty() && geometry_.boneWeights.size() != count) {
    throw std::invalid_argument("mesh \"" + Name() + "\": bone weights for some points only");
  }
  if (count > 0) {
    // Starting on the first point keeps the origin out of the box unless the points reach around
    // it.
    bounds_ = Bounds(geometry_.points.front(), Vector3::Zero());
    for (const Vector3& p : geometry_.points) bounds_.Encapsulate(p);
  }
}

// ---- renderers ----

Renderer::Renderer(const Renderer& original)
    : Component(original),
      enabled_(original.enabled_),
      sortingOrder_(original.sortingOrder_),
      materials_(original.materials_),
      own_(original.materials_.size(), false) {}

std::shared_ptr<Material> Renderer::SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    own_.push_back(false);
  } else {
    materials_.front() = std::move(material);
    // Clears the flag so that the next GetMaterial() copies the new material.
    own_.front() = false;
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  own_.assign(materials_.size(), false);
}

void Renderer::Own(std::size_t index) {
  if (own_[index] || !materials_[index]) return;
  const Material& shared = *materials_[index];
  // The copy is finished before the slot drops the old pointer, so shared is valid while it is
  // read but perhaps not after. The slot itself now holds the copy, which SharedMaterial() returns
  // too.
  materials_[index] = std::make_shared<Material>(shared, shared.Name() + " (Instance)");
  own_[index] = true;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  if (materials_.empty()) return nullptr;
  Own(0);
  return materials_.front();
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
  for (std::size_t i = 0; i < materials_.size(); ++i) Own(i);
  return materials_;
}

bool Renderer::HasOwnMaterial() const { return !own_.empty() && own_.front(); }

Bounds Renderer::WorldBounds() const {
  const Bounds local = LocalBounds();
  const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
  Bounds out(m.MultiplyPoint3x4(local.center), Vector3::Zero());
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 e = local.extents;
    // Each bit of corner picks a side: 5 is +x, -y, +z. All eight corners are needed because a
    // rotation can make any of them the outermost.
    const Vector3 p = local.center + Vector3(corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y, corner & 4 ? e.z : -e.z);
    out.Encapsulate(m.MultiplyPoint3x4(p));
  }
  return out;
}

// ---- skinned meshes ----

std::vector<Transform*> SkinnedMeshRenderer::Bones() const {
  std::vector<Transform*> out;
  for (const auto& b : bones_) out.push_back(b.Get());
  return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
  bones_.assign(bones.begin(), bones.end());
}

Transform* SkinnedMeshRenderer::FindBone(std::string_view name) const {
  for (const auto& b : bones_) {
    if (Transform* t = b.Get(); t && t->Name() == name) return t;
  }
  return nullptr;
}

namespace {

Transform* FindBelow(Transform& root, std::string_view name) {
  // Depth first, root included, so the first of several equal names wins.
  if (root.Name() == name) return &root;
  for (Transform* child : root.Children()) {
    if (Transform* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> SkinnedMeshRenderer::BindBones(Transform& root, const std::vector<std::string>& names) {
  std::vector<std::string> missing;
  bones_.clear();
  for (const std::string& name : names) {
    Transform* bone = FindBelow(root, name);
    if (!bone) missing.push_back(name);
    // A missing bone still takes a slot, because boneIndex counts slots: of "hip", "tail", "head"
    // without a tail, head stays at 2.
    bones_.emplace_back(bone);
  }
  return missing;
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::BakeMesh() const {
  if (!mesh_) return std::make_shared<Mesh>("", MeshGeometry{});
  const MeshGeometry& source = mesh_->Geometry();
  MeshGeometry baked;
  baked.triangles = source.triangles;
  baked.points = source.points;
  if (!source.boneWeights.empty()) {
    // Each bone's matrix from the mesh as bound to this object as it stands now.
    const Matrix4x4 toLocal = GetTransform().WorldToLocalMatrix();
    std::vector<std::optional<Matrix4x4>> skin(bones_.size());
    for (std::size_t b = 0; b < bones_.size(); ++b) {
      const Transform* bone = bones_[b].Get();
      if (bone == nullptr) continue;
      const Matrix4x4 bind = b < source.bindPoses.size() ? source.bindPoses[b] : Matrix4x4::Identity();
      // Applied from right to left: mesh to bone as bound, bone to world as it stands, world to
      // this object.
      skin[b] = toLocal * bone->LocalToWorldMatrix() * bind;
    }
    for (std::size_t i = 0; i < baked.points.size(); ++i) {
      const Vector3 p = source.points[i];
      const BoneWeight& w = source.boneWeights[i];
      Vector3 bent;
      for (int k = 0; k < 4; ++k) {
        if (w.weight[k] == 0.0f) continue;
        const int b = w.boneIndex[k];
        const bool bound = b >= 0 && static_cast<std::size_t>(b) < skin.size() && skin[static_cast<std::size_t>(b)];
        // Weights of 0.75 on a bone that shifts points by 2 and 0.25 on a missing one move the
        // point by 1.5. The sum is not divided by the total weight, so the weights must add up to
        // 1.
        bent += (bound ? skin[static_cast<std::size_t>(b)]->MultiplyPoint3x4(p) : p) * w.weight[k];
      }
      baked.points[i] = bent;
    }
  }
  // The constructor takes the bounds anew from the bent points.
  return std::make_shared<Mesh>(mesh_->Name(), std::move(baked));
}

// ---- sprites ----

void SpriteRenderer::SetFillAmount(float amount) { fill_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

Vector2 SpriteRenderer::SpriteSize() const {
  if (!sprite_) return Vector2::Zero();
  const Rect r = sprite_->GetRect();
  return {r.width / kPixelsPerUnit, r.height / kPixelsPerUnit};
}

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode) {
  // Only on leaving Simple: a size set before that is replaced, while going from Sliced to Tiled
  // keeps it.
  if (drawMode_ == SpriteDrawMode::Simple && mode != SpriteDrawMode::Simple) size_ = SpriteSize();
  drawMode_ = mode;
}

Vector2 SpriteRenderer::Size() const { return drawMode_ == SpriteDrawMode::Simple ? SpriteSize() : size_; }

Bounds SpriteRenderer::LocalBounds() const {
  if (!sprite_) return {};
  const Vector2 drawn = Size();
  const Vector2 pivot = sprite_->Pivot();
  const Vector3 size(drawn.x, drawn.y, 0.0f);
  // The pivot is a fraction of the size and lies at the origin: pivot (0, 0) with size (2, 1) puts
  // the centre at (1, 0.5).
  const Vector3 center((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f);
  return {center, size};
}

// ---- lines ----

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(0, count))); }

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) throw std::out_of_range("no line position " + std::to_string(index));
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= PositionCount()) throw std::out_of_range("no line position " + std::to_string(index));
  positions_[static_cast<std::size_t>(index)] = position;
}

Bounds LineRenderer::LocalBounds() const {
  if (positions_.empty()) return {};
  // World positions are brought into the object's space because WorldBounds() applies the object's
  // matrix to this box.
  Bounds b(worldSpace_ ? GetTransform().InverseTransformPoint(positions_.front()) : positions_.front(), Vector3::Zero());
  for (const Vector3& p : positions_) b.Encapsulate(worldSpace_ ? GetTransform().InverseTransformPoint(p) : p);
  return b;
}

// ---- text ----

Vector2 SimpleTextMetrics::Measure(std::string_view text) const {
  if (text.empty()) return {};
  int lines = 1;
  int widest = 0;
  int current = 0;
  for (const char c : text) {
    if (c == '\n') {
      ++lines;
      current = 0;
      continue;
    }
    // Count the first byte of each UTF-8 sequence only.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) widest = std::max(widest, ++current);
  }
  // "ab\nc" has 2 lines and a widest of 2, which gives (1, 2); a line break at the end counts one
  // more line.
  return {0.5f * static_cast<float>(widest), static_cast<float>(lines)};
}

const SimpleTextMetrics& SimpleTextMetrics::Shared() {
  static const SimpleTextMetrics metrics;
  return metrics;
}

Bounds TextMesh::LocalBounds() const {
  const TextMetrics& metrics = metrics_ ? *metrics_ : FontTextMetrics::Of(GetWorld());
  // Font size 13 at character size 1 gives 1.3 units.
  const float em = static_cast<float>(fontSize_) * characterSize_ / 10.0f;
  const Vector2 size = metrics.Measure(text_) * em;
  // The anchor's number is read as a three by three grid, row by row, so the order of TextAnchor
  // matters: 5 is column 2, row 1, which puts the centre half a width left of the origin.
  const int a = static_cast<int>(anchor_);
  const float column = static_cast<float>(a % 3);  // left, centre, right
  const float row = static_cast<float>(a / 3);     // upper, middle, lower
  // The anchor point is the origin: an upper-left anchor puts the text right of and below it.
  const Vector3 center(size.x * (0.5f - column * 0.5f), size.y * (row * 0.5f - 0.5f), 0.0f);
  return {center, Vector3(size.x, size.y, 0.0f)};
}

}  // namespace cairn::engine
