/*
 * Builds definitions and English texts for item screen tests by splicing extra JSON into the
 * bundled files as plain text, before any parsing. The definitions come back to the caller, while
 * the texts and icons are put into the given world. A file that can't be read throws, so a wrong
 * path shows up at once.
 */
#include "tests/support/client/item_ui_fixture.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "tests/support/client/local_game.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first array's records followed by the second's.
std::string JoinArrays(const std::string& first, const std::string& second) {
  // Cuts the first text before its last bracket and the second after its first one, so "[a,b]" and
  // "[c]" give "[a,b,c]". The comma goes in regardless, so both arrays need at least one record.
  const auto end = first.rfind(']');
  const auto begin = second.find('[');
  if (end == std::string::npos || begin == std::string::npos) throw std::runtime_error("not a JSON array");
  return first.substr(0, end) + "," + second.substr(begin + 1);
}

}  // namespace

std::shared_ptr<Definitions> BundledDefinitionsWith(const std::string& recordsFile) {
  return GameDefinitionsFromText(
      JoinArrays(ReadFile(BundledDefinitionsPath()), ReadFile(SourceDir() / "tests/support/client" / recordsFile)));
}

std::shared_ptr<Definitions> ItemUiDefinitions() {
  // Loaded on the first call and then shared by every caller in the process, so a change made
  // through one pointer would show in all of them.
  static const std::shared_ptr<Definitions> defs = BundledDefinitionsWith("item_ui_records.json");
  return defs;
}

void UseEnglishTextsWith(engine::World& world, const std::string& moreEntries) {
  std::string english = ReadFile(BundledDataDir() / "Localization" / "en.json");
  // Drops the closing brace of the outer object and puts it back after the new entries, which must
  // therefore come without braces or a leading comma.
  if (!moreEntries.empty()) english = english.substr(0, english.rfind('}')) + "," + moreEntries + "}";
  // The extended text goes in before English is chosen, so that it is in place when the language
  // changes.
  world.App().Resources().AddText("Localization/en", english);
  ui::GameLocalization::Of(world).ChangeLanguage(ui::GameLocalization::LanguageType::en);
}

void UseItemUiTexts(engine::World& world) {
  UseEnglishTextsWith(world,
            "\"ember_blade_key\": \"Ember blade\", \"ember_blade_description\": \"A blade forged in a volcano's heart.\""
            ",\"reed_helm_key\": \"Reed helm\", \"reed_helm_description\": \"Woven reeds, surprisingly tough.\""
            ",\"berry_tonic_key\": \"Berry tonic\", \"berry_tonic_description\": \"Sweet and sour.\""
            ",\"stone_axe_key\": \"Stone axe\", \"stone_axe_description\": \"Chops wood, slowly.\""
            ",\"wood_key\": \"Wood\", \"wood_description\": \"Logs for building.\"");
}

void AddItemIcons(engine::World& world, const Definitions& definitions) {
  ui::GameItemExtensions::AddPlaceholderIcons(world, definitions);
}

}  // namespace cairn::testsupport
