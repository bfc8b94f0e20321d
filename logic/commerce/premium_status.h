#pragma once
// What other modules read of the premium module: whether premium is active now. The premium
// module of the commerce modules implements it and is resolved under it.

namespace cairn {

class IPremiumStatus {
 public:
  virtual ~IPremiumStatus() = default;
  // True while the logic time is before the premium end time.
  virtual bool IsActive() const = 0;
};

}  // namespace cairn
