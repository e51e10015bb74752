// Banner and the start-up sequence that brings every subsystem to life.
#pragma once

namespace console {

void print_banner();
// False when the engine cannot run (the failure line is out); main then ends
// with status 1.
bool startup();

}  // namespace console
