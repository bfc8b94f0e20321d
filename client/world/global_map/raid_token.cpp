/*
 * Places a walking token on its route from the logic's remaining time, recomputed each frame, so
 * no distance travelled is stored. Setup looks up the definitions and builds the route; until it
 * has run, the location id is empty, the time left reads 0 and Update moves nothing.
 * RefreshPosition decides whether the token walks or has finished, Update moves it and ends the
 * walk, and LateUpdate keeps the label and hides the object once the location is active. The road
 * point methods at the end maintain a separate graph of links and share no state with the token.
 */
#include "client/world/global_map/raid_token.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "client/core/core_reach.h"
#include "client/character/components/way_notifier.h"
#include "client/core/game_core.h"
#include "client/ui/global_map/global_map_ui_helper.h"
#include "client/world/global_map/global_map_content.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/defs/definitions.h"
#include "engine/math/math_text.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/locations_generator_module.h"

namespace cairn::global_map {

float RaidToken::PathFraction(int64_t timeLeftMs, int64_t delayMs) {
  // A missing location definition also arrives here as a delay of 0, which puts the token at the
  // end of its route.
  if (delayMs <= 0) return 1.0f;
  // With 15000 ms left of 60000 the result is 0.75. More time left than the delay makes this
  // negative, and the clamp holds it at 0.
  const double t = 1.0 - static_cast<double>(timeLeftMs) / static_cast<double>(delayMs);
  return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

// Measures the whole route, then uses up the wanted length segment by segment. For segments of 3
// and 4 units and a fraction of 0.5, 3.5 units are wanted: the first segment takes 3, and the
// remaining 0.5 lies 0.125 of the way along the second.
engine::Vector3 RaidToken::PointAlongPath(const std::vector<engine::Vector3>& corners, float fraction,
                                          engine::Vector3* direction) {
  if (corners.empty()) return {};
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) total += engine::Vector3::Distance(corners[i - 1], corners[i]);
  float left = total * std::clamp(fraction, 0.0f, 1.0f);
  for (size_t i = 1; i < corners.size(); ++i) {
    const float length = engine::Vector3::Distance(corners[i - 1], corners[i]);
    // Set before the return below, so it describes the segment the point lies on. With fewer than
    // two corners it is left untouched.
    if (direction != nullptr) *direction = corners[i] - corners[i - 1];
    // The last segment is accepted even if rounding leaves slightly more than its length, and the
    // cap at 1 stops an overshoot. A segment of zero length returns its corner instead of dividing
    // by zero.
    if (left <= length || i + 1 == corners.size()) {
      return length > 0.0f ? engine::Vector3::Lerp(corners[i - 1], corners[i], std::min(1.0f, left / length)) : corners[i];
    }
    left -= length;
  }
  return corners.front();
}

AreaLocation* RaidToken::Island() const { return island_.Get(); }
AreaLocation* RaidToken::Target() const { return target_.Get(); }

// Having no commands or no location id gives the same 0 as a finished delay, so callers treat both
// as nothing left to wait for.
int64_t RaidToken::TimeLeft() const {
  Commands* cmd = reach::Facade(GetWorld());
  if (cmd == nullptr || locationId_.empty()) return 0;
  return MemberOf<LocationsGeneratorModuleCmd>(*cmd)->GetRemainingTimeBeforeSpawn(LocationItemHashName(locationId_)).Value;
}

void RaidToken::Setup(const std::string& locationId, AreaLocation* areaLocation, AreaLocation* locationToMove) {
  engine::World& world = GetWorld();
  locationId_ = locationId;
  island_ = areaLocation;
  target_ = locationToMove;
  GameCore* core = GameCore::Instance(world);
  const Definitions* defs = core != nullptr ? core->GetDefinitions().get() : nullptr;
  location_ = defs != nullptr ? defs->Get<Location>(std::string_view(locationId)) : nullptr;
  const GlobalMapAreaLocation* record = nullptr;
  if (defs != nullptr) {
    for (const GlobalMapAreaLocation* candidate : defs->GetAll<GlobalMapAreaLocation>()) {
      if (candidate->LocationId == locationId) {
        record = candidate;
        break;
      }
    }
  }
  // Cleared first so that a repeated Setup without a record or a start position cannot keep the
  // previous route.
  corners_.clear();
  if (record != nullptr) {
    const std::optional<engine::Vector3> start = GlobalMapTool::ParseRaidPosition(record->StartRaidPositionRaw);
    const engine::Vector3 end{record->Position.X, record->Position.Y, record->Position.Z};
    if (start) {
      world.Log().Log("Calculating positions " + engine::ToString(end) + " " + engine::ToString(*start));
      corners_ = RaftMover::CalcPath(world, *start, end).Corners();
    }
  }
  RefreshPosition();
  // The way to the island it walks to, drawn as an enemy's.
  if (AreaLocation* target = target_.Get()) {
    // An existing notifier is reused, so calling Setup again does not stack a second one on the
    // object.
    ToTargetWayNotifier* way = GetComponent<ToTargetWayNotifier>();
    if (way == nullptr) way = &GetGameObject().AddComponent<ToTargetWayNotifier>();
    way->Setup(target->GetTransform(), WayNotifier::Type::EnemyGm);
    way->Play();
  }
}

// Only switches the state; the position itself is written by the next Update.
void RaidToken::RefreshPosition() {
  if (TimeLeft() > 0) {
    moving_ = true;
    return;
  }
  moving_ = false;
  EndPath();
}

void RaidToken::EndPath() {
  Commands* cmd = reach::Facade(GetWorld());
  if (cmd == nullptr) return;
  // The spawn command takes no id, so it is not limited to this token's location. It is sent only
  // when the generator reports that something can spawn.
  auto& generator = MemberOf<LocationsGeneratorModuleCmd>(*cmd);
  if (generator->CanSpawnAnyDelayedLocation()) generator.SpawnDelayedLocations();
}

void RaidToken::Update() {
  // A negative value means no countdown is running. Crossing below zero triggers one refresh and
  // leaves the countdown off.
  if (resumeIn_ >= 0.0f) {
    resumeIn_ -= GetWorld().Time().DeltaTime();
    if (resumeIn_ < 0.0f) RefreshPosition();
  }
  if (!moving_ || corners_.empty()) return;
  const int64_t left = TimeLeft();
  if (left < 1) {
    // Cleared before EndPath so that later frames stop at the check above and do not repeat the
    // request.
    moving_ = false;
    EndPath();
    return;
  }
  const int64_t delay = location_ != nullptr ? location_->ActivationDelay : 0;
  engine::Vector3 direction;
  GetTransform().SetPosition(PointAlongPath(corners_, PathFraction(left, delay), &direction));
  // A zero-length segment has no heading, so the previous rotation is kept.
  if (direction.SqrMagnitude() > 0.0f) GetTransform().LookAt(GetTransform().Position() + direction);
}

void RaidToken::LateUpdate() {
  engine::World& world = GetWorld();
  Commands* cmd = reach::Facade(world);
  if (cmd != nullptr && !locationId_.empty() &&
      MemberOf<LocationsGeneratorModuleCmd>(*cmd)->IsLocationActive(LocationItemHashName(locationId_))) {
    if (auto* way = GetComponent<ToTargetWayNotifier>()) way->Pause();
    GetGameObject().SetActive(false);
    return;
  }
  engine::Text* label = _remainingTime.Get();
  if (label == nullptr) return;
  const int64_t left = TimeLeft();
  label->SetText(left == 0 ? std::string() : ui::GlobalMapUiHelper::GetTimerText(world, left));
  // The label's parent is turned, not the label itself; a label without a parent keeps its
  // rotation.
  if (engine::Transform* parent = label->GetTransform().Parent()) {
    parent->LookAt(ui::GlobalMapUiHelper::GetLookAtPosition(world, GetTransform()));
  }
}

void RaidToken::OnApplicationPause(bool paused) {
  // Update runs this delay down. A further return from pause restarts it, and entering a pause
  // changes nothing.
  if (!paused) resumeIn_ = 0.2f;
}

// ---- road points ----

std::vector<int> RoadPoint::GetTransitionIndexes() const {
  std::vector<int> ids;
  for (const auto& ref : _transitions) {
    // Empty references are skipped, so the result can be shorter than the link list; a link held
    // twice gives its id twice.
    if (const RoadPoint* point = ref.Get()) ids.push_back(point->Id);
  }
  return ids;
}

void RoadPoint::AddTransition(RoadPoint& to) {
  to._transitions.emplace_back(this);
  _transitions.emplace_back(&to);
}

void RoadPoint::SetupAsNew(RoadPoint& from, int id) {
  _transitions.clear();
  Id = id;
  AddTransition(from);
}

void RoadPoint::SetupAsNew(int id) {
  _transitions.clear();
  Id = id;
}

// These links go one way: unlike AddTransition, the listed points get no link back.
void RoadPoint::Setup(int id, const std::vector<RoadPoint*>& points) {
  Id = id;
  _transitions.clear();
  for (RoadPoint* point : points) _transitions.emplace_back(point);
}

}  // namespace cairn::global_map
