#pragma once
// The external offers' document the offer tests give the remote configuration: a free gift for
// the session's start and a coin bundle for the end of the tutorial, both in the game's default
// offer pop-up. The bundle gives planks and unpacks the driftwood crate's drops once.

#include <string_view>

namespace cairn::testsupport {

inline constexpr std::string_view kExternalOffersDocument = R"json({"Offers":[
  {"Id":"welcome_gift","PrefabId":"default","Priority":1,"Price":{"Type":"Free"},"CloseMode":"Show",
   "Condition":"!IsOfferClaimed(\"welcome_gift\")",
   "Rewards":[{"Id":"wood","Amount":5},{"Id":"stone","Amount":1}],"Triggers":["game_started"]},
  {"Id":"builder_bundle","PrefabId":"default","Priority":2,"Price":{"Type":"Imperials","Data":{"amount":40}},
   "CloseMode":"None","Condition":"IsDateInRange(\"2020-01-01\", \"2099-12-31T23:59:59Z\")",
   "Rewards":[{"Id":"plank","Amount":10},{"Id":"shop_driftwood_crate","Amount":1,"Unpack":true}],
   "Triggers":["tutorial_completed"]}]})json";

}  // namespace cairn::testsupport
