/*
 * Reads and writes tutorial progress as integers and texts in the player preferences. The
 * exception-case methods share one stored text: they split it, change the pieces and write the
 * whole text back, so two edits must follow one another and not overlap. AllStartConditionsMet is
 * built on the per-step flags, and PushAnalyticEvent keeps its own flag beside them.
 */
#include "client/tutorial/tutorials_saver.h"

#include <algorithm>
#include <cctype>

#include "client/events/in_game_event_manager.h"
#include "core/events/unpushed_logic_events.h"
#include "engine/prefs/player_prefs.h"
#include "logic/progression/tutorial_quest_module.h"

namespace cairn {
namespace {

// Empty text counts as blank too, since all_of is true for an empty range. The parameter is
// unsigned char because isspace is undefined for negative values.
bool IsBlankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

bool TutorialsSaver::IsFirstPlayerLaunch() const { return prefs_->GetInt(FirstTutorialLaunch, 0) != 0; }
void TutorialsSaver::SetFirstPlayerLaunch(bool value) { prefs_->SetInt(FirstTutorialLaunch, value ? 1 : 0); }
bool TutorialsSaver::IsCompleted() const { return prefs_->GetInt(TutorialCompletedKey, 0) != 0; }
void TutorialsSaver::SetCompleted(bool value) { prefs_->SetInt(TutorialCompletedKey, value ? 1 : 0); }
bool TutorialsSaver::IsMaterialAnimated() const { return prefs_->GetInt(AnimatedMaterialKey, 1) != 0; }
void TutorialsSaver::SetMaterialAnimated(bool value) { prefs_->SetInt(AnimatedMaterialKey, value ? 1 : 0); }
bool TutorialsSaver::IsWeaponSpawned() const { return prefs_->GetInt(WeaponSpawnedTutorialKey, 0) != 0; }
void TutorialsSaver::SetWeaponSpawned(bool value) { prefs_->SetInt(WeaponSpawnedTutorialKey, value ? 1 : 0); }

std::string TutorialsSaver::ExceptionCase() const { return prefs_->GetString(ExceptionCaseTutorialKey, ""); }
void TutorialsSaver::SetExceptionCase(std::string_view list) { prefs_->SetString(ExceptionCaseTutorialKey, list); }

bool TutorialsSaver::IsTutorialCompleted(std::string_view id) const {
  return prefs_->HasKey(id) && prefs_->GetInt(id, 0) != 0;
}
bool TutorialsSaver::IsTutorialCompleted(const TutorialItem& item) const { return IsTutorialCompleted(item.Id); }
void TutorialsSaver::SetTutorialValue(std::string_view id, bool value) { prefs_->SetInt(id, value ? 1 : 0); }

bool TutorialsSaver::AllStartConditionsMet(const TutorialItem& item) const {
  for (const std::string& id : item.NeededId) {
    if (!IsTutorialCompleted(id)) return false;
  }
  return true;
}

// The text "a b " gives "a", "b" and an empty piece, and an empty text gives a single empty piece,
// so the result has at least one element.
std::vector<std::string> TutorialsSaver::GetExceptionCaseData() const {
  const std::string list = ExceptionCase();
  std::vector<std::string> pieces;
  std::string::size_type from = 0;
  for (;;) {
    const std::string::size_type blank = list.find(' ', from);
    if (blank == std::string::npos) {
      pieces.push_back(list.substr(from));
      return pieces;
    }
    pieces.push_back(list.substr(from, blank - from));
    from = blank + 1;
  }
}

// Compares whole pieces, so "step1" is not found in a list that holds just "step10".
bool TutorialsSaver::IsContainsInExceptionCase(std::string_view id) const {
  const std::vector<std::string> pieces = GetExceptionCaseData();
  return std::find(pieces.begin(), pieces.end(), id) != pieces.end();
}

void TutorialsSaver::SetNewExceptionCaseData(const std::vector<std::string>& ids) {
  std::string list;
  for (const std::string& id : ids) {
    if (!id.empty()) list += id + " ";
  }
  SetExceptionCase(list);
}

// New ids go straight onto the stored text, which therefore has to end in a blank already: "a "
// with the ids b and a becomes "a b ". Without that blank, two ids would run together.
void TutorialsSaver::AddToExceptionCaseTutorialWithId(const List<std::string>& ids) {
  const std::vector<std::string> pieces = GetExceptionCaseData();
  std::string list = ExceptionCase();
  for (const std::string& id : ids) {
    if (std::find(pieces.begin(), pieces.end(), id) == pieces.end()) list += id + " ";
  }
  SetExceptionCase(list);
}

// Empty pieces go first, so an empty id finds nothing. Taking a from "a b a " leaves "b a ".
void TutorialsSaver::RemoveFromExceptionCaseTutorialWithId(std::string_view id) {
  std::vector<std::string> pieces = GetExceptionCaseData();
  std::erase(pieces, std::string());
  auto it = std::find(pieces.begin(), pieces.end(), id);
  if (it == pieces.end()) return;
  pieces.erase(it);
  SetNewExceptionCaseData(pieces);
}

// Taking b from "a b c " leaves "a c ". A text with its usual closing blank yields an empty piece,
// so it is written back even when no id matched, with the same content.
void TutorialsSaver::RemoveFromExceptionCaseTutorialCases(const List<std::string>& ids) {
  if (ids.empty() || ExceptionCase().empty()) return;
  std::vector<std::string> kept;
  bool dropped = false;
  for (const std::string& piece : GetExceptionCaseData()) {
    if (piece.empty() || std::find(ids.begin(), ids.end(), piece) != ids.end()) {
      dropped = true;
    } else {
      kept.push_back(piece);
    }
  }
  if (dropped) SetNewExceptionCaseData(kept);
}

void TutorialsSaver::ClearExceptionCase() { SetExceptionCase(""); }

// The flag's key is the analytics id plus the suffix: the id "x" is remembered under
// "x_analyticsPushed", apart from the step's completion flag. An inactive item returns before the
// flag is set, so it can still report once it is active.
void TutorialsSaver::PushAnalyticEvent(const TutorialItem& item, CompletedType type, InGameEventManager* events) {
  if (IsBlankText(item.AnalyticTutorialId) || !item.IsActive) return;
  const std::string key = item.AnalyticTutorialId + AnalyticsPushedSuffix;
  if (prefs_->GetInt(key, 0) != 0) return;
  if (events != nullptr) events->PushEvent(TutorialAnalyticsCompletedEvent{item.AnalyticTutorialId, type});
  prefs_->SetInt(key, 1);
}

}  // namespace cairn
