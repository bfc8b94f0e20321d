/*
 * Reads and writes the text of a scene TextMesh through a reference held by the caller, reporting
 * a missing label as false.
 */
#include "client/ui/shell/scene_label_text.h"

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace cairn::ui::detail {

bool TakeSceneLabel(const engine::GameObject& object, engine::Ref<engine::TextMesh>& label, std::string& text) {
  // A label already set is kept; the object is searched only without one.
  if (!label) label = object.GetComponent<engine::TextMesh>();
  if (!label) return false;
  text = label->Text();
  return true;
}

bool SetSceneLabelText(const engine::Ref<engine::TextMesh>& label, const std::string& text) {
  if (!label) return false;
  label->SetText(text);
  return true;
}

bool HasSceneLabel(const engine::Ref<engine::TextMesh>& label) { return static_cast<bool>(label); }

}  // namespace cairn::ui::detail
