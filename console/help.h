// The help text of the console.
#pragma once

namespace console {

void print_help();

}  // namespace console
