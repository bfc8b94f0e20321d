/*
 * Keeps a toggle's state and its group's in step. Clicks, submits and setters all end in
 * Toggle::Set, which may refuse to switch off, then stores the state, has the group turn the
 * others off and notifies last.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace cairn::engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* group = group_.Get();
  // The last toggle on in a group that keeps one on stays on.
  if (!on && group && !group->AllowSwitchOff() && group->ActiveToggles().size() == 1 && group->IsActiveAndEnabled()) {
    return;
  }
  isOn_ = on;
  // The others go off first, so their listeners hear false before this toggle's hear true.
  if (on && group) group->NotifyToggleOn(*this, notify);
  if (notify) onValueChanged_.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Leaving comes before joining, so setting the same group again adds no second entry. Entries
  // whose toggle is gone are dropped as well.
  if (ToggleGroup* old = group_.Get()) {
    auto& list = old->toggles_;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Toggle>& t) { return t.Get() == this || !t.Get(); }),
               list.end());
  }
  group_ = group;
  if (group) {
    group->toggles_.emplace_back(this);
    if (isOn_) group->NotifyToggleOn(*this);
  }
}

void Toggle::Flip() {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.Button == PointerButton::Left) Flip();
}

void Toggle::OnSubmit(PointerEventData* /*pointer*/) { Flip(); }

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& ref : toggles_) {
    if (Toggle* t = ref.Get(); t && t->IsOn()) out.push_back(t);
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allowed = allowSwitchOff_;
  // Without this, Set would refuse to turn off the last toggle of an enabled group.
  allowSwitchOff_ = true;
  for (Toggle* t : ActiveToggles()) t->Set(false, notify);
  allowSwitchOff_ = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  for (Toggle* t : ActiveToggles()) {
    if (t == &toggle) continue;
    // Written directly, not through Set, so the rule that keeps one toggle on can't block it.
    t->isOn_ = false;
    if (notify) t->onValueChanged_.Invoke(false);
  }
}

}  // namespace cairn::engine
