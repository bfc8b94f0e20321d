#pragma once
// The scene's text labels as LocalizedLabel reaches them: apart from the screen's labels, whose
// header names its alignments alike, so the two are never compiled together.

#include <string>

#include "engine/scene/engine_object.h"

namespace cairn::engine {
class GameObject;
class TextMesh;
}  // namespace cairn::engine

namespace cairn::ui::detail {

// Takes the object's scene label when none is set; whether there is one, with its text.
bool TakeSceneLabel(const engine::GameObject& object, engine::Ref<engine::TextMesh>& label, std::string& text);
// Sets its text; false when there is none.
bool SetSceneLabelText(const engine::Ref<engine::TextMesh>& label, const std::string& text);
bool HasSceneLabel(const engine::Ref<engine::TextMesh>& label);

}  // namespace cairn::ui::detail
