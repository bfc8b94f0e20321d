/*
 * Gives the fixed names of the dependency check's outcomes and of the SDK log levels. Both
 * functions are stateless and return views of string literals, which never expire.
 */
#include "platform/sdk/service_sdks.h"

namespace cairn::sdk {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // A value outside the enumerators shares the name of the catch-all failure, so it can't be
  // mistaken for Available.
  return "UnavailableOther";
}

std::string_view SdkLogLevelName(SdkLogLevel level) {
  switch (level) {
    case SdkLogLevel::Verbose: return "Verbose";
    case SdkLogLevel::Debug: return "Debug";
    case SdkLogLevel::Info: return "Info";
    case SdkLogLevel::Warning: return "Warning";
    case SdkLogLevel::Error: return "Error";
    case SdkLogLevel::Assert: return "Assert";
  }
  // An out-of-range level is named as an error rather than as one of the quieter levels.
  return "Error";
}

}  // namespace cairn::sdk
