// The haggling menu every trading place shows at (264, 192): "杀价" and
// "成交", or "成交" alone for the last offer.
#pragma once

enum DealChoice : int { DEAL_CANCELLED = -1, DEAL_ACCEPTED = 0, DEAL_PLEA = 1 };

DealChoice AskDealOrPlea(bool lastOffer);
