// cairn_server_double: the game server the network mode's tests play against, with the account
// service's double, started on loopback for a developer to try the network mode by hand:
//
//   build/ci/tests/cairn_server_double [--token TOKEN]
//   cairn --server 127.0.0.1:PORT --account TOKEN          # as it prints
//
// It is a test double, not a server to deploy: it listens on 127.0.0.1 only, keeps the player's
// game in memory for as long as it runs, accepts one token, and the account service's secrets are
// throw-away values. It runs until it is interrupted (Ctrl-C) or terminated.
#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/support/client/bundled_game.h"
#include "tests/support/net/account_service_double.h"

namespace {

constexpr std::string_view kUsage =
    "usage: cairn_server_double [--token TOKEN]\n"
    "  starts the tests' game server and account service doubles on 127.0.0.1 until interrupted\n";

}  // namespace

int main(int argc, char** argv) {
  std::string token = "dev-token";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--token" && i + 1 < argc && argv[i + 1][0] != '\0') {
      token = argv[++i];
    } else {
      std::fprintf(stderr, "cairn_server_double: unknown or incomplete argument \"%s\"\n%.*s", argv[i],
                   static_cast<int>(kUsage.size()), kUsage.data());
      return 2;
    }
  }
  // The signals are waited for, not handled: blocked before the doubles start their threads, so
  // that every thread inherits the mask and only sigwait takes them.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);

  cairn::testsupport::BundledGameServer game(token);
  if (!game.Defs.Store) {
    std::fprintf(stderr, "cairn_server_double: the bundled definitions did not load: %s\n", game.Defs.Error.c_str());
    return 1;
  }
  cairn::test::AccountServiceDouble accounts;
  const std::filesystem::path secrets = std::filesystem::temp_directory_path() / "cairn_server_double_secrets.json";
  std::ofstream(secrets) << R"({"ClientSecret":")" << cairn::test::AccountServiceDouble::ClientSecret
                         << R"(","MobileClientSecret":")" << cairn::test::AccountServiceDouble::MobileClientSecret
                         << R"("})";
  const std::string server = game.Server.EndPoint().ToString();
  std::printf("cairn_server_double: a test double on loopback, not a server to deploy\n"
              "  the game server's double at %s accepts the token %s:\n"
              "    cairn --server %s --account %s\n"
              "  the account service's double at %s (its throw-away secrets in %s):\n"
              "    cairn --server %s --account-service %s --account-secrets %s\n"
              "    (its sign-in gives the token device-token-1: start this tool with --token device-token-1 for it)\n"
              "Ctrl-C ends it.\n",
              server.c_str(), token.c_str(), server.c_str(), token.c_str(), accounts.BaseUrl().c_str(),
              secrets.string().c_str(), server.c_str(), accounts.BaseUrl().c_str(), secrets.string().c_str());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&ending, &signal);
  std::printf("cairn_server_double: stopped\n");
  std::filesystem::remove(secrets);
  return 0;
}
