#pragma once
// The click-sound hook that buttons and cells call after their action. It plays nothing: the
// game's buttons are silent, and the hook keeps the place where a sound would go.

namespace cairn::ui {

struct UISounds {
  static void PlayBtnClick() {}
};

}  // namespace cairn::ui
