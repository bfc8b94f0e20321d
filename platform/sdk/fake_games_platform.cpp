/*
 * Plays a games service in memory: sign-in, saved games, achievements and player events. A cloud,
 * guarded by a mutex, keeps the data by player, while a platform object holds one player's sign-in
 * state, scripted answers and call log. A typical call logs itself and picks its answer in Take,
 * then Later hands the rest to the scheduler, where sign-in and arguments are checked, the cloud
 * is read or changed and the callback runs last. Sign-in and cloud contents therefore count as
 * they are when the answer falls due.
 */
#include "platform/sdk/fake_games_platform.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace cairn::sdk {

// Returns a copy, so the result stays valid after the lock is released and does not follow later
// stores. An unknown player or name gives nothing and creates no entry.
std::optional<FakeGamesCloud::SavedGame> FakeGamesCloud::Find(const std::string& player, const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto games = games_.find(player);
  if (games == games_.end()) return std::nullopt;
  const auto game = games->second.find(name);
  if (game == games->second.end()) return std::nullopt;
  return game->second;
}

std::vector<std::string> FakeGamesCloud::Names(const std::string& player) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  if (const auto games = games_.find(player); games != games_.end())
    for (const auto& [name, game] : games->second) names.push_back(name);
  return names;
}

SavedGameMetadata FakeGamesCloud::Store(const std::string& player, const std::string& name,
                                        const SavedGameMetadataUpdate& update, std::vector<std::uint8_t> data) {
  // The clock is asked before the lock is taken, so its code does not run under the cloud's mutex.
  const PlatformTime now = now_();
  std::lock_guard lock(mutex_);
  // Creates the player and the game on first use; a later store finds the same entry and replaces
  // its data.
  SavedGame& game = games_[player][name];
  game.Data = std::move(data);
  // A field missing from the update keeps its stored value. Played time is replaced, not added: 5
  // minutes stored and 7 in the update leave 7.
  if (update.Description) game.Description = *update.Description;
  if (update.PlayedTime) game.TotalTimePlayed = *update.PlayedTime;
  game.LastModifiedUtc = now;
  // The closing true marks the metadata as open, so CheckOpen accepts it for another commit, a
  // read or a delete without opening the game again.
  return {name, game.Description, game.LastModifiedUtc, game.TotalTimePlayed, true};
}

bool FakeGamesCloud::Erase(const std::string& player, const std::string& name) {
  std::lock_guard lock(mutex_);
  const auto games = games_.find(player);
  // True only when a game was really removed; an unknown player or name gives false.
  return games != games_.end() && games->second.erase(name) > 0;
}

FakeGamesCloud::Achievement FakeGamesCloud::AchievementOf(const std::string& player, const std::string& id) const {
  std::lock_guard lock(mutex_);
  if (const auto mine = achievements_.find(player); mine != achievements_.end())
    if (const auto found = mine->second.find(id); found != mine->second.end()) return found->second;
  // An achievement that was never touched reads as a default one, and asking does not store it.
  return {};
}

void FakeGamesCloud::UpdateAchievement(const std::string& player, const std::string& id,
                                       const std::function<void(Achievement&)>& change) {
  // The change runs under the lock, which makes its read and write one step for other threads. It
  // must not call back into this cloud. A first change starts from a default achievement.
  std::lock_guard lock(mutex_);
  change(achievements_[player][id]);
}

std::vector<PlayerEvent> FakeGamesCloud::UploadedEvents(const std::string& player) const {
  std::lock_guard lock(mutex_);
  const auto found = uploaded_.find(player);
  return found != uploaded_.end() ? found->second : std::vector<PlayerEvent>();
}

void FakeGamesCloud::Upload(const std::string& player, std::vector<PlayerEvent> events) {
  std::lock_guard lock(mutex_);
  std::vector<PlayerEvent>& mine = uploaded_[player];
  // Appends after earlier uploads, so a player's events stay in the order they were uploaded.
  for (PlayerEvent& event : events) mine.push_back(std::move(event));
}

// These names go into the call log and are what CallCount is asked for, so renaming one changes
// what callers must pass. A new GamesCall value needs a case here and a place in ScriptAll's list.
std::string_view GamesCallName(GamesCall call) {
  switch (call) {
    case GamesCall::SilentSignIn: return "SilentSignIn";
    case GamesCall::InteractiveSignIn: return "InteractiveSignIn";
    case GamesCall::RequestServerSideAccess: return "RequestServerSideAccess";
    case GamesCall::FetchAllSavedGames: return "FetchAllSavedGames";
    case GamesCall::OpenWithAutomaticConflictResolution: return "OpenWithAutomaticConflictResolution";
    case GamesCall::ReadBinaryData: return "ReadBinaryData";
    case GamesCall::CommitUpdate: return "CommitUpdate";
    case GamesCall::Delete: return "Delete";
    case GamesCall::UnlockAchievement: return "UnlockAchievement";
    case GamesCall::IncrementAchievement: return "IncrementAchievement";
    case GamesCall::RevealAchievement: return "RevealAchievement";
    case GamesCall::LoadAchievementDescriptions: return "LoadAchievementDescriptions";
    case GamesCall::RequestEventsUpload: return "RequestEventsUpload";
  }
  return "Unknown";
}

FakeAnswer FakeAnswer::Success(Latency after) {
  FakeAnswer answer;
  answer.After = after;
  return answer;
}

FakeAnswer FakeAnswer::Failure(Latency after) {
  FakeAnswer answer;
  answer.Succeeds = false;
  answer.After = after;
  return answer;
}

// Only the sign-in calls read this status; the saved-game calls report SavedGameFailure instead.
FakeAnswer FakeAnswer::Failure(SignInStatus status, Latency after) {
  FakeAnswer answer = Failure(after);
  answer.SignInFailure = status;
  return answer;
}

FakeAnswer FakeAnswer::Failure(SavedGameRequestStatus status, Latency after) {
  FakeAnswer answer = Failure(after);
  answer.SavedGameFailure = status;
  return answer;
}

FakeGamesPlatform::FakeGamesPlatform(std::shared_ptr<FakeGamesCloud> cloud, AnswerScheduler& answers,
                                     UnscriptedCall unscripted, FakePlayer player)
    : cloud_(std::move(cloud)),
      answers_(answers),
      unscripted_(std::move(unscripted)),
      player_(std::move(player)),
      self_(std::make_shared<FakeGamesPlatform*>(this)) {
  // Tests the member, because the parameter has already been moved from and is empty by now.
  if (!cloud_) throw std::invalid_argument("a fake games platform needs a cloud");
}

// A standing answer serves every later call of its kind until it is replaced; answers queued by
// ScriptOnce go first.
void FakeGamesPlatform::Script(GamesCall call, FakeAnswer answer) { standing_[call] = answer; }

void FakeGamesPlatform::ScriptOnce(GamesCall call, FakeAnswer answer) { once_[call].push_back(answer); }

// Sets standing answers only, so it leaves queued ones in place. Calls scripted one by one
// afterwards override it, while those scripted before are overwritten.
void FakeGamesPlatform::ScriptAll(FakeAnswer answer) {
  for (const GamesCall call :
       {GamesCall::SilentSignIn, GamesCall::InteractiveSignIn, GamesCall::RequestServerSideAccess,
        GamesCall::FetchAllSavedGames, GamesCall::OpenWithAutomaticConflictResolution, GamesCall::ReadBinaryData, GamesCall::CommitUpdate,
        GamesCall::Delete, GamesCall::UnlockAchievement, GamesCall::IncrementAchievement, GamesCall::RevealAchievement,
        GamesCall::LoadAchievementDescriptions, GamesCall::RequestEventsUpload})
    Script(call, answer);
}

std::size_t FakeGamesPlatform::CallCount(std::string_view name) const {
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(), [name](const SdkCall& call) { return call.Name == name; }));
}

// Logs the call and chooses its answer: the oldest queued one, else the standing one, else nothing
// after telling the unscripted handler. With a standing success and one queued failure, the first
// call fails and the second succeeds. The choice is made at call time, so later scripting does not
// affect a call already waiting.
std::optional<FakeAnswer> FakeGamesPlatform::Take(GamesCall call, std::string detail) {
  SdkCall logged{std::string(GamesCallName(call)), std::move(detail)};
  calls_.push_back(logged);
  // A queue that has been used up stays in the map, so it must also be tested for being empty
  // before front is read.
  if (auto queued = once_.find(call); queued != once_.end() && !queued->second.empty()) {
    const FakeAnswer answer = queued->second.front();
    queued->second.pop_front();
    return answer;
  }
  if (const auto standing = standing_.find(call); standing != standing_.end()) return standing->second;
  if (unscripted_) unscripted_(logged);
  return std::nullopt;
}

// Answers hold a raw pointer to this platform, so they run only while self_ is alive. Once the
// platform is destroyed the weak pointer no longer locks, and a pending answer is dropped without
// its callback being called.
void FakeGamesPlatform::Later(Latency latency, std::function<void()> answer) {
  answers_.After(latency, [alive = std::weak_ptr<FakeGamesPlatform*>(self_), answer = std::move(answer)] {
    if (alive.lock()) answer();
  });
}

void FakeGamesPlatform::Activate() {
  calls_.push_back({"Activate", {}});
  activated_ = true;
}

bool FakeGamesPlatform::IsSignedIn() {
  calls_.push_back({"IsSignedIn", {}});
  return signedIn_;
}

// Both sign-ins share this path. A failure never signs out a player who is already in; only
// SignOut does that.
void FakeGamesPlatform::SignIn(GamesCall call, std::function<void(SignInStatus)> done) {
  const std::optional<FakeAnswer> answer = Take(call, {});
  Later(answer ? answer->After : Latency::AtOnce(), [this, answer, done = std::move(done)] {
    // SignedInAnyway lets a reported failure still sign the player in. The flag is set before the
    // callback, which may at once make calls that need a signed-in player.
    if (answer && (answer->Succeeds || answer->SignedInAnyway)) signedIn_ = true;
    done(!answer ? SignInStatus::InternalError : answer->Succeeds ? SignInStatus::Success : answer->SignInFailure);
  });
}

void FakeGamesPlatform::SilentSignIn(std::function<void(SignInStatus)> done) {
  SignIn(GamesCall::SilentSignIn, std::move(done));
}

void FakeGamesPlatform::InteractiveSignIn(std::function<void(SignInStatus)> done) {
  SignIn(GamesCall::InteractiveSignIn, std::move(done));
}

std::string FakeGamesPlatform::DisplayName() {
  calls_.push_back({"DisplayName", {}});
  // Signed out, the name is empty; PlayerId follows the same rule.
  return signedIn_ ? player_.DisplayName : std::string();
}

std::string FakeGamesPlatform::PlayerId() {
  calls_.push_back({"PlayerId", {}});
  return signedIn_ ? player_.Id : std::string();
}

void FakeGamesPlatform::RequestServerSideAccess(std::function<void(std::string)> done) {
  const std::optional<FakeAnswer> answer = Take(GamesCall::RequestServerSideAccess, {});
  Later(answer ? answer->After : Latency::AtOnce(), [this, answer, done = std::move(done)] {
    // An empty code stands for every refusal: no script, a scripted failure, or a player who is
    // not signed in when the answer falls due.
    done(answer && answer->Succeeds && signedIn_ ? player_.ServerAccessCode : std::string());
  });
}

void FakeGamesPlatform::SignOut() {
  calls_.push_back({"SignOut", {}});
  signedIn_ = false;
}

// Sign-in is tested first, so a signed-out player gets AuthenticationError even for a bad game.
// Passing null checks the sign-in alone, for calls that have no opened game yet.
SavedGameRequestStatus FakeGamesPlatform::CheckOpen(const SavedGameMetadata* game) const {
  if (!signedIn_) return SavedGameRequestStatus::AuthenticationError;
  if (game != nullptr && (!game->IsOpen || game->Name.empty())) return SavedGameRequestStatus::BadInputError;
  return SavedGameRequestStatus::Success;
}

void FakeGamesPlatform::FetchAllSavedGames(
    SavedGameDataSource source, std::function<void(SavedGameRequestStatus, std::vector<SavedGameMetadata>)> done) {
  const std::optional<FakeAnswer> answer = Take(GamesCall::FetchAllSavedGames, std::string(SavedGameDataSourceName(source)));
  Later(answer ? answer->After : Latency::AtOnce(), [this, answer, done = std::move(done)] {
    if (!answer || !answer->Succeeds) {
      // The first test separates two failures: a scripted one reports its own status, an
      // unscripted call InternalError. The other saved-game calls with a callback do the same.
      done(answer ? answer->SavedGameFailure : SavedGameRequestStatus::InternalError, {});
      return;
    }
    if (const SavedGameRequestStatus status = CheckOpen(nullptr); status != SavedGameRequestStatus::Success) {
      done(status, {});
      return;
    }
    std::vector<SavedGameMetadata> games;
    for (const std::string& name : cloud_->Names(player_.Id)) {
      // Names and Find lock separately, so a game erased between them by another user of the cloud
      // is left out. Listed games are marked not open and must be opened before they can be read,
      // committed or deleted.
      if (const auto stored = cloud_->Find(player_.Id, name))
        games.push_back({name, stored->Description, stored->LastModifiedUtc, stored->TotalTimePlayed, false});
    }
    done(SavedGameRequestStatus::Success, std::move(games));
  });
}

void FakeGamesPlatform::OpenWithAutomaticConflictResolution(
    const std::string& name, SavedGameDataSource source, ConflictResolutionStrategy strategy,
    std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) {
  // The source and the strategy go into the log only; they do not change what is opened.
  const std::optional<FakeAnswer> answer =
      Take(GamesCall::OpenWithAutomaticConflictResolution,
           name + " " + std::string(SavedGameDataSourceName(source)) + " " +
               std::string(ConflictResolutionStrategyName(strategy)));
  // The name is copied into the answer because the caller's string may be gone by the time it
  // runs.
  Later(answer ? answer->After : Latency::AtOnce(), [this, answer, name, done = std::move(done)] {
    if (!answer || !answer->Succeeds) {
      done(answer ? answer->SavedGameFailure : SavedGameRequestStatus::InternalError, std::nullopt);
      return;
    }
    // An empty name is refused before the sign-in is looked at, so it gives BadInputError even
    // when signed out.
    const SavedGameRequestStatus status = name.empty() ? SavedGameRequestStatus::BadInputError : CheckOpen(nullptr);
    if (status != SavedGameRequestStatus::Success) {
      done(status, std::nullopt);
      return;
    }
    // Opening an unknown name succeeds with blank metadata and stores nothing; the game first
    // appears in the cloud when CommitUpdate succeeds.
    SavedGameMetadata opened{name, {}, {}, std::chrono::milliseconds(0), true};
    if (const auto stored = cloud_->Find(player_.Id, name)) {
      opened.Description = stored->Description;
      opened.LastModifiedUtc = stored->LastModifiedUtc;
      opened.TotalTimePlayed = stored->TotalTimePlayed;
    }
    done(SavedGameRequestStatus::Success, std::move(opened));
  });
}

void FakeGamesPlatform::ReadBinaryData(const SavedGameMetadata& game,
                                       std::function<void(SavedGameRequestStatus, std::vector<std::uint8_t>)> done) {
  const std::optional<FakeAnswer> answer = Take(GamesCall::ReadBinaryData, game.Name);
  Later(answer ? answer->After : Latency::AtOnce(), [this, answer, game, done = std::move(done)] {
    if (!answer || !answer->Succeeds) {
      done(answer ? answer->SavedGameFailure : SavedGameRequestStatus::InternalError, {});
      return;
    }
    if (const SavedGameRequestStatus status = CheckOpen(&game); status != SavedGameRequestStatus::Success) {
      done(status, {});
      return;
    }
    const auto stored = cloud_->Find(player_.Id, game.Name);
    // A game opened but never committed reads as success with no bytes, not as an error.
    done(SavedGameRequestStatus::Success, stored ? stored->Data : std::vector<std::uint8_t>());
  });
}

void FakeGamesPlatform::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                     std::vector<std::uint8_t> data,
                                     std::function<void(SavedGameRequestStatus, std::optional<SavedGameMetadata>)> done) {
  // The size is taken here, before the data moves into the answer. A commit of 12 bytes to slot1
  // described as Day 3 logs: slot1 12 bytes "Day 3".
  std::string detail = game.Name + " " + std::to_string(data.size()) + " bytes";
  if (update.Description) detail += " \"" + *update.Description + "\"";
  const std::optional<FakeAnswer> answer = Take(GamesCall::CommitUpdate, std::move(detail));
  Later(answer ? answer->After : Latency::AtOnce(),
        [this, answer, game, update, data = std::move(data), done = std::move(done)]() mutable {
          if (!answer || !answer->Succeeds) {
            done(answer ? answer->SavedGameFailure : SavedGameRequestStatus::InternalError, std::nullopt);
            return;
          }
          if (const SavedGameRequestStatus status = CheckOpen(&game); status != SavedGameRequestStatus::Success) {
            done(status, std::nullopt);
            return;
          }
          done(SavedGameRequestStatus::Success, cloud_->Store(player_.Id, game.Name, update, std::move(data)));
        });
}

// Unlike the other scripted calls this one acts at once: the answer's latency is not used, and
// failure is thrown because there is no callback. Deleting an open game that was never committed
// passes silently.
void FakeGamesPlatform::Delete(const SavedGameMetadata& game) {
  const std::optional<FakeAnswer> answer = Take(GamesCall::Delete, game.Name);
  if (!answer || !answer->Succeeds) throw std::runtime_error("The games platform could not delete the saved game.");
  if (CheckOpen(&game) != SavedGameRequestStatus::Success)
    throw std::runtime_error("The games platform deletes only an open saved game of the signed-in player.");
  cloud_->Erase(player_.Id, game.Name);
}

// The shared path of the three achievement changes. The caller hears true only if the change was
// applied, and it is applied before the callback, so the callback can already read the new state.
// An empty id is refused.
void FakeGamesPlatform::AchievementStep(GamesCall call, const std::string& id, std::string detail,
                                        std::function<void(FakeGamesCloud::Achievement&)> change,
                                        std::function<void(bool)> done) {
  const std::optional<FakeAnswer> answer = Take(call, std::move(detail));
  Later(answer ? answer->After : Latency::AtOnce(), [this, answer, id, change = std::move(change), done = std::move(done)] {
    const bool taken = answer && answer->Succeeds && signedIn_ && !id.empty();
    if (taken) cloud_->UpdateAchievement(player_.Id, id, change);
    done(taken);
  });
}

void FakeGamesPlatform::UnlockAchievement(const std::string& id, std::function<void(bool)> done) {
  AchievementStep(GamesCall::UnlockAchievement, id, id,
                  [](FakeGamesCloud::Achievement& achievement) { achievement.Unlocked = achievement.Revealed = true; },
                  std::move(done));
}

void FakeGamesPlatform::IncrementAchievement(const std::string& id, std::int32_t steps, std::function<void(bool)> done) {
  // Steps add up over calls: 2 and then 3 make 5. Neither Unlocked nor Revealed is touched,
  // whatever the total. The log shows the second call as the id followed by +3.
  AchievementStep(GamesCall::IncrementAchievement, id, id + " +" + std::to_string(steps),
                  [steps](FakeGamesCloud::Achievement& achievement) { achievement.Steps += steps; }, std::move(done));
}

void FakeGamesPlatform::RevealAchievement(const std::string& id, std::function<void(bool)> done) {
  AchievementStep(GamesCall::RevealAchievement, id, id,
                  [](FakeGamesCloud::Achievement& achievement) { achievement.Revealed = true; }, std::move(done));
}

void FakeGamesPlatform::LoadAchievementDescriptions(
    std::function<void(std::optional<std::vector<AchievementDescription>>)> done) {
  const std::optional<FakeAnswer> answer = Take(GamesCall::LoadAchievementDescriptions, {});
  Later(answer ? answer->After : Latency::AtOnce(), [this, answer, done = std::move(done)] {
    // Nothing means failure, which the caller can tell apart from a successful but empty list.
    if (answer && answer->Succeeds && signedIn_) done(descriptions_);
    else done(std::nullopt);
  });
}

void FakeGamesPlatform::RecordEvents(const std::vector<PlayerEvent>& events) {
  std::string detail;
  for (const PlayerEvent& event : events) detail += (detail.empty() ? "" : " ") + event.Name;
  // The call is logged with the event names separated by spaces even when signed out, though the
  // events themselves are then dropped.
  calls_.push_back({"RecordEvents", std::move(detail)});
  if (!signedIn_) return;
  recorded_.insert(recorded_.end(), events.begin(), events.end());
}

void FakeGamesPlatform::RequestEventsUpload() {
  // The logged count is the one at the time of the request. With 2 events recorded and a third
  // added before the answer, the log says 2 events but 3 are uploaded.
  const std::optional<FakeAnswer> answer = Take(GamesCall::RequestEventsUpload, std::to_string(recorded_.size()) + " events");
  Later(answer ? answer->After : Latency::AtOnce(), [this, answer] {
    // On failure the events stay recorded, so a later request can still upload them.
    if (!answer || !answer->Succeeds || !signedIn_) return;
    cloud_->Upload(player_.Id, std::move(recorded_));
    // A moved-from vector has no promised content; clearing it makes sure that no event is
    // uploaded twice.
    recorded_.clear();
  });
}

}  // namespace cairn::sdk
