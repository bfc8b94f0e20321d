/*
 * Keeps a registry of loadable things by path and makes them on demand. The Add functions check
 * the path and store a builder or factory without running it. Loading walks the matching entries
 * and materializes each one: templates are built in the world, other kinds are made as assets and
 * cached in their entry. ReleaseUnused and ForgetLoaded empty these caches but keep the
 * registrations, so a later load makes things again. Apart from that, callers can await
 * NextLoadPoint until RunLoadPoint is called.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/async/task.h"
#include "engine/scene/world.h"
#include "platform/fs/read_file.h"

namespace cairn::engine {
namespace {

std::string_view KindName(int kind) {
  // Indexed by the value of Resources::Kind, so the names must keep the order of its enumerators
  // and grow with them.
  constexpr std::string_view names[] = {"template", "picture", "sprite sheet", "text document", "asset"};
  return names[kind];
}

void CheckPath(std::string_view path) {
  auto refuse = [&](std::string_view why) {
    throw std::invalid_argument("the resource path \"" + std::string(path) + "\" " + std::string(why));
  };
  // Must come first: front() and back() need a path that isn't empty, and refuse leaves by
  // throwing.
  if (path.empty()) refuse("is empty");
  if (path.front() == '/' || path.back() == '/') refuse("starts or ends with '/'");
  if (path.find('\\') != std::string_view::npos) refuse("holds '\\'; folders are separated by '/'");
  std::size_t start = 0;
  // For "UI/HUDView" the segments are 0 to 2 and 3 to 10; then start is 11, past the size of 10,
  // and the loop ends.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty()) refuse("has an empty folder name");
    if (segment == "." || segment == "..") refuse("has a '.' or '..' folder");
    start = end + 1;
  }
}

std::string_view TrimFolder(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return path;
}

// One part starting with a dot is enough, so everything in a folder like ".git" is left out. It
// expects a path relative to the scanned folder, or a dot folder above that one would hide all
// files.
bool Hidden(const std::filesystem::path& relative) {
  for (const auto& part : relative) {
    const std::string name = part.string();
    if (!name.empty() && name.front() == '.') return true;
  }
  return false;
}

}  // namespace

struct Resources::LoadPoint {
  std::vector<async::TaskCompletionSource<void>> Waits;

  void CancelAll() {
    std::vector<async::TaskCompletionSource<void>> canceled;
    // Swapped out before completing: a wait added meanwhile lands in the new, empty Waits and
    // doesn't disturb the vector being walked.
    canceled.swap(Waits);
    for (const auto& wait : canceled) wait.TrySetCanceled();
  }
};

Resources::Resources(World& world) : world_(world), loadPoint_(std::make_unique<LoadPoint>()) {}

Resources::~Resources() { loadPoint_->CancelAll(); }

// Each call gets a completion source of its own. Its task completes at the next RunLoadPoint, or
// is canceled by ForgetLoaded or the destructor.
async::Task<void> Resources::NextLoadPoint() {
  loadPoint_->Waits.emplace_back();
  return loadPoint_->Waits.back().GetTask();
}

void Resources::RunLoadPoint() {
  std::vector<async::TaskCompletionSource<void>> due;
  // Only waits present now are completed; one added while this loop runs is kept for the following
  // load point.
  due.swap(loadPoint_->Waits);
  for (const auto& wait : due) wait.TrySetResult();
}

// ---------------------------------------------------------------------------------------------
// Registration

Resources::Entry& Resources::Add(std::string path, Kind kind) {
  CheckPath(path);
  // One path may hold several entries, provided their kinds differ: a picture and a text can share
  // "UI/icon", two pictures can't.
  const auto [first, last] = byPath_.equal_range(path);
  for (auto it = first; it != last; ++it) {
    if (it->second->EntryKind == kind) {
      throw std::invalid_argument("a second " + std::string(KindName(static_cast<int>(kind))) + " at the resource path \"" +
                                  path + "\"");
    }
  }
  auto entry = std::make_unique<Entry>();
  entry->Path = path;
  entry->EntryKind = kind;
  // The entry lives on the heap, so this reference and the pointer in byPath_ stay valid while
  // entries_ grows.
  Entry& added = *entry;
  entries_.push_back(std::move(entry));
  byPath_.emplace(std::move(path), &added);
  return added;
}

void Resources::AddTemplate(std::string path, TemplateBuilder build) {
  // Tested before Add, so a refused template leaves no entry behind.
  if (!build) throw std::invalid_argument("the template \"" + path + "\" has no builder");
  Add(std::move(path), Kind::Template).Build = std::move(build);
}

void Resources::AddPicture(std::string path, int width, int height) {
  Entry& entry = Add(std::move(path), Kind::Picture);
  // Taken from entry.Path, because path has been moved from.
  std::string name(BareResourceName(entry.Path));
  entry.Make = [name, width, height] { return MakePicture(name, width, height); };
}

void Resources::AddSpriteSheet(std::string path, std::vector<std::string> spriteNames, int spriteWidth,
                               int spriteHeight) {
  if (spriteNames.empty()) throw std::invalid_argument("the sprite sheet \"" + path + "\" has no sprites");
  Entry& entry = Add(std::move(path), Kind::SpriteSheet);
  // A copy kept beside the factory's own, so that BuildResourceMap can list the sprites without
  // loading the sheet.
  entry.SheetSprites = spriteNames;
  std::string name(BareResourceName(entry.Path));
  entry.Make = [name, names = std::move(spriteNames), spriteWidth, spriteHeight] {
    return MakeSpriteSheet(name, names, spriteWidth, spriteHeight);
  };
}

void Resources::AddText(std::string path, std::string text) {
  Entry& entry = Add(std::move(path), Kind::Text);
  std::string name(BareResourceName(entry.Path));
  entry.Make = [name, text = std::move(text)] {
    return std::vector<std::shared_ptr<Asset>>{std::make_shared<TextAsset>(name, text)};
  };
}

// The file isn't touched until the text is loaded. An exception thrown here then ends up in
// MaterializeAssets as the entry's failure.
void Resources::AddTextFile(std::string path, std::filesystem::path file) {
  AddTextSource(std::move(path), [file = std::move(file)] {
    FileRead read = ReadRegularFile(file, kMaxTextDocumentBytes);
    if (read.Missing) throw std::runtime_error("there is no file " + file.string());
    if (!read.Content) throw std::runtime_error("the file " + file.string() + " cannot be read: " + read.Problem);
    return std::move(*read.Content);
  });
}

// read runs again whenever the entry is materialized anew, after a release or a failure, and so
// picks up text that has changed since.
void Resources::AddTextSource(std::string path, std::function<std::string()> read) {
  Entry& entry = Add(std::move(path), Kind::Text);
  std::string name(BareResourceName(entry.Path));
  entry.Make = [name, read = std::move(read)] {
    return std::vector<std::shared_ptr<Asset>>{std::make_shared<TextAsset>(name, read())};
  };
}

std::size_t Resources::AddTextFolder(const std::filesystem::path& folder) {
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    std::filesystem::path relative = item.path().lexically_relative(folder);
    if (Hidden(relative)) continue;
    relative.replace_extension();
    files.emplace_back(relative.generic_string(), item.path());
  }
  // Sorting puts equal paths side by side for the check below and makes the order of registration
  // independent of the directory walk. "a/b.json" and "a/b.txt" both become "a/b" and are refused
  // before any file of the folder is registered.
  std::sort(files.begin(), files.end());
  for (std::size_t i = 1; i < files.size(); ++i) {
    if (files[i].first == files[i - 1].first) {
      throw std::invalid_argument("the files " + files[i - 1].second.string() + " and " + files[i].second.string() +
                                  " are both the text document \"" + files[i].first + "\"");
    }
  }
  for (auto& [path, file] : files) AddTextFile(std::move(path), std::move(file));
  return files.size();
}

void Resources::AddAsset(std::string path, AssetFactory make) {
  if (!make) throw std::invalid_argument("the asset \"" + path + "\" has no factory");
  Entry& entry = Add(std::move(path), Kind::Asset);
  std::string name(BareResourceName(entry.Path));
  entry.Make = [name, make = std::move(make)] {
    // The made asset is renamed after its path, whatever name the factory gave it.
    std::shared_ptr<Asset> made = make();
    if (made == nullptr) throw std::runtime_error("its factory made nothing");
    made->SetName(name);
    return std::vector<std::shared_ptr<Asset>>{std::move(made)};
  };
}

void Resources::AddResourceMapDocument(std::string path) {
  Entry& entry = Add(std::move(path), Kind::Text);
  std::string name(BareResourceName(entry.Path));
  // The map is built when the document is loaded, so it includes what was registered after this
  // call. Once cached, the text stays as it is until the entry is released.
  entry.Make = [this, name] {
    return std::vector<std::shared_ptr<Asset>>{std::make_shared<TextAsset>(name, WriteResourceMap(BuildResourceMap()))};
  };
}

bool Resources::Contains(std::string_view path) const { return byPath_.find(path) != byPath_.end(); }

// Tells why the last attempt to make an asset here failed; empty if none failed or none was tried.
// It doesn't load anything itself.
std::string Resources::LoadFailure(std::string_view path) const {
  const auto [first, last] = byPath_.equal_range(path);
  for (auto it = first; it != last; ++it) {
    if (!it->second->Failure.empty()) return it->second->Failure;
  }
  return {};
}

ResourceMap Resources::BuildResourceMap() const {
  ResourceMap map;
  // Repeating the same information is fine, as when a picture and a text share a path. The same
  // bare name at "UI/icon" and "HUD/icon" differs in Path and throws.
  auto put = [&](std::string name, ResourceInfo info) {
    const auto [it, added] = map.emplace(name, info);
    if (!added && it->second != info) {
      throw ResourceMapError("resources map: \"" + name + "\" is both " + it->second.Path + " and " + info.Path +
                             (info.IsSprite ? " (a sprite of that sheet)" : ""));
    }
  };
  for (const auto& [path, entry] : byPath_) {
    const std::string bare(BareResourceName(path));
    put(bare, {bare, path, false});
    for (const std::string& sprite : entry->SheetSprites) put(sprite, {sprite, path, true});
  }
  return map;
}

// ---------------------------------------------------------------------------------------------
// Loading

void Resources::VisitEntries(std::string_view path, bool recursive, const std::function<bool(Entry&)>& visit) {
  // Entries at the path itself come first, then those below it in path order; visit returning
  // false ends the whole walk.
  path = TrimFolder(path);
  const auto [first, last] = byPath_.equal_range(path);
  for (auto it = first; it != last; ++it) {
    if (!visit(*it->second)) return;
  }
  if (!recursive) return;
  // The slash keeps "UI" from matching "UIOld/x". An empty path gives an empty prefix, which
  // matches every entry.
  const std::string prefix = path.empty() ? std::string() : std::string(path) + "/";
  for (auto it = byPath_.lower_bound(prefix); it != byPath_.end() && it->first.starts_with(prefix); ++it) {
    if (it->first == path) continue;
    if (!visit(*it->second)) return;
  }
}

void Resources::VisitAssets(std::string_view path, bool recursive, const Visit& visit) {
  VisitEntries(path, recursive, [&](Entry& entry) {
    if (entry.EntryKind == Kind::Template) return true;
    // Entries are made only as the walk reaches them, so stopping early leaves the rest unloaded.
    // One that fails yields an empty list and the walk goes on.
    for (const auto& asset : MaterializeAssets(entry)) {
      if (!visit(asset)) return false;
    }
    return true;
  });
}

const std::vector<std::shared_ptr<Asset>>& Resources::MaterializeAssets(Entry& entry) {
  // An empty list means not loaded, so a failed entry is tried again at the next request. The
  // returned reference is to the cache itself, which ReleaseUnused and ForgetLoaded clear.
  if (!entry.Assets.empty()) return entry.Assets;
  try {
    entry.Assets = entry.Make();
    entry.Failure.clear();
  } catch (const std::exception& e) {
    entry.Failure = e.what();
    world_.Log().LogError("The " + std::string(KindName(static_cast<int>(entry.EntryKind))) + " \"" + entry.Path +
                          "\" cannot be loaded: " + e.what());
  }
  return entry.Assets;
}

GameObject* Resources::Materialize(Entry& entry) {
  if (GameObject* built = entry.Template.Get()) return built;
  // A builder may load other templates; if that leads back to this one, the call would recurse
  // without end, as entry.Template is set only after the build.
  if (entry.Building) {
    world_.Log().LogError("The template \"" + entry.Path + "\" loads itself while it is being built");
    return nullptr;
  }
  entry.Building = true;
  // Clears the flag on every way out, exceptions included; otherwise the template would count as
  // being built from then on.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{entry.Building};
  GameObject& root = world_.CreateTemplate(std::string(BareResourceName(entry.Path)));
  try {
    entry.Build(root);
  } catch (const std::exception& e) {
    world_.Log().LogError("The template \"" + entry.Path + "\" cannot be built: " + e.what());
    // Removes the half-built root. Template stays unset, so the next load builds from the start.
    world_.DestroyImmediate(root);
    return nullptr;
  }
  entry.Template = &root;
  return &root;
}

GameObject* Resources::LoadTemplate(std::string_view path) {
  GameObject* found = nullptr;
  VisitEntries(path, false, [&](Entry& entry) {
    if (entry.EntryKind != Kind::Template) return true;
    found = Materialize(entry);
    // Stops at the first template; Add allows just one per path.
    return false;
  });
  if (found == nullptr) WarnNothingAt(path);
  return found;
}

void Resources::WarnNothingAt(std::string_view path) {
  // A blank path is a record's way of naming no picture or template: nothing was asked for.
  if (path.empty()) return;
  world_.Log().LogWarning("Resources: nothing to load at \"" + std::string(path) + "\"");
}

std::vector<GameObject*> Resources::LoadTemplates(std::string_view folder) {
  std::vector<GameObject*> out;
  VisitEntries(folder, true, [&](Entry& entry) {
    if (entry.EntryKind != Kind::Template) return true;
    // Templates that fail to build are left out of the result, and the others still load.
    if (GameObject* root = Materialize(entry)) out.push_back(root);
    return true;
  });
  return out;
}

// Releases an entry's assets all together or not at all, and returns how many assets were dropped.
// Templates are not affected.
std::size_t Resources::ReleaseUnused() {
  std::size_t released = 0;
  for (const auto& entry : entries_) {
    std::vector<std::shared_ptr<Asset>>& assets = entry->Assets;
    if (assets.empty()) continue;
    // Sprites hold their texture, so a texture is unused when only the cache and its own
    // entry's sprites hold it.
    const bool unused = std::all_of(assets.begin(), assets.end(), [&](const std::shared_ptr<Asset>& asset) {
      // Starts at 1 for the cache's own pointer. A texture with 3 sprites in its entry counts 4
      // holders; a use count of 5 means someone outside holds it, and the whole sheet stays.
      long holders = 1;
      for (const auto& other : assets) {
        if (const auto* sprite = dynamic_cast<const Sprite*>(other.get()); sprite && sprite->Texture() == asset) ++holders;
      }
      return asset.use_count() == holders;
    });
    if (!unused) continue;
    released += assets.size();
    assets.clear();
  }
  return released;
}

void Resources::ForgetLoaded() {
  // Pending waits are canceled, not completed, so their tasks don't take this for a load point.
  loadPoint_->CancelAll();
  for (const auto& entry : entries_) {
    // Drops only the cache's share: an asset still held elsewhere lives on, while the next load
    // makes a new one.
    entry->Assets.clear();
    entry->Template.Reset();
  }
}

}  // namespace cairn::engine
