// Banner and the start-up sequence that brings every subsystem to life.
#pragma once

namespace console {

void print_banner();
void startup();

}  // namespace console
