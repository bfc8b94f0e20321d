#pragma once
// The machine the main job runs on, as the application sees it: the device facts read from
// the system, and the host that answers for it while the game runs.
//
// The device's identifier is the installation's own: 32 hexadecimal digits made at random on
// the first start and kept in the file kDeviceIdFileName of the data folder, so it stays the
// same from run to run (sign-in uses it) and says nothing about the machine. A damaged file is
// reported and kept aside, and a new identifier is made.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/application.h"
#include "engine/app/device.h"
#include "engine/engine_log.h"

namespace cairn::engine {

inline constexpr std::string_view kDeviceIdFileName = "device_id";

using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;
// The process environment: a set, non-empty variable, else nothing.
std::optional<std::string> ProcessEnvironment(std::string_view name);

// The device facts of this machine. dataFolder holds the identifier (none kept when empty);
// problems go to log. The language follows LC_ALL, then LC_MESSAGES, then LANG.
DeviceInfo ReadSystemDevice(const std::filesystem::path& dataFolder, EngineLog& log,
                            const EnvironmentLookup& environment = &ProcessEnvironment);

// The identifier kept in folder, made and kept there when there is none (see above).
std::string InstallationIdentifier(const std::filesystem::path& folder, EngineLog& log);

class SystemHost final : public ApplicationHost {
 public:
  // Storage is measured where dataFolder lies; lines go to log.
  SystemHost(std::filesystem::path dataFolder, std::shared_ptr<EngineLog> log);

  // The headless game has no browser or mail program to hand an address to: it logs it.
  void OpenUrl(std::string_view url) override;
  // Reachable over a local network when some interface other than the loopback is up, running
  // and has an address; the system cannot tell a phone's data network apart here.
  NetworkReachability InternetReachability() const override;
  std::int64_t AvailableStorageBytes() const override;
  std::int64_t AvailableMemoryBytes() const override;
  // The heap in use by this process (the allocator's count); no graphics driver runs here.
  std::int64_t AllocatedMemoryBytes() const override;
  // The charge of the first battery the power supply class lists; unknown without one.
  float BatteryLevel() const override;

 private:
  std::filesystem::path dataFolder_;
  std::shared_ptr<EngineLog> log_;
};

}  // namespace cairn::engine
