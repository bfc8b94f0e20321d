// cairn: the game. Until the client exists it runs headless: one scripted session on the saved
// game (client/boot/headless_session.h), played inside the engine's frame loop
// (client/boot/headless_game_loop.h); with --window a person plays it in a desktop window
// (engine_window/game_window.h).
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/boot/headless_game_loop.h"
#include "engine_window/game_window.h"
#include "platform/process/executable_path.h"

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
  if (!s.Window) return cairn::RunHeadlessGameInLoop(s, std::cout, std::cerr).ExitCode;
  // Told before anything starts: without a display there is nothing to play in.
  if (const std::string why = cairn::engine::GameWindow::Unavailable(); !why.empty()) {
    std::fprintf(stderr, "cairn: --window: %s; run it on a desktop, or without --window to play headless\n", why.c_str());
    return 1;
  }
  cairn::HeadlessOptions options;
  options.RunFrames = [](cairn::engine::World& world, cairn::engine::FrameLoop& loop) -> std::string {
    std::string error;
    auto window = cairn::engine::GameWindow::Open(world, {}, error);
    if (!window) return "--window: " + error;
    window->Run(loop);
    return {};
  };
  return cairn::RunHeadlessGameInLoop(s, std::cout, std::cerr, options).ExitCode;
}
