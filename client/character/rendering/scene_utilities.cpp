/*
 * Implements small scene behaviours: a marker that fades from locked to unlocked, a sound lookup,
 * a wobbling token, a teleport trigger and a trigger that hides renderers. The marker sets its
 * starting look in Awake and later plays one tween sequence from those same values. The two
 * triggers depend on remembered references, checked at each use because the objects may be gone by
 * then.
 */
#include "client/character/rendering/scene_utilities.h"

#include <cmath>
#include <memory>

#include "engine/math/engine_random.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace cairn {
namespace {

void SetTransparency(engine::MeshRenderer* renderer, float value) {
  if (renderer == nullptr) return;
  if (const std::shared_ptr<engine::Material> m = renderer->GetMaterial()) {
    m->SetFloat(LocationObjectIndicator::TransparencyPropertyName, value);
  }
}

}  // namespace

// The views must be assigned before this runs, or the starting transparencies reach no renderer.
// Connecting comes last, so a hook that switches the marker at once starts from the finished look.
void LocationObjectIndicator::Awake() {
  SetTransparency(lockView_.Get(), idleTransparency_);
  SetTransparency(unlockView_.Get(), 0.0f);
  ConnectToObject();
}

void LocationObjectIndicator::SwitchIndicator() {
  if (switched_) return;
  switched_ = true;
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  // The references and values are copied into the callbacks, so these do not reach through the
  // indicator itself. Each getter and setter pair shares one float, which carries the tween's
  // current value.
  const engine::Ref<engine::MeshRenderer> lock = lockView_, unlock = unlockView_;
  auto lockValue = std::make_shared<float>(idleTransparency_);
  auto unlockValue = std::make_shared<float>(0.0f);
  engine::Sequence s = tweens.MakeSequence();
  s.Append(tweens
               .To<float>([lockValue] { return *lockValue; },
                          [lockValue, lock](float v) {
                            *lockValue = v;
                            SetTransparency(lock.Get(), v);
                          },
                          0.0f, fadeTime_)
               .SetEase(engine::Ease::Linear));
  // Appended steps run one after another: with a fade time of 0.5, the locked view takes 0.5 to
  // reach zero, then comes the pause, then another 0.5 for the unlocked view.
  s.AppendInterval(deleyBetweenIndicatorsSwitch_);
  s.Append(tweens
               .To<float>([unlockValue] { return *unlockValue; },
                          [unlockValue, unlock](float v) {
                            *unlockValue = v;
                            SetTransparency(unlock.Get(), v);
                          },
                          idleTransparency_, fadeTime_)
               .SetEase(engine::Ease::Linear));
  s.SetLink(*this);
}

bool SoundSettingsObject::Sound::CanPlay(engine::EngineRandom& random) const { return Probability >= random.Value(); }

// If a type is listed twice, the later entry is never returned. The pointer leads into Settings,
// so it must not be kept across changes to that vector.
const SoundSettingsObject::Sound* SoundSettingsObject::GetSound(SoundType soundType) const {
  for (const Sound& s : Settings) {
    if (s.Type == soundType) return &s;
  }
  return nullptr;
}

void TokenGangCanibal::Update() {
  const float t = GetWorld().Time().Time();
  // Amplitude bounds the step of one frame, not the whole swing: at 0.1 the largest step is 0.1
  // degrees, near t = 0.52. The direction reverses about every 1.05 seconds (pi / 3).
  GetTransform().Rotate(engine::Vector3{0.0f, 0.0f, 1.0f}, std::sin(3.0f * t) * amplitude);
}

// The player must already be in the scene at this point; otherwise the reference stays empty and
// the trigger does nothing.
void CharacterTransfer::Start() { playerInScene_ = GetWorld().FindWithTag("Player"); }

void CharacterTransfer::OnTriggerEnter(engine::Collider&) {
  engine::GameObject* player = playerInScene_.Get();
  engine::Transform* end = endPosition_.Get();
  if (player != nullptr && end != nullptr) player->GetTransform().SetPosition(end->Position());
}

void CameraTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag("DisableObject")) return;
  engine::MeshRenderer* r = other.GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true);
  if (r == nullptr) return;
  // Disabling the renderer rather than the object leaves the collider active, so its leaving can
  // still be reported.
  r->SetEnabled(false);
  renderer_ = r;
}

void CameraTrigger::OnTriggerExit(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag("DisableObject")) return;
  if (engine::MeshRenderer* r = renderer_.Get()) r->SetEnabled(true);
}

}  // namespace cairn
