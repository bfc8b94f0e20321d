#pragma once
// Pictures of a scene, for a person to look at (in tests, and from the game when it saves what
// it shows): the scene's colliders, navigation, agents, characters and debug lines drawn with
// the UI pictures' painter, with no window. Two views:
//   - top down, north up (orthographic: world x to the right, z up the picture), either of a
//     region of the ground plane or of a picture's size centred on a point with a zoom, so a
//     trail, walls and the characters read as a map;
//   - through a camera, over the picture of the UI as it stands, so the scene lines up with the
//     screen the player sees.
// Top down, boxes are their upper faces (turned as their objects are), capsules discs, meshes
// the outline of their hull; solid colliders are filled faintly, triggers only outlined, in a
// colour of their layer ("ZoneLeave" and "SubLocationEnter" each have one of their own).
// Through a camera boxes are their edges and capsules discs. Characters (enabled character
// controllers) and navigation agents are discs of their radius with a tick along their facing,
// an agent with its path's corners; the navigation mesh's polygons are drawn faintly; the
// player (the object tagged "Player") is ringed; the frame's debug-draw record is drawn as its
// lines; a test adds lines, paths and discs of its own; the UI of the frame can come over all.
//
//   ui::ScenePicture::TopDown(world, Rect{-20, -20, 40, 40}).Colliders().Characters()
//       .Path(trail, Color{1, 0.8f, 0.2f, 1}).SavePng(dir / "trail.png");
//   ui::SaveScenePicture(world, "/tmp/scene.png");  // the screen's size, the player centred

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/scene/layers.h"
#include "engine/ui/ui_picture.h"

namespace cairn::engine {

class Camera;
class World;

namespace ui {

// A top-down view of a picture's size about a centre.
struct SceneView {
  // The picture's size in pixels; the screen's where 0.
  int Width = 0;
  int Height = 0;
  // Pixels per world unit.
  float Zoom = 20.0f;
  // The ground point (x, z) at the picture's centre. Unset: the player's (the object tagged
  // "Player"), else where the main camera's view meets the ground plane (y = 0), else the point
  // below it, else the origin.
  std::optional<Vector2> Centre;
};

class ScenePicture {
 public:
  // groundRegion: x and z of its low corner, its width along x and its height along z. Throws
  // std::invalid_argument for a region of no size or a scale that is not positive.
  static ScenePicture TopDown(World& world, Rect groundRegion, float pixelsPerUnit = 20.0f);
  // Throws std::invalid_argument for a size or zoom that is not positive (after the screen's).
  static ScenePicture TopDown(World& world, const SceneView& view);
  static ScenePicture ThroughCamera(World& world, const Camera& camera);
  // The ground point a view without a centre of its own is centred on.
  static Vector2 CentreOf(World& world, const SceneView& view);

  ScenePicture(ScenePicture&&) noexcept;
  ScenePicture& operator=(ScenePicture&&) noexcept;
  ~ScenePicture();

  ScenePicture& Colliders();
  ScenePicture& NavMesh();
  ScenePicture& Characters();
  ScenePicture& Agents();
  // The names of the objects with an enabled collider on the layers of the mask, beside them.
  ScenePicture& Names(LayerMask layers = LayerMask::Everything());
  ScenePicture& Player();
  ScenePicture& DebugLines();
  // Colliders, the navigation mesh, agents, characters, names, the player and the debug lines.
  ScenePicture& Everything();
  // The UI of the frame over what is drawn, scaled to the picture (through a camera it is
  // there from the start).
  ScenePicture& Ui();
  // The labels in the scene (text meshes and rich-text labels) as they read facing the view,
  // at their size where they stand; sprites of rich text as named boxes.
  ScenePicture& Texts();
  ScenePicture& Line(Vector3 a, Vector3 b, Color colour, float width = 2.0f);
  ScenePicture& Path(const std::vector<Vector3>& points, Color colour, float width = 2.0f);
  // A disc of a radius in world units (measured across the view through a camera).
  ScenePicture& Disc(Vector3 centre, float radius, Color colour);

  // The picture as drawn so far.
  const UiPicture& Picture();
  // The picture as drawn, moved out; nothing more can be drawn.
  UiPicture TakePicture() &&;
  // Writes a PNG (its folder made when missing); throws std::runtime_error naming the path.
  const ScenePicture& SavePng(const std::filesystem::path& path);

 private:
  struct Canvas;
  explicit ScenePicture(std::unique_ptr<Canvas> canvas);
  // A picture of width x height pixels showing the ground region (x, z) at scale pixels a unit.
  static ScenePicture OnGround(World& world, int width, int height, Rect ground, float scale);
  // Colliders().NavMesh() on a bare top-down picture: the still colliders and the mesh are a
  // layer kept for the world, copied in while neither they nor the view changed and drawn again
  // when they do; colliders that move (bodies, characters, and any seen to move) come over it.
  // intoKept: in the pixels of the window's last picture, of which only what it drew over the
  // layer is put back.
  ScenePicture& StaticLayer(bool intoKept = false);
  friend UiPicture DrawScenePicture(World& world, const SceneView& view);
  friend const UiPicture& DrawWindowPicture(World& world, Vector2 windowPixels, float zoom, std::optional<Vector2> centre);
  std::unique_ptr<Canvas> canvas_;
};

// The colour a collider of the layer is drawn in.
Color SceneLayerColour(const World& world, int layer, bool trigger);

// What the frame's pictures (DrawScenePicture, DrawWindowPicture) show. By default what a player
// looks for: solid objects, characters, enemies and pick-ups, with their names. With the debug
// view shown, also what a developer looks for: trigger volumes (leave zones and check volumes),
// the navigation mesh, the agents' paths and the debug lines. The desktop window's F3 toggles it.
struct SceneDebugView {
  bool Shown = false;
  static SceneDebugView& Of(World& world);
};

// The whole scene top down with the UI of the frame over it.
UiPicture DrawScenePicture(World& world, const SceneView& view = {});
// The view a desktop window of windowPixels shows of the screen: the whole scene top down at the
// zoom (pixels a unit of the screen), the screen fitted into the window. Throws
// std::invalid_argument for a window of no pixels.
SceneView WindowSceneView(World& world, Vector2 windowPixels, float zoom, std::optional<Vector2> centre = std::nullopt);
// DrawScenePicture of that view: the world's window picture, drawn again at each call in the same
// pixels (only what the last one drew over the static ground is put back, not the whole layer
// copied), and valid until the next call.
const UiPicture& DrawWindowPicture(World& world, Vector2 windowPixels, float zoom, std::optional<Vector2> centre = std::nullopt);
// Makes a camera's render into a texture draw the scene: an orthographic camera looking straight
// down gets the top-down picture of its view's ground with the colliders (what the minimap's
// picture of an island shows); other views keep the render's clear.
void InstallCameraTargetPainter(World& world);
// DrawScenePicture, then SavePng.
void SaveScenePicture(World& world, const std::filesystem::path& path, const SceneView& view = {});

}  // namespace ui
}  // namespace cairn::engine
