// Every offered model, every kind of data it keeps: the promises a musician relies on, checked
// over the provider list, so that a model is held to them the day it is offered. One row per
// model and distinct truss of its editor; a failure names the model, the path and what broke.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ZVAPI/BackupTruss.h"
#include "ZVAPI/BasicModuleTruss.h"
#include "ZVAPI/FullRefTruss.h"
#include "ZVAPI/Random.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "Zorvane/ModuleProviders.h"

namespace ModuleConformanceTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

constexpr int randomRounds = 5;

/// One model's truss, under the first path of its editor that holds it.
struct Row {
  std::string model;
  SynthPath path;
  std::shared_ptr<const SysexTruss> truss;
};

struct Model {
  std::string name;
  std::shared_ptr<const BasicModuleTruss> truss;
};

std::vector<Model> offeredModels() {
  std::vector<Model> out;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.accessor) out.push_back({std::string(entry.model), entry.accessor()});
  }
  return out;
}

std::vector<Row> conformanceRows(const std::vector<Model>& models) {
  std::vector<Row> rows;
  for (const auto& model : models) {
    const auto& editor = *model.truss->editorTruss();
    std::set<std::string> seen;
    // Every truss, the multi-part ones (backups, full performances) included.
    for (const auto& [path, truss] : editor.core().trussMap()) {
      if (truss && seen.insert(truss->displayId()).second) rows.push_back({model.name, path, truss});
    }
  }
  return rows;
}

std::string hex(std::uint8_t b) {
  static const char* digits = "0123456789ABCDEF";
  return std::string{digits[b >> 4], digits[b & 0x0F]};
}

/// What is wrong with the MIDI of a file: a status byte inside a sysex message, a message left
/// open, or a status byte outside any message that starts no well-formed message. Text (the
/// settings objects' files) holds no status byte and passes.
std::optional<std::string> midiFault(const Bytes& bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const std::uint8_t b = bytes[at];
    if (b < 0x80) continue;
    if (b == 0xF0) {
      std::size_t end = at + 1;
      while (end < bytes.size() && bytes[end] < 0x80) ++end;
      if (end == bytes.size()) return "sysex at byte " + std::to_string(at) + " never ends";
      if (bytes[end] != 0xF7) return "status byte " + hex(bytes[end]) + " inside the sysex at byte " + std::to_string(at);
      at = end;
      continue;
    }
    if (b >= 0xF0) return "stray status byte " + hex(b) + " at byte " + std::to_string(at);
    const std::size_t dataCount = (b & 0xF0) == 0xC0 || (b & 0xF0) == 0xD0 ? 1 : 2;
    for (std::size_t k = 1; k <= dataCount; ++k) {
      if (at + k >= bytes.size() || bytes[at + k] >= 0x80) return "channel message " + hex(b) + " at byte " + std::to_string(at) + " is cut short";
    }
    at += dataCount;
  }
  return std::nullopt;
}

std::string errorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

/// What a failed step says.
class Problems {
 public:
  void add(std::string what) { list_.push_back(std::move(what)); }
  const std::vector<std::string>& list() const { return list_; }

 private:
  std::vector<std::string> list_;
};

/// A file written, read back and written again: the same bytes both times.
void checkRoundTrip(const SysexTruss& truss, const SysexBodyData& body, const std::string& what, Problems& problems) {
  const Bytes written = truss.fileData(body);
  const SysexBodyData back = truss.parseAnyBodyData(written);
  const Bytes again = truss.fileData(back);
  if (again != written) {
    problems.add(what + " written " + std::to_string(written.size()) + " bytes, read back and written again " +
                 std::to_string(again.size()) + (again.size() == written.size() ? " different bytes" : " bytes"));
  }
}

void checkInitialFile(const SysexTruss& truss, Problems& problems) {
  const Bytes file = truss.fileData(truss.initSysexBodyData());
  if (!truss.isValidFileData(file)) problems.add("its initial file (" + std::to_string(file.size()) + " bytes) is not valid file data");
  if (!truss.isValidSize(static_cast<int>(file.size()))) problems.add("its initial file (" + std::to_string(file.size()) + " bytes) has no valid size");
  if (const auto fault = midiFault(file)) problems.add("its initial file: " + *fault);
  checkRoundTrip(truss, truss.initSysexBodyData(), "the initial file", problems);
}

void checkRandomRounds(const PatchTruss& truss, Problems& problems) {
  for (int round = 0; round < randomRounds; ++round) {
    std::mt19937 generator(static_cast<std::mt19937::result_type>(1000 + round));
    ScopedRandomSource source([&generator](std::uint32_t upperBound) {
      return std::uniform_int_distribution<std::uint32_t>(0, upperBound - 1)(generator);
    });
    SysexBodyData body = truss.initSysexBodyData();
    for (const auto& [path, value] : truss.randomize()) truss.setValue(body, path, value);
    const std::string what = "random round " + std::to_string(round + 1);
    const SysexBodyData back = truss.parseAnyBodyData(truss.fileData(body));
    const auto set = truss.allValues(body);
    const auto read = truss.allValues(back);
    for (const auto& [path, value] : set) {
      if (read[path] != value) {
        problems.add(what + ": " + path.stringPath() + " set to " + std::to_string(value) + " reads back as " +
                     (read[path] ? std::to_string(*read[path]) : std::string("nothing")));
        break;
      }
    }
    checkRoundTrip(truss, body, what, problems);
  }
}

void checkOwnBank(const BankTruss& truss, Problems& problems) {
  const SysexBodyData back = truss.parseAnyBodyData(truss.fileData(truss.initSysexBodyData()));
  const auto* slots = back.get<SysexBodyData::Bank>();
  if (!slots) {
    problems.add("its own file reads as no bank");
  } else if (static_cast<int>(slots->size()) < truss.patchCount()) {
    problems.add("its own file reads as " + std::to_string(slots->size()) + " slots, not " + std::to_string(truss.patchCount()));
  } else if (static_cast<int>(slots->size()) > truss.patchCount()) {
    // Elements after the slots are data the format carries beside its patches (a bank keeps
    // only as many as its description declares): written again, they must read back as they are.
    const SysexBodyData again = truss.parseAnyBodyData(truss.fileData(back));
    const auto* second = again.get<SysexBodyData::Bank>();
    if (!second || second->size() != slots->size()) {
      problems.add("its own file reads as " + std::to_string(slots->size()) + " elements for " + std::to_string(truss.patchCount()) +
                   " slots, and not again once written");
    }
  }
}

/// Every check of one row; each step's error is a problem of its own.
std::vector<std::string> problemsOf(const Row& row) {
  Problems problems;
  const auto step = [&](const std::string& name, auto&& check) {
    try {
      check();
    } catch (...) {
      problems.add(name + " failed: " + errorText(std::current_exception()));
    }
  };
  step("the initial file", [&] { checkInitialFile(*row.truss, problems); });
  if (const auto* patch = dynamic_cast<const PatchTruss*>(row.truss.get())) {
    step("the random rounds", [&] { checkRandomRounds(*patch, problems); });
  }
  if (const auto* bank = dynamic_cast<const BankTruss*>(row.truss.get())) {
    step("reading its own bank", [&] { checkOwnBank(*bank, problems); });
  }
  return problems.list();
}

/// A module as the sidebar sees it: the description and a live editor over its initial data.
class ConformanceModule final : public AnySynthModule {
 public:
  ConformanceModule(std::shared_ptr<const BasicModuleTruss> truss, std::shared_ptr<SynthEditor> editor)
      : truss_(std::move(truss)), editor_(std::move(editor)) {}
  AnySynthEditor& anySynthEditor() const override { return *editor_; }
  const BasicModuleTruss& truss() const override { return *truss_; }

 private:
  std::shared_ptr<const BasicModuleTruss> truss_;
  std::shared_ptr<SynthEditor> editor_;
};

/// What is wrong with the item at a row of a module's sidebar.
std::optional<std::string> sidebarFault(const AnySynthModule& module, const IndexPath& at) {
  const auto& truss = module.truss();
  const ModuleTrussController controller = truss.viewController(module, at);
  const auto path = truss.synthPath(at);
  const auto& editor = *truss.editorTruss();
  const auto held = path ? editor.core().trussMap().find(*path) : editor.core().trussMap().end();
  const bool hasTruss = held != editor.core().trussMap().end() && held->second;
  if (std::holds_alternative<ModuleTrussController::Bank>(controller.kind)) {
    if (!hasTruss || !dynamic_cast<const BankTruss*>(held->second.get())) return "opens a bank where the editor keeps none";
  } else if (std::holds_alternative<ModuleTrussController::FullRef>(controller.kind)) {
    if (!hasTruss || !dynamic_cast<const FullRefTruss*>(held->second.get())) return "opens a full performance where the editor keeps none";
  } else if (std::holds_alternative<ModuleTrussController::Backup>(controller.kind)) {
    if (!hasTruss || !dynamic_cast<const BackupTruss*>(held->second.get())) return "opens a backup where the editor keeps none";
  } else if (!controller.page()) {
    return "has no page";
  }
  return std::nullopt;
}

std::string joined(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const auto& line : lines) out << "\n  " << line;
  return out.str();
}

}  // namespace

TEST(ModuleConformance, EveryTrussOfEveryOfferedModelWritesAndReadsItsDataFaithfully) {
  const auto started = std::chrono::steady_clock::now();
  const auto models = offeredModels();
  ASSERT_FALSE(models.empty()) << "no instrument library is built";
  const auto rows = conformanceRows(models);

  std::vector<std::string> failures;
  std::set<std::string> modelsWithRows;
  int patchRows = 0;
  int bankRows = 0;
  for (const auto& row : rows) {
    modelsWithRows.insert(row.model);
    if (dynamic_cast<const PatchTruss*>(row.truss.get())) ++patchRows;
    if (dynamic_cast<const BankTruss*>(row.truss.get())) ++bankRows;
    for (const auto& problem : problemsOf(row)) {
      failures.push_back(row.model + " " + row.path.stringPath() + " (" + row.truss->displayId() + "): " + problem);
    }
  }
  // Every offered model keeps some data; a model without a row was not checked at all.
  EXPECT_EQ(modelsWithRows.size(), models.size());
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << rows.size() << " rows broke:" << joined(failures);

  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ conformance ] " << models.size() << " models, " << rows.size() << " trusses (" << patchRows << " patches, "
            << bankRows << " banks), " << randomRounds << " random rounds per patch, " << seconds << " s\n";
}

TEST(ModuleConformance, EverySidebarItemOfEveryOfferedModelBuildsWhatItOpens) {
  std::vector<std::string> failures;
  int items = 0;
  for (const auto& model : offeredModels()) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zv-conformance-" + model.name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
      VirtualScheduler clock;
      auto editor = SynthEditor::create({.baseURL = folder,
                                         .editorTruss = model.truss->editorTruss(),
                                         .mainExecutor = clock.executor("main"),
                                         .ioExecutor = clock.executor("io"),
                                         .commandExecutor = &clock.executor("commands")});
      clock.advanceBy(0s);
      const ConformanceModule module(model.truss, editor);
      const auto& truss = *model.truss;
      for (int s = 0; s < truss.numberOfSections(); ++s) {
        for (int r = 0; r < truss.numberOfRows(s); ++r) {
          ++items;
          const std::string where = model.name + " [" + std::to_string(s) + ", " + std::to_string(r) + "] \"" +
                                    truss.title({s, r}) + "\"";
          try {
            if (const auto fault = sidebarFault(module, {s, r})) failures.push_back(where + ": " + *fault);
          } catch (...) {
            failures.push_back(where + ": " + errorText(std::current_exception()));
          }
        }
      }
      editor.reset();
      clock.advanceBy(5s);
    }
    std::filesystem::remove_all(folder);
  }
  EXPECT_GT(items, 0);
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << items << " items broke:" << joined(failures);
}

}  // namespace ModuleConformanceTests
