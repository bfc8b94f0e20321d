#pragma once
// Recording fakes of the player character's seams (client/character/player_seams.h): the death
// pop-up keeps the keys it was shown with, the other-storage window is open as a test says, a
// boss arena answers the corpse point it is given, and the location-leave component says whether
// the player stands over a leave zone and where it last stood outside one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/character/player_seams.h"
#include "engine/scene/component.h"

namespace cairn::testsupport {

class RecordingDeathPopUp final : public IDeathPopUp {
 public:
  void Show(const std::string& deathCauseKey) override { Shown.push_back(deathCauseKey); }
  std::vector<std::string> Shown;
};

class FakeOtherStorageWindow final : public IOtherStorageWindow {
 public:
  bool IsOpen() const override { return Open; }
  bool Open = false;
};

class FakeArenaCorpsePoint final : public engine::Behaviour, public IArenaCorpsePoint {
 public:
  std::optional<engine::Vector3> ActiveCorpsePosition() const override { return Corpse; }
  std::optional<engine::Vector3> Corpse;
};

class FakeLocationLeave final : public engine::Behaviour, public ILocationLeave {
 public:
  bool IsOverLeaveZone() override {
    ++Asked;
    return OverZone;
  }
  engine::Vector3 LastPositionOutsideZones() const override { return LastOutside; }
  bool OverZone = false;
  engine::Vector3 LastOutside;
  int Asked = 0;
};

// Hands the world fresh recording screens and returns them.
struct PlayerSeamFakes {
  explicit PlayerSeamFakes(engine::World& world) {
    PlayerSeams& seams = PlayerSeams::Of(world);
    seams.DeathPopUp = DeathPopUp;
    seams.OtherStorageWindow = OtherStorage;
  }
  std::shared_ptr<RecordingDeathPopUp> DeathPopUp = std::make_shared<RecordingDeathPopUp>();
  std::shared_ptr<FakeOtherStorageWindow> OtherStorage = std::make_shared<FakeOtherStorageWindow>();
};

}  // namespace cairn::testsupport
