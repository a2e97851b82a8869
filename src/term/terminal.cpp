#include "term/terminal.h"

#include <cstdio>

namespace veltrano {

int run_terminal(bool) {
  std::fputs("veltrano: the terminal display is not built yet; pipe keys in instead\n", stderr);
  return 2;
}

}  // namespace veltrano
