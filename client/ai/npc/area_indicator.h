#pragma once
// A telegraphed area on the ground: it fills over its cast time, tells its listener when it is
// full, answers whether a point lies in the area and is finished once the attack has been tested
// against it (its marking goes back to its pool).

#include <functional>

#include "engine/math/vector.h"

namespace cairn {

class ICastIndicator;

class IAreaIndicator {
 public:
  using FullProgressCallback = std::function<void(IAreaIndicator&)>;
  using FinishCallback = std::function<void()>;

  virtual ~IAreaIndicator() = default;
  virtual const FullProgressCallback& OnFullProgress() const = 0;
  virtual void SetOnFullProgress(FullProgressCallback callback) = 0;
  virtual const FinishCallback& OnFinish() const = 0;
  virtual void SetOnFinish(FinishCallback callback) = 0;
  // The ground marking; none before the indicator has one.
  virtual ICastIndicator* Indicator() const = 0;
  virtual bool IsPositionInArea(engine::Vector3 position) const = 0;
  virtual void Finish() = 0;
  virtual void StartIndication() = 0;
};

}  // namespace cairn
