#pragma once
// The small steps every view takes on the parts its template gave it: a button's click handed to
// one action, a part shown or hidden, a label's text. Each does nothing for a part the template
// left out, so a view built from a smaller template (a test's, an older one) still sets up.
//
//   ReplaceClick(_closeButton, [this] { Close(); });
//   SetShown(_badge, count > 0);
//   SetLabel(_title, texts.TryLocalize(def.Title));

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"

namespace cairn::ui {

// The button's earlier click handlers give way to the action; an empty action leaves it none.
inline void ReplaceClick(engine::Button* button, std::function<void()> action) {
  if (button == nullptr) return;
  button->OnClick().RemoveAllListeners();
  if (action) button->OnClick().AddListener(std::move(action));
}
inline void ReplaceClick(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  ReplaceClick(button.Get(), std::move(action));
}

// Shows or hides the object, or the component's object.
inline void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}
inline void SetShown(engine::Component* component, bool shown) {
  if (component != nullptr) component->GetGameObject().SetActive(shown);
}
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
  SetShown(part.Get(), shown);
}

inline void SetLabel(engine::Text* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}
inline void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) { SetLabel(label.Get(), text); }

}  // namespace cairn::ui
