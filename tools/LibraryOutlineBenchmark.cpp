// How long the library outline takes to list and kind a large library: 10,000 files in 20
// folders (voice-sized files, bank-sized files and others), from a cold manager to every folder
// listed, as the browser does when each folder is opened.
//
//   library-outline-benchmark [folders] [files per folder]

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ToolMain.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/Library/ZevudedovOutlineManager.h"

// Names of this file stay its own where the tools are compiled together.
namespace LibraryOutlineBenchmark {
using Clock = std::chrono::steady_clock;
}  // namespace LibraryOutlineBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace LibraryOutlineBenchmark;
  QCoreApplication app(argc, argv);
  const int folders = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const int perFolder = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;

  // A voice of 163 bytes: six header bytes, 155 data bytes, a checksum and the end byte.
  using T = zv::ByteTransform;
  const auto truss = std::make_shared<const zv::SinglePatchTruss>(
      "benchmark-voice", zv::Parms{},
      zv::SinglePatchTrussOptions{.fromMidi = zv::FromMidiFn<zv::Bytes>::bt(T::bytes(6, 155)),
                                  .toMidi = zv::ToMidiFn<zv::Bytes>::ombCmd(T::chan(0) + T::const_({0x00, 0x01, 0x1B}))});

  QTemporaryDir dir;
  const std::filesystem::path root = dir.path().toStdString();
  for (int f = 0; f < folders; ++f) {
    const auto folder = root / ("Folder " + std::to_string(f));
    std::filesystem::create_directories(folder);
    for (int k = 0; k < perFolder; ++k) {
      const std::size_t size = k % 5 == 0 ? 4104 : k % 7 == 0 ? 10 : static_cast<std::size_t>(truss->fileDataCount());
      std::ofstream(folder / ("Patch " + std::to_string(k) + ".syx"), std::ios::binary) << std::string(size, '\0');
    }
  }
  std::printf("%d files in %d folders\n", folders * perFolder, folders);

  const auto start = Clock::now();
  zv::ZevudedovOutlineManager manager;
  manager.setURL(root, truss, nullptr);
  int listed = 0;
  zv::URLTree& top = *manager.rootItemTree();
  for (int f = 0; f < manager.childCount(top); ++f) listed += manager.childCount(manager.child(top, f));
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("listed and kinded %d entries in %.1f ms\n", listed, ms);
  return listed == folders * perFolder ? 0 : 1;
}
