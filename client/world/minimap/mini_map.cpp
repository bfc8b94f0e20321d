/*
 * Draws the minimap's markers around an origin unit and scrolls the background picture beneath
 * them. A MiniMapReceiver builds its marker under MiniMapMain and joins its list; CheckCamera
 * makes the player the origin and draws markers that are still lacking. In LateUpdate MiniMapMain
 * passes the listed receivers through PlaceOnMiniMap and applies the result to their UI nodes.
 * LocationMap waits for the player and the location's picture, then moves the texture window with
 * the player. Both parts take centre and radius from SetupCenter, which has to run again when the
 * screen changes.
 */
#include "client/world/minimap/mini_map.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "client/ui/shell/game_item_extensions.h"
#include "client/world/minimap/location_screen_tool.h"
#include "client/world/objects/island_object.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "logic/items/equipment_defs.h"

namespace cairn {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Prepares the limits that PlaceOnMiniMap tests, so they are computed once per layout and not per
// frame. The larger icon side adds a margin to the show limit: with sqrRadiusToShow 100, a 16 by 9
// node and a map scale of 4 it is 100 + sqrt(16 / 4) = 102. The map scale must be above 0.
MiniMapGeometry MiniMapGeometryFor(float sqrRadiusToShow, Vector2 nodeSize, float defaultMapScale, bool drawPointer,
                                   Vector2 pointerSize) {
  MiniMapGeometry g;
  g.ShowSqrtRadius = sqrRadiusToShow + std::sqrt(std::max(nodeSize.x, nodeSize.y) / defaultMapScale);
  g.ShowRadius = g.ShowSqrtRadius * g.ShowSqrtRadius;
  g.DrawPointer = drawPointer;
  // Without a pointer these two fields are left alone, and PlaceOnMiniMap returns before it reads
  // them.
  if (drawPointer) {
    g.PointerSqrtRadius = sqrRadiusToShow + pointerSize.Magnitude();
    g.PointerRadius = std::sqrt(g.PointerSqrtRadius);
  }
  return g;
}

float MiniMapRotation(float cameraYaw, float objectYaw) {
  // fmod keeps the sign of its input, hence the shift into 0 to 360 before the fold to the short
  // way round. Camera 10 and object 350 give -340, then 20; camera 350 and object 10 give 340,
  // then -20.
  float r = std::fmod(cameraYaw - objectYaw, 360.0f);
  if (r < 0.0f) r += 360.0f;
  return r > 180.0f ? r - 360.0f : r;
}

// Pure arithmetic on its arguments, with no access to the scene. An object at (6, 0, 8) from the
// origin with a map scale of 4 has SqrMagnitude 100 / 4 = 25 and is visible when the limit is at
// least 25. With scale 5 and no offset its marker stands at (30, 40). Height counts towards the
// distance but not towards the position.
MiniMapPlacement PlaceOnMiniMap(Vector3 origin, Vector3 object, float objectYaw, bool lockRotation,
                                const MiniMapGeometry& geometry, float defaultMapScale, Vector2 offsetPos,
                                float cameraYaw, float scale) {
  MiniMapPlacement out;
  out.SqrMagnitude = (origin - object).SqrMagnitude() / defaultMapScale;
  out.Visible = geometry.ShowSqrtRadius >= out.SqrMagnitude;
  // Placed stays false here, which tells the caller to leave the marker where it is; the remaining
  // fields keep their defaults.
  if (!out.Visible && !geometry.DrawPointer) return out;
  out.Placed = true;
  Vector2 delta{object.x - origin.x, object.z - origin.z};
  if (geometry.DrawPointer && delta.Magnitude() > geometry.ShowRadius) delta = delta.Normalized() * geometry.ShowRadius;
  out.Position = Vector2{offsetPos.x + delta.x * scale, offsetPos.y + delta.y * scale};
  out.Rotation = lockRotation ? 0.0f : MiniMapRotation(cameraYaw, objectYaw);
  if (!geometry.DrawPointer) return out;
  out.PointerShown = !out.Visible;
  const float along = out.Position.Magnitude();
  // The test for a length above 0 prevents a division by zero. The pointer's position is relative
  // to the marker: for an unrotated marker at (30, 40), length 50, with PointerRadius 8 and scale
  // 5, the step is 40 - 50 = -10 along the direction, or (-6, -8), which puts the pointer 40 from
  // the centre.
  if (out.PointerShown && along > 0.0f) {
    out.PointerPosition = out.Position / along * (geometry.PointerRadius * scale - along);
  }
  // The pointer fades in with distance: with PointerSqrtRadius 200 the ramp is 100, so
  // SqrMagnitude 200 gives 0, 250 gives 0.5 and 300 or more gives 1. A ramp of 0 would divide by
  // zero, so the pointer is then opaque.
  const float ramp = 0.5f * geometry.PointerSqrtRadius;
  out.PointerAlpha = ramp > 0.0f ? std::clamp((out.SqrMagnitude - geometry.PointerSqrtRadius) / ramp, 0.0f, 1.0f) : 1.0f;
  // The pointer is a child of the marker and inherits its turn, so that turn is taken off: a
  // direction of 90 under a marker turned by 30 needs 60.
  if (out.PointerShown) out.PointerRotation = Vector2::SignedAngle(Vector2{0.0f, 1.0f}, out.Position) - out.Rotation;
  return out;
}

// ---- the atlas ----

namespace {

using SpriteRef = std::shared_ptr<const engine::Sprite>;

// One cache per world, held in the world's statics and filled at the first lookup.
struct MiniMapAtlas {
  bool Loaded = false;
  std::map<std::string, SpriteRef, std::less<>> Sprites;
};

// Every name a marker of the shipped game asks for.
const char* const kMarkerIcons[] = {
    MiniMapMain::kPlayerIcon,      "minimap_enemy_icon",          "minimap_enemy_dead_icon",
    "minimap_chest_icon",          "minimap_chest_openfull_icon", "minimap_chest_openempty_icon",
    "minimap_quest_trader_icon",   "minimap_trader_icon",         "minimap_npc_icon",
    "minimap_factory_gray_icon",   "minimap_factory_green_icon",  "minimap_factory_yellow_icon",
    "minimap_pointer_icon",
};

}  // namespace

SpriteRef GetMiniMapSprite(engine::World& world, const std::string& name) {
  auto& atlas = world.Statics().Get<MiniMapAtlas>();
  if (!atlas.Loaded) {
    // Set before loading and whatever the outcome, so an empty atlas is not loaded again at each
    // lookup.
    atlas.Loaded = true;
    for (auto& sprite : world.App().Resources().LoadAll<engine::Sprite>(MiniMapMain::kAtlas)) {
      atlas.Sprites.emplace(sprite->Name(), sprite);
    }
  }
  // An unknown name gives null, which callers hand on to the image as no sprite.
  const auto found = atlas.Sprites.find(name);
  return found == atlas.Sprites.end() ? nullptr : found->second;
}

// Has to run before the first GetMiniMapSprite call in a world, since the cache there is filled
// once and does not see a sheet added later. A new marker icon needs its name in kMarkerIcons to
// be part of this sheet.
void InstallMiniMapAtlas(engine::World& world) {
  world.App().Resources().AddSpriteSheet(MiniMapMain::kAtlas, {std::begin(kMarkerIcons), std::end(kMarkerIcons)}, 64, 64);
}

// ---- the receiver ----

void MiniMapReceiver::OverrideSprite(const std::string& iconName) {
  if (!sprite_.empty() && sprite_ == iconName) return;
  // The name is kept even while there is no image, and CreateMarker uses it when the marker is
  // built.
  sprite_ = iconName;
  if (engine::Image* image = image_.Get()) image->SetSprite(GetMiniMapSprite(GetWorld(), iconName));
}

engine::RectTransform* MiniMapReceiver::Marker() const { return marker_.Get(); }
engine::Image* MiniMapReceiver::MarkerImage() const { return image_.Get(); }
engine::Image* MiniMapReceiver::PointerImage() const { return pointerImage_.Get(); }

void MiniMapReceiver::UnenablePointer() {
  if (engine::Image* pointer = pointerImage_.Get()) {
    pointer->SetEnabled(false);
    // Clearing the flag as well keeps CreateMarker from building a pointer again after a Reset.
    drawPointer_ = false;
  }
}

// Takes the sibling index just below the origin's marker, for example 6 when that is 7. It is only
// stored: CreateMarker applies it, so a marker that already stands keeps its place until a Reset.
// Without an origin marker nothing changes.
void MiniMapReceiver::SetupAsLast() {
  MiniMapMain* map = MiniMapMain::Instance(GetWorld());
  MiniMapReceiver* origin = map != nullptr ? map->GetOriginUnit() : nullptr;
  if (origin != nullptr && origin->Marker() != nullptr) {
    overrideSiblingIndex_ = origin->Marker()->GetTransform().GetSiblingIndex() - 1;
  }
}

void MiniMapReceiver::Start() {
  // CheckCamera may have reset this receiver before its Start, in which case the marker is already
  // there.
  if (marker_.Get() == nullptr) CreateMarker();
}

// Disabling and destroying can both come for one receiver; the second removal finds no marker and
// does no harm.
void MiniMapReceiver::OnDisable() { RemoveMarker(); }
void MiniMapReceiver::OnDestroy() { RemoveMarker(); }

void MiniMapReceiver::Reset() {
  ++resets_;
  RemoveMarker();
  CreateMarker();
}

void MiniMapReceiver::RemoveMarker() {
  if (engine::RectTransform* marker = marker_.Get()) GetWorld().Destroy(marker->GetGameObject());
  // The references are dropped by hand so that Marker() answers null at once, without depending on
  // when the world carries out the destruction.
  marker_ = nullptr;
  image_ = nullptr;
  pointerImage_ = nullptr;
  if (MiniMapMain* map = MiniMapMain::Instance(GetWorld())) map->RemoveFromMarkersList(*this);
}

// Expects that no marker stands, since it would not remove one: Start tests for that and Reset
// removes it first. Without a minimap it returns quietly, and CheckCamera makes up for it later.
void MiniMapReceiver::CreateMarker() {
  MiniMapMain* map = MiniMapMain::Instance(GetWorld());
  if (map == nullptr) return;
  engine::World& world = GetWorld();
  SpriteRef sprite = sprite_.empty() ? nullptr : GetMiniMapSprite(world, sprite_);
  if (sprite_.empty()) {
    // A marker nobody gave an icon shows the first weapon's.
    const Definitions* definitions = IslandObjectDefinitions(world);
    const auto weapons = definitions != nullptr ? definitions->GetAll<Weapon>() : std::vector<const Weapon*>{};
    if (!weapons.empty()) sprite = ui::GameItemExtensions::LoadIcon(world, weapons.front());
  }
  const float factor = map->ScaleFactor();
  engine::GameObject& node = world.CreateObject("", &map->GetTransform());
  auto& rect = node.AddComponent<engine::RectTransform>();
  // Placed from the minimap's pivot, as a local position is.
  rect.SetAnchorMin(map->Rect().Pivot());
  rect.SetAnchorMax(map->Rect().Pivot());
  rect.SetSizeDelta(IconSize() * factor);
  if (overrideSiblingIndex_) rect.GetTransform().SetSiblingIndex(*overrideSiblingIndex_);
  auto& image = node.AddComponent<engine::Image>();
  image.SetSprite(sprite);
  image.SetMaterial(map->MaterialInstance());
  image.SetRaycastTarget(false);
  image.SetPreserveAspect(true);
  marker_ = rect;
  image_ = image;
  // The pointer starts disabled and transparent, so it does not show at a wrong place before
  // LateUpdate has placed it.
  if (drawPointer_) {
    engine::GameObject& pointerNode = world.CreateObject("pointer", &node.GetTransform());
    auto& pointerRect = pointerNode.AddComponent<engine::RectTransform>();
    pointerRect.SetSizeDelta(Vector2{50.0f, 50.0f} * factor);
    auto& pointer = pointerNode.AddComponent<engine::Image>();
    pointer.SetSprite(GetMiniMapSprite(world, "minimap_pointer_icon"));
    pointer.SetRaycastTarget(false);
    pointer.SetPreserveAspect(true);
    pointer.SetEnabled(false);
    pointer.SetColor(engine::Color{1, 1, 1, 0});
    pointerImage_ = pointer;
  }
  // Comes after marker_ and image_ are set, because SetupGeometry reads both and returns early
  // without a marker.
  SetupGeometry(map->Center(), map->Radius());
  if (isOrigin_) map->SetNewOrigin(*this);
  map->AddToMarkersList(*this);
}

// Runs when the marker is built and again from UpdateParameters, as the limits depend on the
// minimap's radius and scale factor, which change with the layout.
void MiniMapReceiver::SetupGeometry(Vector2 center, float radius) {
  MiniMapMain* map = MiniMapMain::Instance(GetWorld());
  engine::RectTransform* marker = marker_.Get();
  if (map == nullptr || marker == nullptr) return;
  if (engine::Image* image = image_.Get()) {
    image->GetMaterial().SetFloat("_Radius", radius);
    image->GetMaterial().SetVector("_CenterPos", Vector4{center.x, center.y, 0.0f, 0.0f});
  }
  const engine::Rect r = marker->GetRect();
  geometry_ = MiniMapGeometryFor(map->SqrRadiusToShow(), Vector2{r.width, r.height}, map->GetScale(), drawPointer_,
                                 Vector2{50.0f, 50.0f} * map->ScaleFactor());
}

// ---- the minimap ----

MiniMapMain* MiniMapMain::Instance(engine::World& world) {
  return world.Statics().Get<engine::InstanceSlot<MiniMapMain>>().Instance.Get();
}

void MiniMapMain::SetNewOrigin(MiniMapReceiver& unit) { _originUnit = unit; }
MiniMapReceiver* MiniMapMain::GetOriginUnit() const { return _originUnit.Get(); }

engine::RectTransform& MiniMapMain::Rect() const { return *GetGameObject().GetComponent<engine::RectTransform>(); }

// Converts the minimap's radius with the default map scale and squares it: a radius of 100 at
// scale 4 gives 25 * 25 = 625.
float MiniMapMain::SqrRadiusToShow() const {
  const float r = _radius / _defaultMapScale;
  return r * r;
}

void MiniMapMain::Awake() {
  auto& slot = GetWorld().Statics().Get<engine::InstanceSlot<MiniMapMain>>();
  slot.Instance = this;
  _material = std::make_shared<engine::Material>("MiniMapUnit");
  // SetupCenter below dereferences the RectTransform without a test, so it must exist by then. The
  // LocationMap is looked up first for a similar reason: SetupCenter passes centre and radius on
  // to it.
  if (GetGameObject().GetComponent<engine::RectTransform>() == nullptr) GetGameObject().AddComponent<engine::RectTransform>();
  _locationMap = GetGameObject().GetComponentInChildren<LocationMap>(true);
  _scale = _defaultMapScale;
  SetupCenter();
}

void MiniMapMain::OnDestroy() {
  auto& slot = GetWorld().Statics().Get<engine::InstanceSlot<MiniMapMain>>();
  // If another minimap has taken the slot since, it stays registered.
  if (slot.Instance.Get() == this) slot.Instance = nullptr;
}

// Makes the next LateUpdate look for the player and missing markers again.
void MiniMapMain::OnEnable() { _cameraChecked = false; }

void MiniMapMain::SetupCenter() {
  engine::RectTransform& rect = Rect();
  const engine::Canvas* canvas = nullptr;
  // The nearest canvas counts, starting with this object itself; without one the factor is 1.
  for (engine::Transform* t = &GetTransform(); t != nullptr && canvas == nullptr; t = t->Parent()) {
    canvas = t->GetGameObject().GetComponent<engine::Canvas>();
  }
  _scaleFactor = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
  const engine::Rect world = rect.WorldRect();
  engine::Screen& screen = GetWorld().App().Screen();
  // The centre is measured from the middle of the screen in canvas units: left edge 1700, width
  // 200, screen width 1920 and factor 2 give (1800 - 960) / 2 = 420. The small lower bound
  // prevents a division by a zero factor.
  _center = Vector2{world.x + world.width * 0.5f - screen.Width() * 0.5f, world.y + world.height * 0.5f - screen.Height() * 0.5f} /
            std::max(_scaleFactor, 1e-4f);
  _radius = rect.GetRect().width * 0.5f;
  if (LocationMap* map = _locationMap.Get()) map->Setup(_center, _radius);
  _lastOrientation = static_cast<int>(screen.Orientation());
}

void MiniMapMain::UpdateParameters() {
  SetupCenter();
  for (auto& unit : _units) {
    if (MiniMapReceiver* receiver = unit.Get()) receiver->SetupGeometry(_center, _radius);
  }
}

void MiniMapMain::AddToMarkersList(MiniMapReceiver& unit) {
  // A receiver is listed at most once, so a repeated call does not place its marker twice per
  // frame.
  if (std::find_if(_units.begin(), _units.end(), [&](const auto& r) { return r.Get() == &unit; }) == _units.end()) {
    _units.emplace_back(unit);
  }
}

void MiniMapMain::RemoveFromMarkersList(MiniMapReceiver& unit) {
  // Entries whose receiver is gone are swept out on the same pass.
  std::erase_if(_units, [&](const auto& r) { return r.Get() == &unit || r.Get() == nullptr; });
}

// The player becomes the origin once the scene has one; markers that started before the
// minimap existed are drawn now. An island without a main camera is seen from the north: the
// markers turn by the objects' yaw alone.
bool MiniMapMain::CheckCamera() {
  engine::World& world = GetWorld();
  engine::GameObject* player = world.FindWithTag("Player");
  // False leaves _cameraChecked unset, so the search is repeated in the next frame until a player
  // exists.
  if (player == nullptr) return false;
  MiniMapReceiver* receiver = player->GetComponent<MiniMapReceiver>();
  if (receiver == nullptr) receiver = &player->AddComponent<MiniMapReceiver>();
  // Origin flag and icon are set before the loop, because the Reset there rebuilds the marker from
  // them and registers the origin.
  receiver->SetOrigin(true);
  receiver->OverrideSprite(kPlayerIcon);
  for (MiniMapReceiver* other : world.FindObjectsOfType<MiniMapReceiver>()) {
    // The player's receiver is reset even if it has a marker, since that marker may predate its
    // role as origin.
    if (other->Enabled() && (other->Marker() == nullptr || other == receiver)) other->Reset();
  }
  LocationMap* map = _locationMap.Get();
  // Until the background has ended its wait the check counts as unfinished and is run again.
  return map == nullptr || map->IsInitialized();
}

void MiniMapMain::LateUpdate() {
  if (!_cameraChecked) _cameraChecked = CheckCamera();
  engine::Screen& screen = GetWorld().App().Screen();
  // SetupCenter stores the new orientation, so this branch runs once per change. The later full
  // update picks up the rects once the layout has followed the screen.
  if (static_cast<int>(screen.Orientation()) != _lastOrientation) {
    SetupCenter();
    _parameterUpdateIn = 2;
  }
  if (LocationMap* map = _locationMap.Get()) _scale = map->GetMiniMapScale();
  if (screen.Width() != _lastWidth || screen.Height() != _lastHeight) {
    _lastWidth = screen.Width();
    _lastHeight = screen.Height();
    _parameterUpdateIn = 2;
  }
  // From 2 the counter goes to 1, then 0, and the update runs on the second frame after the
  // change, leaving -1 for idle. Another change in between starts the count again.
  if (_parameterUpdateIn >= 0 && _parameterUpdateIn-- == 0) UpdateParameters();
  MiniMapReceiver* origin = _originUnit.Get();
  if (origin == nullptr || origin->Marker() == nullptr) return;
  engine::RectTransform& rect = Rect();
  const engine::Rect r = rect.GetRect();
  const Vector2 pivot = rect.Pivot();
  // Markers are anchored at the pivot, so this is the way from the pivot to the rect's middle:
  // width 200 with pivot x 1 gives -100, and a pivot of 0.5 gives 0.
  const Vector2 offsetPos{-(r.width * (pivot.x - 0.5f)), -(r.height * (pivot.y - 0.5f))};
  engine::Camera* camera = engine::Camera::Main(GetWorld());
  const float yaw = camera != nullptr ? camera->GetTransform().EulerAngles().y : 0.0f;
  const Vector3 o = origin->GetTransform().Position();
  for (auto& unit : _units) {
    MiniMapReceiver* receiver = unit.Get();
    if (receiver == nullptr || receiver->Marker() == nullptr) continue;
    const MiniMapPlacement p = PlaceOnMiniMap(o, receiver->GetTransform().Position(), receiver->GetTransform().EulerAngles().y,
                                              receiver->RotationLocked(), receiver->Geometry(), _defaultMapScale,
                                              offsetPos, yaw, _scale);
    // The image is used without a test because CreateMarker and RemoveMarker set and clear it
    // together with the marker.
    receiver->MarkerImage()->SetEnabled(p.Visible);
    if (!p.Placed) continue;
    engine::RectTransform& marker = *receiver->Marker();
    marker.SetAnchoredPosition(p.Position);
    marker.GetTransform().SetLocalEulerAngles(Vector3{0.0f, 0.0f, p.Rotation});
    if (engine::Image* pointer = receiver->PointerImage(); pointer != nullptr && receiver->DrawsPointer()) {
      pointer->SetEnabled(p.PointerShown);
      pointer->SetColor(engine::Color{1, 1, 1, p.PointerAlpha});
      engine::RectTransform& pointerRect = pointer->Rect();
      pointerRect.SetAnchoredPosition(p.PointerPosition);
      pointerRect.GetTransform().SetLocalEulerAngles(Vector3{0.0f, 0.0f, p.PointerRotation});
    }
  }
}

// ---- the background ----

void LocationMap::Setup(Vector2 center, float radius) {
  engine::Image* image = _locationMapImage.Get();
  // The image must be assigned before this call. Otherwise _instantiated stays false and
  // LateUpdate never moves the window.
  if (image == nullptr) return;
  if (!_instantiated) {
    // Its own copy: the background's window is not the markers'.
    image->SetMaterial(std::make_shared<engine::Material>(image->GetMaterial(), "LocationMap"));
    _instantiated = true;
  }
  _center = center;
  _radius = radius;
  image->GetMaterial().SetVector("_CenterPos", Vector4{center.x, center.y, 0.0f, 1.0f});
  image->GetMaterial().SetFloat("_Radius", radius);
}

engine::Image* LocationMap::Picture() const { return _locationMapImage.Get(); }

float LocationMap::GetMiniMapScale() const {
  const LocationScreenTool* tool = _locationScreenTool.Get();
  const engine::Image* image = _locationMapImage.Get();
  // With the tool's default scales this is 0.5 * 5 / 0.25 = 10 while the picture shows, and 5
  // otherwise.
  return tool != nullptr && image != nullptr && image->Enabled() ? tool->GetMiniMapScale() : 5.0f;
}

void LocationMap::OnEnable() {
  initialized_ = false;
  updating_ = false;
  // Each enabling starts the wait anew, and the image stays hidden until a picture has been
  // fetched.
  waiting_ = true;
  if (engine::Image* image = _locationMapImage.Get()) image->SetEnabled(false);
}

void LocationMap::OnDisable() {
  initialized_ = false;
  waiting_ = false;
  if (engine::Image* image = _locationMapImage.Get()) image->SetSprite(nullptr);
}

void LocationMap::LateUpdate() {
  engine::World& world = GetWorld();
  // First phase: frames pass until there is a player and the tool, if the scene has one, is
  // initialized. Only the first tool found is used.
  if (waiting_) {
    engine::GameObject* player = world.FindWithTag("Player");
    if (player == nullptr) return;
    _player = *player;
    const std::vector<LocationScreenTool*> tools = world.FindObjectsOfType<LocationScreenTool>();
    if (tools.empty()) {
      waiting_ = false;
      initialized_ = true;  // no picture: the minimap runs without a background
      return;
    }
    if (!tools.front()->IsInitialized()) return;
    _locationScreenTool = *tools.front();
    if (engine::Image* image = _locationMapImage.Get()) {
      image->SetSprite(tools.front()->GetSprite());
      image->SetEnabled(true);
    }
    waiting_ = false;
    updating_ = true;
    initialized_ = true;
    return;
  }
  LocationScreenTool* tool = _locationScreenTool.Get();
  engine::GameObject* player = _player.Get();
  engine::Image* image = _locationMapImage.Get();
  // _instantiated matters here: before Setup has made the copy, the window would be written into a
  // material that others may use.
  if (!_instantiated || !updating_ || tool == nullptr || player == nullptr || image == nullptr) return;
  image->GetMaterial().SetVector("_ScaleOffset", tool->GetScaleOffset(player->GetTransform().Position()));
}

void BuildMiniMap(engine::RectTransform& place) {
  engine::World& world = place.GetWorld();
  engine::GameObject& background = world.CreateObject("LocationMap", &place.GetTransform());
  auto& rect = background.AddComponent<engine::RectTransform>();
  // Anchors from 0 to 1 with zero offsets stretch the background over the whole place, whatever
  // its size.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
  auto& image = background.AddComponent<engine::Image>();
  image.SetRaycastTarget(false);
  auto& map = background.AddComponent<LocationMap>();
  map._locationMapImage = image;
  // A marker near the edge would otherwise stand past the minimap, over the HUD beside it.
  place.GetGameObject().AddComponent<engine::RectMask2D>();
  // Added last, so that its Awake finds the LocationMap among the children with the image already
  // assigned.
  place.GetGameObject().AddComponent<MiniMapMain>();
}

}  // namespace cairn
