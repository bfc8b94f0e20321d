// The external offers' document as a remote service would deliver it: read, then every offer
// built (conditions compiled, prices created). Only the documented errors may come out.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "client/offers/external_offer_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto config = cairn::ParseExternalOfferRemoteConfig(text);
    if (!config || !config->Offers) return 0;
    for (const cairn::ExternalOfferConfig& offer : *config->Offers) {
      try {
        const cairn::ExternalOfferModel model(offer);
        static_cast<void>(model.Hash());
      } catch (const cairn::ExternalOfferConfigError&) {
      } catch (const cairn::conditions::ConditionCompileError&) {
      } catch (const std::out_of_range&) {  // a price type outside the kinds
      }
    }
  } catch (const cairn::ExternalOfferConfigError&) {
  }
  return 0;
}
