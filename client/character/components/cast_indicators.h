#pragma once
// The ground markers of a bot's coming area attack, filled as its cast progresses: a round
// sector (CastIndicator) or a rectangle (PlaneCastIndicator), drawn 1.1 times the attack's size.
// Each writes "_progress" (and the sector "_range") on its renderer's own material copy, so two
// indicators fill and fade apart. The bot AI shows, fills and hides them.
//
// InstallCastIndicatorTemplates registers the three templates: kSectorTemplate (a sector),
// kCircleTemplate (a whole round, range 360) and kPlaneTemplate. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/transform.h"

namespace cairn {

namespace engine {
class Material;
class MeshRenderer;
class Resources;
class World;
}  // namespace engine

inline constexpr const char* kSectorCastIndicatorTemplate = "CastIndicators/SectorCastIndicator";
inline constexpr const char* kCircleCastIndicatorTemplate = "CastIndicators/CircleCastIndicator";
inline constexpr const char* kPlaneCastIndicatorTemplate = "CastIndicators/PlaneCastIndicator";

void InstallCastIndicatorTemplates(engine::World& world);
// Registers a marking template of another name: a sector, or a rectangle lying flat
// with its length along its parent's forward direction; drawn in tint.
void AddSectorCastIndicatorTemplate(engine::Resources& resources, const std::string& path, engine::Color tint);
void AddPlaneCastIndicatorTemplate(engine::Resources& resources, const std::string& path, engine::Color tint);

class ICastIndicator {
 public:
  virtual ~ICastIndicator() = default;
  virtual engine::Quaternion DefaultRotation() const = 0;
  virtual void Init() = 0;
  virtual void Destroy() = 0;
  virtual void ChangePosition(engine::Vector3 start) = 0;
  virtual engine::Transform& Transform() const = 0;
  virtual void SetActiveState(bool isActive) = 0;
  virtual void SetProgress(float progress) = 0;
};

class BaseCastIndicator : public engine::Behaviour, public ICastIndicator {
 public:
  static constexpr float _viewScale = 1.1f;
  static constexpr const char* Progress = "_progress";

  engine::Quaternion DefaultRotation() const override { return defaultRotation_; }
  void Init() override;
  void Destroy() override;
  engine::Transform& Transform() const override;
  void SetActiveState(bool isActive) override;
  void SetProgress(float progress) override;

  // This indicator's own material, none before Init.
  const std::shared_ptr<engine::Material>& Material() const { return _material; }
  bool IsInitialized() const { return _initialized; }

 protected:
  BaseCastIndicator() = default;
  BaseCastIndicator(const BaseCastIndicator& original) : engine::Behaviour(original) {}
  void Awake() override;

  engine::Transform& Root() const;

 private:
  std::vector<engine::MeshRenderer*> _meshRenderer;
  engine::Ref<engine::Transform> _root;
  std::shared_ptr<engine::Material> _material;
  engine::Quaternion defaultRotation_ = engine::Quaternion::Identity();
  bool _initialized = false;
};

class CastIndicator final : public BaseCastIndicator {
 public:
  static constexpr const char* Range = "_range";

  CastIndicator() = default;
  CastIndicator(const CastIndicator& original) : BaseCastIndicator(original) {}

  // A drawn radius of 1.1 r in world units, whatever the parent's scale.
  void SetRadius(float radius);
  // The sector's angle in degrees.
  void SetRange(float rangeAngle);
  void ChangePosition(engine::Vector3 start) override;
};

class PlaneCastIndicator final : public BaseCastIndicator {
 public:
  PlaneCastIndicator() = default;
  PlaneCastIndicator(const PlaneCastIndicator& original)
      : BaseCastIndicator(original), _offset(original._offset), _fromCenter(original._fromCenter) {}

  void SetSize(engine::Vector2 size);
  void ChangePosition(engine::Vector3 start) override;
  float FromCenter() const { return _fromCenter; }

  engine::Vector3 _offset;

 private:
  float _fromCenter = 0;
};

}  // namespace cairn
