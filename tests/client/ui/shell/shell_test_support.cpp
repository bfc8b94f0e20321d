/*
 * Puts the language documents among the resources and gathers localization keys of the client's
 * shell. The two functions share no state: one writes into the world's resources, the other builds
 * a fresh list on each call. That list joins fixed keys to keys derived from enum names, so
 * renaming an enum value changes the keys that come out.
 */
#include "tests/client/ui/shell/shell_test_support.h"

#include "client/ui/shell/game_localization.h"
#include "core/commands/command_data.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "tests/support/source_paths.h"
#include "core/records/enum.h"
#include "logic/items/item_types.h"
#include "logic/progression/action_types.h"
#include "net/contract/network_manager.h"

namespace cairn::ui::test {

void AddBuiltInLanguageDocuments(engine::World& world) {
  for (GameLocalization::LanguageType language : GameLocalization::AllLanguageTypes()) {
    const std::string name(GameLocalization::LanguageName(language));
    // The resource name carries no extension while the file on disk ends in .json, so the two
    // paths differ only in folder and ending.
    world.App().Resources().AddTextFile("Localization/" + name,
                                        testsupport::BundledDataDir() / "Localization" / (name + ".json"));
  }
}

std::vector<std::string> KeysTheShellUses() {
  std::vector<std::string> keys = {
      "ok_key", "yes_key", "cancel_key", "yes_button_key", "no_button_key", "want_to_exit_title", "want_to_exit_desc",
      "synchronize_fail_title", "reload_app_btn_key", "write_to_support_btn_key", "close_app_btn_key",
      "open_store_and_close_app_btn_key", "error_title_key", "can_update_dialog_title", "can_update_dialog_decr",
      "time_days_compact_key", "time_hours_compact_key", "time_minutes_compact_key", "time_seconds_compact_key",
      "sec_timer_key", "min_sec_timer_key", "hour_min_sec_timer_key", "hour_min_timer_key", "day_hour_min_timer_key",
      "day_hour_timer_key", "hour_min_sec_format_key", "day_hour_min_timer_format_key", "min_key", "reward_day_key",
      "free_button_key", "pet_use_fail_message_key", "not_enough_imperials_dialog_title",
      "not_enough_imperials_dialog_descr", "go_to_shop_btn_key", "add_energy_title_key", "add_energy_description_key",
      "completely_energy_recovery_key", "ad_key", "action_needs_internet_connection_title_key",
      "action_needs_internet_connection_decr_key", "please_wait_key", "wait_key", "success_key", "error_key",
      "goods_title_key", "update_goods_timer_key"};
  // The codes are listed by hand and 2 is not among them; a new code brings no key here until its
  // number is added.
  for (int code : {0, 1, 3, 4, 5, 6, 7, 8}) {
    keys.push_back(CommandResultCodeName(static_cast<CommandResultCode>(code)) + "_desc");
  }
  for (int reason = 0; reason <= 7; ++reason) {
    keys.emplace_back(EnumName(static_cast<contract::GameIncompatibleReason>(reason)).value_or("Unknown"));
  }
  // A number from 1 to 64 that has no name still adds an entry, ?_action_key, instead of being
  // passed over.
  for (int action = 1; action <= 64; ++action) {
    keys.push_back(std::string(EnumName(static_cast<ActionType>(action)).value_or("?")) + "_action_key");
  }
  return keys;
}

}  // namespace cairn::ui::test
