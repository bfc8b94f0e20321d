#pragma once
// The home island's buildable ground: a region is a grid of square cells 3.0 wide, x the row
// along the region's right axis and y the column along its forward axis, local (0, 0) the
// region's corner. Each cell carries a tap collider, a two-material highlight shown in build
// mode and the foundation anchor of its cell.
//
//   region.Setup(def);                 // opened flag from the logic, fresh rows x columns cells
//   FoundationCell* cell = nullptr;
//   if (region.GetCellContainingPoint(hit.point, cell)) ...

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class BoxCollider;
class Material;
class Renderer;
}  // namespace engine

class FoundationRegion;
class FoundationRegionDef;

class FoundationCell final : public engine::Behaviour {
 public:
  FoundationCell() = default;
  FoundationCell(const FoundationCell&) = default;

  // Names the cell object "{region}[{x},{y}]".
  void Setup(FoundationRegion& parentRegion, int32_t x, int32_t y);
  // Collider (size, 0.5, size), highlight scaled by size, allowed look.
  void SetSize(float size);
  void SetBuildAllowed(bool isBuildAllowed);
  void SetActiveFvx(bool isActive);
  bool IsBuildAllowed() const { return _isBuildAllowed; }
  FoundationRegion* Region() const { return region_.Get(); }

  std::shared_ptr<engine::Material> _allowedMaterial;
  std::shared_ptr<engine::Material> _notAllowedMaterial;
  engine::Ref<engine::Renderer> _vfxRenderer;
  engine::Ref<engine::BoxCollider> _boxCollider;
  int32_t X = 0;
  int32_t Y = 0;
  // A creature or the player stands on the cell this frame (the build manager writes it).
  bool IsObjectOnCell = false;

 private:
  engine::Ref<FoundationRegion> region_;
  bool _isBuildAllowed = false;
};

class FoundationRegion final : public engine::Behaviour {
 public:
  static constexpr float CellSize = 3.0f;

  FoundationRegion() = default;
  FoundationRegion(const FoundationRegion&) = default;

  // Opened flag from the logic, the definition's id, then a fresh grid.
  void Setup(const FoundationRegionDef& def);
  FoundationCell* GetCell(int32_t x, int32_t y) const;
  bool GetCellContainingPoint(engine::Vector3 point, FoundationCell*& cell) const;
  // The centre of cell (x, y) in the region's local coordinates.
  engine::Vector3 GetCellCenter(int32_t x, int32_t y) const;
  // The block lies in the region (the logic's answer) and no creature stands on any of its cells.
  bool IsSectorEmpty(int32_t startX, int32_t startY, int32_t size) const;
  void SetActiveFVX(bool isActive);

  void Reset();
  void UpdateRegion();
  bool NeedUpdateCells() const;
  // The region's definition as the scene holds it (island "none").
  std::unique_ptr<FoundationRegionDef> GenerateDef() const;

  const std::string& RegionId() const { return _regionId; }
  bool IsOpened() const { return _isOpened; }
  int32_t Rows() const { return static_cast<int32_t>(_cellsMatrix.size()); }
  int32_t Columns() const { return _cellsMatrix.empty() ? 0 : static_cast<int32_t>(_cellsMatrix.front().size()); }

  engine::Ref<FoundationCell> _cellTemplate;
  std::string _regionId;
  int32_t _columnsCount = 3;
  int32_t _rowsCount = 6;

 private:
  using Matrix = std::vector<std::vector<engine::Ref<FoundationCell>>>;
  void DestroyWasteCells();
  void UpdateMatrix();
  FoundationCell* CreateOrUpdateCell(FoundationCell* cell, int32_t x, int32_t y);
  static Matrix Resize(const Matrix& matrix, int32_t rows, int32_t columns);

  bool _isOpened = false;
  bool hasMatrix_ = false;
  Matrix _cellsMatrix;
};

}  // namespace cairn
