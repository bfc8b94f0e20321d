/*
 * Makes the motorcycle work as a ridden vehicle: its physics, getting on and off, the bag, the
 * fuel and the template it is built from. Motorcycle holds the ride state and steps through timed
 * routines in Update; it switches MotorcycleMover on once the rider is seated and off before the
 * bike is stopped for dismounting. The mover turns input into forces, the get-out checker tells
 * whether the dismount place is free, and the fuel user scales the mover's force by the charge
 * left. BuildMotorcycleTemplate creates these parts and links them by reference, and
 * InstallMotorcycleContent registers it for each model name.
 */
#include "client/world/transport/motorcycle.h"

#include <cmath>
#include <limits>
#include <set>
#include <span>
#include <utility>

#include "client/core/core_subscriptions.h"
#include "client/core/core_reach.h"
#include "client/character/character_die_controller.h"
#include "client/character/animation/animation_switchers.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/objects/object_windows.h"
#include "client/world/transport/motorcycle_views.h"
#include "client/character/components/aiming_target.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/locations/motorcycle_module.h"

namespace cairn {
namespace {

// Without an event manager the event is dropped, so callers can push without checking the core.
template <class E>
void Push(engine::World& world, const E& e) {
  if (InGameEventManager* events = reach::Events(world)) events->PushEvent(e);
}

// A HUD window that cannot be obtained leaves the state unset; the ride itself goes on.
void SetHud(engine::World& world, ui::HUDViewState state) {
  if (auto* hud = ui::WindowByKey<ui::HUDView>(world, ui::window_keys::kHUDView, "the motorcycle")) hud->SetState(state);
}

// The frame's game time in milliseconds, kept whole-frame exact: truncating each frame would
// stretch every wait by the frames' fractions.
double FrameMs(engine::World& world) { return static_cast<double>(world.Time().DeltaTime()) * 1000.0; }

// Appends then to the handler chain in slot.
void Chain(std::function<void()>& slot, std::function<void()> then) {
  // The old handler is copied into the new one before slot is overwritten, so it runs first. An
  // empty slot is allowed.
  slot = [before = slot, then = std::move(then)] {
    if (before) before();
    then();
  };
}

}  // namespace

// ---- MotorcycleMover ----

MotorcycleMover::MotorcycleMover(const MotorcycleMover& original)
    : engine::Behaviour(original),
      _rigidbody(original._rigidbody),
      _centerOfMass(original._centerOfMass),
      _moveForwardForce(original._moveForwardForce),
      _moveBackForce(original._moveBackForce),
      _rotationForce(original._rotationForce),
      _stopTime(original._stopTime) {}

// The marker's local position is unscaled, so it is multiplied by the bike's scale: a height of
// 0.3 at scale 2 becomes 0.6. This fits a marker that is a direct child of the bike, as the
// template makes it. Without body or marker the body's own centre stays.
void MotorcycleMover::Awake() {
  engine::Rigidbody* body = _rigidbody.Get();
  const engine::Transform* centre = _centerOfMass.Get();
  if (body == nullptr || centre == nullptr) return;
  const engine::Vector3 local = centre->LocalPosition();
  const engine::Vector3 scale = GetTransform().LocalScale();
  body->SetCenterOfMass({local.x * scale.x, local.y * scale.y, local.z * scale.z});
}

// Squared units per second, so limits compared with it must be squared too: a speed of 2 gives 4.
// Without a body the bike counts as standing.
float MotorcycleMover::GetSqrMoveSpeed() const {
  const engine::Rigidbody* body = _rigidbody.Get();
  return body != nullptr ? body->Velocity().SqrMagnitude() : 0.0f;
}

// The threshold is the smallest positive normal float, so practically any deflection of either
// axis counts. Whether the mover is activated plays no part; callers check that themselves.
bool MotorcycleMover::IsInputActive() const {
  const engine::Input& input = engine::Input::Of(GetWorld());
  const float least = std::numeric_limits<float>::min();
  return std::abs(input.GetAxis("Horizontal")) > least || std::abs(input.GetAxis("Vertical")) > least;
}

engine::Quaternion MotorcycleMover::UprightInertiaRotation(engine::Quaternion current) {
  return engine::Quaternion::Euler(0.0f, current.y, 0.0f);
}

// Compares the two vectors on the ground plane, leaving height out. A forward of (0, 0, 1) with a
// velocity of (0, 0, -3) gives 180 degrees, hence Back. When either vector has almost no length
// there is no meaningful angle, and the result is Forward.
MotorcycleMover::MoveDirection MotorcycleMover::DirectionOf(engine::Vector3 forward, engine::Vector3 velocity) {
  const engine::Vector2 f{forward.x, forward.z};
  const engine::Vector2 v{velocity.x, velocity.z};
  const float lengths = f.SqrMagnitude() * v.SqrMagnitude();
  const float angle = lengths < 1e-30f ? 0.0f : engine::Vector2::Angle(f, v);
  return angle < 90.0f ? MoveDirection::Forward : MoveDirection::Back;
}

// Runs on the physics step because it adds impulses. A deactivated mover reads both axes as zero
// but still raises OnMove and OnRotate, so listeners can follow a bike that is rolling out.
void MotorcycleMover::FixedUpdate() {
  engine::Rigidbody* body = _rigidbody.Get();
  if (body == nullptr) return;
  const engine::Input& input = engine::Input::Of(GetWorld());
  const float vertical = _isActivate ? input.GetAxis("Vertical") : 0.0f;
  // The sign of the axis picks the force. With the template's values and a multiplier of 1, full
  // throttle gives 1 * 0.2 = 0.2 along the bike's forward axis, and half reverse gives -0.5 * 0.12
  // = -0.06.
  body->AddRelativeForce({0.0f, 0.0f, _moveMultiplier * vertical * (vertical > 0.0f ? _moveForwardForce : _moveBackForce)},
                         engine::ForceMode::Impulse);
  const engine::Vector3 velocity = body->Velocity();
  // The second argument is the squared speed, height included, while the direction is judged on
  // the ground plane alone.
  OnMove.Raise(DirectionOf(GetTransform().Forward(), velocity), velocity.SqrMagnitude());

  const float horizontal = _isActivate ? input.GetAxis("Horizontal") : 0.0f;
  body->AddRelativeTorque({0.0f, _moveMultiplier * horizontal * _rotationForce, 0.0f}, engine::ForceMode::Impulse);
  const engine::Vector3 spin = body->AngularVelocity();
  // No spin at all is reported as Left, so listeners need the squared magnitude to tell turning
  // from standing still.
  OnRotate.Raise(spin.y > 0.0f ? RotationDirection::Right : RotationDirection::Left, spin.SqrMagnitude());

  body->SetInertiaTensorRotation(UprightInertiaRotation(body->InertiaTensorRotation()));
}

void MotorcycleMover::Update() {
  const bool inputActive = IsInputActive();
  // Start and stop are raised on the change of input, found by comparing with the previous frame.
  // An axis held for a hundred frames gives one OnMoveStart and, when it is released, one
  // OnMoveStop.
  if (_isActivate) {
    if (inputActive && !_lastInputActiveState) OnMoveStart.Raise();
    if (!inputActive && _lastInputActiveState) OnMoveStop.Raise();
  } else if (_lastInputActiveState) {
    OnMoveStop.Raise();
  }
  _lastInputActiveState = inputActive;

  // The countdown does not depend on activation. The bike deactivates the mover just before it
  // calls Stop, and the wait still has to end.
  if (!stopping_) return;
  stopLeftMs_ -= FrameMs(GetWorld());
  if (stopLeftMs_ > 0) return;
  stopping_ = false;
  // The callback is moved out and the fields are cleared before it is called, so that it may call
  // Stop again without its new wait and callback being wiped here. It runs ahead of the OnStop
  // listeners.
  std::function<void()> done = std::move(stopDone_);
  stopDone_ = nullptr;
  if (done) done();
  OnStop.Raise();
}

// The bike stands still at once; the stop time merely delays the callback and OnStop. A second
// call during the wait starts the wait afresh and replaces the earlier callback, which is then not
// called.
void MotorcycleMover::Stop(std::function<void()> done) {
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
  stopping_ = true;
  // Seconds become whole milliseconds, the fraction being cut off: 1.5 gives 1500. The remaining
  // time itself is kept as a double, so the frames' fractions are not lost.
  stopLeftMs_ = static_cast<double>(static_cast<int64_t>(_stopTime * 1000.0f));
  stopDone_ = std::move(done);
}

// ---- MotorcycleGetOutChecker ----

bool MotorcycleGetOutChecker::HasContacts() {
  // A collider destroyed inside the volume sends no exit: its dead reference no longer blocks.
  std::erase_if(_contacts, [](const engine::Ref<engine::Collider>& contact) { return contact.Get() == nullptr; });
  return !_contacts.empty();
}

void MotorcycleGetOutChecker::OnTriggerEnter(engine::Collider& other) {
  // The rider's own shapes and other trigger volumes never block the dismount place.
  if (other.IsTrigger() || other.GetGameObject().GetComponent<PlayerController>() != nullptr) return;
  // One entry is added per enter, and OnTriggerExit takes one away, so the list mirrors the
  // colliders inside the volume at present.
  _contacts.emplace_back(&other);
}

void MotorcycleGetOutChecker::OnTriggerExit(engine::Collider& other) {
  for (auto it = _contacts.begin(); it != _contacts.end(); ++it) {
    if (it->Get() == &other) {
      // Erasing invalidates the iterator, so the method has to return here and not go on with the
      // loop.
      _contacts.erase(it);
      return;
    }
  }
}

// ---- MotorcycleInteractionPoint ----

void MotorcycleInteractionPoint::Using(AnimatorSyncContext&, bool, User::UseID) {
  // A use begins and ends within this one call: StopUseEvent follows straight after the use is
  // raised, with no time spent holding the button.
  RaiseStartUse(proceedTimer_);
  RaiseUse();
  Push(GetWorld(), StopUseEvent{});
}

// ---- Motorcycle ----

Motorcycle::Motorcycle(const Motorcycle& original)
    : engine::Behaviour(original),
      _mover(original._mover),
      _bagInteractionPoint(original._bagInteractionPoint),
      _driveInteractionPoint(original._driveInteractionPoint),
      _checker(original._checker),
      _navMeshObstacle(original._navMeshObstacle),
      _drivePoint(original._drivePoint),
      _getOutPoint(original._getOutPoint),
      _speedValueForGetOut(original._speedValueForGetOut) {}

Motorcycle::~Motorcycle() {
  // A player that is already gone took its death event along, so there is nothing to disconnect in
  // that case.
  if (PlayerController* player = _player.Get()) {
    // The player's death no longer reaches a bike that is gone; the others listening stay.
    if (CharacterDieController* death = player->GetCharacterDieController()) death->OnDie.Remove(dieConnection_);
  }
}

PlayerController* Motorcycle::Player() const { return _player.Get(); }

void Motorcycle::OnEnable() {
  if (MotorcycleInteractionPoint* bag = _bagInteractionPoint.Get()) {
    // The handler from before chaining is kept so that OnDisable can put it back. Without that,
    // each disable and enable would add another link, and after two rounds one use would open the
    // bag several times.
    chainedBagUse_ = bag->OnUse();
    std::function<void()> use = chainedBagUse_;
    // The handler holds a bare this, so it must be taken off the point in OnDisable before the
    // bike goes.
    Chain(use, [this] { ShowInventory(); });
    bag->SetOnUse(std::move(use));
  }
  if (MotorcycleInteractionPoint* drive = _driveInteractionPoint.Get()) {
    chainedDriveUse_ = drive->OnUse();
    std::function<void()> use = chainedDriveUse_;
    Chain(use, [this] { StartDrive(); });
    drive->SetOnUse(std::move(use));
  }
  reach::Subscribe<&Motorcycle::OnMotorcycleGetOutButtonClick>(*this, subscribed_);
}

void Motorcycle::OnDisable() {
  // Restores what was there before OnEnable. When nothing was, User::NoUse() takes its place
  // instead of an empty function.
  if (MotorcycleInteractionPoint* bag = _bagInteractionPoint.Get()) bag->SetOnUse(chainedBagUse_ ? chainedBagUse_ : User::NoUse());
  if (MotorcycleInteractionPoint* drive = _driveInteractionPoint.Get()) {
    drive->SetOnUse(chainedDriveUse_ ? chainedDriveUse_ : User::NoUse());
  }
  reach::Unsubscribe<&Motorcycle::OnMotorcycleGetOutButtonClick>(*this, subscribed_);
}

void Motorcycle::Initialize(WithIdItemHashName motorcycleID) {
  _motorcycleID = motorcycleID;
  // The search starts just when no routine is running. GetPlayerImmediately may have been called
  // before, and its routine looks for the player itself; replacing it would lose the seating.
  if (routine_ == Routine::None && !TryFindPlayer()) routine_ = Routine::FindPlayer;
}

bool Motorcycle::TryFindPlayer() {
  // Returning early for a known player makes repeated calls harmless: the death handler is added
  // once, not at every StartDrive.
  if (_player.Get() != nullptr) return true;
  PlayerController* player = PlayerController::Instance(GetWorld());
  // A player that exists but is not initialized counts as not found, and the caller tries again or
  // gives up.
  if (player == nullptr || !player->IsInitialized()) return false;
  _player = player;
  if (CharacterDieController* death = player->GetCharacterDieController()) {
    // The event belongs to the player and may outlast the bike, hence the reference that can turn
    // null.
    dieConnection_ = death->OnDie.Add([self = engine::Ref<Motorcycle>(this)] {
      if (Motorcycle* bike = self.Get()) bike->OnDie();
    });
  }
  // Remembered before the player is hung on the seat, so that Dismount can return it to the same
  // parent.
  _playerParent = player->GetTransform().Parent();
  return true;
}

void Motorcycle::OnDie() {
  if (MotorcycleMover* mover = _mover.Get()) mover->Deactivate();
}

// Used while the player is neither walking nor driving: the character no longer takes input and
// the HUD shows no controls.
void Motorcycle::DisablePlayerInput() {
  if (PlayerController* player = _player.Get()) player->SetInputEnable(false);
  SetHud(GetWorld(), ui::HUDViewState::HideInputControls);
}

void Motorcycle::EnablePlayerInput() {
  if (PlayerController* player = _player.Get()) player->SetInputEnable(true);
  SetHud(GetWorld(), ui::HUDViewState::Default);
}

void Motorcycle::EnableMotorcycleInput() {
  if (MotorcycleMover* mover = _mover.Get()) mover->Activate();
  // A ridden bike carves nothing: a carving that followed it would be remade every frame it
  // moves. The get-out lays it down again where the bike stops.
  if (engine::NavMeshObstacle* obstacle = _navMeshObstacle.Get()) obstacle->SetEnabled(false);
  SetHud(GetWorld(), ui::HUDViewState::OnMotorcycle);
}

// Counterpart of EnableMotorcycleInput for the way out. The obstacle is not touched here; the
// get-out handler deals with it before this call.
void Motorcycle::DisableMotorcycleInput() {
  if (MotorcycleMover* mover = _mover.Get()) mover->Deactivate();
  SetHud(GetWorld(), ui::HUDViewState::HideInputControls);
}

void Motorcycle::SetOnMotorcycle(bool value) {
  if (Commands* commands = reach::Facade(GetWorld())) MemberOf<MotorcycleModuleCmd>(*commands).SetPlayerOnMotorcycleState(value);
}

void Motorcycle::StartDrive() {
  // Using the saddle again during mounting, riding or dismounting does nothing, so the routine
  // cannot be restarted halfway.
  if (state_ != RideState::Parked || !TryFindPlayer()) return;
  PlayerController& player = *_player.Get();
  OnGetInStart.Raise();
  DisablePlayerInput();
  SetOnMotorcycle(true);
  // Damage is ignored while mounting. The GetIn routine clears the flag when its time is up, so a
  // change that breaks off that routine has to clear it too.
  player.IgnoreDamage = true;
  if (engine::Transform* seat = _drivePoint.Get()) {
    player.GetTransform().SetRotation(seat->Rotation());
    player.GetTransform().SetParent(seat, true);
    // Zeroed after reparenting, because a local position is measured from the parent: now it means
    // the seat, before it would have meant the old parent's origin.
    player.GetTransform().SetLocalPosition({});
  }
  // From here Update carries on: after the get-in time it hands control to the bike and sets the
  // state to Riding.
  state_ = RideState::Mounting;
  routine_ = Routine::GetIn;
  waitedMs_ = 0;
}

// Just arms the routine, since the player may not exist yet; the seating itself happens in Update.
// It replaces whatever routine was running, including a plain search for the player.
void Motorcycle::GetPlayerImmediately() {
  seatPending_ = true;
  routine_ = Routine::SeatAtOnce;
  framesWaited_ = -1;  // the player is not found yet
}

void Motorcycle::ShowInventory() {
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) return;
  // The bag is opened for the motorcycle the logic names as the player's, not for the id given to
  // Initialize.
  const MotorcycleBagUIParameters parameters(MemberOf<MotorcycleModuleCmd>(*commands)->GetPlayerMotorcycleID());
  ui::ShowWindowByKey(GetWorld(), parameters, true, "the motorcycle's bag");
}

void Motorcycle::OnMotorcycleGetOutButtonClick(const MotorcycleGetOutButtonClickEvent&) {
  if (state_ != RideState::Riding) return;
  MotorcycleMover* mover = _mover.Get();
  // Both sides are squared speeds. With the template's limit of 1, a speed of 1.2 gives 1.44 and
  // is refused, while 0.9 gives 0.81 and passes.
  if (mover != nullptr && mover->GetSqrMoveSpeed() > _speedValueForGetOut) {
    Push(GetWorld(), MotoCantGetOutHighSpeed{});
    return;
  }
  // Checked after the speed, so a fast bike beside an obstacle reports the speed. A bike without a
  // checker is not held back.
  if (MotorcycleGetOutChecker* checker = _checker.Get(); checker != nullptr && checker->HasContacts()) {
    Push(GetWorld(), MotoCantGetOutObstacle{});
    return;
  }
  if (engine::NavMeshObstacle* obstacle = _navMeshObstacle.Get()) {
    // Switching off first makes the enabling a real change even when the obstacle was still on, so
    // the carving is made at the present place.
    obstacle->SetEnabled(false);
    obstacle->SetEnabled(true);
  }
  // Input goes off before the stop begins; otherwise throttle held during the wait would push the
  // bike away again.
  DisableMotorcycleInput();
  state_ = RideState::Stopping;
  // The wait lives in the mover, so without one the dismount follows at once.
  if (mover == nullptr) {
    Dismount();
    return;
  }
  // The mover calls back after its stop time. The bike is held by a reference that can turn null,
  // in case it is gone by then.
  mover->Stop([self = engine::Ref<Motorcycle>(this)] {
    if (Motorcycle* bike = self.Get()) bike->Dismount();
  });
}

void Motorcycle::Dismount() {
  OnGetOutStart.Raise();
  state_ = RideState::Dismounting;
  if (PlayerController* player = _player.Get()) {
    // Covers the get-out time; FinishRoutine clears it together with the return to Parked.
    player->IgnoreDamage = true;
    player->GetTransform().SetParent(_playerParent.Get(), true);
    if (const engine::Transform* out = _getOutPoint.Get()) {
      // The world position is set after the player has left the seat, so the bike's later movement
      // no longer carries the player.
      player->GetTransform().SetPosition(out->Position());
      // The player looks along the marker's right axis. The template turns the marker by -90
      // degrees, which makes its right axis point the way the bike does.
      player->GetTransform().SetRotation(engine::Quaternion::LookRotation(out->Right(), engine::Vector3{0.0f, 1.0f, 0.0f}));
    }
  }
  routine_ = Routine::GetOut;
  waitedMs_ = 0;
}

void Motorcycle::Update() {
  engine::World& world = GetWorld();
  switch (routine_) {
    case Routine::None:
      return;
    case Routine::FindPlayer:
      // Tried once a frame until the player exists and is initialized, then the routine ends
      // without changing the ride state.
      if (TryFindPlayer()) routine_ = Routine::None;
      return;
    case Routine::GetIn:
      waitedMs_ += FrameMs(world);
      // Both times are in milliseconds. The routine ends in the first frame that reaches the
      // limit, so it can run over by part of a frame.
      if (waitedMs_ < _getInTime) return;
      if (PlayerController* player = _player.Get()) player->IgnoreDamage = false;
      EnableMotorcycleInput();
      // State and routine are settled before the event is raised, so a listener sees a bike that
      // is already being ridden. MotorcycleFuelUser listens here for its warning about an empty
      // tank.
      state_ = RideState::Riding;
      routine_ = Routine::None;
      OnGetInFinished.Raise();
      return;
    case Routine::SeatAtOnce:
      // Negative means the seat is not taken yet. The frame that finds the player sets the counter
      // to 0, the next makes it 1 and returns, and the one after makes it 2 and hands over
      // control.
      if (framesWaited_ < 0) {
        if (!TryFindPlayer()) return;
        PlayerController& player = *_player.Get();
        DisablePlayerInput();
        if (engine::Transform* seat = _drivePoint.Get()) {
          player.GetTransform().SetParent(seat, true);
          player.GetTransform().SetLocalPosition({});
          player.GetTransform().SetRotation(GetTransform().Rotation());
        }
        SetOnMotorcycle(true);
        state_ = RideState::Mounting;
        framesWaited_ = 0;
        return;
      }
      // Two ends of frame after the seat was taken.
      if (++framesWaited_ < 2) return;
      seatPending_ = false;
      EnableMotorcycleInput();
      state_ = RideState::Riding;
      routine_ = Routine::None;
      // A separate event from OnGetInFinished, so the fuel user's warning on getting in is not
      // sent for a player seated this way.
      OnGetInImmediately.Raise();
      return;
    case Routine::GetOut:
      waitedMs_ += FrameMs(world);
      if (waitedMs_ < _getOutTime) return;
      FinishRoutine();
      return;
  }
}

// The end of the get-out: damage, logic state, input and HUD all return to walking here. The
// player reference may be null by now; the bike becomes Parked regardless and can be used again.
void Motorcycle::FinishRoutine() {
  routine_ = Routine::None;
  state_ = RideState::Parked;
  if (PlayerController* player = _player.Get()) {
    player->IgnoreDamage = false;
    if (auto* animations = player->GetComponentInChildren<MainGameAnimationSwitcher>()) animations->UpdateAnimsByPreset();
  }
  SetOnMotorcycle(false);
  EnablePlayerInput();
}

// ---- MotorcycleFuelUser ----

MotorcycleFuelUser::MotorcycleFuelUser(const MotorcycleFuelUser& original)
    : engine::Behaviour(original),
      _motorcycle(original._motorcycle),
      _mover(original._mover),
      _fuelSpendValue(original._fuelSpendValue),
      _fuelSpendTickTime(original._fuelSpendTickTime),
      _noFuelMoveForceMultiplier(original._noFuelMoveForceMultiplier) {}

void MotorcycleFuelUser::OnEnable() {
  if (Motorcycle* bike = _motorcycle.Get()) {
    // Connected to the bike's event while enabled; the connection kept in getIn_ lets OnDisable
    // remove exactly this listener.
    getIn_ = bike->OnGetInFinished.Add([self = engine::Ref<MotorcycleFuelUser>(this)] {
      if (MotorcycleFuelUser* fuel = self.Get()) fuel->SendNoFuelEvent();
    });
  }
}

void MotorcycleFuelUser::OnDisable() {
  if (Motorcycle* bike = _motorcycle.Get()) bike->OnGetInFinished.Remove(getIn_);
  getIn_ = 0;
}

void MotorcycleFuelUser::SendNoFuelEvent() {
  const Motorcycle* bike = _motorcycle.Get();
  Commands* commands = reach::Facade(GetWorld());
  if (bike == nullptr || commands == nullptr) return;
  // Asked once, at the end of getting in, and just for an empty tank; running dry while driving is
  // reported by Update.
  if (MemberOf<MotorcycleModuleCmd>(*commands)->GetChargeValue(bike->MotorcycleId()) == 0) {
    Push(GetWorld(), MotoNoFuelGetInEvent{});
  }
}

void MotorcycleFuelUser::SetMoveMultiplier(int32_t chargeValue) {
  // The charge does not scale the force gradually: from 1 upwards it is full, and below that the
  // fixed no-fuel multiplier applies, so an empty bike moves according to that value.
  if (MotorcycleMover* mover = _mover.Get()) mover->SetMoveMultiplier(chargeValue >= 1 ? 1.0f : _noFuelMoveForceMultiplier);
}

void MotorcycleFuelUser::SpendFuel() {
  // Called just in frames with input, so standing idle uses no fuel and the time gathered so far
  // is kept. With a tick time of 1 and frames of 0.25, four calls gather 1.0 and the fifth spends
  // and starts again from 0.
  if (_fuelSpendTimeCounter >= _fuelSpendTickTime) {
    const Motorcycle* bike = _motorcycle.Get();
    Commands* commands = reach::Facade(GetWorld());
    // The logic takes the charge only when that much is left.
    if (bike != nullptr && commands != nullptr) MemberOf<MotorcycleModuleCmd>(*commands).SpendCharge(bike->MotorcycleId(), _fuelSpendValue);
    _fuelSpendTimeCounter = 0.0f;
  } else {
    _fuelSpendTimeCounter += GetWorld().Time().DeltaTime();
  }
}

void MotorcycleFuelUser::Update() {
  const MotorcycleMover* mover = _mover.Get();
  const Motorcycle* bike = _motorcycle.Get();
  Commands* commands = reach::Facade(GetWorld());
  // An inactive mover means nobody is driving, so neither fuel nor events are handled and the last
  // charge stays as it was.
  if (mover == nullptr || bike == nullptr || commands == nullptr || !mover->IsActive()) return;
  // Read before SpendFuel, so a charge used up in this frame is noticed in the next one.
  const int32_t charge = MemberOf<MotorcycleModuleCmd>(*commands)->GetChargeValue(bike->MotorcycleId());
  SetMoveMultiplier(charge);
  if (mover->IsInputActive()) {
    SpendFuel();
    if (charge == 0) {
      // Tells running dry from driving on empty. If the charge reads 1 and then 0 with input held,
      // that second frame pushes MotoNoFuelEvent; the following frames find a last value of 0 and
      // push TryMoveWithNoCharge.
      if (_lastChargeValue < 1) {
        Push(GetWorld(), TryMoveWithNoCharge{});
      } else {
        Push(GetWorld(), MotoNoFuelEvent{});
      }
    }
  }
  // Stored after the comparison above, which needs the value of the previous frame.
  _lastChargeValue = charge;
}

// ---- the template ----

void BuildMotorcycleTemplate(engine::GameObject& root) {
  engine::World& world = root.GetWorld();
  engine::BoxCollider& frame = root.AddComponent<engine::BoxCollider>();
  frame.SetSize({0.8f, 1.0f, 2.0f});
  // Half the height of 1 lifts the box so that it spans 0 to 1 above the root, which therefore
  // lies at ground level.
  frame.SetCenter({0.0f, 0.5f, 0.0f});
  engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>();
  body.SetMass(1.0f);
  body.SetDrag(2.0f);  // a couple of units a second at full throttle; the ground's grip stops it
  body.SetAngularDrag(4.0f);
  engine::NavMeshObstacle& obstacle = root.AddComponent<engine::NavMeshObstacle>();
  obstacle.SetShape(engine::NavMeshObstacle::Kind::Capsule);
  obstacle.SetRadius(1.0f);

  // A direct child of the root, as MotorcycleMover::Awake takes its local position for an offset
  // from the bike.
  engine::GameObject& centre = world.CreateObject("CenterOfMass", &root.GetTransform());
  centre.GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
  engine::GameObject& seat = world.CreateObject("DrivePoint", &root.GetTransform());
  seat.GetTransform().SetLocalPosition({0.0f, 0.6f, -0.1f});
  // The rider steps off on the bike's left, facing the way the bike points.
  engine::GameObject& out = world.CreateObject("GetOutPoint", &root.GetTransform());
  out.GetTransform().SetLocalPosition({-1.2f, 0.0f, 0.0f});
  out.GetTransform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
  engine::GameObject& checkerObject = world.CreateObject("GetOutChecker", &root.GetTransform());
  // The volume spans heights 0.1 to 1.7, so level ground at 0 is not taken for an obstacle.
  // Sideways it runs from -1.6 to -0.8, clear of the frame, whose side is at -0.4.
  checkerObject.GetTransform().SetLocalPosition({-1.2f, 0.9f, 0.0f});
  engine::BoxCollider& place = checkerObject.AddComponent<engine::BoxCollider>();
  place.SetSize({0.8f, 1.6f, 0.8f});
  place.SetIsTrigger(true);

  // Makes one usable spot: a child with a trigger box, the aiming target that lets it be picked,
  // and the interaction component that receives the use.
  const auto point = [&](const char* name, engine::Vector3 at, User::UseID use) -> MotorcycleInteractionPoint& {
    engine::GameObject& o = world.CreateObject(name, &root.GetTransform());
    o.GetTransform().SetLocalPosition(at);
    engine::BoxCollider& shape = o.AddComponent<engine::BoxCollider>();
    shape.SetSize({0.6f, 0.8f, 0.6f});
    // As a trigger the box does not push against anything, and the get-out checker passes over it.
    shape.SetIsTrigger(true);
    AimingTarget::Setup setup;
    setup.Type = AimingTarget::TargetType::Usable;
    setup.InteractionID = use;
    o.AddComponent<AimingTarget>(setup);
    return o.AddComponent<MotorcycleInteractionPoint>();
  };
  // The box reaches from 0.3 to 0.9 on the right, beyond the frame's side at 0.4, opposite the
  // side where the rider gets off.
  MotorcycleInteractionPoint& saddle = point("DriveInteractionPoint", {0.6f, 0.5f, 0.0f}, User::UseID::PickUp);
  // Behind the bike: the box runs from -1.5 to -0.9 along its length, and the frame ends at -1.
  MotorcycleInteractionPoint& bag = point("BagInteractionPoint", {0.0f, 0.5f, -1.2f}, User::UseID::PickUp);

  MotorcycleMover& mover = root.AddComponent<MotorcycleMover>();
  // Per physics step, enough to pull the frame over the ground's grip.
  mover._moveForwardForce = 0.2f;
  mover._moveBackForce = 0.12f;
  mover._rotationForce = 0.1f;
  mover._rigidbody = &body;
  mover._centerOfMass = &centre.GetTransform();
  Motorcycle& bike = root.AddComponent<Motorcycle>();
  bike._mover = &mover;
  bike._bagInteractionPoint = &bag;
  bike._driveInteractionPoint = &saddle;
  // The checker sits on the object that carries the trigger box, not on the root, so that it is
  // told of contacts with the dismount place and not with the frame.
  bike._checker = &checkerObject.AddComponent<MotorcycleGetOutChecker>();
  bike._navMeshObstacle = &obstacle;
  bike._drivePoint = &seat.GetTransform();
  bike._getOutPoint = &out.GetTransform();
  bike._speedValueForGetOut = 1.0f;
  MotorcycleFuelUser& fuel = root.AddComponent<MotorcycleFuelUser>();
  fuel._motorcycle = &bike;
  fuel._mover = &mover;
  AddMotorcycleViews(root);
}

void InstallMotorcycleContent(engine::World& world, const Definitions& definitions) {
  engine::Resources& resources = world.App().Resources();
  std::span<const MotorcycleSettings* const> all;
  try {
    // Definitions without this kind throw instead of giving an empty list, so the exception is the
    // ordinary sign that there is nothing to register.
    all = definitions.GetAll<MotorcycleSettings>();
  } catch (const DefinitionNotFoundError&) {
    return;  // a document without motorcycles
  }
  // Levels of one motorcycle may share a model.
  std::set<std::string, std::less<>> made;
  for (const MotorcycleSettings* settings : all) {
    // The insertion reports whether the name was new. Settings with the models A, A and B register
    // A and B once each, and a setting without a model name is passed over.
    if (settings->PrefabName.empty() || !made.insert(settings->PrefabName).second) continue;
    // The same builder serves each model name; the names differ, but the bikes built for them do
    // not.
    resources.AddTemplate(settings->PrefabName, &BuildMotorcycleTemplate);
  }
}

}  // namespace cairn
