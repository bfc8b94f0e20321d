#pragma once

#include <string>

namespace cairn {

// The game module that grants a bought product's contents.
class IPurchaseModule {
 public:
  virtual ~IPurchaseModule() = default;
  // True when the product was found and its contents granted.
  virtual bool Purchase(const std::string& iapId) = 0;
};

}  // namespace cairn
