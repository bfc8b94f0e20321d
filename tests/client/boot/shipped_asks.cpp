/*
 * Gathers the names the game asks for and reports those the assembled game cannot answer. Three
 * collectors build lists of asks independently: CodeAsks reads the client's sources as text,
 * ContentAsks walks the loaded definitions, and RemoteConfigAsks reads the bundled offer document.
 * AssemblyOf turns a world, its definitions and the English texts into four lookups, one for each
 * kind of ask, and Misses puts a list to them and words the failures. The source scan works line
 * by line without parsing C++, so a call and its argument are matched only when they share a line.
 * Names that stand for constants or records are resolved after the last file is read, since their
 * definitions may come later than their uses.
 */
#include "tests/client/boot/shipped_asks.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "client/offers/external_offer_config.h"
#include "client/offers/external_offer_system.h"
#include "client/ui/shell/language_document.h"
#include "client/ui/ui_widgets.h"
#include "engine/ui/button.h"
#include "client/ui/ui_window.h"
#include "client/ui/window_by_key.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/building/building_defs.h"
#include "logic/commerce/shop_defs.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/drop_defs.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/locations/time_of_day_module.h"
#include "logic/progression/banners_module.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/progression/hud_notification.h"
#include "logic/progression/loader_tips_module.h"
#include "logic/progression/quest_defs.h"

namespace cairn::testsupport {
namespace {

namespace fs = std::filesystem;
using Kind = ShippedAsk::Kind;

// A source line without its comment (a "//" outside a string literal).
std::string Code(const std::string& line) {
  // The state starts afresh on each line, and only "//" comments are cut; text inside a block
  // comment is read as code.
  bool inString = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inString) {
      // Skips the escaped character, so that in "a\"b//c" the inner quote does not close the
      // string and the slashes after it are not taken for a comment.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
      return line.substr(0, i);
    }
  }
  return line;
}

// The cast matters: isalnum is undefined for a negative char, which a byte of non-ASCII source
// text can be.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The string literal at at (after spaces), when it is one and whole: one followed by a "+" is the
// start of a path or key composed at run time, which the run meets.
std::optional<std::string> LiteralAt(const std::string& code, size_t at) {
  while (at < code.size() && code[at] == ' ') ++at;
  if (at >= code.size() || code[at] != '"') return std::nullopt;
  // The closing quote must be on the same line; without one the literal is not whole and gives
  // nothing.
  const size_t end = code.find('"', at + 1);
  if (end == std::string::npos) return std::nullopt;
  const size_t next = code.find_first_not_of(' ', end + 1);
  // For "UI/" + name the next character after the closing quote is the plus, so the fragment "UI/"
  // is not reported as a path of its own.
  if (next != std::string::npos && code[next] == '+') return std::nullopt;
  return code.substr(at + 1, end - at - 1);
}

// The identifier (qualified names kept) at at, after spaces.
std::string NameAt(const std::string& code, size_t at) {
  while (at < code.size() && code[at] == ' ') ++at;
  // Stops at the first character that cannot belong to a name, so the result is empty when a quote
  // or bracket stands there. Callers rely on that: an empty name is neither a key constant nor any
  // other constant.
  size_t end = at;
  while (end < code.size() && (IsNameChar(code[end]) || code[end] == ':')) ++end;
  return code.substr(at, end - at);
}

// Where the call's argument of the index starts: after the opening parenthesis at open and
// index top-level commas; npos when the call ends first (on this line).
size_t ArgumentAt(const std::string& code, size_t open, int index) {
  // Counts brackets opened inside the call, so that only commas at depth 0 separate its arguments.
  // In f(g(a, b), "X") the comma between a and b is at depth 1 and is passed over.
  int depth = 0;
  bool inString = false;
  for (size_t i = open + 1; i < code.size(); ++i) {
    const char c = code[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    // Tested before the character is looked at, so the result is the position right after the last
    // counted comma. For WindowByKey(world, "QuestUI") and index 1, the comma brings index to 0
    // and the next step returns the space before the quote; LiteralAt and NameAt skip that space
    // themselves.
    if (index == 0) return i;
    if (c == '"') inString = true;
    else if (c == '(' || c == '{' || c == '[' || c == '<') ++depth;
    else if (c == ')' || c == '}' || c == ']' || c == '>') {
      // A closing bracket at depth 0 is the call's own, so it has fewer arguments than asked for.
      if (depth == 0) return std::string::npos;
      --depth;
    } else if (c == ',' && depth == 0) {
      --index;
    }
  }
  // Also reached when the line breaks right after the counted comma: the argument then starts on
  // the next line, which is not seen.
  return std::string::npos;
}

bool IsKeyName(const std::string& s) {
  // Letters, digits and underscores, with a letter first. The empty check has to come first
  // because the last test reads s[0].
  return !s.empty() && std::all_of(s.begin(), s.end(), IsNameChar) && std::isalpha(static_cast<unsigned char>(s[0]));
}

// kSomething: the house's name for a constant.
bool IsConstantName(const std::string& bare) {
  // The capital after the k keeps ordinary words such as "key" out, and the size is tested first
  // because bare[1] is read.
  return bare.size() > 1 && bare[0] == 'k' && std::isupper(static_cast<unsigned char>(bare[1]));
}

std::string LastPart(const std::string& qualified) {
  const size_t at = qualified.rfind("::");
  // "client::ui::QuestUI" gives "QuestUI"; a name without "::" comes back whole.
  return at == std::string::npos ? qualified : qualified.substr(at + 2);
}

// The one header of window keys, as the scan shows its path, and the namespace its constants are
// named through ("window_keys::kQuestUI", however much of the namespace a caller spells).
constexpr std::string_view kKeyHeader = "client/ui/window_keys.h";
constexpr std::string_view kKeyNamespace = "window_keys::";

// The key constant's name from the key namespace on ("window_keys::kQuestUI") when the qualified
// name at hand is one; empty otherwise.
std::string KeyConstantOf(const std::string& qualified) {
  const size_t at = qualified.rfind(kKeyNamespace);
  // The namespace must stand at the start or right after "::". In "my_window_keys::kA" the match
  // is at 3 and the two characters before it are "y_", so it is refused as a different namespace.
  if (at == std::string::npos || (at > 0 && (at < 2 || qualified.compare(at - 2, 2, "::") != 0))) return {};
  const std::string name = qualified.substr(at);
  // A further "::" after the namespace means the name goes on past the constant, as in
  // "window_keys::kA::size", and is not a key.
  return name.find("::", kKeyNamespace.size()) == std::string::npos ? name : std::string();
}

// What the source scan has collected so far. File is called once for each source and only adds to
// it; CodeAsks then turns KeyUses, ByConstant and Records into further asks. Reading those lists
// before every file is in would miss constants and records defined in files read later.
struct Scan {
  // Complete only after CodeAsks has resolved the other lists; until then it holds the asks whose
  // names were spelt out where they were made.
  std::vector<ShippedAsk> Asks;
  // k-named string constants, by bare name; a name two files define differently has each text.
  std::map<std::string, std::set<std::string>> Constants;
  // The key header's constants, by their qualified name ("window_keys::kQuestUI").
  std::map<std::string, std::string> Keys;
  // Each use of a key constant (a window ask wherever it is spelt: an argument, a list, a
  // comparison), resolved once every file was read.
  struct KeyUse {
    std::string Constant;
    std::string Where;
  };
  std::vector<KeyUse> KeyUses;
  std::map<std::string, std::string> RecordWindows;  // parameter record (bare and Outer::Inner) -> window class
  // An ask whose argument is a named constant, resolved once every file was read.
  struct Pending {
    Kind What;
    std::string Constant;
    std::string Where;
  };
  std::vector<Pending> ByConstant;
  struct Record {
    std::string Name;
    std::string Where;
  };
  std::vector<Record> Records;

  // Records the ask made by the argument that starts at the given position. A whole literal
  // becomes an ask at once, a named constant waits in ByConstant, and anything else, such as a
  // variable or a call, is dropped because its value is known only at run time. Passing npos does
  // nothing, so ArgumentAt's result can be handed in as it is.
  void Literal(Kind what, const std::string& code, size_t at, const std::string& where) {
    if (at == std::string::npos) return;
    if (auto literal = LiteralAt(code, at)) {
      // A window literal must look like a key; one holding a slash, a space or a dot is dropped.
      // Other kinds take any literal, since paths and texts may hold such characters.
      if (what != Kind::Window || IsKeyName(*literal)) Asks.push_back({what, *literal, where});
      return;
    }
    // A named constant (kSomething, qualified or not, and not a call). A key constant is an ask
    // wherever it is used, so it is collected as a use (File) and not here.
    const size_t start = code.find_first_not_of(' ', at);
    const std::string name = NameAt(code, at);
    // Constants does not hold the key header's names, so a key let through here would be reported
    // later as a constant nobody defines.
    if (!KeyConstantOf(name).empty()) return;
    const std::string bare = LastPart(name);
    // The character right after the name tells a constant from a function whose name has the same
    // form.
    const bool call = start + name.size() < code.size() && code[start + name.size()] == '(';
    if (IsConstantName(bare) && !call)
      ByConstant.push_back({what, bare, where});
  }

  // Scans one source file. The shown path goes into each ask's origin and also decides whether
  // this is the key header, so it must be spelt exactly like kKeyHeader for that file. A file that
  // cannot be opened yields no lines and so adds nothing.
  void File(const fs::path& file, const std::string& shown) {
    std::ifstream in(file);
    // The class last opened at column 0 and the class last opened at all. They carry over from
    // line to line, so that a later "using Window = " line can be tied to the record it stands in.
    std::string outer, inner;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      const std::string code = Code(line);
      const std::string where = shown + ":" + std::to_string(number);
      // Named string constants (the key header's by their qualified name).
      const bool keyHeader = shown == kKeyHeader;
      // The leading space finds a name after its type, as in "string_view kTitle = ...". Lowercase
      // names such as "key" are gathered too, but do no harm: lookups ask only for k followed by a
      // capital.
      for (size_t at = code.find(" k"); at != std::string::npos; at = code.find(" k", at + 1)) {
        const std::string name = NameAt(code, at + 1);
        const size_t eq = code.find_first_not_of(' ', at + 1 + name.size());
        // Only a plain "=" makes a definition; "==" is a comparison, whose literal is not the
        // constant's value.
        if (eq == std::string::npos || code[eq] != '=' || code.compare(eq, 2, "==") == 0) continue;
        if (auto literal = LiteralAt(code, eq + 1)) {
          // The stored name has the same form that KeyConstantOf returns, "window_keys::kQuestUI",
          // so a use can be looked up directly however it was qualified.
          if (keyHeader) Keys.emplace(std::string(kKeyNamespace) + name, *literal);
          else Constants[name].insert(*literal);
        }
      }
      // Key constants used.
      for (size_t at = code.find(kKeyNamespace); !keyHeader && at != std::string::npos; at = code.find(kKeyNamespace, at + 1)) {
        // The match is the tail of a longer name such as "my_window_keys::", which is another
        // namespace.
        if (at > 0 && IsNameChar(code[at - 1])) continue;
        // Walks back over the qualifiers to read the whole name. In "ui::window_keys::kQuestUI"
        // the match is at 4 and start goes back to 0; KeyConstantOf then cuts the leading "ui::"
        // off again.
        size_t start = at;
        while (start > 0 && (IsNameChar(code[start - 1]) || code[start - 1] == ':')) --start;
        const std::string constant = KeyConstantOf(NameAt(code, start));
        if (!constant.empty()) KeyUses.push_back({constant, where});
      }
      // The records and their windows.
      for (const char* word : {"struct ", "class "}) {
        const size_t at = code.find(word);
        if (at == std::string::npos || (at > 0 && IsNameChar(code[at - 1]))) continue;
        const std::string name = NameAt(code, at + std::string(word).size());
        // A semicolon on the line marks a forward declaration or a type completed on one line;
        // taking it would replace the record whose body is being read.
        if (name.empty() || code.find(';') != std::string::npos) continue;
        // Only an unindented class becomes the outer one, so a record nested in it is indexed as
        // Outer::Inner.
        if (code.find_first_not_of(' ') == at && at == 0) outer = name;
        inner = name;
      }
      if (const size_t at = code.find("using Window = "); at != std::string::npos) {
        // 15 is the length of "using Window = ", so the name read is the window class itself.
        const std::string window = LastPart(NameAt(code, at + 15));
        // The bare name is overwritten when another window has a record of the same name, so the
        // last one read wins. The qualified entry below keeps them apart and is tried first when
        // records are resolved.
        RecordWindows[inner] = window;
        RecordWindows[outer + "::" + inner] = window;
      }
      // Windows asked by key.
      for (size_t at = code.find("WindowByKey"); at != std::string::npos; at = code.find("WindowByKey", at + 1)) {
        size_t open = at + 11;
        // Steps over an explicit template argument, so that both WindowByKey(...) and
        // WindowByKey<T>(...) are read.
        if (open < code.size() && code[open] == '<') open = code.find('>', open) + 1;
        if (open >= code.size() || code[open] != '(') continue;
        // The key is the second argument, after the world.
        const size_t second = ArgumentAt(code, open, 1);
        if (second == std::string::npos) continue;
        const size_t secondStart = code.find_first_not_of(' ', second);
        // For a key constant Literal adds nothing, because the loop over key constants above has
        // already collected that use.
        if (LiteralAt(code, second) || IsConstantName(LastPart(NameAt(code, second)))) {
          Literal(Kind::Window, code, second, where);
          continue;
        }
        // A parameter record: Record{...} or Record(...).
        const std::string record = NameAt(code, second);
        const size_t after = secondStart + record.size();
        // A capitalised name directly followed by a brace or parenthesis is taken for a record
        // being built. This may also catch other types, which does no harm: CodeAsks drops names
        // that have no window recorded.
        if (!record.empty() && std::isupper(static_cast<unsigned char>(LastPart(record)[0])) && after < code.size() &&
            (code[after] == '{' || code[after] == '('))
          Records.push_back({record, where});
      }
      // Windows the manager makes or shows by class.
      for (const char* call : {"GetOrCreate<", "Show<", "ShowInstance<"}) {
        for (size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
          // Leaves out longer names that merely end in this one, so a call to TryShow<...> would
          // not count as Show<...>.
          if (at > 0 && IsNameChar(code[at - 1])) continue;
          const size_t start = at + std::string(call).size();
          const size_t end = code.find('>', start);
          if (end == std::string::npos || code.compare(end, 2, ">(") != 0) continue;
          const std::string type = code.substr(start, end - start);
          // A type with a space or a nested "<" is no plain class name, and TW and T are the
          // parameters of templates that pass the call on, so none of them names a window.
          if (type.find_first_of(" <") != std::string::npos || type == "TW" || type == "T") continue;
          // ShowInstance takes its window's key as first argument, right after ">(", while for the
          // other two the class name is itself the key.
          if (std::string(call) == "ShowInstance<") Literal(Kind::Window, code, end + 2, where);
          else Asks.push_back({Kind::Window, LastPart(type), where});
        }
      }
      // Templates and pictures loaded by path.
      // (A folder's LoadAll may find nothing, as an empty folder would: not an ask of one thing.)
      for (const char* call : {"Load<"}) {
        for (size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
          if (at > 0 && IsNameChar(code[at - 1])) continue;
          // Looks for ">(" and not the first ">", so that a template argument which has its own
          // angle brackets is passed over whole.
          const size_t end = code.find(">(", at);
          if (end == std::string::npos) continue;
          Literal(Kind::Resource, code, end + 2, where);
        }
      }
      // Texts: the keys the code spells, and the literal keys it localises.
      for (size_t at = code.find('"'); at != std::string::npos;) {
        const size_t end = code.find('"', at + 1);
        if (end == std::string::npos) break;
        const std::string literal = code.substr(at + 1, end - at - 1);
        // A constant's definition is no ask: its uses are (a Localize of it above, or a probe
        // that shows nothing without the text).
        const size_t before = at == 0 ? std::string::npos : code.find_last_not_of(' ', at - 1);
        const bool defined = before != std::string::npos && code[before] == '=';
        // The length test leaves out the bare suffix "_key", which is joined to an id at run time
        // and is no key by itself.
        if (!defined && literal.size() > 4 && literal.ends_with("_key") && IsKeyName(literal))
          Asks.push_back({Kind::Text, literal, where});
        at = code.find('"', end + 1);
      }
      for (const char* call : {"Localize(", "TryLocalize(", "LocalizeFormat("}) {
        for (size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
          // Also keeps TryLocalize from being counted twice: "Localize(" is found inside it, but
          // the y before it rules that match out.
          if (at > 0 && IsNameChar(code[at - 1])) continue;
          const size_t arg = at + std::string(call).size();
          const size_t start = code.find_first_not_of(' ', arg);
          if (start == std::string::npos) continue;
          if (code[start] != '"') {
            Literal(Kind::Text, code, arg, where);
          } else if (auto literal = LiteralAt(code, arg); literal && !literal->ends_with("_key")) {
            Asks.push_back({Kind::Text, *literal, where});
          }
        }
      }
    }
  }
};

}  // namespace

// Every ask the client's sources make, each with the file and line it comes from, or with the
// constant, record or view button that led to it.
std::vector<ShippedAsk> CodeAsks(const fs::path& clientDir) {
  Scan scan;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(clientDir)) {
    const fs::path& p = entry.path();
    if (entry.is_regular_file() && (p.extension() == ".cpp" || p.extension() == ".h")) files.push_back(p);
  }
  // Directory iteration has no set order. Sorting keeps the asks in the same order from run to
  // run, and with them the origin Misses reports for a name asked for several times.
  std::sort(files.begin(), files.end());
  // The path is shown from "client/" on and with forward slashes on every platform, which is what
  // lets File recognise the key header.
  for (const fs::path& file : files) scan.File(file, "client/" + fs::relative(file, clientDir).generic_string());
  // A constant the scan cannot resolve is asked for by its own name, which nothing has: the
  // check fails naming it rather than letting the ask go unchecked.
  for (const Scan::Pending& pending : scan.ByConstant) {
    const auto found = scan.Constants.find(pending.Constant);
    if (found == scan.Constants.end()) {
      scan.Asks.push_back({pending.What, pending.Constant, pending.Where + " (a constant no file of the client defines)"});
      continue;
    }
    // The scan cannot tell which definition of a shared name applies at the use, so every text it
    // has been given must be there.
    for (const std::string& text : found->second) scan.Asks.push_back({pending.What, text, pending.Where + " (" + pending.Constant + ")"});
  }
  for (const Scan::KeyUse& use : scan.KeyUses) {
    const auto found = scan.Keys.find(use.Constant);
    // The undefined key is asked for under its qualified name, which has "::" in it and so cannot
    // pass for a real key.
    if (found == scan.Keys.end()) {
      scan.Asks.push_back({Kind::Window, use.Constant, use.Where + " (a key " + std::string(kKeyHeader) + " does not define)"});
    } else {
      scan.Asks.push_back({Kind::Window, found->second, use.Where + " (" + use.Constant + ")"});
    }
  }
  for (const Scan::Record& record : scan.Records) {
    auto found = scan.RecordWindows.find(record.Name);
    // Falls back to the bare name for a caller that spells more or fewer namespaces than the
    // Outer::Inner form the scan stored.
    if (found == scan.RecordWindows.end()) found = scan.RecordWindows.find(LastPart(record.Name));
    if (found != scan.RecordWindows.end()) scan.Asks.push_back({Kind::Window, found->second, record.Where + " (" + record.Name + ")"});
  }
  // The view buttons' screens and the screens they sit in.
  for (ui::UIElementType type : {ui::UIElementType::QuestsBtn, ui::UIElementType::ShopBtn, ui::UIElementType::InventoryBtn,
                                 ui::UIElementType::CraftBtn, ui::UIElementType::MailStorageBtn}) {
    // Taken from the buttons' own tables at run time, so a screen added to a table is checked
    // without any change to the scan.
    for (std::string_view screen : ui::ViewButton::ScreensOf(type)) scan.Asks.push_back({Kind::Window, std::string(screen), "a view button"});
  }
  for (std::string_view screen : ui::ViewButton::ParentScreens()) {
    scan.Asks.push_back({Kind::Window, std::string(screen), "a view button's parent screens"});
  }
  return scan.Asks;
}

// Scans only the key header. The path is rebased on the given folder: "client/ui/window_keys.h"
// relative to "client" is "ui/window_keys.h". The full shown path is still passed, since it makes
// File fill Keys and not Constants. The result is empty if the header cannot be read.
std::map<std::string, std::string> WindowKeyConstants(const fs::path& clientDir) {
  Scan scan;
  scan.File(clientDir / fs::path(std::string(kKeyHeader)).lexically_relative("client"), std::string(kKeyHeader));
  return scan.Keys;
}

// Every name the definitions refer to: templates, windows, other definitions and texts. The origin
// names the definition that holds the reference, so that a miss points to the entry to look at.
std::vector<ShippedAsk> ContentAsks(const IDefinitions& defs) {
  std::vector<ShippedAsk> asks;
  const auto ask = [&](Kind what, const std::string& name, const std::string& where) {
    // An empty name means the definition leaves that reference out, so it is no ask. The loops
    // below can therefore pass optional fields without testing them.
    if (!name.empty()) asks.push_back({what, name, where});
  };
  const auto each = [&](const Dictionary<std::string, int32_t>& items, const std::string& where) {
    // Only the ids matter here; an entry with a count of 0 must still name a real definition.
    for (const auto& [id, count] : items) ask(Kind::Definition, id, where);
  };
  // Templates.
  for (const auto& definition : defs.GetAll()) {
    // The first matching type wins, so each definition is asked for its templates in one role
    // only. An island object asks for all its variants, since any of them may be spawned.
    if (const auto* spawnable = dynamic_cast<const IslandSpawnable*>(definition.get())) {
      for (const std::string& variant : spawnable->GetAllPrefabNames()) ask(Kind::Resource, variant, "the island object " + spawnable->Id);
    } else if (const auto* buildable = dynamic_cast<const BuildableObject*>(definition.get())) {
      ask(Kind::Resource, buildable->PrefabName, "the buildable " + buildable->Id);
    } else if (const auto* motorcycle = dynamic_cast<const MotorcycleSettings*>(definition.get())) {
      ask(Kind::Resource, motorcycle->PrefabName, "the motorcycle " + motorcycle->Id);
    }
  }
  // Windows.
  // (Their screens are named by the window class's full name; the key is its last part.)
  for (const RedirectItem* item : AllOrNone<RedirectItem>(defs)) ask(Kind::Window, LastPart(item->WindowToOpen), "the redirect item " + item->Id);
  for (const BannerDef* banner : AllOrNone<BannerDef>(defs)) ask(Kind::Window, LastPart(banner->WindowToOpen), "the banner " + banner->Id);
  // Definition ids.
  const auto recipe = [&](const RecipeDef& r) {
    const std::string where = "the recipe " + r.Id;
    for (const auto& [id, count] : r.ProductsMap) ask(Kind::Definition, id, where + "'s products");
    each(r.Requirements, where + "'s requirements");
    for (const std::string& factory : r.Factories) {
      // The in-hand name is a marker in the recipe's factory list and not the id of a definition,
      // so asking for it would always miss.
      if (factory != RecipeCraft::InHandFactoryName) ask(Kind::Definition, factory, where + "'s factories");
    }
  };
  for (const RecipeCraft* r : AllOrNone<RecipeCraft>(defs)) recipe(*r);
  for (const RecipeFactory* r : AllOrNone<RecipeFactory>(defs)) recipe(*r);
  // Drops are checked link by link: a root's slots name tiers, a tier names a block and a block
  // names what it gives. AssemblyOf adds the ids of all three levels to the known definitions, so
  // each link can be found.
  for (const RootDiceDef* root : AllOrNone<RootDiceDef>(defs)) {
    for (const std::string& tier : root->Slots) ask(Kind::Definition, tier, "the drop " + root->DropId + "'s slots");
  }
  for (const TierDiceDef* tier : AllOrNone<TierDiceDef>(defs)) ask(Kind::Definition, tier->BlockId, "the drop tier " + tier->TierId);
  for (const BlockDiceDef* block : AllOrNone<BlockDiceDef>(defs)) ask(Kind::Definition, block->Id, "the drop block " + block->BlockId);
  for (const ShopResource* entry : AllOrNone<ShopResource>(defs)) {
    for (const std::string& drop : entry->DropId) ask(Kind::Definition, drop, "the shop entry " + entry->Id);
  }
  for (const QuestConfig* quest : AllOrNone<QuestConfig>(defs)) {
    each(quest->QuestRewardItem, "the quest " + quest->Id + "'s reward");
    each(quest->QuestRewardItemPremium, "the quest " + quest->Id + "'s premium reward");
    ask(Kind::Text, quest->GetNameKey(), "the quest " + quest->Id + "'s name");
    ask(Kind::Text, quest->GetDescriptionKey(), "the quest " + quest->Id + "'s description");
  }
  for (const QuestConditionsConfig* condition : AllOrNone<QuestConditionsConfig>(defs)) {
    ask(Kind::Definition, condition->QuestId, "a condition of the quest " + condition->QuestId);
    // The kinds whose ids are definitions (an item, a mob, an island, an island object); the
    // others count what the client reports (a character's use, say).
    using A = cairn::ActionType;
    const A kind = condition->ActionType;
    // A new action kind whose ids are definitions has to be added to this list; until then its ids
    // are passed over here.
    if (kind != A::Get && kind != A::Craft && kind != A::Kill && kind != A::Travel && kind != A::QuestItemFound &&
        kind != A::DestroyLocationObject)
      continue;
    for (const std::string& id : condition->ItemIds) ask(Kind::Definition, id, "a condition of the quest " + condition->QuestId);
  }
  for (const Location* location : AllOrNone<Location>(defs)) {
    const std::string where = "the island " + location->Id;
    ask(Kind::Definition, location->SceneName, where + "'s map");
    // The weights are ignored, so even a variant with weight 0 has to exist.
    for (const auto& [variant, weight] : location->ResourcesVariants) ask(Kind::Definition, variant, where + "'s objects");
    for (const auto& [pet, weight] : location->PetTemplatesID) ask(Kind::Definition, pet, where + "'s pet point");
    each(location->FirstEnterRequirements, where + "'s first entry");
    ask(Kind::Text, location->GetNameKey(), where + "'s name");
    // Null when the island's map is not defined, which the ask for SceneName above already
    // reports; its points are then simply left out.
    if (const auto* map = defs.Get<LocationObjectsMapDef>(location->SceneName)) {
      for (const auto& [point, object] : map->GetMap().Objects) {
        for (const std::string& preset : object.PresetIds) ask(Kind::Definition, preset, where + "'s map point " + std::to_string(point));
      }
    }
  }
  for (const LocationObjectsPreset* preset : AllOrNone<LocationObjectsPreset>(defs)) {
    for (const std::string& id : preset->AllowedIds) ask(Kind::Definition, id, "the map preset " + preset->Id);
  }
  for (const LocationResourcesVariantDef* variant : AllOrNone<LocationResourcesVariantDef>(defs)) {
    for (const auto& [id, pool] : variant->ResourcesPool) ask(Kind::Definition, id, "the island objects " + variant->Id);
  }
  for (const IslandPrefabs* object : AllOrNone<IslandPrefabs>(defs)) ask(Kind::Definition, object->DropId, "the island object " + object->Id + "'s drop");
  for (const IslandChests* chest : AllOrNone<IslandChests>(defs)) ask(Kind::Definition, chest->DropTableID, "the chest " + chest->Id + "'s drop");
  for (const EnemyConfig* enemy : AllOrNone<EnemyConfig>(defs)) {
    for (const std::string& drop : enemy->DropId) ask(Kind::Definition, drop, "the enemy " + enemy->Id + "'s drop");
  }
  for (const IslandFactory* factory : AllOrNone<IslandFactory>(defs)) ask(Kind::Definition, factory->FactoryId, "the island factory " + factory->Id);
  for (const PreBuilds* prebuild : AllOrNone<PreBuilds>(defs)) {
    ask(Kind::Definition, prebuild->ProductID, "the repair " + prebuild->Id);
    ask(Kind::Definition, prebuild->DropID, "the repair " + prebuild->Id + "'s price");
  }
  for (const DailyReward* reward : AllOrNone<DailyReward>(defs)) each(reward->Reward, "the daily reward " + reward->Id);
  // Texts the screens compose.
  for (std::string_view id : defs.GetAllGameItemDefNames()) {
    // A shop's entry is shown by its own title, not as an item.
    if (defs.Get<InappShopItem>(id) != nullptr) continue;
    ask(Kind::Text, std::string(id) + "_key", "the item " + std::string(id) + "'s name");
    ask(Kind::Text, std::string(id) + "_description", "the item " + std::string(id) + "'s description");
  }
  for (const LoaderTip* tip : AllOrNone<LoaderTip>(defs)) {
    ask(Kind::Text, tip->GetNameKey(), "the loading tip " + tip->Id + "'s title");
    ask(Kind::Text, tip->GetDescriptionKey(), "the loading tip " + tip->Id + "'s description");
  }
  for (const HudNotification* notification : AllOrNone<HudNotification>(defs)) ask(Kind::Text, notification->TextKey, "the notification " + notification->Id);
  for (TimeOfDay time : {TimeOfDay::Night, TimeOfDay::Morning, TimeOfDay::Afternoon, TimeOfDay::Evening}) {
    // A value without a name would ask for the bare "_key", which is not empty and so still
    // reaches the check.
    ask(Kind::Text, std::string(EnumName(time).value_or("")) + "_key", "the loading screen's time of day");
  }
  return asks;
}

// What the bundled external offers need: a template, their texts, and the definitions behind price
// and rewards. A document that is missing, does not parse or holds no offers gives an empty list
// and no error, so an empty result does not prove that the offers were read.
std::vector<ShippedAsk> RemoteConfigAsks(const fs::path& remoteConfigDir) {
  std::vector<ShippedAsk> asks;
  const fs::path document = remoteConfigDir / (std::string(ExternalOfferConfigLoader::REMOTE_CONFIG_KEY) + ".json");
  std::ifstream in(document, std::ios::binary);
  if (!in) return asks;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<ExternalOfferRemoteConfig> config = ParseExternalOfferRemoteConfig(text);
  if (!config || !config->Offers) return asks;
  for (const ExternalOfferConfig& offer : *config->Offers) {
    // A disabled offer asks for nothing. One without an id has no text keys to form, and *offer.Id
    // below needs the id to be there.
    if (!offer.Enabled || !offer.Id) continue;
    const ExternalOfferModel model(offer);
    const std::string where = "the bundled external offer " + *offer.Id;
    asks.push_back({Kind::Resource, "UI/" + client::ExternalOfferSystem::GetPrefabName(model.PrefabId()), where});
    asks.push_back({Kind::Text, *offer.Id + "_title_key", where});
    asks.push_back({Kind::Text, *offer.Id + "_desc_key", where});
    // An offer priced in imperials is not asked for a button text of its own; every other price
    // type is.
    if (!dynamic_cast<const ExternalOfferImperialsPrice*>(model.Price().get())) asks.push_back({Kind::Text, *offer.Id + "_btn_key", where});
    if (const auto* inApp = dynamic_cast<const ExternalOfferInAppPrice*>(model.Price().get())) {
      asks.push_back({Kind::Definition, inApp->ShopResourceId(), where + "'s price"});
    }
    for (const ExternalOfferRewardModel& reward : model.Rewards().value_or(std::vector<ExternalOfferRewardModel>{})) {
      // A reward may come without an id, and then there is no definition to look for.
      if (reward.Id) asks.push_back({Kind::Definition, *reward.Id, where + "'s reward"});
    }
  }
  return asks;
}

// Builds the lookups that Misses calls. The window and resource lookups keep a reference to the
// world, so the world must outlive the result. The ids and texts are copied into shared storage
// that the lookups own, so the definitions and the text file are needed only during this call.
ShippedAssembly AssemblyOf(engine::World& world, const IDefinitions& defs, const fs::path& englishTexts) {
  ShippedAssembly assembly;
  assembly.HasWindow = [&world](std::string_view key) {
    const ui::WindowType type = ui::WindowTypes::Of(world).Find(key);
    // A registered window must really come back from WindowByKey; being registered is not enough.
    if (type.IsWindow()) return ui::WindowByKey(world, key, "the check of the shipped asks") != nullptr;
    // A window asked by class need not be registered by key: its template is enough.
    return world.App().Resources().Contains("UI/" + std::string(key)) &&
           world.App().Resources().Load<engine::GameObject>("UI/" + std::string(key)) != nullptr;
  };
  assembly.HasResource = [&world](std::string_view path) { return world.App().Resources().Contains(path); };
  // One set for all definition asks, so a drop id and an item id are looked up alike and an ask
  // does not say which sort it means. The transparent std::less<> allows a lookup by string_view
  // without building a string.
  auto ids = std::make_shared<std::set<std::string, std::less<>>>();
  for (const RootDiceDef* root : AllOrNone<RootDiceDef>(defs)) ids->insert(root->DropId);
  for (const TierDiceDef* tier : AllOrNone<TierDiceDef>(defs)) ids->insert(tier->TierId);
  for (const BlockDiceDef* block : AllOrNone<BlockDiceDef>(defs)) ids->insert(block->BlockId);
  for (std::string_view id : defs.GetAllWithIdItemsNames()) ids->insert(std::string(id));
  assembly.HasDefinition = [ids](std::string_view id) { return ids->contains(id); };
  std::ifstream in(englishTexts, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto texts = std::make_shared<ui::LanguageTexts>(ui::ReadLanguageDocument(text.str()).Texts);
  assembly.HasText = [texts](std::string_view key) {
    const auto found = texts->find(key);
    // A key whose text is empty counts as missing, since the player would see nothing in its
    // place.
    return found != texts->end() && !found->second.empty();
  };
  return assembly;
}

// Returns one sentence for each name that is not there, in the order of the asks; an empty result
// means every ask was met.
std::vector<std::string> Misses(const std::vector<ShippedAsk>& asks, const ShippedAssembly& assembly) {
  std::vector<std::string> misses;
  // Kind and name together, so a name missing both as a window and as a text is told twice, once
  // for each.
  std::set<std::pair<Kind, std::string>> told;
  for (const ShippedAsk& ask : asks) {
    bool had = false;
    const char* what = "";
    switch (ask.What) {
      case Kind::Window: had = assembly.HasWindow(ask.Name); what = "the window"; break;
      case Kind::Resource: had = assembly.HasResource(ask.Name); what = "the template or picture"; break;
      case Kind::Definition: had = assembly.HasDefinition(ask.Name); what = "the definition"; break;
      case Kind::Text: had = assembly.HasText(ask.Name); what = "the English text of"; break;
    }
    // The insert runs only for a name that was not found. It fails on a repeat, so a name asked
    // for in ten places is reported once, with the first place as its origin.
    if (had || !told.insert({ask.What, ask.Name}).second) continue;
    misses.push_back(ask.Where + " asks for " + what + " \"" + ask.Name + "\", which the shipped game does not have");
  }
  return misses;
}

}  // namespace cairn::testsupport
