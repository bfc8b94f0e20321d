#pragma once
// What every HTTP exchange of the game shares, whichever code drives libcurl (the account
// service's blocking client, the engine's per-frame web transport): the settings of each
// exchange (exchange_limits.h) and where it may go (http_address.h). Included only by the
// sources that drive libcurl.

#include <curl/curl.h>

#include "platform/http/exchange_limits.h"
#include "platform/http/http_address.h"

namespace cairn::http {

// Starts libcurl once per process; safe from any thread.
void InitCurl();

// The settings every exchange takes: http and https only (redirects too), no signals (the
// exchange may run off the main thread), the limits.
void ApplyExchangeSettings(CURL* easy, const ExchangeLimits& limits);

}  // namespace cairn::http
