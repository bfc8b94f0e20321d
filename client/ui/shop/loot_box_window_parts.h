#pragma once
// Small steps the loot-box, pack and cumulative-box windows share: a button's listeners replaced
// by one action, a part shown or hidden, a label's text, each doing nothing for a part the
// template left out.

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"

namespace cairn::ui::loot_box_parts {

inline void Rewire(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  if (engine::Button* b = button.Get()) {
    b->OnClick().RemoveAllListeners();
    b->OnClick().AddListener(std::move(action));
  }
}

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
  if (part) part->GetGameObject().SetActive(shown);
}

inline void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace cairn::ui::loot_box_parts
