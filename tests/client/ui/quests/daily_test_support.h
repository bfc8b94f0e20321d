#pragma once
// What the daily windows' tests share: the bundled definitions with a few texts replaced, and an
// advert back end for the client's advert manager that answers each rewarded show with the next
// scripted outcome (and records who asked).
//
//   auto defs = testsupport::DailyDefinitions({{"\"dailyAdsOff\": \"true\"", "\"dailyAdsOff\": \"false\""}});
//   backend->Answers.push_back(true);   // the next advert is watched to the end

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "client/ads/advertisement_types.h"
#include "core/defs/definitions.h"
#include "tests/support/client/local_game.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

inline std::shared_ptr<Definitions> DailyDefinitions(const std::vector<std::pair<std::string, std::string>>& replacements) {
  std::ifstream in(BundledDefinitionsPath(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string document = text.str();
  for (const auto& [from, to] : replacements) {
    const std::size_t at = document.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) document.replace(at, from.size(), to);
  }
  return GameDefinitionsFromText(document);
}

class ScriptedAdvertBackend final : public client::IAdvertisementImplementation {
 public:
  void Initialize() override {}
  bool IsDefaultRewardedPlacementReady() override { return true; }
  bool IsDefaultInterstitialPlacementReady() override { return true; }
  bool IsRewardedPlacementReady(const std::string&) override { return true; }
  bool IsInterstitialPlacementReady(const std::string&) override { return true; }
  bool ShowRewarded(std::function<void(bool)> callBack, const std::string& source, const std::string& placementId) override {
    Asked.push_back(source + " " + placementId);
    if (Answers.empty()) {
      ADD_FAILURE() << "an unscripted advert for " << source;
      return false;
    }
    const bool watched = Answers.front();
    Answers.pop_front();
    callBack(watched);
    return true;
  }
  void ShowInterstitial(std::function<void(bool)> callback, const std::string&) override { callback(false); }

  std::deque<bool> Answers;
  std::vector<std::string> Asked;
};

}  // namespace cairn::testsupport
