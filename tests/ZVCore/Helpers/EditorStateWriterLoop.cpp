// Rewrites a state file over and over with the editor document's writer, version 1, 2, 3, ...
// until it is killed. Prints "ready" once the first version is written.

#include <cstdio>
#include <exception>

#include "ZVCore/Helpers/StateVersions.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <state file>\n", argv[0]);
    return 2;
  }
  try {
    for (std::uint32_t k = 1;; ++k) {
      zv::writeEditorState(argv[1], zv::testing::stateVersion(k));
      if (k == 1) {
        std::puts("ready");
        std::fflush(stdout);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
