// cairn: the game. Headless a scripted player plays the bot's whole road on the saved game
// through the screens (client/bot/bot_player.h), inside the engine's frame loop
// (client/boot/headless_game_loop.h), and quits; with --window a person plays it in a desktop
// window (engine_window/game_window.h), loaded as a module only then (app/window_module.h), and
// with --window --bot the bot plays the same road there for a person to watch.
#include <dlfcn.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/boot/app_settings.h"
#include "app/window_module.h"
#include "client/boot/headless_game_loop.h"
#include "client/bot/bot_road.h"
#include "platform/process/executable_path.h"

namespace {

// The window module where the build or the installation put it beside the executable; it stays
// loaded for the process's life. Nothing, with the reason, when it cannot be loaded.
const cairn::WindowModule* LoadWindowModule(std::string& why) {
  const auto exe = cairn::RunningExecutablePath();
  if (!exe) {
    why = "the system does not tell where cairn lies, so its window module cannot be found";
    return nullptr;
  }
  const std::filesystem::path path = (exe->parent_path() / CAIRN_MODULE_FROM_BINARY / "libcairn_window_module.so").lexically_normal();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    why = error != nullptr ? error : "the module " + path.string() + " cannot be loaded";
    return nullptr;
  }
  const auto entry = reinterpret_cast<cairn::WindowModuleEntry>(dlsym(handle, cairn::kWindowModuleEntry));
  const cairn::WindowModule* module = entry != nullptr ? entry() : nullptr;
  if (module == nullptr || module->Version != cairn::kWindowModuleVersion) {
    why = "the module " + path.string() + " is not this build's";
    return nullptr;
  }
  return module;
}

}  // namespace

int main(int argc, char** argv) {
  // Each line as it is told, into a pipe or a file too (where the output was written in blocks):
  // a run that is killed keeps every line that said which commands were accepted.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  // A file size limit (a quota, a ulimit) would end the process at the write that passes it,
  // silently; ignored, the write fails with EFBIG and the game reports it as a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string_view> args(argv + 1, argv + argc);
  auto parsed = cairn::ParseAppSettings(args, cairn::DefaultAppSettings(cairn::RunningExecutablePath(), CAIRN_DATA_FROM_BINARY));
  if (!parsed.Settings) {
    std::fprintf(stderr, "cairn: %s\n%.*s", parsed.Error.c_str(), static_cast<int>(cairn::AppUsage().size()),
                 cairn::AppUsage().data());
    return 2;
  }
  const auto& s = *parsed.Settings;
  if (s.ShowHelp) {
    std::fwrite(cairn::AppUsage().data(), 1, cairn::AppUsage().size(), stdout);
    return 0;
  }
  if (auto err = cairn::CheckAppSettings(s); !err.empty()) {
    std::fprintf(stderr, "cairn: %s\n", err.c_str());
    return 1;
  }
  cairn::HeadlessOptions options;
  if (cairn::BotPlays(s)) {
    options.Bot = std::make_shared<cairn::bot::BotRun>();
    options.Bot->Road = cairn::bot::WholeRoad();
    if (!s.BotQuitBefore.empty()) {
      std::optional<cairn::bot::BotRoad> cut = cairn::bot::QuitBefore(std::move(options.Bot->Road), s.BotQuitBefore);
      if (!cut) {
        std::fprintf(stderr, "cairn: --bot-quit-before: the bot's road has no step \"%s\"\n", s.BotQuitBefore.c_str());
        return 2;
      }
      options.Bot->Road = std::move(*cut);
    }
    options.Bot->Settings.PictureFolder = s.BotPictures;
    options.Bot->Settings.Out = &std::cout;
  }
  const bool pictures = !s.UiPicturePath.empty() || !s.BotPictures.empty();
  if (!s.Window && !pictures) return cairn::RunHeadlessGameInLoop(s, std::cout, std::cerr, options).ExitCode;
  std::string why;
  const cairn::WindowModule* module = LoadWindowModule(why);
  if (module == nullptr) {
    if (s.Window) {
      std::fprintf(stderr, "cairn: --window: %s\n", why.c_str());
      return 1;
    }
    // A picture is a by-product: the session plays without it, and says so as it ends.
    std::fprintf(stderr, "cairn: %s: %s\n", s.UiPicturePath.empty() ? "--bot-pictures" : "--ui-picture", why.c_str());
  } else {
    options.SavePicture = module->SaveScenePicture;
    if (options.Bot) options.Bot->Settings.SavePicture = module->SaveScenePicture;
  }
  if (!s.Window) return cairn::RunHeadlessGameInLoop(s, std::cout, std::cerr, options).ExitCode;
  // Told before anything starts: without a display there is nothing to play in.
  if (const std::string unavailable = module->Unavailable(); !unavailable.empty()) {
    std::fprintf(stderr, "cairn: --window: %s; run it on a desktop, or without --window to play headless\n",
                 unavailable.c_str());
    return 1;
  }
  options.RunFrames = [module](cairn::engine::World& world, cairn::engine::FrameLoop& loop) -> std::string {
    const std::string error = module->RunWindow(world, loop);
    return error.empty() ? error : "--window: " + error;
  };
  return cairn::RunHeadlessGameInLoop(s, std::cout, std::cerr, options).ExitCode;
}
