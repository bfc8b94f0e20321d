#include "tests/support/client/layout_known_faults.h"

#include <algorithm>

namespace cairn::testsupport {

const std::vector<KnownLayoutFault>& KnownLayoutFaults() {
  using ui::layout::FaultKind;
  // Texts that a translation makes longer than the box sized for them.
  static const std::vector<KnownLayoutFault> known = {
      {"es", "GameResetView", FaultKind::TextCut, "GameResetView/Panel/Title/Text", ""},
      {"ru", "GameResetView", FaultKind::TextCut, "GameResetView/Panel/Title/Text", ""},
      {"it", "GameResetView", FaultKind::TextCut, "GameResetView/Panel/Title/Text", ""},
      {"fr", "GameResetView", FaultKind::TextCut, "GameResetView/Panel/Title/Text", ""},
      {"ja", "GameResetView", FaultKind::TextCut, "GameResetView/Panel/Title/Text", ""},
      {"id", "GameResetView", FaultKind::TextCut, "GameResetView/Panel/Title/Text", ""},
      {"vi", "MailStorageUI", FaultKind::TextCut, "MailStorageUI/Header/ListViewButton/Text", ""},
      {"pt", "NewContentUI", FaultKind::TextHidden, "NewContentUI/Panel/Title/Text", "NewContentUI/Panel/CloseButton"},
      {"ru", "NewContentUI", FaultKind::TextHidden, "NewContentUI/Panel/Title/Text", "NewContentUI/Panel/CloseButton"},
      {"fr", "NewContentUI", FaultKind::TextHidden, "NewContentUI/Panel/Title/Text", "NewContentUI/Panel/CloseButton"},
      {"pl", "NewContentUI", FaultKind::TextHidden, "NewContentUI/Panel/Title/Text", "NewContentUI/Panel/CloseButton"},
      {"vi", "NewContentUI", FaultKind::TextHidden, "NewContentUI/Panel/Title/Text", "NewContentUI/Panel/CloseButton"},
      {"id", "NewContentUI", FaultKind::TextHidden, "NewContentUI/Panel/Title/Text", "NewContentUI/Panel/CloseButton"},
      {"vi", "NewContentUI", FaultKind::TextOverText, "NewContentUI/Panel/Title/Text", "NewContentUI/Panel/CloseButton/Text"},
      {"id", "NewContentUI", FaultKind::TextOverText, "NewContentUI/Panel/Title/Text", "NewContentUI/Panel/CloseButton/Text"},
      {"ru", "PlayerInventoryUI", FaultKind::TextOverText, "PlayerInventoryUI/Header/Title", "PlayerInventoryUI/Header/Health/Text"},
      {"ja", "PlayerInventoryUI", FaultKind::TextOverText, "PlayerInventoryUI/Header/Title", "PlayerInventoryUI/Header/Health/Text"},
      {"ru", "PlayerInventoryUI_selected", FaultKind::TextOverText, "PlayerInventoryUI/Header/Title", "PlayerInventoryUI/Header/Health/Text"},
      {"ja", "PlayerInventoryUI_selected", FaultKind::TextOverText, "PlayerInventoryUI/Header/Title", "PlayerInventoryUI/Header/Health/Text"},
      {"fr", "RewardForOnlineUI", FaultKind::TextCut, "RewardForOnlineUI/Panel/RenewTimer/Label", ""},
  };
  return known;
}

bool KnownInLanguage(const KnownLayoutFault& known, std::string_view language) {
  return known.Language.empty() || known.Language == language;
}

std::size_t FindKnownLayoutFault(std::string_view screen, const ui::layout::Fault& fault, std::string_view language) {
  const std::vector<KnownLayoutFault>& known = KnownLayoutFaults();
  const auto found = std::find_if(known.begin(), known.end(), [&](const KnownLayoutFault& k) {
    return KnownInLanguage(k, language) && k.Screen == screen && k.Kind == fault.Kind && k.First == fault.First && k.Second == fault.Second;
  });
  return found == known.end() ? kUnknownLayoutFault : static_cast<std::size_t>(found - known.begin());
}

}  // namespace cairn::testsupport
