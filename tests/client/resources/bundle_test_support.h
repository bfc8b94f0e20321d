#pragma once
// What the bundle tests share: a configuration whose content network is a given address, bundles
// packed by the packer from a folder of small files written as the test runs, and a scripted
// content network that answers the world's bundle requests as a server would (ranges with 206),
// frame by frame on the fake clock.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "client/boot/config.h"
#include "engine/async/task.h"
#include "engine/web/web_request.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"
#include "tools/bundles/bundle_packer.h"

namespace cairn::test {

// bundlesCdnUrl without the trailing '/': bundle addresses put one after it.
inline std::shared_ptr<const Config> BundleTestConfig(engine::Application& app,
                                                      std::string cdnUrl = "https://cdn.example/",
                                                      std::string bundlesCdnUrl = "https://cdn.example/ab") {
  ConfigDocument document;
  document.CdnUrl = std::move(cdnUrl);
  document.BundlesCdnUrl = std::move(bundlesCdnUrl);
  return std::make_shared<Config>(document, ConfigSettings{}, app);
}

// Packs files (path in the folder -> content) into a bundle.
inline tools::PackedBundle PackFiles(const std::map<std::string, std::string>& files, const std::string& name,
                                     std::int32_t version) {
  TempFolder folder("bundle-source");
  for (const auto& [path, content] : files) {
    const std::filesystem::path file = folder / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  return tools::PackBundleFolder(folder.Path(), name, version);
}

// A few assets of every common kind.
inline std::map<std::string, std::string> IslandObjectFiles() {
  return {{"Objects/palm.picture", R"({"width": 64, "height": 128})"},
          {"Objects/rock.sheet", R"({"spriteWidth": 32, "spriteHeight": 32, "sprites": ["rock_a", "rock_b"]})"},
          {"Sounds/waves.clip", R"({"length": 4.5})"},
          {"Texts/island_intro.txt", "The tide brought you here."}};
}

// Answers the oldest waiting request to an address it serves: the file, or the range that the
// "Range" header asks for (clipped to the file, as servers do) with 206 and Content-Range.
class ScriptedContentNetwork {
 public:
  explicit ScriptedContentNetwork(engine::ScriptedWebTransport& web) : web_(web) {}
  void Serve(std::string url, std::string bytes) { files_[std::move(url)] = std::move(bytes); }
  // Frames, answering every request, until the task is done (at most frameLimit frames).
  template <class T>
  bool Drive(engine::test::LoopDriver& driver, const async::Task<T>& task, int frameLimit = 2000) {
    for (int i = 0; i < frameLimit && !task.IsCompleted(); ++i) {
      AnswerAll();
      driver.Step();
    }
    return task.IsCompleted();
  }
  // Answers whatever waits; returns how many it answered.
  int AnswerAll() {
    int answered = 0;
    while (web_.PendingCount() > 0) {
      const std::size_t sent = web_.Sent().size() - web_.PendingCount();
      const engine::WebRequestMessage& message = web_.Sent()[sent];
      const auto file = files_.find(message.Url);
      ++answered;
      if (file == files_.end()) {
        web_.Respond(404, "not found");
        continue;
      }
      std::size_t first = 0, last = file->second.size() - 1;
      const auto range = message.Headers.find("Range");
      if (range != message.Headers.end()) {
        const std::string spec = range->second.substr(6);
        first = std::stoull(spec.substr(0, spec.find('-')));
        last = std::min<std::size_t>(last, std::stoull(spec.substr(spec.find('-') + 1)));
      }
      const std::string body = file->second.substr(first, last - first + 1);
      if (range == message.Headers.end()) {
        web_.Respond(200, body);
        continue;
      }
      web_.RespondHead(206, static_cast<std::int64_t>(body.size()),
                       {{"Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                                              std::to_string(file->second.size())}});
      web_.RespondChunk(body);
      web_.End(206);
    }
    return answered;
  }

 private:
  engine::ScriptedWebTransport& web_;
  std::map<std::string, std::string> files_;
};

}  // namespace cairn::test
