/*
 * Registers code-built templates, lays out the map scene from them, then decides frame by frame
 * which islands show. InstallGlobalMapContent has to come before BuildGlobalMapScene, which finds
 * its objects by template name. GlobalMapTool turns the definitions' records into markers first
 * and raid tokens second, since a token is handed marker pointers. After that the locations
 * generator is the shared source of truth: ContentActivator polls it to show or hide an island,
 * and LocationShowController queues unannounced islands and passes them on to
 * ContentActivator::Show. Core, commands, screen and camera lookups can come back null, and
 * callers check for that.
 */
#include "client/world/global_map/global_map_content.h"

#include <algorithm>
#include <cmath>

#include "client/core/core_subscriptions.h"
#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/sound/sound_controller.h"
#include "client/ui/global_map/global_map_ui.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/special_views_shower.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/global_map/new_location_pop_up.h"
#include "client/ui/global_map/travel_widgets.h"
#include "client/character/animation/animation_switchers.h"
#include "client/world/global_map/global_map_player.h"
#include "engine/animation/animator.h"
#include "client/world/global_map/camera_mover.h"
#include "client/world/global_map/raid_token.h"
#include "engine/ui/graphics.h"
#include "client/world/global_map/global_map_travel.h"
#include "client/world/population/island_map_tool.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/math/math_text.h"
#include "engine/navigation/nav_mesh_build.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/locations_generator_module.h"
#include "simdjson.h"

namespace cairn::global_map {
namespace {

// The island each raid token is given as its destination; see SetupRaidToken.
constexpr const char* kHomeLocationId = "home_location";
// Sizes the tap collider and the content box, and sets how far off the raft lands, so changing it
// moves all three together.
constexpr float kMarkerRadius = 3.0f;
// Material float behind the glow's strength: the template starts it at 0, the activation show sets
// it to 1 and then fades it back to 0.
constexpr const char* kGlowTransparency = "_transparency";
// The fake island's place on the sea, clear of every island of the world.
constexpr engine::Vector3 kFakeIslandAt{-40.0f, 0.0f, -40.0f};
// Low enough for the activation show's look, far enough out to look past every island.
constexpr CamBoundaries kMapCameraBounds{1.0f, 100.0f, 120.0f, -160.0f, -340.0f, 160.0f};

// Kept in the world's statics, so each world has its own tool rather than one shared by the
// process.
struct ToolSlot {
  engine::Ref<GlobalMapTool> tool;
};

// Null when the world has no game core yet, or the core has no definitions; callers treat both
// cases the same.
const Definitions* MapDefinitions(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  return core != nullptr ? core->GetDefinitions().get() : nullptr;
}

const LocationsGeneratorModule* MapGenerator(engine::World& world) {
  Commands* cmd = reach::Facade(world);
  return cmd != nullptr ? MemberOf<LocationsGeneratorModuleCmd>(*cmd).operator->() : nullptr;
}

// Null covers both an unknown id and missing definitions, so a caller cannot tell the two apart.
const Location* FindLocation(engine::World& world, const std::string& id) {
  const Definitions* defs = MapDefinitions(world);
  const Location* location = nullptr;
  if (defs == nullptr || !defs->TryGetValue<Location>(id, location)) return nullptr;
  return location;
}

// Builds the navigation mesh of the sea once its collider is live (the markers' obstacles carve
// it from the next navigation update on).
class SeaNavMesh final : public engine::Behaviour {
 public:
  SeaNavMesh() = default;
  SeaNavMesh(const SeaNavMesh& original) : engine::Behaviour(original) {}

 protected:
  void Awake() override {
    engine::World& world = GetWorld();
    engine::Navigation::Of(world).BuildNavMesh({}, engine::CollectSources(world, engine::LayerMask::Of(kSeaLayer)));
  }
};

// The capsule on the root is what a tap hits, and ContentActivator::SetActive switches it off
// together with the "Content" child. The activator's copy constructor carries over just _content
// and _settings, so anything a marker needs from this template has to be set in those two.
void BuildMarker(engine::GameObject& root) {
  engine::CapsuleCollider& body = root.AddComponent<engine::CapsuleCollider>();
  body.SetRadius(kMarkerRadius);
  body.SetHeight(2.0f * kMarkerRadius);
  engine::GameObject& content = root.GetWorld().CreateObject("Content", &root.GetTransform());
  engine::BoxCollider& shape = content.AddComponent<engine::BoxCollider>();
  shape.SetSize({2.0f * kMarkerRadius, 0.6f, 2.0f * kMarkerRadius});
  shape.SetIsTrigger(true);  // drawn on the map's pictures; never in the way of a tap
  // The raft lands south of the island, clear of the carving round it.
  engine::GameObject& landing = root.GetWorld().CreateObject("SwimToPoint", &root.GetTransform());
  // With a radius of 3 the point lies at local z = -5, two units outside the collider.
  landing.GetTransform().SetLocalPosition({0.0f, 0.0f, -(kMarkerRadius + 2.0f)});
  ContentActivator& activator = root.AddComponent<ContentActivator>();
  activator._content = &content;
  // The map's camera looks from high up: the show lowers it to a closer look, not to the sea.
  activator._settings.CameraY = 40.0f;
  AreaLocation& marker = root.AddComponent<AreaLocation>();
  marker._swimToPoint = &landing.GetTransform();
}

// Gives the token no place or island of its own: GenerateRaidToken positions the copy and
// SetupRaidToken tells it which location it belongs to.
void BuildRaidToken(engine::GameObject& root) {
  engine::CapsuleCollider& shape = root.AddComponent<engine::CapsuleCollider>();
  shape.SetRadius(1.0f);
  shape.SetIsTrigger(true);
  RaidToken& token = root.AddComponent<RaidToken>();
  engine::GameObject& label = root.GetWorld().CreateObject("TimerLabel", &root.GetTransform());
  label.GetTransform().SetLocalPosition({0.0f, 2.5f, 0.0f});
  engine::GameObject& text = root.GetWorld().CreateObject("Text", &label.GetTransform());
  token._remainingTime = &text.AddComponent<engine::Text>();
}

void BuildSelector(engine::GameObject& root) {
  engine::CapsuleCollider& ring = root.AddComponent<engine::CapsuleCollider>();
  ring.SetRadius(1.2f);
  ring.SetIsTrigger(true);
}

// Starts fully faded, so a fresh copy stays unseen until StepShow raises the value.
void BuildGlow(engine::GameObject& root) {
  auto glow = std::make_shared<engine::Material>(kGlowTemplate, "Unlit/Transparent");
  glow->SetFloat(kGlowTransparency, 0.0f);
  root.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::move(glow));
}

// Scenery: a rock far out that answers a tap with a word about it.
void BuildFakeIsland(engine::GameObject& root) {
  // Unlike the raft's hull or the selector's ring, this collider is not made a trigger. The click
  // handler is not part of the template; FakeLocation::Start adds it.
  engine::CapsuleCollider& body = root.AddComponent<engine::CapsuleCollider>();
  body.SetRadius(2.0f);
  body.SetHeight(4.0f);
  FakeLocation& fake = root.AddComponent<FakeLocation>();
  fake._locationNameKey = "fog_bank";
  fake._fakeInteractionName = "fog_bank";
}

// Without an event manager in the world the event is dropped silently.
template <class E>
void PushMapEvent(engine::World& world, const E& e) {
  if (InGameEventManager* events = reach::Events(world)) events->PushEvent(e);
}

ui::GlobalMapUI* MapScreen(engine::World& world) { return ui::UiWindowsManager::Instance(world).Get<ui::GlobalMapUI>(); }

void BuildRaft(engine::GameObject& root) {
  engine::BoxCollider& hull = root.AddComponent<engine::BoxCollider>();
  hull.SetSize({1.2f, 0.3f, 2.0f});
  hull.SetIsTrigger(true);
  root.AddComponent<RaftMover>();
  // Above the raft: the offer to run the rest of a trip, a tap on its own box.
  engine::GameObject& speedUp = root.GetWorld().CreateObject("SpeedUpButton", &root.GetTransform());
  speedUp.GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
  speedUp.AddComponent<engine::BoxCollider>().SetSize({2.4f, 1.0f, 0.4f});
  auto& button = speedUp.AddComponent<ui::SpeedUpTravelButton>();
  engine::GameObject& text = root.GetWorld().CreateObject("Text", &speedUp.GetTransform());
  button._label = &text.AddComponent<engine::Text>();
  speedUp.SetActive(false);  // until the raft sets off
  // On board: the player's figure and the motorcycle it rides when the trip is by transport.
  const engine::ControllerPtr figureStates = GlobalMapFigureController();
  // The motorcycle is built before the figure because the player component below is handed a
  // pointer to it. Both animators share the one controller.
  engine::GameObject& bikeObject = root.GetWorld().CreateObject("Motorcycle", &root.GetTransform());
  auto& bikeAnimator = bikeObject.AddComponent<engine::Animator>();
  bikeAnimator.SetController(figureStates);
  auto& bike = bikeObject.AddComponent<GlobalMapMotorcycle>();
  bike._animator = &bikeAnimator;
  bikeObject.SetActive(false);
  engine::GameObject& figure = root.GetWorld().CreateObject("Player", &root.GetTransform());
  figure.GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
  auto& animator = figure.AddComponent<engine::Animator>();
  animator.SetController(figureStates);
  engine::GameObject& female = root.GetWorld().CreateObject("Female", &figure.GetTransform());
  engine::GameObject& male = root.GetWorld().CreateObject("Male", &figure.GetTransform());
  figure.AddComponent<GenderSwitcher>().SetModels(&female, &male);
  auto& player = figure.AddComponent<GlobalMapPlayer>();
  player._animator = &animator;
  player._motorcycle = &bike;
}

}  // namespace

// Default and any value outside the named regions end up under the "Default" root, so a record
// with an unexpected region still gets a parent.
std::string RegionRootName(Areas region) {
  switch (region) {
    case Areas::FirstRegion:
      return "FirstRegion";
    case Areas::SecondRegion:
      return "SecondRegion";
    case Areas::Default:
      break;
  }
  return "Default";
}

// ---- ContentActivator ----

bool ContentActivator::Setup(const std::string& locationId) {
  // Fetched before anything below can reach SetActive, which disables this collider along with the
  // content. Taken later, a hidden island would still answer taps.
  _collider = GetComponent<engine::Collider>();
  _locationId = locationId;
  const LocationsGeneratorModule* generator = MapGenerator(GetWorld());
  // Without a generator no island counts as random, and its content then stays as the template
  // left it.
  _isRandomLocation = generator != nullptr && generator->IsRegular(LocationItemHashName(locationId));
  // The destroyed marker may still be held by the caller, which is why GenerateAreaLocation asks
  // IsRemoved() after its own Setup call.
  if (FindLocation(GetWorld(), locationId) == nullptr) {
    GetWorld().Destroy(GetGameObject());
    return false;
  }
  if (_isRandomLocation && generator != nullptr) {
    Commands* cmd = reach::Facade(GetWorld());
    // The island a trip is heading for counts as active even if the generator no longer lists it,
    // so the destination does not vanish under way. Update makes the same exception.
    const bool travellingThere = cmd != nullptr && MemberOf<GlobalMapTravelModuleCmd>(*cmd)->GetToTravel() == locationId;
    TrySetActive(generator->IsLocationActive(LocationItemHashName(locationId)) || travellingThere);
  }
  ReceivePointer();
  return true;
}

void ContentActivator::OnEnable() {
  reach::Subscribe<&ContentActivator::OnUnregisterDeadPlayer>(*this, subscribed_);
}

void ContentActivator::OnDisable() {
  reach::Unsubscribe<&ContentActivator::OnUnregisterDeadPlayer>(*this, subscribed_);
}

bool ContentActivator::ReadDeadPlayerOnLocation() const {
  Commands* cmd = reach::Facade(GetWorld());
  return cmd != nullptr && MemberOf<DeathModuleCmd>(*cmd)->IsDeadPlayerOnLocationOrSubLocation(LocationItemHashName(_locationId));
}

// The state is read anew rather than just cleared, so the flag stays true if the death module
// still reports a dead player there. The corpse pointer's callback reads this flag, so the screen
// needs no further event.
void ContentActivator::OnUnregisterDeadPlayer(const DeathModule::UnregisterDeadPlayerEvent& e) {
  // The corpse's pointer goes once the corpse is gone.
  if (e.LastDeathPlace == LocationItemHashName(_locationId)) _isDeadPlayerOnLocation = ReadDeadPlayerOnLocation();
}

void ContentActivator::ReceivePointer() {
  // The received flag is set further down, once the location has been found. A call that comes too
  // early therefore uses nothing up and can be repeated later.
  if (_isPointerReceived || _locationId.empty()) return;
  const Location* location = FindLocation(GetWorld(), _locationId);
  if (location == nullptr) return;
  _isPointerReceived = true;
  engine::World& world = GetWorld();
  engine::Resources& resources = world.App().Resources();
  if (location->ShowGlobalMapPointer) {
    GlobalMapPointerData data;
    data.Icon = resources.Load<engine::Sprite>(location->PointerIcon);
    data.Target = _content.Get();
    // A colour text that does not parse falls back to opaque white.
    data.PointerRootColor = engine::ParseHtmlColor(location->PointerColor).value_or(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    PushMapEvent(world, ReceiveGlobalMapPointerEvent{data});
  }
  // Read before the corpse pointer is built, because its callback answers from this member. The
  // corpse pointer is independent of ShowGlobalMapPointer: a location can have either, both or
  // none.
  _isDeadPlayerOnLocation = ReadDeadPlayerOnLocation();
  if (!_isDeadPlayerOnLocation) return;
  GlobalMapPointerData corpse;
  corpse.Icon = resources.Load<engine::Sprite>(kCorpsePointerIcon);  // may be missing: a pointer without icon
  corpse.Target = _content.Get();
  corpse.PointerRootColor = engine::Color{253.0f / 255.0f, 30.0f / 255.0f, 63.0f / 255.0f, 1.0f};
  // Captures a reference that can be tested instead of a bare this, since the screen may keep the
  // callback longer than the marker exists. Once the marker or its content is gone the answer is
  // false.
  corpse.GetPointerEnabled = [self = engine::Ref<ContentActivator>(this)] {
    const ContentActivator* activator = self.Get();
    return activator != nullptr && activator->_content.Get() != nullptr && activator->_isDeadPlayerOnLocation;
  };
  PushMapEvent(world, ReceiveGlobalMapPointerEvent{corpse});
}

void ContentActivator::CenterOn() {
  if (CameraMover* camera = CameraMover::Of(GetWorld())) camera->SetPositionToMove(GetTransform().Position(), false);
}

void ContentActivator::ShowEffect() {
  // Update drives the rest through StepShow; this method just prepares the first stage. The
  // blocker, the camera speed and the in-progress flag set here are all undone by EndShow, so any
  // new way out of the show has to pass through it.
  if (_isActivationInProgress) return;  // one show at a time
  engine::World& world = GetWorld();
  _isActivationInProgress = true;
  if (ui::GlobalMapUI* screen = MapScreen(world)) screen->SetModalBlocker(true);
  // Asked for ahead of time, because the sound is played only when the camera stage ends.
  if (SoundController::HasInstance(world)) SoundController::Instance(world).CheckSoundLoadedAndStartLoadIfNot(kLocationSpawnSound);
  CameraMover* camera = CameraMover::Of(world);
  if (camera != nullptr) {
    camera->SetOverrideMoveSpeed(_settings.CameraMoveSpeed);
    engine::Vector3 offset;
    const float height = camera->GetCameraPosition().y;
    // The offset can lower the camera but not raise it. With CameraY at 40, a camera at height 70
    // gets an offset of -30, while one already at 35 gets none and keeps its height.
    if (height > _settings.CameraY) offset = {0.0f, _settings.CameraY - height, 0.0f};
    camera->SetPositionToMove(GetTransform().Position(), false, offset);
  }
  stage_ = ShowStage::MoveCamera;
  stageTime_ = 0.0f;
}

// Reads 0 until the first show has made the glow, the same value as a glow that has faded out.
float ContentActivator::GlowTransparency() const {
  return _vfxMaterial != nullptr ? _vfxMaterial->GetFloat(kGlowTransparency) : 0.0f;
}

// Each call advances at most one stage, and the stage clock restarts at every change. With the
// default settings the camera gets up to 2 s, the content appears 0.5 s after the glow and the
// fade takes 1 s, so a show lasts about 3.5 s at the longest, plus the odd frame.
void ContentActivator::StepShow(float dt) {
  stageTime_ += dt;
  engine::World& world = GetWorld();
  switch (stage_) {
    case ShowStage::None:
      return;
    case ShowStage::MoveCamera: {
      const CameraMover* camera = CameraMover::Of(world);
      // The time limit keeps a camera that does not arrive from holding the show, and with it the
      // screen's input blocker, forever. Without a camera the show goes straight on.
      if (camera != nullptr && camera->IsMovingToPos() && stageTime_ < _settings.MaxVFXShowDelay) return;
      // The glow is made on the first show and kept for later ones. If the template is missing or
      // has no renderer, _vfxMaterial stays null and the remaining stages run on time without a
      // glow.
      if (_vfx.Get() == nullptr) {
        if (engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(kGlowTemplate)) {
          engine::GameObject& glow = world.Instantiate(*original, &GetTransform(), false);
          glow.GetTransform().SetLocalPosition({});
          _vfx = &glow;
          if (engine::Renderer* renderer = glow.GetComponent<engine::Renderer>()) _vfxMaterial = renderer->GetMaterial();
        }
      }
      if (SoundController::HasInstance(world)) SoundController::Instance(world).PlaySound(kLocationSpawnSound);
      if (_vfxMaterial != nullptr) _vfxMaterial->SetFloat(kGlowTransparency, 1.0f);
      stage_ = ShowStage::ActivateContent;
      stageTime_ = 0.0f;
      return;
    }
    case ShowStage::ActivateContent:
      if (stageTime_ < _settings.ContentActivationDelay) return;
      // Calls SetActive directly because TrySetActive hides the content for as long as a show is
      // in progress.
      SetActive(true);
      stage_ = ShowStage::HideVFX;
      stageTime_ = 0.0f;
      return;
    case ShowStage::HideVFX:
      if (_vfxMaterial != nullptr) {
        // With a hide time of 1 s the value is 0.75 after 0.25 s. A hide time of zero skips the
        // division and goes straight to 0, and the clamp below catches the last frame, where 1.1 s
        // would give -0.1.
        const float left = _settings.FVXHideTime > 0.0f ? 1.0f - stageTime_ / _settings.FVXHideTime : 0.0f;
        _vfxMaterial->SetFloat(kGlowTransparency, std::max(0.0f, left));
      }
      // Tested after the value is written, so the final frame leaves the glow at 0 before the show
      // ends.
      if (stageTime_ < _settings.FVXHideTime) return;
      EndShow();
      return;
  }
}

// Hands back what ShowEffect took: camera speed, screen input and the in-progress flag. The glow
// object stays, faded out, for the next show.
void ContentActivator::EndShow() {
  engine::World& world = GetWorld();
  if (CameraMover* camera = CameraMover::Of(world)) camera->SetDefaultMoveSpeed();
  if (ui::GlobalMapUI* screen = MapScreen(world)) screen->SetModalBlocker(false);
  _isActivationInProgress = false;
  stage_ = ShowStage::None;
}

// Content appears when it is wanted, no show is running and the generator no longer needs the
// location watched, that is, announced. With no generator there is nothing to wait for, so it
// appears at once.
void ContentActivator::TrySetActive(bool isActive) {
  const LocationsGeneratorModule* generator = MapGenerator(GetWorld());
  if (!isActive || IsActivationInProgress()) {
    SetActive(false);
    return;
  }
  SetActive(generator == nullptr || !generator->NeedWatchLocation(LocationItemHashName(_locationId)));
}

void ContentActivator::SetActive(bool isActive) {
  // Recorded even if the content object is gone, since Update compares this flag with the
  // generator's answer to decide whether anything has to change.
  _isContentActive = isActive;
  if (engine::GameObject* content = _content.Get()) content->SetActive(isActive);
  // An island whose content is hidden cannot be tapped.
  if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(isActive);
}

void ContentActivator::Update() {
  // Comes before the early returns, so that a show also runs to its end on an island that is not
  // random or in a world without a generator.
  if (stage_ != ShowStage::None) StepShow(GetWorld().Time().DeltaTime());
  if (!_isRandomLocation || _locationId.empty()) return;
  const LocationsGeneratorModule* generator = MapGenerator(GetWorld());
  Commands* cmd = reach::Facade(GetWorld());
  if (generator == nullptr || cmd == nullptr) return;
  const bool active = generator->IsLocationActive(LocationItemHashName(_locationId));
  // Repeated every frame while the island is active but hidden. TrySetActive keeps refusing until
  // the island has been announced and no show is running, so the content turns up by itself
  // without an event.
  if (active && !_isContentActive) {
    TrySetActive(true);
  } else if (!active && _isContentActive && MemberOf<GlobalMapTravelModuleCmd>(*cmd)->GetToTravel() != _locationId) {
    // Hidden once the generator has dropped the island and the player is not travelling to it.
    SetActive(false);
  }
}

void ContentActivator::Show() {
  Commands* cmd = reach::Facade(GetWorld());
  if (cmd == nullptr) return;
  // Marked as watched before the pop-up opens. From then on TrySetActive no longer holds the
  // content back on this account, so the next Update can reveal it unless ShowEffect has started.
  MemberOf<LocationsGeneratorModuleCmd>(*cmd).SetWatched(LocationItemHashName(_locationId));
  ui::ShowWindowByKey(GetWorld(), ui::NewLocationPopUpData{_locationId}, true, "a new island's announcement");
}

// ---- fake islands ----

void FakeLocation::Start() {
  if (ui::GlobalMapUI* screen = MapScreen(GetWorld())) screen->HandleFakeLocation(*this);
  // The handler may already be on the object; it is added when absent, then told which interaction
  // to show.
  FakePointerHandler* handler = GetComponent<FakePointerHandler>();
  if (handler == nullptr) handler = &GetGameObject().AddComponent<FakePointerHandler>();
  handler->Setup(_fakeInteractionName);
}

// The name is both the stem of the text keys and the event's payload: "fog_bank" looks up
// "fog_bank_title" and "fog_bank_desc". The event follows directly after the call that opens the
// dialog and does not depend on the player's answer.
void ShowFakeInteraction(engine::World& world, const std::string& fakeInteractionName) {
  ui::GameLocalization& texts = ui::GameLocalization::Of(world);
  ui::YesNoDialog::Show(world, texts.TryLocalize(fakeInteractionName + "_title"),
                        texts.TryLocalize(fakeInteractionName + "_desc"), texts.TryLocalize("ok_key"));
  PushMapEvent(world, fake_interaction_events::InteractionWithFakeMechanicEvent{fakeInteractionName});
}

void FakePointerHandler::OnPointerClick(engine::PointerEventData&) { ShowFakeInteraction(GetWorld(), _fakeInteractionName); }

// ---- GlobalMapTool ----

GlobalMapTool* GlobalMapTool::Get(engine::World& world) { return world.Statics().Get<ToolSlot>().tool.Get(); }

void GlobalMapTool::Awake() {
  // Children left from before are cleared so that Load starts from an empty root. The loop below
  // counts on DestroyImmediate: it ends when the child count reaches 0, which a deferred
  // destruction would not bring about within the loop.
  GetWorld().Statics().Get<ToolSlot>().tool = this;
  while (GetTransform().ChildCount() > 0) GetWorld().DestroyImmediate(GetTransform().GetChild(0).GetGameObject());
  Load();
  // Means that Load has run, not that markers exist: without definitions it returns before making
  // any.
  _isLoaded = true;
}

AreaLocation* GlobalMapTool::Marker(const std::string& locationId) const {
  // An id that was never loaded and a marker that has since been destroyed both give null.
  const auto it = markers_.find(locationId);
  return it != markers_.end() ? it->second.Get() : nullptr;
}

// Order matters here: the screen is opened first, markers follow, and raid tokens come last.
// Without definitions nothing is made; without a generator the markers are made but no tokens.
void GlobalMapTool::Load() {
  engine::World& world = GetWorld();
  const Definitions* defs = MapDefinitions(world);
  if (defs == nullptr) return;
  // Holds pointers into the definitions, not copies, so the sort leaves the definitions' own order
  // alone.
  std::vector<const GlobalMapAreaLocation*> records(defs->GetAll<GlobalMapAreaLocation>().begin(),
                                                    defs->GetAll<GlobalMapAreaLocation>().end());
  // Ids compare as plain text, so "island_10" comes before "island_2". Creation order thus follows
  // the ids rather than the order in which the definitions list them.
  std::sort(records.begin(), records.end(),
            [](const GlobalMapAreaLocation* a, const GlobalMapAreaLocation* b) { return a->LocationId < b->LocationId; });
  // A game without the map's screen hears of it once, from the scene loader's ask for it.
  const ui::WindowType map = ui::WindowTypes::Of(world).Find(ui::window_keys::kGlobalMapUI);
  // Opened before the loop because each marker is reported to the screen as it is made, and its
  // pointers are pushed as events during its setup. A screen opened afterwards would miss both.
  if (map.IsWindow() && !ui::UiWindowsManager::Instance(world).IsActive(map)) {
    ui::ShowWindowByKey(world, ui::window_keys::kGlobalMapUI, "the global map");
  }
  std::map<std::string, const GlobalMapAreaLocation*> byId;
  for (const GlobalMapAreaLocation* record : records) {
    engine::Transform& root = IslandMapTool::GetOrCreateRoot(RegionRootName(record->Region), GetTransform());
    // A record that yields no marker is passed over and the rest still load. If two records share
    // an id, both markers are built and Marker() finds the later one.
    if (AreaLocation* marker = GenerateAreaLocation(*record, root)) {
      markers_[record->LocationId] = marker;
      if (ui::GlobalMapUI* screen = MapScreen(world)) screen->HandleLocationSpawn(*marker);
    }
    // Filled even when the marker failed, because a raid token needs the record and can exist
    // without its island's marker.
    byId[record->LocationId] = record;
  }
  const LocationsGeneratorModule* generator = MapGenerator(world);
  if (generator == nullptr) return;
  // Runs after all markers are made, since SetupRaidToken looks up both the raid's own island and
  // the home island. A delayed id without a record is passed over in silence here, whereas
  // OnStartDelayedLocationTimer logs it.
  for (const std::string& id : generator->GetAllDelayedLocations()) {
    const auto it = byId.find(id);
    if (it == byId.end()) continue;
    engine::GameObject* token =
        GenerateRaidToken(*it->second, IslandMapTool::GetOrCreateRoot(RegionRootName(it->second->Region), GetTransform()));
    SetupRaidToken(token, id);
  }
}

void GlobalMapTool::SetupRaidToken(engine::GameObject* token, const std::string& locationId) {
  // The raid sails from its island towards the player's home.
  if (RaidToken* raid = token != nullptr ? token->GetComponent<RaidToken>() : nullptr) {
    // Either marker can be null, when that island has no record or its marker could not be made. A
    // null token was already reported by GenerateRaidToken and is ignored.
    raid->Setup(locationId, Marker(locationId), Marker(kHomeLocationId));
  }
}

void GlobalMapTool::OnEnable() {
  reach::Subscribe<&GlobalMapTool::OnStartDelayedLocationTimer>(*this, subscribed_);
}

void GlobalMapTool::OnDisable() {
  reach::Unsubscribe<&GlobalMapTool::OnStartDelayedLocationTimer>(*this, subscribed_);
}

// A delayed island whose timer starts while the map is open gets its raid token at once; one
// whose record names no template is skipped with the same error as at load.
void GlobalMapTool::OnStartDelayedLocationTimer(const StartDelayedLocationTimerEvent& e) {
  const Definitions* defs = MapDefinitions(GetWorld());
  if (defs == nullptr) return;
  // The load may already have made it, when the timer started on the same entry to the map.
  for (const RaidToken* token : GetWorld().FindObjectsOfType<RaidToken>()) {
    // One token per location: the id is compared, so tokens of other islands do not stop this one
    // from being made.
    if (token->LocationId() == e.LocationId) return;
  }
  for (const GlobalMapAreaLocation* record : defs->GetAll<GlobalMapAreaLocation>()) {
    if (record->LocationId != e.LocationId) continue;
    SetupRaidToken(GenerateRaidToken(*record, IslandMapTool::GetOrCreateRoot(RegionRootName(record->Region), GetTransform())),
                   e.LocationId);
    return;
  }
  // Reached when no record carries the id. A record whose token could not be made has already
  // returned above, after GenerateRaidToken logged its own error.
  GetWorld().Log().LogError("the global map has no area record for the delayed location \"" + e.LocationId + "\"");
}

// Gives null in three cases: the template is missing, which is logged, the copy has no
// AreaLocation, or the marker was removed during its setup.
AreaLocation* GlobalMapTool::GenerateAreaLocation(const GlobalMapAreaLocation& record, engine::Transform& parent) {
  engine::World& world = parent.GetGameObject().GetWorld();
  engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(record.PrefabName);
  if (original == nullptr) {
    world.Log().LogError("the global map has no marker template \"" + record.PrefabName + "\" for the location \"" +
                         record.LocationId + "\"");
    return nullptr;
  }
  const engine::Vector3 at{record.Position.X, record.Position.Y, record.Position.Z};
  engine::GameObject& made = world.Instantiate(*original, &parent, false);
  // Set in world space after parenting, so the record's coordinates hold whatever the region
  // root's own position is.
  made.GetTransform().SetPosition(at);
  // A record for "home_location" with the island marker template gives
  // "home_location_GlobalMap/IslandMarker".
  made.SetName(record.LocationId + "_" + record.PrefabName);
  AreaLocation* marker = made.GetComponentInChildren<AreaLocation>();
  if (marker == nullptr) return nullptr;
  // Setup can leave the marker removed, as when the definitions lack its location, so the removal
  // is checked before the pointer is handed out.
  marker->Setup(record.LocationId, record.Region);
  return marker->IsRemoved() ? nullptr : marker;
}

std::optional<engine::Vector3> GlobalMapTool::ParseRaidPosition(const std::string& raw) {
  // The element points into the parser's buffers, so the parser has to stay alive for as long as
  // the element is read.
  simdjson::dom::parser parser;
  simdjson::dom::element element;
  // get() returns an error code that converts to true on failure. Valid JSON of another kind, such
  // as an array or a bare number, is turned down by the object test.
  if (parser.parse(raw).get(element) || !element.is_object()) return std::nullopt;
  engine::Vector3 v;
  // Keys are matched exactly and may come in any order; others are ignored. {"Z": -2.5, "X": 1,
  // "Y": 0} gives (1, 0, -2.5), while {"x": 1, "Y": 0, "Z": 0} gives none because "X" is missing.
  // A number written as a string is refused as well.
  for (const auto& [key, slot] : {std::pair{"X", &v.x}, std::pair{"Y", &v.y}, std::pair{"Z", &v.z}}) {
    double value = 0;
    if (element[key].get(value)) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    *slot = static_cast<float>(value);
  }
  return v;
}

engine::GameObject* GlobalMapTool::GenerateRaidToken(const GlobalMapAreaLocation& record, engine::Transform& parent) {
  engine::World& world = parent.GetGameObject().GetWorld();
  // True for an empty name too, as all_of holds over no characters. The lambda takes unsigned char
  // because std::isspace is undefined for negative values, which bytes beyond ASCII can be in a
  // plain char.
  const bool blank = std::all_of(record.RaidTokenPrefabName.begin(), record.RaidTokenPrefabName.end(),
                                 [](unsigned char c) { return std::isspace(c) != 0; });
  if (blank) {
    world.Log().LogError("the global map skips the raid token of \"" + record.LocationId + "\": it names no template");
    return nullptr;
  }
  // Every check is done before Instantiate, so a refused record leaves no half-made object in the
  // scene.
  const std::optional<engine::Vector3> at = ParseRaidPosition(record.StartRaidPositionRaw);
  if (!at) {
    world.Log().LogError("the global map skips the raid token of \"" + record.LocationId +
                         "\": its start position is no JSON object of X, Y and Z");
    return nullptr;
  }
  engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(record.RaidTokenPrefabName);
  if (original == nullptr) {
    world.Log().LogError("the global map has no raid token template \"" + record.RaidTokenPrefabName +
                         "\" for the location \"" + record.LocationId + "\"");
    return nullptr;
  }
  engine::GameObject& made = world.Instantiate(*original, &parent, false);
  made.GetTransform().SetPosition(*at);
  made.SetName(record.LocationId + "_" + record.RaidTokenPrefabName);
  // The token is placed and named but not yet tied to an island; the caller passes it to
  // SetupRaidToken for that.
  return &made;
}

// ---- LocationShowController ----

void LocationShowController::OnEnable() {
  // The queue is rebuilt from the generator each time the component is enabled, which picks up
  // islands that spawned while it was not listening. Clearing it first keeps a second enable from
  // queueing the same islands twice.
  reach::Subscribe<&LocationShowController::OnLocationSpawn>(*this, subscribed_);
  _locationsToShow.clear();
  if (const LocationsGeneratorModule* generator = MapGenerator(GetWorld())) {
    for (const Location* location : generator->GetLocationsToWatch()) {
      // An island that still needs announcing but is no longer active is left out.
      if (generator->IsLocationActive(LocationItemHashName(location->Id))) _locationsToShow.push_back(location->Id);
    }
  }
}

void LocationShowController::OnDisable() {
  reach::Unsubscribe<&LocationShowController::OnLocationSpawn>(*this, subscribed_);
}

void LocationShowController::OnLocationSpawn(const LocationSpawnEvent& e) {
  const LocationsGeneratorModule* generator = MapGenerator(GetWorld());
  if (generator == nullptr || !generator->NeedWatchLocation(LocationItemHashName(e.LocationId))) return;
  // The island may already be queued from OnEnable or an earlier event; one announcement per id is
  // enough.
  if (std::find(_locationsToShow.begin(), _locationsToShow.end(), e.LocationId) == _locationsToShow.end()) {
    _locationsToShow.push_back(e.LocationId);
  }
}

bool LocationShowController::IsInProgress() {
  // True while ids wait, even if something currently keeps Update from announcing them.
  if (!_locationsToShow.empty()) return true;
  engine::World& world = GetWorld();
  const ui::WindowType popUp = ui::WindowTypes::Of(world).Find(ui::window_keys::kNewLocationPopUp);
  return popUp.IsWindow() && ui::UiWindowsManager::Instance(world).IsLastActiveSibling(popUp);
}

void LocationShowController::Update() {
  if (_locationsToShow.empty()) return;
  engine::World& world = GetWorld();
  const ui::WindowType map = ui::WindowTypes::Of(world).Find(ui::window_keys::kGlobalMapUI);
  // The map has to be the front window. The pop-up opened by Show takes that place, which holds
  // the next island back until the player has closed it.
  if (!map.IsWindow() || !ui::UiWindowsManager::Instance(world).IsLastActiveSibling(map)) return;
  // The question dialog and the start's sequence of views live outside the window manager: an
  // announcement waits for them too.
  if (SpecialViewsShower::Of(world).IsShowProcess() || ui::YesNoDialog::IsActive(world)) return;
  const TravelManager* manager = TravelManager::Instance(world);
  // Returns before anything is taken off the queue, so islands keep waiting until there is a
  // travel manager.
  if (manager == nullptr) return;
  // A copy, not a reference: the erase below would leave a reference to the front element pointing
  // at the wrong string.
  const std::string id = _locationsToShow.front();
  // Removed before the search, so an id with no island on the map, or whose island has no
  // activator, is dropped instead of blocking those behind it.
  _locationsToShow.erase(_locationsToShow.begin());
  for (AreaLocation* island : TravelManager::AllIslands(world)) {
    if (island->nameKey != id) continue;
    if (ContentActivator* activator = island->GetContentActivator()) activator->Show();
    break;
  }
}

// ---- the scene ----

void BuildGlobalMapScene(engine::World& world) {
  // Defined only if the layer has no name yet, so building the scene again in the same world keeps
  // the existing name.
  if (world.Layers().LayerToName(kSeaLayer).empty()) world.Layers().Define(kSeaLayer, "Water");
  engine::GameObject& camera = world.CreateObject("GlobalMapCamera");
  camera.SetTag("MainCamera");
  camera.GetTransform().SetPosition({0.0f, 70.0f, -45.0f});
  // From 70 up and 45 back to a point 5 ahead is 50 along and 70 down, a view about 54 degrees
  // below the horizon.
  camera.GetTransform().LookAt({0.0f, 0.0f, 5.0f});
  camera.AddComponent<engine::Camera>().SetFieldOfView(50.0f);
  // The map's bounds, as tuned to the mover's clamp: wide enough to look past every island.
  camera.AddComponent<CameraMover>()._camBoundaries = kMapCameraBounds;
  engine::PhysicsRaycaster& taps = camera.AddComponent<engine::PhysicsRaycaster>();
  // Leaves out the sea's layer, so the water's collider does not catch taps meant for islands or
  // the raft's button.
  taps.EventMask = engine::LayerMask{~engine::LayerMask::Of(kSeaLayer).Value};

  engine::GameObject& sea = world.CreateObject("Sea");
  sea.SetLayer(kSeaLayer);
  // The box is 1 high and centred at -0.5, which puts the water's surface at y = 0, the height of
  // the fake island. It reaches 60 units each way from the centre.
  sea.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  sea.AddComponent<engine::BoxCollider>().SetSize({2 * kSeaHalfSize, 1.0f, 2 * kSeaHalfSize});
  // Added after the layer, position and box are set, because its Awake gathers the navigation
  // sources from that layer and would otherwise find no sea.
  sea.AddComponent<SeaNavMesh>();

  engine::Resources& resources = world.App().Resources();
  // A world without the map's content (a test of scene changes alone) has no raft to show.
  if (resources.Contains(kRaftTemplate)) {
    if (engine::GameObject* raft = resources.Load<engine::GameObject>(kRaftTemplate)) world.Instantiate(*raft);
  }
  world.CreateObject("GlobalMapTool").AddComponent<GlobalMapTool>();
  if (engine::GameObject* fake = resources.Load<engine::GameObject>(kFakeIslandTemplate)) {
    world.Instantiate(*fake).GetTransform().SetPosition(kFakeIslandAt);
  }
  // Travel and announcements share one object; LocationShowController::Update waits until
  // TravelManager::Instance answers.
  engine::GameObject& travel = world.CreateObject("TravelManager");
  travel.AddComponent<TravelManager>();
  travel.AddComponent<LocationShowController>();
}

// The names are the lookup keys. The raft, glow and fake island are loaded by these constants,
// while markers and raid tokens are loaded by the template name in each record, so renaming one of
// those two also needs the records changed.
void InstallGlobalMapContent(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate(kMarkerTemplate, &BuildMarker);
  resources.AddTemplate(kRaidTokenTemplate, &BuildRaidToken);
  resources.AddTemplate(kRaftTemplate, &BuildRaft);
  resources.AddTemplate(kSelectorTemplate, &BuildSelector);
  resources.AddTemplate(kGlowTemplate, &BuildGlow);
  resources.AddTemplate(kFakeIslandTemplate, &BuildFakeIsland);
}

}  // namespace cairn::global_map
