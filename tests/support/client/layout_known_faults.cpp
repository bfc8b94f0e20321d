#include "tests/support/client/layout_known_faults.h"

#include <algorithm>

namespace cairn::testsupport {

const std::vector<KnownLayoutFault>& KnownLayoutFaults() {
  using ui::layout::FaultKind;
  // Texts that a translation makes longer, or a script whose lines stand taller (Thai), than the
  // box sized for them.
  static const std::vector<KnownLayoutFault> known = {
      {"th", "AchievementsUI", FaultKind::TextCut, "AchievementsUI/List/Content/AchievementTemplate/Title/Label", ""},
      {"th", "DiaryUI", FaultKind::TextCut, "DiaryUI/ChapterProgress/Title/Label", ""},
      {"th", "DiaryUI", FaultKind::TextCut, "DiaryUI/ChapterTitle/Label", ""},
      {"th", "EnclosureFeederUI", FaultKind::TextCut, "EnclosureFeederUI/FoodFeeder/Remains/Label", ""},
      {"th", "EnclosureFeederUI", FaultKind::TextCut, "EnclosureFeederUI/WaterFeeder/Remains/Label", ""},
      {"th", "InHandCraftView", FaultKind::TextCut, "InHandCraftView/Detail/Name/Label", ""},
      {"th", "LocationPopUp", FaultKind::TextCut, "LocationPopUp/Panel/ResetOnLeave/Label/Label", ""},
      {"th", "LootboxWindow", FaultKind::TextCut, "LootboxWindow/Panel/RewardStrip/Caption/Label", ""},
      {"th", "LootboxWindow", FaultKind::TextCut, "LootboxWindow/Panel/Title/Label", ""},
      {"th", "OtherStorageUI_selected", FaultKind::TextCut, "OtherStorageUI/PlayerSide/DescriptionPlace/Description/Name/Label", ""},
      {"th", "PackOrLootboxBigWindow", FaultKind::TextCut, "PackOrLootboxBigWindow/Panel/Title/Label", ""},
      {"th", "PackOrLootboxWindow", FaultKind::TextCut, "PackOrLootboxWindow/Panel/Title/Label", ""},
      {"th", "PetsMainUI", FaultKind::TextCut, "PetsMainUI/Storages/CompanionStorage/Title/Label", ""},
      {"th", "PetsMainUI", FaultKind::TextCut, "PetsMainUI/Storages/GuardStorage/Title/Label", ""},
      {"th", "PetsMainUI", FaultKind::TextCut, "PetsMainUI/Storages/MainStorage/Title/Label", ""},
      {"th", "PlayerInventoryUI_selected", FaultKind::TextCut, "PlayerInventoryUI/Description/Name/Label", ""},
      {"th", "RewardForOnlineUI", FaultKind::TextCut, "RewardForOnlineUI/Panel/Rewards/Bar/Marker0/Time/Label", ""},
      {"th", "RewardForOnlineUI", FaultKind::TextCut, "RewardForOnlineUI/Panel/Rewards/Bar/Marker1/Time/Label", ""},
      {"th", "SpecialOfferPopUp", FaultKind::TextCut, "SpecialOfferPopUp/Panel/OfferElement/Name/Label", ""},
      {"th", "WorkBenchView", FaultKind::TextCut, "WorkBenchView/RefineryView/FuelLeft/Label", ""},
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

bool OnAKnownFaultsText(std::string_view screen, const ui::layout::Fault& fault, std::string_view language) {
  using ui::layout::FaultKind;
  if (fault.Kind != FaultKind::WordSplit && fault.Kind != FaultKind::TextOverPicture) return false;
  const std::vector<KnownLayoutFault>& known = KnownLayoutFaults();
  return std::any_of(known.begin(), known.end(), [&](const KnownLayoutFault& k) {
    return KnownInLanguage(k, language) && k.Screen == screen && k.First == fault.First;
  });
}

}  // namespace cairn::testsupport
