/*
 * Fills two optional labels, one on request and one on every enable, so a changed language shows
 * the next time the panel is enabled.
 */
#include "client/ui/what_creates_dummy_info.h"

#include "client/ui/shell/game_localization.h"
#include "engine/ui/graphics.h"

namespace cairn::ui {

WhatCreatesDummyInfo::WhatCreatesDummyInfo(const WhatCreatesDummyInfo& original) = default;

void WhatCreatesDummyInfo::ShowFor(const std::string& refineryLabel) {
  if (refineryLabelText) refineryLabelText->SetText(refineryLabel);
}

void WhatCreatesDummyInfo::OnEnable() {
  if (soonNameText) soonNameText->SetText(GameLocalization::Of(GetWorld()).Localize(COMING_SOON_KEY));
}

}  // namespace cairn::ui
