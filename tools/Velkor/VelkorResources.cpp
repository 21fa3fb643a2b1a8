// Writes the Velkor library's own resource files into a folder (Velkor/Resources/):
//   xv-struct-1.png ... xv-struct-10.png  the picture of each tone structure type that the
//       JV-1080 family's and the XV family's structure selects show, at their size (200 x 70):
//       the type's number (numberedChoicePicture)
//   the JD-990's pictures and initial data (VelkorResourcesJD990.cpp)
//   the JV-1080 family's initial tones, voices and voice banks (VelkorResourcesJV1080.cpp)
//   the JD-Xi's initial digital tone and its tone banks (VelkorResourcesJDXi.cpp)
//   and the JD-800's, JV-80's and XV family's initial data, and the Alpha Juno's tones and wave
//   pictures with the MKS-50's patches and chord (VelkorResourcesAlphaJuno.cpp)
//   the JX-8P's initial tone and bank (VelkorResourcesJX8P.cpp)
//   the JP-8080's initial voice and performance (VelkorResourcesJP8080.cpp)
//   the D-50 family's output mode and structure pictures (VelkorResourcesD50.cpp)
//   the LA keyboards' initial system settings, the LA initial tone and structure pictures
//   (VelkorResourcesLA.cpp)
// Usage: velkor-resources <folder>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "ChoicePicture.h"
#include "ToolMain.h"
#include "VelkorResourcesAlphaJuno.h"
#include "VelkorResourcesD50.h"
#include "VelkorResourcesJD800.h"
#include "VelkorResourcesJD990.h"
#include "VelkorResourcesJDXi.h"
#include "VelkorResourcesJP8080.h"
#include "VelkorResourcesJV1080.h"
#include "VelkorResourcesJV80.h"
#include "VelkorResourcesJX8P.h"
#include "VelkorResourcesLA.h"
#include "VelkorResourcesXV.h"

// Names of this file stay its own where the tools are compiled together.
namespace VelkorResources {

bool writeStructurePicture(const std::filesystem::path& path, const zv::Bytes& data) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(file);
}

}  // namespace VelkorResources

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace VelkorResources;
  if (argc != 2) {
    std::cerr << "usage: velkor-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  for (int n = 1; n <= 10; ++n) {
    const std::string name = "xv-struct-" + std::to_string(n) + ".png";
    if (!writeStructurePicture(folder / name, numberedChoicePicture("TYPE", n, 200, 70))) {
      std::cerr << "could not write " << (folder / name) << "\n";
      return 1;
    }
  }
  std::cout << "wrote xv-struct-1.png ... xv-struct-10.png\n";
  if (!writeJD800Resources(folder)) return 1;
  if (!writeAlphaJunoResources(folder)) return 1;
  if (!writeJD990Resources(folder)) return 1;
  if (!writeJDXiResources(folder)) return 1;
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
  if (!writeJX8PResources(folder)) return 1;
  if (!writeJP8080Resources(folder)) return 1;
  if (!writeD50Resources(folder)) return 1;
  if (!writeLAResources(folder)) return 1;
  return 0;
}
