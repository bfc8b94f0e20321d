#pragma once
// The engine's own online-services core, as the game starts it: its state, and a start that
// answers later on the main thread. FakeEngineServices (fake_engine_services.h) answers the
// start as the test scripts it; none is present on the desktop.

#include <cstdint>
#include <functional>
#include <string>

namespace cairn::sdk {

enum class EngineServicesState : std::uint8_t { Uninitialized = 0, Initializing = 1, Initialized = 2 };

class IEngineServices {
 public:
  virtual ~IEngineServices() = default;
  virtual EngineServicesState State() = 0;
  // done() once the start ended (the state tells how), failed(what) when it broke.
  virtual void Initialize(std::function<void()> done, std::function<void(std::string)> failed) = 0;
};

}  // namespace cairn::sdk
