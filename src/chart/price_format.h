#pragma once
// The number texts every chart shares: prices with the market's decimals, volumes.
#include <string>

#include "session/market_catalog.h"
#include "session/workspace.h"

namespace wex {

// They read only the texts: a run formats with its catalog copy.
std::string FormatPrice(const MarketCatalog& ws, float value);
std::string FormatVolume(const MarketCatalog& ws, float value);

}  // namespace wex
