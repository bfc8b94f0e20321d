#pragma once
// The command facade's member for ExternalOfferModule, held by logic/commands/commands.h; a file
// that uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/commerce/external_offer_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(ExternalOfferModule, MarkPurchased, RegisterOfferShopResource, ClaimOffer,
                      ClearOfferShopResources);

}  // namespace cairn
