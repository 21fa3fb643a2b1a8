// The D-50 family's pictures among the Velkor library's files, at the size of their selects
// (200 x 70):
//   d50-outmode_1.png ... d50-outmode_4.png      the output modes: the mode's number and the
//       upper ("U") and lower ("L") tone joined to the output; the maker's chart of each mode's
//       routing is not at hand, so the four differ only in their number
//   d50_Structure-1.png ... d50_Structure-7.png  the tone structures: the structure's number
//       and the two partials, each an "S" (synthesizer) or "P" (PCM) box, joined to the output

#include "VelkorResourcesD50.h"

#include <array>
#include <iostream>
#include <string>

#include "PngSketch.h"
#include "Velkor/D50/D50.h"
#include "VelkorResourceFile.h"

namespace {

/// Which partials are PCM partials in structure n (0-6): the first in 2, 3, 5 and 6, the
/// second in 4, 5 and 6; the editor dims its pages by the same rule.
constexpr std::array<std::array<bool, 2>, 7> d50PcmPartials = {{
    {false, false},
    {false, false},
    {true, false},
    {true, false},
    {false, true},
    {true, true},
    {true, true},
}};

/// The choice's number, then two boxes lettered `first` and `second`, both joined to the output.
zv::Bytes d50TwoSourcePicture(int number, const char* first, const char* second) {
  PngSketch::Canvas canvas(200, 70);
  canvas.rect(0, 0, 200, 70);
  canvas.text(std::to_string(number), 14, 20, 6);
  for (int k = 0; k < 2; ++k) {
    const int left = 50 + 60 * k;
    canvas.rect(left, 15, 40, 30);
    canvas.text(k == 0 ? first : second, left + 15, 23, 3);
    // Each source down to the line both join on the way out.
    canvas.line(left + 20, 45, left + 20, 58);
  }
  canvas.line(70, 58, 180, 58);
  canvas.line(180, 58, 180, 30);
  canvas.line(180, 30, 174, 36);
  canvas.line(180, 30, 186, 36);
  return PngSketch::png(canvas);
}

zv::Bytes d50StructurePicture(int n) {
  const auto& pcm = d50PcmPartials[static_cast<std::size_t>(n)];
  return d50TwoSourcePicture(n + 1, pcm[0] ? "P" : "S", pcm[1] ? "P" : "S");
}

bool d50WritePicture(const std::filesystem::path& path, const zv::Bytes& png) {
  if (!writeVelkorResource(path, png)) {
    std::cerr << "could not write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

bool writeD50Resources(const std::filesystem::path& folder) {
  for (int n = 0; n < 4; ++n) {
    if (!d50WritePicture(folder / Velkor::D50::d50ImageName("d50-outmode_", n), d50TwoSourcePicture(n + 1, "U", "L"))) {
      return false;
    }
  }
  for (int n = 0; n < 7; ++n) {
    if (!d50WritePicture(folder / Velkor::D50::d50ImageName("d50_Structure-", n), d50StructurePicture(n))) return false;
  }
  std::cout << "wrote d50-outmode_1.png ... d50-outmode_4.png, d50_Structure-1.png ... d50_Structure-7.png\n";
  return true;
}
