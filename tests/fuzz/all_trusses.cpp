// Every offered model's data through one target: the first byte of the input picks a model by its
// place in the provider table (the next offered one when that model is absent), the second one of
// the distinct trusses its editor keeps (modulo their count, in the editor's path order), the rest
// is the file. A file the truss takes as valid reads, writes 7-bit sysex, and what it wrote reads
// and writes back to the same bytes; any other file is turned away. A valid-looking file may still
// be refused with the system's own error (`zv::Error`, which every opener of a file reports, as it
// does a missing file); anything else escaping, or any sanitizer report, is a fault. What a truss
// wrote itself must always read.

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FuzzFixtures.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "Zorvane/ModuleProviders.h"

namespace {

using AllTrussesModel = std::vector<std::shared_ptr<const zv::SysexTruss>>;

/// The trusses of every model by its place in the provider table (none for an absent model),
/// built once per process: describing 30-odd models costs far more than reading one file.
/// Places in the table never change, so a kept input picks the same model however many others
/// are offered later.
const std::vector<AllTrussesModel>& allTrussesModels() {
  static const auto models = [] {
    std::vector<AllTrussesModel> out;
    for (const auto& entry : Zorvane::moduleProviderTable()) {
      AllTrussesModel trusses;
      if (entry.accessor) {
        std::set<std::string> seen;
        for (const auto& [path, truss] : entry.accessor()->editorTruss()->core().trussMap()) {
          if (truss && seen.insert(truss->displayId()).second) trusses.push_back(truss);
        }
      }
      out.push_back(std::move(trusses));
    }
    return out;
  }();
  return models;
}

/// The model a first byte picks: the one at its place in the table, or the next offered one
/// after it (wrapping), so that no byte value is wasted on an absent model. Null when none is.
const AllTrussesModel* allTrussesModelFor(std::uint8_t selector) {
  const auto& models = allTrussesModels();
  for (std::size_t k = 0; k < models.size(); ++k) {
    const auto& model = models[(selector + k) % models.size()];
    if (!model.empty()) return &model;
  }
  return nullptr;
}

/// Each truss's own initial file behind the two bytes that pick it (the model's place in the
/// table, the truss's place in its editor): valid data of every kind to start from.
std::vector<std::vector<std::uint8_t>> allTrussesSeeds() {
  std::vector<std::vector<std::uint8_t>> seeds;
  const auto& models = allTrussesModels();
  for (std::size_t m = 0; m < models.size(); ++m) {
    for (std::size_t t = 0; t < models[m].size(); ++t) {
      const auto& truss = *models[m][t];
      std::vector<std::uint8_t> seed{static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(t)};
      const zv::Bytes file = truss.fileData(truss.initSysexBodyData());
      seed.insert(seed.end(), file.begin(), file.end());
      seeds.push_back(std::move(seed));
    }
  }
  return seeds;
}

}  // namespace

ZV_FUZZ_SEEDED_TARGET(all_trusses, &allTrussesSeeds) {
  if (input.size() < 2) return;
  const AllTrussesModel* model = allTrussesModelFor(input[0]);
  if (!model) return;
  const auto& truss = *(*model)[input[1] % model->size()];
  const zv::Bytes file = zv::fuzz::bytesOf(input.subspan(2));
  if (!truss.isValidFileData(file)) return;
  zv::SysexBodyData body;
  try {
    body = truss.parseAnyBodyData(file);
  } catch (const zv::Error&) {
    return;
  }
  const zv::Bytes written = truss.fileData(body);
  const auto broken = [&truss](const char* what) { std::fprintf(stderr, "%s: %s\n", truss.displayId().c_str(), what); };
  if (!zv::fuzz::sevenBitInside(written)) broken("wrote a byte over 0x7F inside sysex");
  ZV_FUZZ_CHECK(zv::fuzz::sevenBitInside(written));
  const bool stable = zv::fuzz::readsBackStably(
      body, written, [&truss](const zv::Bytes& file) { return truss.parseAnyBodyData(file); },
      [&truss](const zv::SysexBodyData& again) { return truss.fileData(again); });
  if (!stable) broken("what it wrote reads and writes back differently");
  ZV_FUZZ_CHECK(stable);
}
