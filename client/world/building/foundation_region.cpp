/*
 * Builds and keeps a region's grid of ground cells and answers which cell holds a point and
 * whether a block is free. Setup copies the definition's sizes, clears the grid with Reset and
 * lets UpdateRegion rebuild it; a later UpdateRegion works only when the wanted counts differ from
 * the matrix. The matrix holds references while the cell objects are children of the region, so
 * cells that drop out must be destroyed before the matrix shrinks. Lookups read the matrix's own
 * size, not the wanted counts.
 */
#include "client/world/building/foundation_region.h"

#include <algorithm>
#include <cmath>

#include "client/core/core_reach.h"
#include "client/world/building/building_anchors.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"

namespace cairn {

// ---- cell ----

void FoundationCell::Setup(FoundationRegion& parentRegion, int32_t x, int32_t y) {
  region_ = &parentRegion;
  X = x;
  Y = y;
  GetGameObject().SetName(parentRegion.RegionId() + "[" + std::to_string(x) + "," + std::to_string(y) + "]");
}

void FoundationCell::SetSize(float size) {
  if (engine::BoxCollider* collider = _boxCollider.Get()) collider->SetSize({size, 0.5f, size});
  if (engine::Renderer* vfx = _vfxRenderer.Get()) {
    engine::Transform& t = vfx->GetTransform();
    t.SetLocalScale(t.LocalScale() * size);
  }
  // The flag starts false, so this first call counts as a change and puts the allowed material on
  // the highlight.
  SetBuildAllowed(true);
}

void FoundationCell::SetBuildAllowed(bool isBuildAllowed) {
  // The material is swapped only on a change, while the flag is stored even for a cell without a
  // highlight.
  if (isBuildAllowed != _isBuildAllowed) {
    if (engine::Renderer* vfx = _vfxRenderer.Get()) {
      vfx->SetSharedMaterial(isBuildAllowed ? _allowedMaterial : _notAllowedMaterial);
    }
  }
  _isBuildAllowed = isBuildAllowed;
}

void FoundationCell::SetActiveFvx(bool isActive) {
  if (engine::Renderer* vfx = _vfxRenderer.Get()) vfx->GetGameObject().SetActive(isActive);
}

// ---- region ----

void FoundationRegion::Setup(const FoundationRegionDef& def) {
  // Without the logic's commands the flag keeps its earlier value, false on a new region.
  if (Commands* c = reach::Facade(GetWorld())) _isOpened = MemberOf<BuildingModuleCmd>(*c)->IsRegionOpened(def.Id);
  _regionId = def.Id;
  _rowsCount = def.RowsCount;
  _columnsCount = def.ColumnsCount;
  // UpdateRegion alone would keep old cells when the counts match. The id must be set by now,
  // since cell names are made from it.
  Reset();
  UpdateRegion();
}

FoundationCell* FoundationRegion::GetCell(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= Rows() || y >= Columns()) return nullptr;
  return _cellsMatrix[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Get();
}

// In an unscaled region cell (2, 1) gives (2.5 * 3, 0, 1.5 * 3) = (7.5, 0, 4.5).
engine::Vector3 FoundationRegion::GetCellCenter(int32_t x, int32_t y) const {
  const engine::Transform& t = GetTransform();
  const engine::Vector3 world = t.Position() + t.Right() * ((static_cast<float>(x) + 0.5f) * CellSize) +
                                t.Forward() * ((static_cast<float>(y) + 0.5f) * CellSize);
  return t.InverseTransformPoint(world);
}

bool FoundationRegion::GetCellContainingPoint(engine::Vector3 point, FoundationCell*& cell) const {
  cell = nullptr;
  const engine::Vector3 p = GetTransform().InverseTransformPoint(point);
  // Must come before the casts, which cut toward zero: a point at -0.5 would otherwise land in row
  // 0. Height is not tested. Local (7.2, 0, 3.0) gives cell (2, 1), so a point on a border belongs
  // to the higher cell.
  if (p.x < 0.0f || p.z < 0.0f) return false;
  const auto x = static_cast<int64_t>(p.x / CellSize);
  if (x >= Rows()) return false;
  const auto y = static_cast<int64_t>(p.z / CellSize);
  if (y >= Columns()) return false;
  cell = GetCell(static_cast<int32_t>(x), static_cast<int32_t>(y));
  return cell != nullptr;
}

bool FoundationRegion::IsSectorEmpty(int32_t startX, int32_t startY, int32_t size) const {
  Commands* c = reach::Facade(GetWorld());
  if (c == nullptr || !MemberOf<BuildingModuleCmd>(*c)->IsSectorExists(_regionId, startX, startY, size)) return false;
  for (const Vector2Int& at : BuildModuleStateController::GetSector(startX, startY, size)) {
    const FoundationCell* cell = GetCell(at.X, at.Y);
    if (cell == nullptr || cell->IsObjectOnCell) return false;
  }
  return true;
}

void FoundationRegion::SetActiveFVX(bool isActive) {
  for (const auto& row : _cellsMatrix) {
    for (const auto& cell : row) {
      if (FoundationCell* c = cell.Get()) c->SetActiveFvx(isActive);
    }
  }
}

void FoundationRegion::Reset() {
  std::vector<engine::GameObject*> children;
  engine::Transform& t = GetTransform();
  // The children are listed first because destroying one changes the child list being walked. All
  // children go, not only cells.
  for (std::size_t i = 0; i < t.ChildCount(); ++i) children.push_back(&t.GetChild(i).GetGameObject());
  for (engine::GameObject* child : children) GetWorld().DestroyImmediate(*child);
  _cellsMatrix.clear();
  hasMatrix_ = true;
}

void FoundationRegion::UpdateRegion() {
  // Resize casts the counts to an unsigned size, where a negative one would become huge.
  _rowsCount = std::max(_rowsCount, 0);
  _columnsCount = std::max(_columnsCount, 0);
  if (!hasMatrix_) Reset();
  if (NeedUpdateCells()) {
    // Going from 6 x 3 to 4 x 3 destroys the six cells of rows 4 and 5 here; once UpdateMatrix has
    // resized, no reference to them is left.
    DestroyWasteCells();
    UpdateMatrix();
  }
}

bool FoundationRegion::NeedUpdateCells() const {
  // An empty matrix keeps its column count in no row: 0 x n reads as 0 x 0.
  return Rows() != _rowsCount || (_rowsCount > 0 && Columns() != _columnsCount);
}

void FoundationRegion::DestroyWasteCells() {
  for (int32_t x = 0; x < Rows(); ++x) {
    for (int32_t y = 0; y < static_cast<int32_t>(_cellsMatrix[static_cast<std::size_t>(x)].size()); ++y) {
      if (x < _rowsCount && y < _columnsCount) continue;
      if (FoundationCell* cell = GetCell(x, y)) GetWorld().DestroyImmediate(cell->GetGameObject());
    }
  }
}

FoundationRegion::Matrix FoundationRegion::Resize(const Matrix& matrix, int32_t rows, int32_t columns) {
  Matrix out(static_cast<std::size_t>(rows), std::vector<engine::Ref<FoundationCell>>(static_cast<std::size_t>(columns)));
  for (std::size_t x = 0; x < out.size() && x < matrix.size(); ++x) {
    for (std::size_t y = 0; y < out[x].size() && y < matrix[x].size(); ++y) out[x][y] = matrix[x][y];
  }
  return out;
}

void FoundationRegion::UpdateMatrix() {
  _cellsMatrix = Resize(_cellsMatrix, _rowsCount, _columnsCount);
  for (int32_t x = 0; x < _rowsCount; ++x) {
    for (int32_t y = 0; y < _columnsCount; ++y) {
      auto& slot = _cellsMatrix[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
      // Kept cells pass through here too, so their name, place and rotation are set again.
      slot = CreateOrUpdateCell(slot.Get(), x, y);
    }
  }
}

FoundationCell* FoundationRegion::CreateOrUpdateCell(FoundationCell* cell, int32_t x, int32_t y) {
  if (cell == nullptr) {
    const FoundationCell* original = _cellTemplate.Get();
    if (original == nullptr) {
      GetWorld().Log().LogError("the region " + _regionId + " has no cell template: its cells are not made");
      return nullptr;
    }
    cell = &GetWorld().Instantiate(*original, &GetTransform());
    // Only for a new cell: SetSize multiplies the highlight's scale, so a second call would make
    // it 9 times as large instead of 3.
    cell->SetSize(CellSize);
  }
  engine::Transform& t = cell->GetTransform();
  t.SetParent(&GetTransform(), false);
  t.SetLocalPosition(GetCellCenter(x, y));
  t.SetLocalRotation(engine::Quaternion::Identity());
  cell->Setup(*this, x, y);
  return cell;
}

std::unique_ptr<FoundationRegionDef> FoundationRegion::GenerateDef() const {
  return std::make_unique<FoundationRegionDef>(_regionId, "none", _rowsCount, _columnsCount, _isOpened);
}

}  // namespace cairn
