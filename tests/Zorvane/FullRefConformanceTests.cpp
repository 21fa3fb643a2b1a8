// Every full object of every offered model (a multi, performance or sequence kept with the
// voices of its parts) takes only its own data. Its parser sorts messages to parts by a byte or
// two, so what it makes of another instrument's dump says nothing: a window that listed, opened
// or took a drop of such a file would send that file's bytes as this instrument's data. One
// case per library; a file is judged as the file list, the opening of a file and a drop judge
// it.

#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "OfferedModels.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVCore/Editor/MultiZevudedov.h"
#include "ZVCore/Editor/OpenedZevudedov.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Library/ZevudedovOutlineManager.h"
#include "ZVCore/UI/Windows/DraggedZevudedov.h"
#include "Zorvane/ModuleProviders.h"

namespace FullRefConformanceTests {

using namespace zv;
namespace fs = std::filesystem;

namespace {

using Model = Zorvane::testing::OfferedModel;
using Zorvane::testing::offeredModels;

/// The libraries with a model that keeps a full object.
std::vector<std::string> librariesWithFullObjects() {
  std::set<std::string> libraries;
  for (const auto& model : offeredModels()) {
    for (const auto& [path, truss] : model.truss->editorTruss()->core().trussMap()) {
      if (dynamic_cast<const FullRefTruss*>(truss.get())) libraries.insert(model.library);
    }
  }
  return {libraries.begin(), libraries.end()};
}

/// Models whose full objects read each other's files, as they read each other's parts: the
/// Virus A and B keep their multis and singles in one format, which no byte of it tells apart.
const std::set<std::pair<std::string, std::string>>& sameFormat() {
  static const std::set<std::pair<std::string, std::string>> pairs{{"VirusA", "VirusB"}, {"VirusB", "VirusA"}};
  return pairs;
}

/// A file some truss of an offered model writes, written out for the file list to read.
struct File {
  std::string place;
  Bytes data;
  const SysexTruss* truss = nullptr;
  std::string model;
  fs::path path;
};

/// The full object made of each part's initial data, as its own writer writes it.
Bytes partsFile(const FullRefTruss& full) {
  const auto parts = full.trussMap(MidiMessages{});
  if (!parts) return {};
  FullRefTruss::Body body;
  for (const auto& [path, truss] : *parts) body.insert_or_assign(path, truss->initSysexBodyData());
  return full.fileData(SysexBodyData::multiSysex(body));
}

/// The initial file of every distinct truss of every offered model, and the file every full
/// object's writer makes of its parts, each written into `folder`.
std::vector<File> everyFile(const std::vector<Model>& models, const fs::path& folder) {
  std::vector<File> files;
  std::set<const SysexTruss*> seen;
  for (const auto& model : models) {
    for (const auto& [path, truss] : model.truss->editorTruss()->core().trussMap()) {
      if (!truss || !seen.insert(truss.get()).second) continue;
      const std::string place = model.name + " " + path.stringPath() + " (" + truss->displayId() + ")";
      try {
        files.push_back({"the initial file of " + place, truss->fileData(truss->initSysexBodyData()), truss.get(), model.name, {}});
        if (const auto* full = dynamic_cast<const FullRefTruss*>(truss.get())) {
          files.push_back({"the file the writer of " + place + " makes of its parts", partsFile(*full), truss.get(), model.name, {}});
        }
      } catch (const std::exception&) {
        // Writing initial data is the module conformance row's to judge.
      }
    }
  }
  std::vector<File> kept;
  for (auto& file : files) {
    if (file.data.empty()) continue;
    file.path = folder / (std::to_string(kept.size()) + ".syx");
    std::ofstream(file.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data.data()), static_cast<std::streamsize>(file.data.size()));
    kept.push_back(std::move(file));
  }
  return kept;
}

/// How a window judges a file: listed as the window's, opened, and taken when dropped.
struct Judged {
  bool listed = false;
  bool opens = false;
  bool dropped = false;
  bool any() const { return listed || opens || dropped; }
  bool all() const { return listed && opens && dropped; }
  std::string text() const {
    std::string out;
    for (const auto& [yes, what] : {std::pair{listed, "listed"}, std::pair{opens, "opened"}, std::pair{dropped, "taken as a drop"}}) {
      if (yes) out += (out.empty() ? "" : ", ") + std::string(what);
    }
    return out.empty() ? "refused" : out;
  }
};

Judged judge(const ZevudedovOutlineManager& list, const std::shared_ptr<const FullRefTruss>& full, const File& file) {
  Judged out;
  out.listed = list.fileType(file.path) == URLTree::FileType::zevudedov;
  try {
    const Bytes data = bytes(file.path, *full);
    if (holdsFileData(*full, data)) {
      requireReferencePart(*createZevudedov(full, std::optional<Bytes>(data)));
      out.opens = true;
    }
  } catch (const std::exception&) {
    out.opens = false;
  }
  QMimeData drag;
  drag.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.path.string()))});
  out.dropped = zevudedov(drag, full) != nullptr;
  return out;
}

}  // namespace

class EveryFullObject : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryFullObject, TakesItsOwnFilesAndNoOtherTrussFile) {
  zv::testing::TempHome home;
  const fs::path folder = home.root() / "files";
  fs::create_directories(folder);
  const auto models = offeredModels();
  const auto files = everyFile(models, folder);

  std::vector<std::string> failures;
  int fullObjects = 0, refused = 0, references = 0;
  std::set<const SysexTruss*> seen;
  for (const auto& model : models) {
    if (model.library != GetParam()) continue;
    for (const auto& [path, truss] : model.truss->editorTruss()->core().trussMap()) {
      const auto full = std::dynamic_pointer_cast<const FullRefTruss>(truss);
      if (!full || !seen.insert(full.get()).second) continue;
      ++fullObjects;
      const std::string where = model.name + " " + path.stringPath() + " (" + full->displayId() + ")";
      ZevudedovOutlineManager list;
      list.setURL(folder, full, nullptr);

      std::set<Bytes> own;
      for (const auto& file : files) {
        if (file.truss != full.get()) continue;
        own.insert(file.data);
        const Judged j = judge(list, full, file);
        if (!j.all()) failures.push_back(where + " does not take " + file.place + ": " + j.text());
        // What opens is what was written: read back, it writes the same bytes.
        try {
          const auto opened = createZevudedov(full, std::optional<Bytes>(file.data));
          if (opened->fileData() != file.data) failures.push_back(where + " reads " + file.place + " as other data");
        } catch (const std::exception& e) {
          failures.push_back(where + " cannot read " + file.place + ": " + e.what());
        }
      }
      if (own.empty()) failures.push_back(where + " has no file of its own to take");

      for (const auto& file : files) {
        if (file.truss == full.get() || own.count(file.data)) continue;
        if (sameFormat().count({model.name, file.model}) && dynamic_cast<const FullRefTruss*>(file.truss)) {
          if (!judge(list, full, file).all()) failures.push_back(where + " no longer takes " + file.place + ", of its own format");
          continue;
        }
        // The reference part alone is a full object whose parts all play memory the file does
        // not hold, as a backup's performance is dragged out; its data is this instrument's.
        if (holdsFileData(*full->refTruss, file.data)) {
          ++references;
          continue;
        }
        const Judged j = judge(list, full, file);
        if (j.any()) failures.push_back(where + ": " + file.place + ", " + std::to_string(file.data.size()) + " bytes, is " + j.text());
        else ++refused;
      }
    }
  }
  std::cout << "[ full objects ] " << GetParam() << ": " << fullObjects << " full objects refused " << refused
            << " files of other trusses; " << references << " files were their reference parts alone\n";
  std::string text;
  for (const auto& f : failures) text += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " failures:" << text;
}

INSTANTIATE_TEST_SUITE_P(FullRefConformance, EveryFullObject, ::testing::ValuesIn(librariesWithFullObjects()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace FullRefConformanceTests
