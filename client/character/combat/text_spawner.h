#pragma once
// One floating combat text, pooled: the built-in template "Numbers" (InstallNumbersTemplate)
// carries a rich-text label for the first text (numbers and sprite tags) and below it a plain
// text mesh for the second (words). A shown text rises along up + its direction, grows by its
// size curve, faces the main camera and fades to transparent black over its life, then
// switches itself off, which hands it back to the pool.
//
//   TextSpawner::SpawnNumber(world, settings, {"12", ""}, at, -forward, &pool, 0.0f, false);
//
// The template: the label aligned middle-left in a box of no width at the object's origin, so
// the first text begins where the label's left margin puts it; the text mesh centred on the
// origin on its measured width. Each frame the margin is half the mesh's width, so a word is
// centred on the spot and its icon stands right after it; a number alone begins at the spot.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/raft_colors.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/tween/animation_curve.h"

namespace cairn::engine {
class Camera;
class RichTextMesh;
class TextMesh;
class Transform;
class World;
}  // namespace cairn::engine

namespace cairn {

inline constexpr const char* kNumbersTemplatePath = "Numbers";

// Registers the template "Numbers", with the game's content.
void InstallNumbersTemplate(engine::World& world);

class TextSpawner final : public engine::Behaviour {
 public:
  // The look of one kind of text.
  struct Settings {
    engine::Color Color{1.0f, 0.0f, 0.0f, 1.0f};
    engine::AnimationCurve SizeCurve = engine::AnimationCurve::Linear(0.0f, 5.0f, 3.0f, 6.0f);  // font size over seconds
    float LifeTime = 1.0f;
    engine::AnimationCurve VelocityCurve = engine::AnimationCurve::Linear(0.0f, 0.25f, 3.0f, 0.25f);  // rise speed
  };

  // The green of the interface's palette, which heal texts take.
  static constexpr engine::Color kHealColor = ui::RaftColors::Green;

  TextSpawner() = default;
  TextSpawner(const TextSpawner&) = default;

  // Shows texts (first, second) from position, in a free pooled text or, with none free, in a
  // new copy of "Numbers" under poolParent. isHeal shows them green. A missing template is
  // logged and nothing shows.
  static void SpawnNumber(engine::World& world, const Settings& settings, std::pair<std::string, std::string> texts,
                          engine::Vector3 position, engine::Vector3 direction, engine::Transform* poolParent,
                          float delay, bool isHeal);
  // Every text made so far that still exists, in the order they were made.
  static std::vector<TextSpawner*> Numbers(engine::World& world);

  engine::RichTextMesh* RichText() const;
  engine::TextMesh* Mesh() const;
  // Busy while enabled.
  bool IsShowing() const { return Enabled(); }

 protected:
  void Awake() override;

 private:
  async::Task<void> Show(Settings settings, std::string first, std::string second, engine::Vector3 position,
                         engine::Vector3 direction, float delay, bool isHeal);
  void FaceCamera();
  void FitMargin();

  engine::Ref<engine::RichTextMesh> _richText;
  engine::Ref<engine::TextMesh> _textMesh;  // its own renderer
  engine::Ref<engine::Camera> _mainCam;
};

}  // namespace cairn
