// The version the banner and the protocols announce.
#pragma once

namespace config {

constexpr const char* VERSION = "5.00";

}  // namespace config
