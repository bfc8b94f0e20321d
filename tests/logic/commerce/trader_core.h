#pragma once
// A logic core for the traders' and daily rewards' tests: the commerce tests' records with an
// island away from home (reached by raft from home), the revival trader's constants, the rewards
// for online time, the resources traders, the unique trades, the first-purchase gift with its
// banner, and a fake of the death module that records what it was asked.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commerce_core.h"

namespace cairn::commerce_test {

struct DeathLog {
  std::vector<std::string> Calls;
};

const CodeLibrary& TraderLibrary();

std::string Collection(const std::string& type, const std::string& records);

// A reward for online time: id, slot, weight, timer (s) and the JSON object of its items.
std::string OnlineReward(const std::string& id, int slot, float weight, int timer, const std::string& items);

// A condition on the player's level (level 1 in these tests).
std::string LevelCondition(const std::string& reward, int compareType, int level);

// A text value of a record, as the documents write it: a JSON string inside a string.
std::string Text(const std::string& text);

std::string TraderRecord(const std::string& id, int minLvl, int maxLvl, long long lifeTime,
                         long long lifeTimePremium);

std::string GoodsRecord(const std::string& id, const std::string& trader, const std::string& variants,
                        const std::string& prices, int reputation, int stageRequired);

// The resources traders' records. The type fisher takes stone (3 a unit), fiber (1) and sand
// (2^31: two units pass the 32-bit range), lists rope without a rate, and has the stages
// 10, 20, 30. fisher_a and fisher_b fit levels 1-10 (a day; 12 hours under premium),
// fisher_high levels 50-60. fisher_a sells net (rope 2 or shell 1 for 10, 5 reputation points)
// and blade (sword 1 for 20, from reputation level 1); fisher_b sells line (rope 2 for 10).
struct TraderRecords {
  std::string Traders = TraderRecord("fisher_a", 1, 10, 86400, 43200) + "," +
                        TraderRecord("fisher_b", 1, 10, 86400, 43200) + "," +
                        TraderRecord("fisher_high", 50, 60, 86400, 43200);
  std::string Goods = GoodsRecord("fisher_a_net", "fisher_a", R"(["var_rope","var_shell"])", "[10]", 5, 0) + "," +
                      GoodsRecord("fisher_a_blade", "fisher_a", R"(["var_sword"])", "[20]", 0, 1) + "," +
                      GoodsRecord("fisher_b_line", "fisher_b", R"(["var_rope"])", "[10]", 5, 0);
  std::string Rates = R"({"resourceId":"\"stone\"","resourcePrice":3},{"resourceId":"\"fiber\"","resourcePrice":1},)"
                      R"({"resourceId":"\"sand\"","resourcePrice":2147483648})";
};

std::string TraderCollections(const TraderRecords& r);

// The records of the tests. Rewards for online time: slot 1 a (60 s), slot 2 b (300 s, two
// items), slot 3 c (900 s; c_never's condition fails), slot 4 d (1200 s; d and d_too fail their
// conditions, so d, the first, is taken). wreck_isle: 600 s by raft from home (20 energy there and back),
// recommended gear score 30, reset on leave; reef_isle: no travel time, no gear score.
std::string TraderDocument(const TraderRecords& traders = {});

std::shared_ptr<Definitions> TraderDefs();

struct TraderCore {
  explicit TraderCore(std::optional<ModuleStateList> save = std::nullopt);
  DeathLog& Death() const;
  std::vector<std::string> Banners() const;

  items_test::ItemsCore c;
  CommerceEvents Events;
};

// Every mail's items as "id count", oldest first.
std::vector<std::string> Mails(const TraderCore& core);

}  // namespace cairn::commerce_test
