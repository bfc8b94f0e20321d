// The random-play soak: the bot plays every member of the facade, and a fixed seed plays a
// bounded game with no divergence between the cores and no error that is no refusal.

#include <gtest/gtest.h>

#include <string>

#include "tools/soak/soak_bot.h"

namespace cairn::soak {
namespace {

std::shared_ptr<Definitions> Bundled() {
  static const std::shared_ptr<Definitions> defs = LoadGameDefinitions(std::string(CAIRN_SOURCE_DIR) + "/data/definitions.json");
  return defs;
}

TEST(Soak, PlaysEveryMemberOfTheFacade) {
  EXPECT_EQ(PlayedMembers(), FacadeMembers(Bundled())) << "a facade member the bot's table lacks (tools/soak/soak_bot.cpp)";
}

TEST(Soak, AFixedSeedPlaysWithoutDivergence) {
  SoakOptions options;
  options.Seed = 35;
  options.Count = 4000;
  options.Defs = Bundled();
  const SoakReport report = RunSoak(options);
  EXPECT_TRUE(report.Divergences.empty() && report.Crashes.empty()) << FormatReport(report, false);
  EXPECT_GT(report.ResultsByKind.count("Success") ? report.ResultsByKind.at("Success") : 0, 0);
  EXPECT_GT(report.SavesLoaded, 0) << "saved and loaded back on the way";
  EXPECT_GT(report.ResultsByCommand.at("CommonModules.TickModulesAggregator.Tick").count("Success"), 0u);
}

}  // namespace
}  // namespace cairn::soak
