/*
 * Shows a text at full alpha, then lowers the alpha each frame by the frame time times _speed: at
 * speed 2 the notice is gone after half a second.
 */
#include "client/ui/hud/fade_out_text.h"

#include <utility>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"

namespace cairn::ui {

void FadeOutText::ShowAndFadeText(std::string text) {
  if (_text) _text->SetText(std::move(text));
  _canvasGroup = GetGameObject().GetComponent<engine::CanvasGroup>();
  if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
  _startFade = true;
}

void FadeOutText::Update() {
  if (!_startFade || !_canvasGroup) return;
  const float alpha = _canvasGroup->GetAlpha() - GetWorld().Time().DeltaTime() * _speed;
  _canvasGroup->SetAlpha(alpha);
  if (alpha <= 0.0f) {
    // Cleared before deactivation, so a reused object does not fade until its next text.
    _startFade = false;
    GetGameObject().SetActive(false);
  }
}

}  // namespace cairn::ui
