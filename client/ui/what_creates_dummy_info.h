#pragma once
// The placeholder info panel of a work bench that is not available yet: its name, and "coming
// soon" in the current language each time the panel is shown.

#include <string>

#include "engine/scene/component.h"

namespace cairn::engine {
class Text;
}

namespace cairn::ui {

class WhatCreatesDummyInfo final : public engine::Behaviour {
 public:
  static constexpr const char* COMING_SOON_KEY = "coming_soon_key";

  WhatCreatesDummyInfo() = default;
  WhatCreatesDummyInfo(const WhatCreatesDummyInfo& original);

  engine::Ref<engine::Text> refineryLabelText;
  engine::Ref<engine::Text> soonNameText;

  void ShowFor(const std::string& refineryLabel);

 protected:
  void OnEnable() override;
};

}  // namespace cairn::ui
