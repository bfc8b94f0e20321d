/*
 * Shows combat texts from a pool kept per world. SpawnNumber reuses a disabled spawner or copies
 * the template, then starts Show on it as a routine. Show waits out the delay, places the text,
 * and each frame moves, fades and resizes it until its lifetime ends. It then disables itself,
 * which is what returns it to the pool.
 */
#include "client/character/combat/text_spawner.h"

#include <algorithm>

#include "engine/async/task.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/rich_text_mesh.h"

namespace cairn {
namespace {

// The mesh's characters are a tenth of an em so its whole font sizes follow the label's size
// curve closely.
constexpr float kMeshCharacterSize = 0.1f;

struct NumbersPool {
  std::vector<engine::Ref<TextSpawner>> Numbers;
};

}  // namespace

void InstallNumbersTemplate(engine::World& world) {
  world.App().Resources().AddTemplate(kNumbersTemplatePath, [](engine::GameObject& root) {
    engine::World& w = root.GetWorld();
    engine::RichTextMesh& label = root.AddComponent<engine::RichTextMesh>();
    label.SetAlignment(engine::TextAnchor::MiddleLeft);
    label.SetBoxSize({0.0f, 0.0f});
    label.SetFontSize(5.0f);
    engine::GameObject& words = w.CreateObject("Words", &root.GetTransform());
    engine::TextMesh& mesh = words.AddComponent<engine::TextMesh>();
    mesh.SetAnchor(engine::TextAnchor::MiddleCenter);
    mesh.SetCharacterSize(kMeshCharacterSize);
    mesh.SetFontSize(50);
    root.AddComponent<TextSpawner>();
  });
}

engine::RichTextMesh* TextSpawner::RichText() const { return _richText.Get(); }
engine::TextMesh* TextSpawner::Mesh() const { return _textMesh.Get(); }

// SpawnNumber checks both handles right after it copies the template, so they are filled here and
// not in Start.
void TextSpawner::Awake() {
  _richText = GetComponent<engine::RichTextMesh>();
  _textMesh = GetComponentInChildren<engine::TextMesh>(true);
}

std::vector<TextSpawner*> TextSpawner::Numbers(engine::World& world) {
  std::vector<TextSpawner*> out;
  for (const engine::Ref<TextSpawner>& number : world.Statics().Get<NumbersPool>().Numbers) {
    if (TextSpawner* live = number.Get()) out.push_back(live);
  }
  return out;
}

void TextSpawner::SpawnNumber(engine::World& world, const Settings& settings, std::pair<std::string, std::string> texts,
                              engine::Vector3 position, engine::Vector3 direction, engine::Transform* poolParent,
                              float delay, bool isHeal) {
  std::vector<engine::Ref<TextSpawner>>& pool = world.Statics().Get<NumbersPool>().Numbers;
  // A destroyed text leaves the pool.
  std::erase_if(pool, [](const engine::Ref<TextSpawner>& number) { return !number; });
  TextSpawner* spawner = nullptr;
  for (const engine::Ref<TextSpawner>& number : pool) {
    // The erase above leaves live handles, so none is tested here. Enabling the spawner at once
    // marks it taken, and a text asked for during its delay gets another one.
    if (!number->Enabled()) {
      spawner = number.Get();
      spawner->GetGameObject().SetActive(true);
      spawner->SetEnabled(true);
      break;
    }
  }
  if (spawner == nullptr) {
    engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(kNumbersTemplatePath);
    if (original == nullptr) {
      world.Log().LogError(std::string("no combat text template \"") + kNumbersTemplatePath + "\"");
      return;
    }
    // The poolParent argument counts for new copies alone; a reused text keeps the parent it has.
    engine::GameObject& copy = world.Instantiate(*original, poolParent);
    spawner = copy.GetComponent<TextSpawner>();
    if (spawner == nullptr || !spawner->_richText || !spawner->_textMesh) {
      world.Log().LogError(std::string("the combat text template \"") + kNumbersTemplatePath +
                           "\" lacks its text spawner, rich text or text mesh");
      world.Destroy(copy);
      return;
    }
    pool.emplace_back(spawner);
  }
  spawner->StartRoutine(
      spawner->Show(settings, std::move(texts.first), std::move(texts.second), position, direction, delay, isHeal));
}

void TextSpawner::FaceCamera() {
  if (!_mainCam) _mainCam = engine::Camera::Main(GetWorld());
  engine::Camera* camera = _mainCam.Get();
  if (camera == nullptr) return;
  engine::Transform& own = GetTransform();
  const engine::Vector3 eye = camera->GetTransform().Position();
  // The target shares the text's own x, so the text tilts but does not turn toward a camera off to
  // the side: at (3, 1, 0) with the eye at (0, 10, -8) it looks at (3, 10, -8).
  own.LookAt(engine::Vector3(own.Position().x, eye.y, eye.z));
}

// The mesh is centred, so half its width reaches to the right, and the label starts after that. A
// mesh 0.8 wide gives a margin of 0.4.
void TextSpawner::FitMargin() { _richText->SetLeftMargin(_textMesh->LocalBounds().extents.x); }

// Arguments are taken by value, because the routine goes on after SpawnNumber has returned, when
// its settings reference may be gone.
async::Task<void> TextSpawner::Show(Settings settings, std::string first, std::string second, engine::Vector3 position,
                                    engine::Vector3 direction, float delay, bool isHeal) {
  // A reused spawner is already active and would show its last text during the delay.
  _richText->SetText("");
  _textMesh->SetText("");
  co_await WaitSeconds(delay);

  float t = 0.0f;
  engine::Transform& transform = GetTransform();
  transform.SetPosition(position);
  FaceCamera();
  _richText->SetText(std::move(first));
  const bool secondPresent = !second.empty();
  _textMesh->SetText(std::move(second));
  FitMargin();
  const engine::Color base = isHeal ? kHealColor : settings.Color;
  const engine::Color gone{0.0f, 0.0f, 0.0f, 0.0f};
  while (t < settings.LifeTime) {
    const float deltaTime = GetWorld().Time().DeltaTime();
    FaceCamera();
    // The sum is not normalized, so a sideways direction adds to the speed: with (1, 0, 0), a
    // curve value of 2 and a frame of 0.02 s, the text moves 0.04 up and 0.04 along x.
    transform.SetPosition(transform.Position() +
                          (engine::Vector3::Up() + direction) * (settings.VelocityCurve.Evaluate(t) * deltaTime));
    const engine::Color colour = engine::Color::Lerp(base, gone, std::clamp(t / settings.LifeTime, 0.0f, 1.0f));
    _richText->SetColor(colour);
    _textMesh->SetColor(colour);
    const float size = settings.SizeCurve.Evaluate(t);
    _richText->SetFontSize(size);
    // Dividing by the character size matches the mesh to the label, and the cast cuts off the
    // fraction: with 0.1, a size of 5.25 gives 52.
    if (secondPresent) _textMesh->SetFontSize(static_cast<int>(size / _textMesh->CharacterSize()));
    FitMargin();
    t += deltaTime;
    co_await WaitNextFrame();
  }
  SetEnabled(false);
  GetGameObject().SetActive(false);
}

}  // namespace cairn
