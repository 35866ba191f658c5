#pragma once
// A network's SDK on the phone, through the platform's ad bridge. Android only.
#if defined(__ANDROID__)
#include "game/ads/AdNetwork.h"

#include <memory>
#include <string>

std::shared_ptr<IAdNetwork> MakeAndroidAdNetwork(const std::string& network);
#endif
