#pragma once
// Small set-up steps the premium, first-purchase and death-invitation screens share: a label's
// text when the label exists, and a button's listeners replaced by one action (or removed).

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"

namespace cairn::ui::premium_parts {

inline void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->SetText(text);
}

// An empty action leaves the button without listeners.
inline void ReplaceClick(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  engine::Button* b = button.Get();
  if (b == nullptr) return;
  b->OnClick().RemoveAllListeners();
  if (action) b->OnClick().AddListener(std::move(action));
}

// The count text of a reward cell: none for a single one.
inline std::string CountText(int count) { return count == 1 ? std::string() : std::to_string(count); }

}  // namespace cairn::ui::premium_parts
