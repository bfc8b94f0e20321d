/*
 * Places the player and the player's motorcycle in a location and turns the points into map
 * records. Spawning runs through SpawnOnPoint, which copies a template to the point; the
 * motorcycle path first asks the game core for the motorcycle's id, finds its settings, and uses
 * their prefab name as the template. The game core must be initialized before a motorcycle or
 * player is spawned, or the call throws std::logic_error. A missing player template gives a null
 * result, while a missing motorcycle throws.
 */
#include "client/character/components/spawn_points.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/navigation.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/locations/motorcycle_module.h"

namespace cairn {
namespace {

// The farthest a point looks for the navigation mesh when it settles onto it.
constexpr float kGroundSearchDistance = 2147483648.0f;

// The one gate to the shared commands: callers get a usable reference or an exception, and so need
// no null check of their own.
Commands& ReadyFacade(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) throw std::logic_error("spawn point: the game core is not ready");
  return core->SharedLogicCommands();
}

// Wraps an angle into 0 up to but not including 360. fmod keeps the sign of its input, so -90
// stays -90 and then becomes 270, while 725 becomes 5.
float Degrees0To360(float angle) {
  float wrapped = std::fmod(angle, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // Adding 360 to a tiny negative angle can round to exactly 360 in float, which would fall
  // outside the range, so it becomes 0.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

SharedVector3 Shared(engine::Vector3 v) { return SharedVector3::FromFloats(v.x, v.y, v.z); }
SharedVector3 SharedAngles(engine::Vector3 euler) {
  return SharedVector3::FromFloats(Degrees0To360(euler.x), Degrees0To360(euler.y), Degrees0To360(euler.z));
}

}  // namespace

// ---- SpawnPoint ----

engine::GameObject* SpawnPoint::SpawnOnPoint(const std::string& templateName) {
  engine::World& world = GetWorld();
  // Load returns null when the name gives no scene object; the caller decides whether that is an
  // error.
  const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(templateName);
  if (original == nullptr) return nullptr;
  return &world.Instantiate(*original, GetTransform().Position(), GetTransform().Rotation());
}

void SpawnPoint::GroundPoint() {
  engine::Transform& self = GetTransform();
  // When no mesh point is found, the point stays where it was.
  if (const auto hit = engine::Navigation::Of(GetWorld()).SamplePosition(self.Position(), kGroundSearchDistance, engine::kAllAreas)) {
    self.SetPosition(hit->Position);
  }
}

// Hands back the object as the result and its motorcycle component through the parameter, so a
// caller can seat the player without a second lookup. The component is not null when the call
// returns normally.
engine::GameObject& SpawnPoint::SpawnPlayerMotorcycle(IPlayerMotorcycle*& motorcycle) {
  engine::World& world = GetWorld();
  Commands& commands = ReadyFacade(world);
  const WithIdItemHashName id = MemberOf<MotorcycleModuleCmd>(commands)->GetPlayerMotorcycleID();
  const MotorcycleSettings* settings = nullptr;
  if (!GameCore::Instance(world)->GetDefinitions()->TryGetValue(id.Value, settings)) throw std::runtime_error("spawn point: the player has no motorcycle to spawn");
  engine::GameObject* made = SpawnOnPoint(settings->PrefabName);
  if (made == nullptr) throw std::runtime_error("spawn point: no motorcycle template \"" + settings->PrefabName + "\"");
  motorcycle = made->GetComponent<IPlayerMotorcycle>();
  if (motorcycle == nullptr) {
    // The copy is already in the world at this point, so it is destroyed before the throw;
    // otherwise a failed spawn would leave a stray object behind.
    world.Destroy(*made);
    throw std::runtime_error("spawn point: the motorcycle template \"" + settings->PrefabName + "\" has no motorcycle");
  }
  // The id is bound only once the component is known to exist, and before the caller sees the
  // object.
  motorcycle->Init(id.Value);
  return *made;
}

// ---- PlayerSpawnPoint ----

PlayerSpawnPoint::PlayerSpawnPoint(const PlayerSpawnPoint& original)
    : SpawnPoint(original),
      IsFromSubLoc(original.IsFromSubLoc),
      CanSpawnMotorcycle(original.CanSpawnMotorcycle),
      _motorcycleSpawnPoint(original._motorcycleSpawnPoint) {}

engine::GameObject* PlayerSpawnPoint::Spawn(bool isMotorcycleOnLocation) {
  engine::GameObject* player = SpawnOnPoint(_playerPrefabName);
  // Forgets the motorcycle of an earlier spawn, so SpawnedMotorcycle reads empty if this spawn
  // makes none. The earlier object itself is not destroyed here.
  motorcycle_.Reset();
  Commands& commands = ReadyFacade(GetWorld());
  // Both the location and the point must agree to a motorcycle. If either says no, the player's
  // on-motorcycle state is switched off and only the character is spawned.
  if (!isMotorcycleOnLocation || !CanSpawnMotorcycle) {
    MemberOf<MotorcycleModuleCmd>(commands).SetPlayerOnMotorcycleState(false);
    return player;
  }
  IPlayerMotorcycle* motorcycle = nullptr;
  engine::GameObject& made = SpawnPlayerMotorcycle(motorcycle);
  motorcycle_ = made;
  // With a separate motorcycle point the vehicle is moved there and nobody is seated. Without one
  // it stands on the player's own point, where the character is too, so the player is put on it at
  // once.
  if (engine::Transform* point = _motorcycleSpawnPoint.Get()) {
    made.GetTransform().SetPosition(point->Position());
    made.GetTransform().SetEulerAngles(point->EulerAngles());
  } else {
    made.GetTransform().SetPosition(GetTransform().Position());
    made.GetTransform().SetEulerAngles(GetTransform().EulerAngles());
    // The player template may have failed to load; the motorcycle then stands without a rider and
    // the caller gets null.
    if (player != nullptr) motorcycle->SeatPlayerImmediately(*player);
  }
  return player;
}

void PlayerSpawnPoint::CreateMotorcyclePoint(engine::Vector3 position, engine::Vector3 rotation) {
  // An existing point wins: the new position and rotation are ignored, so repeated calls do not
  // add more children.
  if (_motorcycleSpawnPoint.Get() != nullptr) return;
  engine::GameObject& point = GetWorld().CreateObject(kMotorcyclePointName, &GetTransform());
  point.GetTransform().SetPosition(position);
  point.GetTransform().SetEulerAngles(rotation);
  _motorcycleSpawnPoint = point.GetTransform();
}

PlayerSpawnPointDef PlayerSpawnPoint::GetData() const {
  PlayerSpawnPointDef def;
  def.IsFromSubLocPoint = IsFromSubLoc;
  def.CanSpawnMotorcyclePoint = CanSpawnMotorcycle;
  def.SpawnPosition = Shared(GetTransform().Position());
  def.SpawnRotation = SharedAngles(GetTransform().EulerAngles());
  // Without a motorcycle point, the record's motorcycle position and rotation keep their default
  // values.
  if (const engine::Transform* point = _motorcycleSpawnPoint.Get()) {
    def.MotorcycleSpawnPosition = Shared(point->Position());
    def.MotorcycleSpawnRotation = SharedAngles(point->EulerAngles());
  }
  return def;
}

// ---- MotorcycleHomePoint ----

engine::GameObject& MotorcycleHomePoint::Spawn() {
  // The component is needed only to satisfy the call; nobody is seated at home, so it is dropped.
  IPlayerMotorcycle* motorcycle = nullptr;
  return SpawnPlayerMotorcycle(motorcycle);
}

MotorcycleHomePointDef MotorcycleHomePoint::GetData() const {
  return MotorcycleHomePointDef{Shared(GetTransform().Position()), SharedAngles(GetTransform().EulerAngles())};
}

}  // namespace cairn
