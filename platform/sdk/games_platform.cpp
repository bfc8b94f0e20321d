/*
 * Maps the games platform's enum values to fixed English names, each spelled as its enumerator.
 * The functions keep no state and return views of string literals, so a result stays valid for the
 * whole run and needs no copy.
 */
#include "platform/sdk/games_platform.h"

namespace cairn::sdk {

std::string_view SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::Canceled: return "Canceled";
    case SignInStatus::InternalError: return "InternalError";
  }
  // Reached only by a value outside the enumerators, such as a cast integer. With no default case
  // in the switch, compilers can warn when a new enumerator lacks its name.
  return "Unknown";
}

std::string_view SavedGameRequestStatusName(SavedGameRequestStatus status) {
  switch (status) {
    case SavedGameRequestStatus::Success: return "Success";
    case SavedGameRequestStatus::TimeoutError: return "TimeoutError";
    case SavedGameRequestStatus::AuthenticationError: return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError: return "BadInputError";
    case SavedGameRequestStatus::InternalError: return "InternalError";
  }
  return "Unknown";
}

std::string_view SavedGameDataSourceName(SavedGameDataSource source) {
  // There is no "Unknown" here: whatever is not ReadCacheOrNetwork is named ReadNetworkOnly, so a
  // third source would need its own case.
  return source == SavedGameDataSource::ReadCacheOrNetwork ? "ReadCacheOrNetwork" : "ReadNetworkOnly";
}

std::string_view ConflictResolutionStrategyName(ConflictResolutionStrategy strategy) {
  switch (strategy) {
    case ConflictResolutionStrategy::UseMostRecentlySaved: return "UseMostRecentlySaved";
    case ConflictResolutionStrategy::UseLongestPlaytime: return "UseLongestPlaytime";
    case ConflictResolutionStrategy::UseOriginal: return "UseOriginal";
    case ConflictResolutionStrategy::UseManual: return "UseManual";
  }
  return "Unknown";
}

}  // namespace cairn::sdk
