#pragma once
// The games platform's scripted fake. A test scripts each call that has an outcome (sign-in,
// the server-side code, open, read, commit, delete): success or a failure status, and the
// latency of the answer on the world's frames or clock. The fake keeps what a platform keeps:
// whether the player is signed in, and the saved games, which live in a FakeGamesCloud apart
// from any device, per player, so a second fake device (another world, the app installed
// again) sees what the first committed; so do the player's achievement steps and the player
// events an upload delivered. It never succeeds silently: a commit that answers
// success has stored the bytes, and a call no script answers is reported as unscripted (the
// test support fails the test, naming it) and answered as failed.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/games_platform.h"
#include "platform/sdk/sdk_answers.h"

namespace cairn::sdk {

class FakeGamesCloud {
 public:
  struct SavedGame {
    std::vector<std::uint8_t> Data;
    std::string Description;
    PlatformTime LastModifiedUtc{};
    std::chrono::milliseconds TotalTimePlayed{0};
  };

  // now is the platform's own clock, which stamps each commit.
  explicit FakeGamesCloud(std::function<PlatformTime()> now) : now_(std::move(now)) {}

  std::optional<SavedGame> Find(const std::string& player, const std::string& name) const;
  // The player's saved games by name, in name order.
  std::vector<std::string> Names(const std::string& player) const;
  // A commit: the data replaced, the update applied, the time stamped. Answers the metadata.
  SavedGameMetadata Store(const std::string& player, const std::string& name, const SavedGameMetadataUpdate& update,
                          std::vector<std::uint8_t> data);
  bool Erase(const std::string& player, const std::string& name);

  struct Achievement {
    std::int64_t Steps = 0;
    bool Revealed = false;
    bool Unlocked = false;
    bool operator==(const Achievement&) const = default;
  };
  // The player's achievement by the platform's id; a fresh one when never touched.
  Achievement AchievementOf(const std::string& player, const std::string& id) const;
  void UpdateAchievement(const std::string& player, const std::string& id, const std::function<void(Achievement&)>& change);
  // The player events uploads delivered, oldest first.
  std::vector<PlayerEvent> UploadedEvents(const std::string& player) const;
  void Upload(const std::string& player, std::vector<PlayerEvent> events);

 private:
  std::function<PlatformTime()> now_;
  mutable std::mutex mutex_;
  std::map<std::string, std::map<std::string, SavedGame>> games_;  // by player, then by name
  std::map<std::string, std::map<std::string, Achievement>> achievements_;
  std::map<std::string, std::vector<PlayerEvent>> uploaded_;
};

struct FakePlayer {
  std::string Id = "player-1";
  std::string DisplayName = "Player One";
  std::string ServerAccessCode = "server-code";
};

// The calls that have an outcome to script.
enum class GamesCall : std::uint8_t {
  SilentSignIn,
  InteractiveSignIn,
  RequestServerSideAccess,
  FetchAllSavedGames,
  OpenWithAutomaticConflictResolution,
  ReadBinaryData,
  CommitUpdate,
  Delete,
  UnlockAchievement,
  IncrementAchievement,
  RevealAchievement,
  LoadAchievementDescriptions,
  RequestEventsUpload,
};
std::string_view GamesCallName(GamesCall call);

struct FakeAnswer {
  bool Succeeds = true;
  // The status a call that does not succeed answers: a sign-in's, or a saved-games request's.
  SignInStatus SignInFailure = SignInStatus::InternalError;
  SavedGameRequestStatus SavedGameFailure = SavedGameRequestStatus::InternalError;
  // A sign-in that does not succeed still leaves the player signed in (the player signed in but
  // refused what else was asked).
  bool SignedInAnyway = false;
  // Delete answers within the call whatever this says.
  Latency After = Latency::AtOnce();

  static FakeAnswer Success(Latency after = Latency::AtOnce());
  static FakeAnswer Failure(Latency after = Latency::AtOnce());
  static FakeAnswer Failure(SignInStatus status, Latency after = Latency::AtOnce());
  static FakeAnswer Failure(SavedGameRequestStatus status, Latency after = Latency::AtOnce());
};

class FakeGamesPlatform final : public IGamesPlatform {
 public:
  // answers outlives the fake; answers still waiting when the fake goes are dropped.
  FakeGamesPlatform(std::shared_ptr<FakeGamesCloud> cloud, AnswerScheduler& answers, UnscriptedCall unscripted,
                    FakePlayer player = {});
  FakeGamesPlatform(const FakeGamesPlatform&) = delete;
  FakeGamesPlatform& operator=(const FakeGamesPlatform&) = delete;

  bool IsSupported() override { return supported_; }
  void Activate() override;
  bool IsSignedIn() override;
  void SilentSignIn(std::function<void(SignInStatus)> done) override;
  void InteractiveSignIn(std::function<void(SignInStatus)> done) override;
  std::string DisplayName() override;
  std::string PlayerId() override;
  void RequestServerSideAccess(std::function<void(std::string)> done) override;
  void SignOut() override;
  void FetchAllSavedGames(SavedGameDataSource source,
                          std::function<void(SavedGameRequestStatus, std::vector<SavedGameMetadata>)> done) override;
  void OpenWithAutomaticConflictResolution(
      const std::string& name, SavedGameDataSource source, ConflictResolutionStrategy strategy,
      std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) override;
  void ReadBinaryData(const SavedGameMetadata& game,
                      std::function<void(SavedGameRequestStatus, std::vector<std::uint8_t>)> done) override;
  void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, std::vector<std::uint8_t> data,
                    std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) override;
  void Delete(const SavedGameMetadata& game) override;
  // A step answers true only when scripted to succeed with a player signed in, and then counts.
  void UnlockAchievement(const std::string& id, std::function<void(bool)> done) override;
  void IncrementAchievement(const std::string& id, std::int32_t steps, std::function<void(bool)> done) override;
  void RevealAchievement(const std::string& id, std::function<void(bool)> done) override;
  void ShowAchievementsUI() override { calls_.push_back({"ShowAchievementsUI", {}}); }
  void LoadAchievementDescriptions(std::function<void(std::optional<std::vector<AchievementDescription>>)> done) override;
  // Kept on the device while a player is signed in (the platform takes none for nobody).
  void RecordEvents(const std::vector<PlayerEvent>& events) override;
  // Scripted: a success with a player signed in moves the device's events to the cloud.
  void RequestEventsUpload() override;

  // Every such call from now on.
  void Script(GamesCall call, FakeAnswer answer);
  // The next such call, before the standing answer.
  void ScriptOnce(GamesCall call, FakeAnswer answer);
  // Every call that has an outcome.
  void ScriptAll(FakeAnswer answer);

  // A device already signed in, or signed out behind the game's back.
  void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
  // A device the platform does not run on.
  void SetSupported(bool supported) { supported_ = supported; }
  bool IsActivated() const { return activated_; }
  const FakePlayer& Player() const { return player_; }
  FakeGamesCloud& Cloud() const { return *cloud_; }
  void SetAchievementDescriptions(std::vector<AchievementDescription> descriptions) {
    descriptions_ = std::move(descriptions);
  }
  // Recorded and not uploaded yet.
  const std::vector<PlayerEvent>& RecordedEvents() const { return recorded_; }

  const std::vector<SdkCall>& Calls() const { return calls_; }
  std::size_t CallCount(std::string_view name) const;

 private:
  // Logs the call and takes its answer; none (reported) when unscripted.
  std::optional<FakeAnswer> Take(GamesCall call, std::string detail);
  // Runs answer after latency, unless the fake has gone by then.
  void Later(Latency latency, std::function<void()> answer);
  void SignIn(GamesCall call, std::function<void(SignInStatus)> done);
  // The status a saved-games request on game answers, its script's success aside.
  SavedGameRequestStatus CheckOpen(const SavedGameMetadata* game) const;
  void AchievementStep(GamesCall call, const std::string& id, std::string detail,
                       std::function<void(FakeGamesCloud::Achievement&)> change, std::function<void(bool)> done);

  std::shared_ptr<FakeGamesCloud> cloud_;
  AnswerScheduler& answers_;
  UnscriptedCall unscripted_;
  FakePlayer player_;
  bool supported_ = true;
  bool activated_ = false;
  bool signedIn_ = false;
  std::map<GamesCall, FakeAnswer> standing_;
  std::map<GamesCall, std::deque<FakeAnswer>> once_;
  std::vector<SdkCall> calls_;
  std::vector<AchievementDescription> descriptions_;
  std::vector<PlayerEvent> recorded_;
  std::shared_ptr<FakeGamesPlatform*> self_;  // answers hold it weakly
};

}  // namespace cairn::sdk
