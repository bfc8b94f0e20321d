#pragma once
// The records that carry the outcome of rewarded adverts: the events the client advert manager
// pushes through the event bridge, and the result of one rewarded advert.

#include <string>

#include "core/events/event.h"

namespace cairn {

class ShopResource;

// A rewarded advert the back end reported on ended; ShowResult: the reward was received.
struct ShowAdsCompleteEvent {
  std::string Source;  // the reward context's source
  bool ShowResult = false;
  CAIRN_EVENT(ShowAdsCompleteEvent, "");
};

// A rewarded advert for a shop resource ended; Result: it was watched to the end.
struct ShopResourceAdWatched {
  const ShopResource* Resource = nullptr;
  bool Result = false;
  CAIRN_EVENT(ShopResourceAdWatched, "");
};

// The outcome of a rewarded advert; true when the reward was received.
struct ShowRewardedResult {
  bool IsShown = false;
  bool IsRewardReceived = false;
  operator bool() const { return IsRewardReceived; }  // NOLINT: read as "rewarded?"
};

}  // namespace cairn
