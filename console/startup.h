// Banner and the start-up sequence that brings every subsystem to life.
#pragma once

namespace console {

// The version the banner and the protocol's name announce.
constexpr const char* VERSION = "5.00";

void print_banner();
void startup();

}  // namespace console
