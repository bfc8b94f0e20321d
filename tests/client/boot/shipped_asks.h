#pragma once
// What the shipped game asks of itself, collected from where the asks are made rather than typed
// by hand, and the check that each resolves in the assembly cairn boots.
//
// From the client's code (a scan of client/, comments left out): every window asked by key
// (WindowByKey, ShowWindowByKey, OpenWindowByKey with a literal key or a named constant; and
// every use of a constant of the key header, wherever it is spelt), every
// window shown by its parameter record (the record's Window class), every window the manager
// makes or shows by class, the view buttons' screens, every template and picture loaded by a
// literal path or a named constant, and every text key the code spells ("..._key" literals and
// the literal keys of Localize). From the definitions: the templates each island object, buildable
// and the motorcycle name; the windows the redirect items and banners open; every definition id a
// recipe, drop, quest, shop entry, island, preset, pet point or repair names; and the text keys
// the screens compose from them (an item's name and description, a quest's, an island's name, a
// loading tip's title and description, a notification's text, the times of day). From the remote
// configuration's bundled documents: what their external offers show and give. Asks composed
// at run time from other values are met by the run itself: a load that finds nothing is warned
// on the world's log naming the path, and a window ask that fails is logged as an error.
//
//   const auto asks = testsupport::CodeAsks(testsupport::SourceDir() / "client");
//   for (const std::string& miss : testsupport::Misses(asks, testsupport::AssemblyOf(world, defs))) ...

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cairn {
class IDefinitions;
namespace engine {
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::testsupport {

struct ShippedAsk {
  enum class Kind { Window, Resource, Definition, Text };
  Kind What;
  std::string Name;
  // Where it is asked: the file and line, or the definition that names it.
  std::string Where;
};

std::vector<ShippedAsk> CodeAsks(const std::filesystem::path& clientDir);
// The window keys of the one key header (client/ui/window_keys.h), by qualified constant name
// ("window_keys::kQuestUI") to their texts. The code asks for a window wherever it spells one of
// them; a use of a name the header does not define, like a named constant no file defines, is
// asked for by that name, which no assembly has, so the check names it.
std::map<std::string, std::string> WindowKeyConstants(const std::filesystem::path& clientDir);
std::vector<ShippedAsk> ContentAsks(const IDefinitions& defs);
// What the remote configuration's bundled documents (data/RemoteConfig/) ask: for each external
// offer, its pop-up's template, its title and description (and, without a coin price, its
// button's text), the items or shop entries of its rewards and the shop entry of its in-app price.
// A document that does not read fails the read (ExternalOfferConfigError).
std::vector<ShippedAsk> RemoteConfigAsks(const std::filesystem::path& remoteConfigDir);

// Whether the assembly has each kind of thing asked for.
struct ShippedAssembly {
  std::function<bool(std::string_view)> HasWindow;
  std::function<bool(std::string_view)> HasResource;
  std::function<bool(std::string_view)> HasDefinition;
  std::function<bool(std::string_view)> HasText;
};

// The world's as its installers left it (a window: its key registered and its template making
// it, or, asked by class, its template "UI/" + the class's name), the definitions' ids (and the
// drops', tiers' and blocks'), and the English texts of the bundled data.
ShippedAssembly AssemblyOf(engine::World& world, const IDefinitions& defs, const std::filesystem::path& englishTexts);

// Each ask the assembly does not meet, named with where it is made; each miss once.
std::vector<std::string> Misses(const std::vector<ShippedAsk>& asks, const ShippedAssembly& assembly);

}  // namespace cairn::testsupport
