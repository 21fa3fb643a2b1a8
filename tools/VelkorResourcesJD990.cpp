// The JD-990's pictures among the Velkor library's files:
//   jd990-struct-1.pdf ... jd990-struct-5.pdf  the two tone pairs' structures: two lanes of
//       wave, filter and amp, crossed where the structure mixes or rings them
//   jd990-velo-1.pdf ... jd990-velo-6.pdf  the velocity curves, as one polyline each

#include "VelkorResourcesJD990.h"

#include "PdfSketch.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using PdfSketch::pdf;
using PdfSketch::rect;
using PdfSketch::segment;

// Structure n (1-5): 1 the two tones side by side; 2 mixed after the waves; 3 ringed after the
// waves; 4 ringed and the first wave mixed in; 5 ringed and the second wave mixed in.
std::string structureDrawing(int n) {
  std::string s = "1 w\n";
  const int lanes[2] = {70, 20};
  for (int y : lanes) {
    for (int stage = 0; stage < 3; ++stage) s += rect(20 + 60 * stage, y, 40, 24);
    for (int stage = 0; stage < 3; ++stage) s += segment(60 + 60 * stage, y + 12, 80 + 60 * stage, y + 12);
  }
  if (n >= 2) s += segment(70, lanes[1] + 12, 70, lanes[0] + 12);
  if (n >= 3) s += rect(64, 50, 12, 12);  // the ring modulator
  if (n == 4) s += segment(66, lanes[0] + 12, 66, 62);
  if (n == 5) s += segment(74, lanes[1] + 12, 74, 50);
  for (int k = 0; k < n; ++k) s += segment(20 + 8 * k, 104, 20 + 8 * k, 112);
  return s;
}

// Curve n (1-6): level against velocity, from a strong dip (1) to a strong rise (6).
std::string velocityDrawing(int n) {
  std::string s = "1 w\n" + rect(10, 10, 100, 100);
  const double power = std::pow(2.0, (n - 3.5) / 1.25);
  for (int k = 0; k < 20; ++k) {
    const double x0 = k / 20.0, x1 = (k + 1) / 20.0;
    s += segment(10 + static_cast<int>(100 * x0), 10 + static_cast<int>(100 * std::pow(x0, power)),
                 10 + static_cast<int>(100 * x1), 10 + static_cast<int>(100 * std::pow(x1, power)));
  }
  return s;
}

bool write(const std::filesystem::path& path, const std::string& data) {
  std::ofstream file(path, std::ios::binary);
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(file);
}

}  // namespace

bool writeJD990Resources(const std::filesystem::path& folder) {
  for (int n = 1; n <= 5; ++n) {
    if (!write(folder / ("jd990-struct-" + std::to_string(n) + ".pdf"), pdf(structureDrawing(n), 220, 120))) return false;
  }
  for (int n = 1; n <= 6; ++n) {
    if (!write(folder / ("jd990-velo-" + std::to_string(n) + ".pdf"), pdf(velocityDrawing(n), 120, 120))) return false;
  }
  return true;
}
