// Writes the Velkor library's own resource files into a folder (Velkor/Resources/):
//   xv-struct-1.pdf ... xv-struct-10.pdf  one small line drawing per voice structure type:
//       two tone lanes of three stages (wave, filter, amp), joined where the structure joins
//       them, with as many ticks along the top as the structure's number
//   the JV-1080 family's initial tones, voices and voice banks (VelkorResourcesJV1080.cpp)
// Usage: velkor-resources <folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "PdfSketch.h"
#include "VelkorResourcesJD800.h"
#include "VelkorResourcesJD990.h"
#include "VelkorResourcesJV1080.h"
#include "VelkorResourcesJV80.h"
#include "VelkorResourcesXV.h"

namespace {

using PdfSketch::pdf;
using PdfSketch::rect;
using PdfSketch::segment;

// Structure n (1-10): lane 1 above, lane 2 below, each wave -> filter -> amp -> out. Where the
// two tones meet depends on the type: after the wave (n 2, 3), after the filter (4, 5, 6),
// after the amp (7, 8, 9), or not at all (1, 10: the tones run side by side).
std::string structureDrawing(int n) {
  std::string s = "1 w\n";
  const int lanes[2] = {70, 20};
  for (int y : lanes) {
    for (int stage = 0; stage < 3; ++stage) s += rect(20 + 60 * stage, y, 40, 24);
    for (int stage = 0; stage < 3; ++stage) s += segment(60 + 60 * stage, y + 12, 80 + 60 * stage, y + 12);
  }
  const int joinAfter = n <= 1 || n >= 10 ? -1 : (n <= 3 ? 0 : n <= 6 ? 1 : 2);
  if (joinAfter >= 0) {
    const int x = 70 + 60 * joinAfter;
    s += segment(x, lanes[1] + 12, x, lanes[0] + 12);
    // A second join for the structures that also mix the two lanes back.
    if (n % 3 == 0) s += segment(x + 5, lanes[1] + 12, x + 5, lanes[0] + 12);
  }
  for (int k = 0; k < n; ++k) s += segment(20 + 8 * k, 104, 20 + 8 * k, 112);
  return s;
}

bool write(const std::filesystem::path& path, const std::string& data) {
  std::ofstream file(path, std::ios::binary);
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: velkor-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  for (int n = 1; n <= 10; ++n) {
    const std::string name = "xv-struct-" + std::to_string(n) + ".pdf";
    if (!write(folder / name, pdf(structureDrawing(n), 220, 120))) {
      std::cerr << "could not write " << (folder / name) << "\n";
      return 1;
    }
  }
  std::cout << "wrote xv-struct-1.pdf ... xv-struct-10.pdf\n";
  if (!writeJD800Resources(folder)) return 1;
  if (!writeJD990Resources(folder)) return 1;
  if (!writeJV80Resources(folder)) return 1;
  if (!writeXVResources(folder)) return 1;
  if (!writeXVPerfResources(folder)) return 1;
  if (!writeXVRhythmResources(folder)) return 1;
  if (!writeXVGlobalResources(folder)) return 1;
  if (!writeXVModelPerfResources(folder)) return 1;
  if (!writeXVModelGlobalResources(folder)) return 1;
  if (!writeJV1080Resources(folder)) {
    std::cerr << "could not write into " << folder << "\n";
    return 1;
  }
  return 0;
}
