#pragma once
// The app's built-in resources: everything that code loads by a path ("UI/HUDView",
// "Atlasses/GameItems/wood_icon", "Config"), registered once when the app is put together, as
// the files of a resources folder would be. A path may hold one resource of each kind:
//
//   template       a builder that makes an inactive object tree (World::CreateTemplate) the
//                  first time it is loaded; loaded as GameObject, or as any component type of
//                  its root object; Instantiate copies it
//   picture        a named placeholder: a texture and one sprite over all of it
//   sprite sheet   a texture and several named sprites; a load of the sheet as a sprite gives
//                  its first
//   text document  a text given here, or a file read when first loaded
//   asset          anything else (settings records): a factory that makes it
//
// Loads are typed: Load<T> gives the first resource at the path that is a T, or null (for a
// missing path, a wrong type, a builder or a file that failed, the last two logged as errors).
// Assets come as std::shared_ptr; templates and their components as pointers into the world,
// which read as destroyed once the world is torn down; hold them as Ref.
//
// What was loaded stays loaded: the next load gives the same object, until ReleaseUnused finds
// an asset that no one but the resources holds; it goes, and a later load makes it anew.
// Templates stay for the life of the world.
//
// The asynchronous forms (resources_async.h) are carried out at the end of the frame, before
// scene loads are activated, and complete there as tasks of the asynchronous runtime.
//
// Paths are case-sensitive, with '/' between folders and no extension. Main thread only.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/resources/asset.h"
#include "engine/resources/resource_map.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/game_object.h"

namespace cairn::async {
template <class T>
class Task;
}  // namespace cairn::async

namespace cairn::engine {

class World;

template <typename T>
using Loaded = std::conditional_t<std::is_base_of_v<Asset, T>, std::shared_ptr<T>, T*>;

class Resources {
 public:
  using TemplateBuilder = std::function<void(GameObject& root)>;
  using AssetFactory = std::function<std::shared_ptr<Asset>()>;

  static constexpr int kPlaceholderSize = 64;
  // The largest file a text document may be read from.
  static constexpr std::size_t kMaxTextDocumentBytes = std::size_t{256} << 20;

  explicit Resources(World& world);
  // Cancels the waits of NextLoadPoint still pending.
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // ---- registration ----
  // Each throws std::invalid_argument for a malformed path or for a second resource of the same
  // kind at one path (naming it). The resource's name is the path's last segment.
  void AddTemplate(std::string path, TemplateBuilder build);
  void AddPicture(std::string path, int width = kPlaceholderSize, int height = kPlaceholderSize);
  void AddSpriteSheet(std::string path, std::vector<std::string> spriteNames, int spriteWidth = kPlaceholderSize,
                      int spriteHeight = kPlaceholderSize);
  void AddText(std::string path, std::string text);
  // The file is read when the document is first loaded (at most kMaxTextDocumentBytes).
  void AddTextFile(std::string path, std::filesystem::path file);
  // The text read gives when the document is first loaded; what it throws is the load's failure
  // (logged, and told by LoadFailure).
  void AddTextSource(std::string path, std::function<std::string()> read);
  // Every file below folder as a text document at its path without the extension
  // ("settings/Config.json" -> "settings/Config"); hidden files and folders are left out.
  // Returns how many; throws std::invalid_argument when two files share a path.
  std::size_t AddTextFolder(const std::filesystem::path& folder);
  void AddAsset(std::string path, AssetFactory make);
  // A text document at path holding the resources map of everything registered when it is
  // loaded (resource_map.h). A load fails (logged) when two resources share a bare name.
  void AddResourceMapDocument(std::string path = "ResourcesMap");

  bool Contains(std::string_view path) const;
  // Why the resource at path could not be made at its last load (a file too large, a factory
  // that threw), as the error line told it; empty when it loaded, was never loaded or is none.
  std::string LoadFailure(std::string_view path) const;
  // Every registered resource by bare name, as the resources-map document lists it. Throws
  // ResourceMapError naming the two paths when two share a bare name.
  ResourceMap BuildResourceMap() const;

  // ---- loading ----
  template <typename T>
  Loaded<T> Load(std::string_view path) {
    if constexpr (std::is_base_of_v<Asset, T>) {
      std::shared_ptr<T> found;
      VisitAssets(path, false, [&](const std::shared_ptr<Asset>& asset) {
        found = std::dynamic_pointer_cast<T>(asset);
        return found == nullptr;
      });
      if (found == nullptr) WarnNothingAt(path);
      return found;
    } else {
      GameObject* root = LoadTemplate(path);
      if constexpr (std::is_same_v<T, GameObject>) {
        return root;
      } else {
        static_assert(std::is_base_of_v<Component, T>, "resources load assets, templates and their components");
        return root != nullptr ? root->GetComponent<T>() : nullptr;
      }
    }
  }
  // Every resource that is a T at path and below the folder path, in path order (the sprites of
  // a sheet in their order).
  template <typename T>
  std::vector<Loaded<T>> LoadAll(std::string_view path) {
    std::vector<Loaded<T>> out;
    if constexpr (std::is_base_of_v<Asset, T>) {
      VisitAssets(path, true, [&](const std::shared_ptr<Asset>& asset) {
        if (auto t = std::dynamic_pointer_cast<T>(asset)) out.push_back(std::move(t));
        return true;
      });
    } else {
      for (GameObject* root : LoadTemplates(path)) {
        if constexpr (std::is_same_v<T, GameObject>) {
          out.push_back(root);
        } else if (T* t = root->GetComponent<T>()) {
          out.push_back(t);
        }
      }
    }
    return out;
  }

  // Releases every loaded asset that no one else holds; returns how many went.
  std::size_t ReleaseUnused();
  // Forgets everything loaded and cancels the pending waits of NextLoadPoint (the world's
  // teardown for a reload).
  void ForgetLoaded();

  // Completes at the end of the current frame, the point where the frame loop carries out
  // asynchronous loads (RunLoadPoint); canceled when the resources forget what they loaded or
  // go first. The asynchronous forms wait for it.
  async::Task<void> NextLoadPoint();
  // The frame loop's end of the frame: finishes the waits made before it, in the order they
  // were made; waits made meanwhile are for the next frame.
  void RunLoadPoint();

 private:
  enum class Kind { Template, Picture, SpriteSheet, Text, Asset };
  struct Entry {
    std::string Path;
    Kind EntryKind;
    TemplateBuilder Build;                                       // templates
    std::function<std::vector<std::shared_ptr<engine::Asset>>()> Make;  // the rest
    std::vector<std::string> SheetSprites;                       // sprite sheets
    Ref<GameObject> Template;
    bool Building = false;
    std::vector<std::shared_ptr<engine::Asset>> Assets;          // loaded, in order
    std::string Failure;                                         // of the last load that failed
  };
  using Visit = std::function<bool(const std::shared_ptr<engine::Asset>&)>;

  Entry& Add(std::string path, Kind kind);
  GameObject* LoadTemplate(std::string_view path);
  // A load that found nothing of its kind is told on the world's log, naming the path: the asker
  // goes on without it, and a missing picture or template would otherwise pass unseen.
  void WarnNothingAt(std::string_view path);
  std::vector<GameObject*> LoadTemplates(std::string_view folder);
  GameObject* Materialize(Entry& entry);
  const std::vector<std::shared_ptr<engine::Asset>>& MaterializeAssets(Entry& entry);
  // Entries at path, and below it when recursive, in path order; visit returning false stops.
  void VisitEntries(std::string_view path, bool recursive, const std::function<bool(Entry&)>& visit);
  void VisitAssets(std::string_view path, bool recursive, const Visit& visit);

  struct LoadPoint;

  World& world_;
  std::unique_ptr<LoadPoint> loadPoint_;
  std::vector<std::unique_ptr<Entry>> entries_;                 // in registration order
  std::multimap<std::string, Entry*, std::less<>> byPath_;
};

}  // namespace cairn::engine
