#pragma once
// The games platform, as the game calls it: activation, the player's sign-in and who they are,
// a one-time code for the game's own server, and the player's saved games in the platform's
// cloud. The target platform's binding implements it; FakeGamesPlatform (fake_games_platform.h)
// stands in for it here and in tests.
//
// It also takes the player's achievement steps (each answered with whether the platform took
// it) and player events, which it keeps until asked to upload them.
//
// Every answer comes through a callback on the main thread. Saved games belong to the signed-in
// player: a name is opened (the platform settling any conflict between versions by the strategy
// given), then read, committed to or deleted through what the open answered.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cairn::sdk {

enum class SignInStatus : std::uint8_t { Success, Canceled, InternalError };
std::string_view SignInStatusName(SignInStatus status);

enum class SavedGameRequestStatus : std::uint8_t {
  Success,
  TimeoutError,
  AuthenticationError,  // no player is signed in
  BadInputError,        // a saved game that was not opened, or a bad name
  InternalError,
};
std::string_view SavedGameRequestStatusName(SavedGameRequestStatus status);

enum class SavedGameDataSource : std::uint8_t { ReadCacheOrNetwork, ReadNetworkOnly };
// UseManual leaves every version to the game (the platform picks none).
enum class ConflictResolutionStrategy : std::uint8_t { UseMostRecentlySaved, UseLongestPlaytime, UseOriginal, UseManual };
std::string_view SavedGameDataSourceName(SavedGameDataSource source);
std::string_view ConflictResolutionStrategyName(ConflictResolutionStrategy strategy);

// A UTC time as the platform gives it, to the millisecond.
using PlatformTime = std::chrono::sys_time<std::chrono::milliseconds>;

struct SavedGameMetadata {
  std::string Name;
  std::string Description;
  PlatformTime LastModifiedUtc{};
  std::chrono::milliseconds TotalTimePlayed{0};
  bool IsOpen = false;  // as the open answers it: read, commit and delete take only an open one
};

// What a commit changes besides the data; what is none stays as it was.
struct SavedGameMetadataUpdate {
  std::optional<std::string> Description;
  std::optional<std::chrono::milliseconds> PlayedTime;
};

// One achievement as the platform describes it.
struct AchievementDescription {
  std::string Id;
  std::string UnachievedDescription;
  std::string AchievedDescription;
  std::uint64_t Points = 0;
};

// A property of a player event, by type.
struct PlayerEventProperty {
  enum class Kind : std::uint8_t { Integer, Real, Text, Boolean };
  std::string Key;
  Kind Type = Kind::Integer;
  std::int64_t Integer = 0;
  double Real = 0;
  std::string Text;
  bool Boolean = false;
};

struct PlayerEvent {
  std::string Name;
  std::vector<PlayerEventProperty> Properties;
};

class IGamesPlatform {
 public:
  virtual ~IGamesPlatform() = default;

  // Whether the platform runs on this device at all; Activate is for a supported one.
  virtual bool IsSupported() = 0;
  virtual void Activate() = 0;
  virtual bool IsSignedIn() = 0;
  virtual void SilentSignIn(std::function<void(SignInStatus)> done) = 0;
  virtual void InteractiveSignIn(std::function<void(SignInStatus)> done) = 0;
  // The signed-in player's name and the platform's id for them; empty while signed out.
  virtual std::string DisplayName() = 0;
  virtual std::string PlayerId() = 0;
  // A one-time server-side access code (empty when none came), without forcing a refresh of the
  // underlying token.
  virtual void RequestServerSideAccess(std::function<void(std::string)> done) = 0;
  virtual void SignOut() = 0;

  // The signed-in player's saved games, none of them open.
  virtual void FetchAllSavedGames(SavedGameDataSource source,
                                  std::function<void(SavedGameRequestStatus, std::vector<SavedGameMetadata>)> done) = 0;
  // Opens the saved game called name, making it when there is none yet.
  virtual void OpenWithAutomaticConflictResolution(
      const std::string& name, SavedGameDataSource source, ConflictResolutionStrategy strategy,
      std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) = 0;
  virtual void ReadBinaryData(const SavedGameMetadata& game,
                              std::function<void(SavedGameRequestStatus, std::vector<std::uint8_t>)> done) = 0;
  // Replaces the saved game's data, with the update's changes; answers the metadata after it.
  virtual void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                            std::vector<std::uint8_t> data,
                            std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) = 0;
  // Gives no answer; throws std::runtime_error when the platform cannot delete it.
  virtual void Delete(const SavedGameMetadata& game) = 0;

  // The signed-in player's achievements, by the platform's id; done says whether it was taken.
  virtual void UnlockAchievement(const std::string& id, std::function<void(bool)> done) = 0;
  virtual void IncrementAchievement(const std::string& id, std::int32_t steps, std::function<void(bool)> done) = 0;
  virtual void RevealAchievement(const std::string& id, std::function<void(bool)> done) = 0;
  virtual void ShowAchievementsUI() = 0;
  // None while no player is signed in or the platform could not load them.
  virtual void LoadAchievementDescriptions(
      std::function<void(std::optional<std::vector<AchievementDescription>>)> done) = 0;

  // Player events: recorded on the device, sent to the platform when an upload is asked for.
  virtual void RecordEvents(const std::vector<PlayerEvent>& events) = 0;
  virtual void RequestEventsUpload() = 0;
};

}  // namespace cairn::sdk
