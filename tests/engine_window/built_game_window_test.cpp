// The built game in its window as a person ends it: `cairn --window`, the executable itself in a
// process of its own, its bot asking to quit through the screens (the back key, then the exit
// question's yes). The application quits through the engine's quit, its quit hooks running and the
// preferences saved, and the run ends with exit code 0.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_window/game_window.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;

TEST(BuiltGameWindow, TheExitQuestionsYesQuitsTheWindowWithExitCodeZero) {
  if (const std::string why = engine::GameWindow::Unavailable(); !why.empty()) {
    GTEST_SKIP() << "the window needs a display: " << why << " (the test command runs this under xvfb-run)";
  }
  const test::TempFolder data("built-window");
  const fs::path outPath = data.Path() / "window.txt";
  const std::vector<std::string> args{CAIRN_APP_PATH, "--window", "--bot", "--bot-quit-before", "clear the screen at home",
                                      "--data-dir", data.Path().string()};
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::string out = test::FileText(outPath);
  const std::string tail = out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
  ASSERT_TRUE(WIFEXITED(status)) << tail;
  EXPECT_EQ(WEXITSTATUS(status), 0) << tail;
  // The yes was pressed, and the application's quit (not the bot's road's end) ended the step.
  EXPECT_NE(out.find("bot: quit by the exit question: the exit question answered yes\n"), std::string::npos) << tail;
  EXPECT_NE(out.find("bot: quit by the exit question: done by the application's quit in "), std::string::npos) << tail;
  EXPECT_NE(out.find("cairn: the window showed "), std::string::npos) << "the window closed\n" << tail;
  // The quit saved the preferences and the game.
  EXPECT_NE(test::FileText(data.Path() / "playerprefs.json").find("\"GameStartKey\""), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(data.Path() / "save.bin"));
}

}  // namespace
}  // namespace cairn
