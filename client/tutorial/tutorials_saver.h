#pragma once
// The tutorial's progress on the device: a completion flag per step (under the step's id), a few
// global flags, the list of steps to redo after an interruption, and a flag per analytics id that
// its report was sent. All of it lives in the player preferences, never in the game's state, and
// is read and written at once (nothing is cached).
//
//   TutorialsSaver saver(world.App().Prefs());
//   if (saver.AllStartConditionsMet(item)) ...
//   saver.AddToExceptionCaseTutorialWithId(item.ExceptionCase);
//
// The exception-case list is one text of step ids, each followed by one blank; split at every
// blank it ends in an empty element, which readers skip. Booleans are stored as 1 and 0 and read
// true for any non-zero value.

#include <string>
#include <string_view>
#include <vector>

#include "core/records/value_types.h"

namespace cairn {

class InGameEventManager;
class TutorialItem;
enum class CompletedType : int32_t;
namespace engine {
class PlayerPrefs;
}

class TutorialsSaver {
 public:
  static constexpr const char* FirstTutorialLaunch = "firstTutorialLaunch";
  static constexpr const char* TutorialCompletedKey = "TutorialCompleted";
  static constexpr const char* AnimatedMaterialKey = "AnimatedMaterial";
  static constexpr const char* WeaponSpawnedTutorialKey = "weaponSpawned";
  static constexpr const char* ExceptionCaseTutorialKey = "exceptionCaseTutorial";
  static constexpr const char* AnalyticsPushedSuffix = "_analyticsPushed";

  explicit TutorialsSaver(engine::PlayerPrefs& prefs) : prefs_(&prefs) {}

  bool IsFirstPlayerLaunch() const;
  void SetFirstPlayerLaunch(bool value);
  bool IsCompleted() const;
  void SetCompleted(bool value);
  // Read true when absent: the path line scrolls unless a low graphics level switched it off.
  bool IsMaterialAnimated() const;
  void SetMaterialAnimated(bool value);
  bool IsWeaponSpawned() const;
  void SetWeaponSpawned(bool value);

  std::string ExceptionCase() const;
  void SetExceptionCase(std::string_view list);

  // The key exists and holds a non-zero integer.
  bool IsTutorialCompleted(std::string_view id) const;
  bool IsTutorialCompleted(const TutorialItem& item) const;
  void SetTutorialValue(std::string_view id, bool value);
  // Every needed step is completed (true for none).
  bool AllStartConditionsMet(const TutorialItem& item) const;

  // Split at every blank, empty elements kept.
  std::vector<std::string> GetExceptionCaseData() const;
  bool IsContainsInExceptionCase(std::string_view id) const;
  // Each non-empty id followed by one blank, in order.
  void SetNewExceptionCaseData(const std::vector<std::string>& ids);
  // Appends each id not on the list yet (the list read once, before any is added).
  void AddToExceptionCaseTutorialWithId(const List<std::string>& ids);
  // Takes the first occurrence off; writes nothing when the id is absent.
  void RemoveFromExceptionCaseTutorialWithId(std::string_view id);
  // Keeps the non-empty elements not given; writes back when anything (an empty element too)
  // was dropped. Nothing for no ids or an empty list.
  void RemoveFromExceptionCaseTutorialCases(const List<std::string>& ids);
  void ClearExceptionCase();

  // Reports the item's analytics id once per device history (passed or skipped, whichever comes
  // first); nothing for an inactive item or one without an analytics id.
  void PushAnalyticEvent(const TutorialItem& item, CompletedType type, InGameEventManager* events);

 private:
  engine::PlayerPrefs* prefs_;
};

}  // namespace cairn
