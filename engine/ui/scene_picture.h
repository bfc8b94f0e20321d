#pragma once
// Pictures of a scene, for a person to look at in tests: what the physics holds, drawn with the
// UI pictures' painter. Two views:
//   - top down, north up: a region of the ground plane (x to the right, z up the picture), so a
//     trail, walls and the characters read as a map;
//   - through a camera, over the picture of the UI as it stands, so the scene lines up with the
//     screen the player sees.
// Colliders are drawn as boxes (top down their upper faces, filled faintly, triggers in another
// colour; through a camera their edges), characters (enabled character controllers) as discs of
// their radius with a tick along their facing, and a test adds lines, paths and discs of its own.
//
//   ui::ScenePicture::TopDown(world, Rect{-20, -20, 40, 40}).Colliders().Characters()
//       .Path(trail, Color{1, 0.8f, 0.2f, 1}).SavePng(dir / "trail.png");

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_picture.h"

namespace cairn::engine {

class Camera;
class World;

namespace ui {

class ScenePicture {
 public:
  // groundRegion: x and z of its low corner, its width along x and its height along z. Throws
  // std::invalid_argument for a region of no size or a scale that is not positive.
  static ScenePicture TopDown(World& world, Rect groundRegion, float pixelsPerUnit = 20.0f);
  static ScenePicture ThroughCamera(World& world, const Camera& camera);

  ScenePicture(ScenePicture&&) noexcept;
  ScenePicture& operator=(ScenePicture&&) noexcept;
  ~ScenePicture();

  ScenePicture& Colliders();
  ScenePicture& Characters();
  // The labels in the scene (text meshes and rich-text labels) as they read facing the view,
  // at their size where they stand; sprites of rich text as named boxes.
  ScenePicture& Texts();
  ScenePicture& Line(Vector3 a, Vector3 b, Color colour, float width = 2.0f);
  ScenePicture& Path(const std::vector<Vector3>& points, Color colour, float width = 2.0f);
  // A disc of a radius in world units (measured across the view through a camera).
  ScenePicture& Disc(Vector3 centre, float radius, Color colour);

  // The picture as drawn so far.
  const UiPicture& Picture();
  // Writes a PNG (its folder made when missing); throws std::runtime_error naming the path.
  const ScenePicture& SavePng(const std::filesystem::path& path);

 private:
  struct Canvas;
  explicit ScenePicture(std::unique_ptr<Canvas> canvas);
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace ui
}  // namespace cairn::engine
