// Every offered model, every kind of data it keeps: the promises a musician relies on, checked
// over the provider list, so that a model is held to them the day it is offered. One row per
// model and distinct truss of its editor; a failure names the model, the path and what broke.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "OfferedModels.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/ZVDragControl.h"
#include "ZVCore/UI/ZVLabeledControl.h"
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
  /// The instrument library the model comes from.
  std::string library;
};

using Model = Zorvane::testing::OfferedModel;
using Zorvane::testing::offeredModels;

std::vector<Row> conformanceRows(const std::vector<Model>& models) {
  std::vector<Row> rows;
  for (const auto& model : models) {
    const auto& editor = *model.truss->editorTruss();
    std::set<std::string> seen;
    // Every truss, the multi-part ones (backups, full performances) included.
    for (const auto& [path, truss] : editor.core().trussMap()) {
      if (truss && seen.insert(truss->displayId()).second) rows.push_back({model.name, path, truss, model.library});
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
  // A full object without an initial file has no data to take; its own row holds it to the
  // file its writer makes of its parts.
  if (file.empty() && dynamic_cast<const FullRefTruss*>(&truss)) return;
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

/// The bank's own file as a MIDI monitor records it while the wheel moves: controller messages
/// before its first message and between every two, a stray data byte at the end. Read as a file
/// is read, it must be the same bank.
void checkCapturedBank(const BankTruss& truss, Problems& problems) {
  const Bytes file = truss.fileData(truss.initSysexBodyData());
  Bytes capture;
  std::uint8_t wheel = 0x7F;
  for (const ByteSpan message : sysexMessageViews(file)) {
    capture.insert(capture.end(), {0xB0, 0x01, wheel});
    wheel = wheel == 0x7F ? 0x00 : 0x7F;
    capture.insert(capture.end(), message.begin(), message.end());
  }
  capture.push_back(0x00);
  const Bytes read = trussFileData(truss, capture);
  if (!truss.isValidSize(static_cast<int>(read.size())) || !truss.isValidFileData(read)) {
    problems.add("its own file with controller messages between its messages (" + std::to_string(capture.size()) + " bytes) is not taken");
    return;
  }
  if (truss.fileData(truss.parseAnyBodyData(read)) != file) {
    problems.add("its own file with controller messages between its messages reads as another bank");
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
    step("reading its own bank among other MIDI", [&] { checkCapturedBank(*bank, problems); });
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
  // A truss that several models keep (one voice format in a family's editors) writes and reads
  // as it does whichever model holds it: it is checked once, and each row names its own model.
  std::map<const SysexTruss*, std::vector<std::string>> checked;
  for (const auto& row : rows) {
    modelsWithRows.insert(row.model);
    if (dynamic_cast<const PatchTruss*>(row.truss.get())) ++patchRows;
    if (dynamic_cast<const BankTruss*>(row.truss.get())) ++bankRows;
    auto [known, first] = checked.try_emplace(row.truss.get());
    if (first) known->second = problemsOf(row);
    for (const auto& problem : known->second) {
      failures.push_back(row.model + " " + row.path.stringPath() + " (" + row.truss->displayId() + "): " + problem);
    }
  }
  // Every offered model keeps some data; a model without a row was not checked at all.
  EXPECT_EQ(modelsWithRows.size(), models.size());
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << rows.size() << " rows broke:" << joined(failures);

  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ conformance ] " << models.size() << " models, " << rows.size() << " trusses (" << patchRows << " patches, " << bankRows
            << " banks; " << checked.size() << " of them distinct), " << randomRounds << " random rounds per patch, " << seconds << " s\n";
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

namespace {

/// The rows whose faults are still being mended library by library.
enum class ConformanceRow { foreignFiles, initialSpans, sends };

/// A truss of a model that breaks a row today.
struct KnownFault {
  std::string_view model;
  std::string_view displayId;
  ConformanceRow row;
};

/// What each library still has to mend. The list is being emptied: a mend removes its own
/// lines, and a line whose truss no longer fails breaks the test as an unlisted failure does.
const std::vector<KnownFault>& knownFaults() {
  static const std::vector<KnownFault> list{
#include "Zorvane/ConformanceKnownFaults.inc"
  };
  return list;
}

using RowKey = std::pair<std::string, std::string>;  // model, display id

/// One truss that broke a row, with everything it did wrong.
struct RowFailure {
  std::string where;
  std::vector<std::string> details;
};

std::string rowName(ConformanceRow row) {
  switch (row) {
    case ConformanceRow::foreignFiles: return "foreignFiles";
    case ConformanceRow::initialSpans: return "initialSpans";
    case ConformanceRow::sends: return "sends";
  }
  return "";
}

std::string rowPlace(const Row& row) {
  return row.library + " " + row.model + " " + row.path.stringPath() + " (" + row.truss->displayId() + ")";
}

/// Fails on every failure the list does not hold and on every listed truss that passes now;
/// the listed failures that remain are printed, so the row's whole list is always in the log.
void expectOnlyKnownFaults(ConformanceRow row, const std::map<RowKey, RowFailure>& failures, const std::set<std::string>& offered) {
  std::set<RowKey> listed;
  for (const auto& fault : knownFaults()) {
    if (fault.row == row) listed.insert({std::string(fault.model), std::string(fault.displayId)});
  }
  std::vector<std::string> unlisted;
  for (const auto& [key, failure] : failures) {
    if (listed.count(key)) {
      std::cout << "[ known fault ] " << rowName(row) << " " << failure.where << ": " << failure.details.size() << " problems, first "
                << failure.details.front() << "\n";
      continue;
    }
    unlisted.push_back(failure.where + ":" + joined(failure.details));
  }
  std::vector<std::string> mended;
  for (const auto& key : listed) {
    // A model this build does not offer cannot be judged.
    if (offered.count(key.first) && !failures.count(key)) mended.push_back(key.first + " \"" + key.second + "\"");
  }
  EXPECT_TRUE(unlisted.empty()) << unlisted.size() << " trusses break the row and are not among its known faults:" << joined(unlisted);
  EXPECT_TRUE(mended.empty()) << mended.size() << " trusses listed as known faults of the row (" << rowName(row)
                              << ") pass now; remove their lines:" << joined(mended);
}

/// A truss of one model, named as its row names it.
struct TrussAt {
  std::string_view model;
  std::string_view path;
};

const Row* findRow(const std::vector<Row>& rows, const TrussAt& at) {
  for (const auto& row : rows) {
    if (row.model == at.model && row.path.stringPath() == at.path) return &row;
  }
  return nullptr;
}

/// A file of one model that another model's truss opens on purpose.
struct IntendedRead {
  TrussAt source;
  TrussAt reader;
};

/// Every read of another model's file that the formats mean to allow. Nothing else may be taken
/// across libraries; each of these must keep opening.
const std::vector<IntendedRead>& intendedReads() {
  static const std::vector<IntendedRead> list{
      // The volca FM's voice and bank are the DX7's single-voice and 32-voice dumps.
      {{"DX7", "/patch"}, {"VolcaFM", "/patch"}},
      {{"DX7", "/bank"}, {"VolcaFM", "/bank"}},
      // The volca FM2 converts DX7 and TX802/DX7II voices and banks into its own.
      {{"DX7", "/patch"}, {"VolcaFM2", "/patch"}},
      {{"DX7", "/bank"}, {"VolcaFM2", "/bank"}},
      {{"TX802", "/patch"}, {"VolcaFM2", "/patch"}},
      {{"TX802", "/bank/0"}, {"VolcaFM2", "/bank"}},
      {{"DX7ii", "/patch"}, {"VolcaFM2", "/patch"}},
      {{"DX7ii", "/bank/0"}, {"VolcaFM2", "/bank"}},
      // The DX200's voice bank is the DX7II's bank (the DX7II's own windows each keep a bank
      // of their voice memory beside it), written the same.
      {{"DX200", "/voice/bank"}, {"VolcaFM2", "/bank"}},
      // The TX802 and the DX7II open a DX7 voice with initial additional data, and a DX7 bank.
      {{"DX7", "/patch"}, {"TX802", "/patch"}},
      {{"DX7", "/bank"}, {"TX802", "/bank/0"}},
      {{"DX7", "/patch"}, {"DX7ii", "/patch"}},
      {{"DX7", "/bank"}, {"DX7ii", "/bank/0"}},
      // The DX200 keeps its voices as DX7II voices, and its pattern bank takes a lone DX7 or
      // DX7II voice bank as the voices of its first 32 patterns.
      {{"DX7", "/patch"}, {"DX200", "/voice"}},
      {{"DX7", "/bank"}, {"DX200", "/voice/bank"}},
      {{"DX7", "/bank"}, {"DX200", "/bank"}},
      {{"DX7ii", "/bank/0"}, {"DX200", "/bank"}},
      // The DX11 opens a TX81Z voice: the same voice with fewer additional settings.
      {{"TX81Z", "/patch"}, {"DX11", "/patch"}},
      // The volca FM's voice and bank are the DX7's own dumps (the voice's checksum byte carries
      // its operator switches): no byte tells them apart, so every reader of DX7 voices and banks
      // opens them as well.
      {{"VolcaFM", "/patch"}, {"DX7", "/patch"}},
      {{"VolcaFM", "/bank"}, {"DX7", "/bank"}},
      {{"VolcaFM", "/patch"}, {"TX802", "/patch"}},
      {{"VolcaFM", "/bank"}, {"TX802", "/bank/0"}},
      {{"VolcaFM", "/patch"}, {"DX7ii", "/patch"}},
      {{"VolcaFM", "/bank"}, {"DX7ii", "/bank/0"}},
      {{"VolcaFM", "/patch"}, {"DX200", "/voice"}},
      {{"VolcaFM", "/bank"}, {"DX200", "/voice/bank"}},
      {{"VolcaFM", "/bank"}, {"DX200", "/bank"}},
  };
  return list;
}

/// Banks of six-operator voices and of four-operator voices: the same maker's formats, some of
/// the same length, that must never pass for each other.
constexpr TrussAt sixOperatorBanks[] = {{"DX7", "/bank"},     {"TX7", "/bank"},         {"TX816", "/bank"},   {"TX802", "/bank/0"},
                                        {"DX7ii", "/bank/0"}, {"DX200", "/voice/bank"}, {"VolcaFM", "/bank"}, {"VolcaFM2", "/bank"}};
constexpr TrussAt fourOperatorBanks[] = {{"TX81Z", "/bank"}, {"DX11", "/bank"},   {"DX21", "/bank"},
                                         {"DX100", "/bank"}, {"FB01", "/bank/0"}, {"RefaceDX", "/bank/voice"}};

/// A truss's own initial file, and every library whose models keep that truss.
struct InitialFile {
  std::string place;
  std::set<std::string> libraries;
  Bytes file;
};

std::map<const SysexTruss*, InitialFile> initialFiles(const std::vector<Row>& rows) {
  std::map<const SysexTruss*, InitialFile> out;
  for (const auto& row : rows) {
    auto [at, added] = out.try_emplace(row.truss.get());
    at->second.libraries.insert(row.library);
    if (!added) continue;
    at->second.place = rowPlace(row);
    try {
      at->second.file = row.truss->fileData(row.truss->initSysexBodyData());
    } catch (...) {
      // The first row reports a truss that cannot write its own initial data.
    }
  }
  return out;
}

/// What a truss's check makes of another truss's file: nothing when it refuses it. A check that
/// throws has not refused it either: the caller would not know what to make of the file.
std::optional<std::string> takes(const SysexTruss& truss, const Bytes& file, const std::string& what) {
  try {
    if (!truss.isValidFileData(file)) return std::nullopt;
    return "takes " + what;
  } catch (...) {
    return "throws on " + what + ": " + errorText(std::current_exception());
  }
}

std::optional<std::string> takes(const SysexTruss& truss, const InitialFile& other) {
  return takes(truss, other.file, "the initial file of " + other.place + ", " + std::to_string(other.file.size()) + " bytes");
}

/// Trusses this file does not hold to other instruments' files: the settings objects, which
/// are kept as text and never sent as a dump, and the full-reference objects, which a row of
/// their own holds to their parts' data.
bool acceptsAnyBytes(const SysexTruss& truss) {
  return dynamic_cast<const FullRefTruss*>(&truss) || dynamic_cast<const JSONPatchTruss*>(&truss);
}

bool insideSpan(const Parm::Span& span, int value) {
  if (const auto* options = std::get_if<Parm::Span::Options>(&span.kind)) return options->map && options->map->count(value);
  return span.range().contains(value);
}

std::string spanText(const Parm::Span& span) {
  const auto range = span.range();
  const std::string ends = std::to_string(range.lo) + "..." + std::to_string(range.hi);
  const auto* options = std::get_if<Parm::Span::Options>(&span.kind);
  if (!options) return ends;
  if (!options->map || options->map->empty()) return "no options";
  if (static_cast<long>(options->map->size()) == static_cast<long>(range.hi) - range.lo + 1) return "options " + ends;
  std::string keys;
  int shown = 0;
  for (const auto& [key, text] : *options->map) {
    if (shown++ == 8) {
      keys += ", ...";
      break;
    }
    keys += (keys.empty() ? "" : ", ") + std::to_string(key);
  }
  return "options {" + keys + "}";
}

/// Every value of a body held to its parameter's span; `prefix` says where the body lies.
void checkValuesInSpan(const PatchTruss& truss, const SysexBodyData& body, const std::string& prefix, std::vector<std::string>& details,
                       int& checked) {
  const auto* single = dynamic_cast<const SinglePatchTruss*>(&truss);
  const auto* bytes = body.get<Bytes>();
  for (const auto& [path, value] : truss.allValues(body)) {
    // A reading of bytes that the body's own choices leave unread is not a value it holds.
    if (single && bytes && !single->parmInUse(*bytes, path)) continue;
    ++checked;
    const Parm* parm = truss.parm(path);
    if (!parm) {
      details.push_back(prefix + path.stringPath() + " = " + std::to_string(value) + " has no parameter");
    } else if (!insideSpan(parm->span, value)) {
      details.push_back(prefix + path.stringPath() + " = " + std::to_string(value) + ", span " + spanText(parm->span));
    }
  }
}

/// The values of a row's initial data outside their spans: a patch's own, or those of every
/// distinct slot of a bank.
std::vector<std::string> valuesOutsideSpans(const Row& row, int& checked) {
  std::vector<std::string> details;
  if (const auto* patch = dynamic_cast<const PatchTruss*>(row.truss.get())) {
    checkValuesInSpan(*patch, patch->initSysexBodyData(), "", details, checked);
  } else if (const auto* bank = dynamic_cast<const BankTruss*>(row.truss.get())) {
    const auto slotTruss = bank->anyPatchTruss();
    const SysexBodyData body = bank->initSysexBodyData();
    const auto* slots = body.get<SysexBodyData::Bank>();
    if (!slotTruss || !slots) return details;
    const SysexBodyData patchInit = slotTruss->initSysexBodyData();
    std::vector<const SysexBodyData*> seen;
    for (std::size_t k = 0; k < slots->size(); ++k) {
      const SysexBodyData& slot = (*slots)[k];
      if (std::any_of(seen.begin(), seen.end(), [&](const SysexBodyData* s) { return *s == slot; })) continue;
      seen.push_back(&slot);
      const std::string prefix = "slot " + std::to_string(k + 1) + (slot == patchInit ? " (the patch's initial data) " : " ");
      checkValuesInSpan(*slotTruss, slot, prefix, details, checked);
    }
  }
  return details;
}

}  // namespace

TEST(ModuleConformance, NoTrussTakesAnotherInstrumentsFile) {
  const auto models = offeredModels();
  ASSERT_FALSE(models.empty()) << "no instrument library is built";
  const auto rows = conformanceRows(models);
  const auto files = initialFiles(rows);

  std::set<std::pair<const SysexTruss*, const SysexTruss*>> meant;  // reader, source
  for (const auto& read : intendedReads()) {
    const Row* source = findRow(rows, read.source);
    const Row* reader = findRow(rows, read.reader);
    if (source && reader) meant.insert({reader->truss.get(), source->truss.get()});
  }

  std::map<RowKey, RowFailure> failures;
  const auto fail = [&failures](const Row& row, std::string detail) {
    auto& failure = failures[{row.model, row.truss->displayId()}];
    failure.where = rowPlace(row);
    failure.details.push_back(std::move(detail));
  };
  int refusers = 0;
  long pairs = 0;
  // Results per truss and library: many models share their trusses.
  struct Verdict {
    long offered = 0;
    std::vector<std::string> taken;
  };
  std::map<std::pair<const SysexTruss*, std::string>, Verdict> verdicts;
  for (const auto& row : rows) {
    if (acceptsAnyBytes(*row.truss)) continue;
    ++refusers;
    auto [verdict, added] = verdicts.try_emplace({row.truss.get(), row.library});
    if (added) {
      for (const auto& [source, file] : files) {
        // An empty file (a full-reference object without an initial file) is nobody's data.
        if (file.file.empty() || file.libraries.count(row.library) || meant.count({row.truss.get(), source})) continue;
        ++verdict->second.offered;
        if (auto taken = takes(*row.truss, file)) verdict->second.taken.push_back(std::move(*taken));
      }
    }
    pairs += verdict->second.offered;
    for (const auto& detail : verdict->second.taken) fail(row, detail);
  }

  // The same maker's six- and four-operator banks, from one library or two.
  long bankPairs = 0;
  const auto crossCheck = [&](std::span<const TrussAt> readers, std::span<const TrussAt> sources) {
    for (const auto& r : readers) {
      const Row* reader = findRow(rows, r);
      if (!reader) continue;
      for (const auto& s : sources) {
        const Row* source = findRow(rows, s);
        if (!source) continue;
        ++bankPairs;
        if (auto taken = takes(*reader->truss, files.at(source->truss.get()))) {
          auto& details = failures[{reader->model, reader->truss->displayId()}].details;
          if (std::find(details.begin(), details.end(), *taken) == details.end()) fail(*reader, std::move(*taken));
        }
      }
    }
  };
  crossCheck(sixOperatorBanks, fourOperatorBanks);
  crossCheck(fourOperatorBanks, sixOperatorBanks);

  std::set<std::string> offered;
  for (const auto& model : models) offered.insert(model.name);
  std::cout << "[ conformance ] foreign files: " << refusers << " trusses offered " << pairs << " files of other libraries and "
            << bankPairs << " six- or four-operator banks; " << failures.size() << " trusses take some\n";
  expectOnlyKnownFaults(ConformanceRow::foreignFiles, failures, offered);
}

TEST(ModuleConformance, NoTrussTakesItsOwnFileUnderAnotherMakersIdOrWithoutSysex) {
  // Of its own file's length, a truss takes neither the same messages under another maker's id
  // (the byte after each F0) nor bytes without a sysex message: its check looks at the bytes.
  const auto rows = conformanceRows(offeredModels());
  std::vector<std::string> failures;
  std::set<const SysexTruss*> seen;
  int checked = 0;
  for (const auto& row : rows) {
    if (acceptsAnyBytes(*row.truss) || !seen.insert(row.truss.get()).second) continue;
    Bytes own;
    try {
      own = row.truss->fileData(row.truss->initSysexBodyData());
    } catch (...) {
      continue;  // the conformance of its writing is another test's
    }
    if (own.empty() || own.front() != 0xF0) continue;
    Bytes otherMaker = own;
    for (std::size_t k = 0; k + 1 < otherMaker.size(); ++k) {
      if (otherMaker[k] == 0xF0) otherMaker[k + 1] = otherMaker[k + 1] == 0x7D ? 0x7C : 0x7D;
    }
    ++checked;
    for (const auto& [file, what] : {std::pair{otherMaker, std::string("its own file under another maker's id")},
                                     std::pair{Bytes(own.size(), 0x00), std::to_string(own.size()) + " zero bytes"}}) {
      if (auto taken = takes(*row.truss, file, what)) failures.push_back(rowPlace(row) + " " + *taken);
    }
  }
  std::cout << "[ conformance ] own files under another id: " << checked << " trusses, " << failures.size() << " take them\n";
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(failures.empty()) << failures.size() << " failures:" << joined(failures);
}

TEST(ModuleConformance, TheReadsOfOtherModelsFilesThatAreMeantStillOpen) {
  const auto rows = conformanceRows(offeredModels());
  std::set<std::string> offered;
  for (const auto& row : rows) offered.insert(row.model);
  int checked = 0;
  for (const auto& read : intendedReads()) {
    if (!offered.count(std::string(read.source.model)) || !offered.count(std::string(read.reader.model))) continue;
    const Row* source = findRow(rows, read.source);
    const Row* reader = findRow(rows, read.reader);
    const std::string what = std::string(read.reader.model) + " " + std::string(read.reader.path) + " reading " +
                             std::string(read.source.model) + " " + std::string(read.source.path);
    if (!source || !reader) {
      ADD_FAILURE() << what << ": no such truss";
      continue;
    }
    ++checked;
    const Bytes file = source->truss->fileData(source->truss->initSysexBodyData());
    EXPECT_TRUE(reader->truss->isValidFileData(file)) << what << ": the file is refused";
    EXPECT_NO_THROW(reader->truss->parseAnyBodyData(file)) << what;
  }
  EXPECT_GT(checked, 0);
}

TEST(ModuleConformance, EveryInitialValueLiesInsideItsSpan) {
  const auto models = offeredModels();
  ASSERT_FALSE(models.empty()) << "no instrument library is built";
  std::map<RowKey, RowFailure> failures;
  int trusses = 0;
  int values = 0;
  for (const auto& row : conformanceRows(models)) {
    if (!dynamic_cast<const PatchTruss*>(row.truss.get()) && !dynamic_cast<const BankTruss*>(row.truss.get())) continue;
    ++trusses;
    std::vector<std::string> details;
    try {
      details = valuesOutsideSpans(row, values);
    } catch (...) {
      details.push_back("reading its initial values failed: " + errorText(std::current_exception()));
    }
    if (!details.empty()) failures[{row.model, row.truss->displayId()}] = {rowPlace(row), std::move(details)};
  }
  std::set<std::string> offered;
  for (const auto& model : models) offered.insert(model.name);
  std::size_t outside = 0;
  for (const auto& [key, failure] : failures) outside += failure.details.size();
  std::cout << "[ conformance ] initial spans: " << trusses << " trusses, " << values << " values, " << outside << " outside in "
            << failures.size() << " trusses\n";
  expectOnlyKnownFaults(ConformanceRow::initialSpans, failures, offered);
}

namespace {

/// A change of one value of a patch: the parameter, the value it has and another inside its span.
struct OneEdit {
  SynthPath param;
  int from = 0;
  int to = 0;
};

/// Another value of a span than `value`: its lowest, or the next one up when that is the value.
std::optional<int> otherValue(const Parm::Span& span, int value) {
  if (const auto* options = std::get_if<Parm::Span::Options>(&span.kind)) {
    if (!options->map) return std::nullopt;
    for (const auto& [key, text] : *options->map) {
      if (key != value) return key;
    }
    return std::nullopt;
  }
  const auto range = span.range();
  if (range.hi <= range.lo) return std::nullopt;
  return value == range.lo ? range.lo + 1 : range.lo;
}

/// The first value of a body that a user can turn to another value.
std::optional<OneEdit> firstEdit(const PatchTruss& truss, const SysexBodyData& body) {
  // A setting not stored yet is at its lowest value.
  if (const auto* json = dynamic_cast<const JSONPatchTruss*>(&truss)) {
    const auto* map = body.get<JsonBody>();
    for (const auto& [path, parm] : json->parms) {
      const int value = map ? json->getValue(*map, path).value_or(parm.span.range().lo) : parm.span.range().lo;
      if (const auto other = otherValue(parm.span, value)) return OneEdit{path, value, *other};
    }
    return std::nullopt;
  }
  const auto* single = dynamic_cast<const SinglePatchTruss*>(&truss);
  const auto* bytes = body.get<Bytes>();
  for (const auto& [path, value] : truss.allValues(body)) {
    if (single && bytes && !single->parmInUse(*bytes, path)) continue;
    const Parm* parm = truss.parm(path);
    if (!parm) continue;
    if (const auto other = otherValue(parm->span, value)) return OneEdit{path, value, *other};
  }
  return std::nullopt;
}

/// A value of the editor that says where the instrument listens: the channel or the device
/// number a model keeps in a settings object of its own (its Global or Device ID window).
struct Setting {
  SynthPath patch;
  SynthPath param;
};

std::vector<Setting> settingsOf(const BasicEditorTruss& editor) {
  std::vector<Setting> out;
  for (const auto& [path, truss] : editor.core().trussMap()) {
    const auto* json = dynamic_cast<const JSONPatchTruss*>(truss.get());
    if (!json) continue;
    for (const SynthPath& param : {SynthPath{sp::channel}, SynthPath{sp::deviceId}}) {
      if (json->parms.count(param)) out.push_back({path, param});
    }
  }
  return out;
}

/// A running module of a model as the program runs it, its MIDI out on a fake instrument that
/// never answers.
struct RunningModel : OmberlyFixtures::ModuleRun {
  explicit RunningModel(std::shared_ptr<const BasicModuleTruss> truss)
      : OmberlyFixtures::ModuleRun(std::move(truss), "9B3E6A1C-4D2F-4E8A-B7C5-1F0D3A6E9C42", 61) {}

  /// Lets virtual time pass until what an edit sent has gone out: 300 ms after the last packet,
  /// or 1.5 s when nothing goes out. Short waits keep the editor's debounced saves of its whole
  /// state from running after every edit.
  void settle() {
    std::size_t count = fake.sentPacketCount();
    const std::size_t first = count;
    int quiet = 0;
    for (int step = 0; step < 100000; ++step) {
      clock.advanceBy(std::chrono::milliseconds(50));
      const std::size_t now = fake.sentPacketCount();
      quiet = now == count ? quiet + 50 : 0;
      count = now;
      if (quiet >= (count == first ? 1500 : 300)) return;
    }
  }
};

/// How a path of a running module is edited: one value of its patch, or of the first slot of its bank.
struct PathEdit {
  SynthPath path;
  OneEdit edit;
  bool bank = false;

  void apply(RunningModel& run, int value) const {
    if (!bank) {
      run.module->changePatch(path, PatchChange::paramsChange(SynthPathInts{{edit.param, value}}), true);
      return;
    }
    auto slot = run.editor().bank(path)->patch(0);
    slot->setValue(edit.param, value);
    run.editor().changeBank(path, BankChange::patchChange({{0, slot}}), true);
  }
};

std::optional<PathEdit> pathEdit(RunningModel& run, const SynthPath& path) {
  if (auto patch = run.editor().patch(path)) {
    const auto truss = std::dynamic_pointer_cast<const PatchTruss>(patch->patchTruss());
    if (!truss) return std::nullopt;
    if (auto edit = firstEdit(*truss, patch->anyBodyData())) return PathEdit{path, *edit, false};
    return std::nullopt;
  }
  if (auto bank = run.editor().bank(path)) {
    auto slot = bank->patch(0);
    const auto truss = slot ? std::dynamic_pointer_cast<const PatchTruss>(slot->patchTruss()) : nullptr;
    if (!truss) return std::nullopt;
    if (auto edit = firstEdit(*truss, slot->anyBodyData())) return PathEdit{path, *edit, true};
  }
  return std::nullopt;
}

std::string hexBytes(const Bytes& bytes, std::size_t most = 12) {
  std::string out;
  for (std::size_t k = 0; k < bytes.size() && k < most; ++k) out += (k ? " " : "") + hex(bytes[k]);
  if (bytes.size() > most) out += " … (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

/// Messages whose Parts give them no byte for the module's MIDI channel: a change of the channel
/// setting moves only the channel messages among them. A path of "" stands for every path.
struct WithoutChannel {
  std::string_view model;
  std::string_view path;
};

constexpr WithoutChannel sysexWithoutChannel[] = {
    // The Virus sysex carry the device ID, a setting of its own beside the channel.
    {"VirusA", ""},
    {"VirusB", ""},
    {"VirusC", ""},
    {"VirusClassic", ""},
    {"VirusIndigo", ""},
    {"VirusKB", ""},
    {"VirusTI", ""},
    {"VirusTISnow", ""},
    // So do the JD-800's, whose channel is that of its voice's channel messages.
    {"JD800", ""},
    // The Bass Station II and the Matrix sysex carry no channel and no device number at all.
    {"BassStationII", ""},
    {"Matrix1000", ""},
    {"Matrix6", ""},
    {"Matrix6r", ""},
    // The volca FM's bank dump has 00 in the place of the channel, whatever the channel.
    {"VolcaFM", "/bank"},
};

bool carriesNoChannel(const std::string& model, const SynthPath& path) {
  return std::any_of(std::begin(sysexWithoutChannel), std::end(sysexWithoutChannel), [&](const WithoutChannel& entry) {
    return entry.model == model && (entry.path.empty() || entry.path == path.stringPath());
  });
}

/// What is wrong with `after` as `before` sent to an instrument whose channel or device number
/// moved by `delta`: the same messages, each byte as it was except the bytes that carry where
/// the instrument listens (moved by `delta`) and the checksums of sysex. Where `sysexMove` is
/// false, only the channel messages carry it.
std::optional<std::string> movedFault(const std::vector<Bytes>& before, const std::vector<Bytes>& after, int delta, bool sysexMove) {
  if (after.size() != before.size()) {
    return std::to_string(after.size()) + " messages, not " + std::to_string(before.size()) + " as before";
  }
  bool moved = false;
  bool mustMove = false;
  for (std::size_t m = 0; m < before.size(); ++m) {
    const Bytes& a = before[m];
    const Bytes& b = after[m];
    if (a.size() != b.size())
      return "message " + std::to_string(m + 1) + " has " + std::to_string(b.size()) + " bytes, not " + std::to_string(a.size());
    const bool sysex = !a.empty() && a.front() == 0xF0;
    const bool carries = !sysex || sysexMove;
    mustMove = mustMove || carries;
    for (std::size_t k = 0; k < a.size(); ++k) {
      if (a[k] == b[k]) continue;
      const bool placeByte = carries && static_cast<int>(b[k]) - static_cast<int>(a[k]) == delta;
      const bool checksum = sysex && k + 2 == a.size();
      if (placeByte) moved = true;
      else if (!checksum)
        return "byte " + std::to_string(k) + " of message " + std::to_string(m + 1) + " went from " + hex(a[k]) + " to " + hex(b[k]);
    }
  }
  if (mustMove && !moved) return "went out as before: " + (before.empty() ? std::string("nothing") : hexBytes(before.front()));
  return std::nullopt;
}

/// The channel a path's messages go to as the editor says: its own rule's, else the basic channel.
int expectedChannel(const SynthEditor& editor, const BasicEditorTruss& truss, const SynthPath& path) {
  return truss.midiChannels().count(path) ? editor.midiChannel(path) : editor.basicChannel();
}

/// The control of a settings window that shows a value, on every page it holds.
ZVLabeledControl* controlOf(EditorWindowController& window, const SynthPath& param) {
  ViewController* contained = window.containedController();
  if (!contained) return nullptr;
  auto pages = contained->firstTypedChildren<PatchEditorController>();
  if (auto* page = dynamic_cast<PatchEditorController*>(contained)) pages.insert(pages.begin(), page);
  for (auto* page : pages) {
    if (auto* control = dynamic_cast<ZVLabeledControl*>(page->item(param))) return control;
  }
  return nullptr;
}

/// Everything a model does wrong in the sends row, by the display id of the truss it concerns.
std::map<std::string, std::vector<std::string>> sendFaults(const Model& model, int& checkedPaths, int& checkedSettings,
                                                           int& checkedWindows) {
  std::map<std::string, std::vector<std::string>> faults;
  RunningModel run(model.truss);
  const auto& editorTruss = dynamic_cast<const BasicEditorTruss&>(*model.truss->editorTruss());
  const auto displayId = [&](const SynthPath& path) {
    const auto truss = run.editor().truss(path);
    return truss ? truss->displayId() : path.stringPath();
  };

  // Every path that sends: one edit, and what it sent.
  std::map<SynthPath, std::pair<PathEdit, std::vector<Bytes>>> sentBefore;
  for (const auto& [path, transform] : editorTruss.midiOuts()) {
    const auto edit = pathEdit(run, path);
    if (!edit) {
      faults[displayId(path)].push_back(path.stringPath() + ": no value to edit");
      continue;
    }
    ++checkedPaths;
    const auto from = run.mark();
    edit->apply(run, edit->edit.to);
    run.settle();
    auto sent = run.sent(from);
    if (sent.empty()) {
      faults[displayId(path)].push_back(path.stringPath() + ": " + edit->edit.param.stringPath() + " set to " +
                                        std::to_string(edit->edit.to) + " sent nothing");
      continue;
    }
    sentBefore.insert_or_assign(path, std::make_pair(*edit, std::move(sent)));
  }

  ModuleWindows windows(moduleWindowFactory({.main = run.main,
                                             .engine = *run.engine,
                                             .moduleName = [](const std::string&) { return std::optional<std::string>("Conformance"); },
                                             .showWindow = [](const std::shared_ptr<SynthModule>&, const IndexPath&) {}}));
  for (const auto& setting : settingsOf(editorTruss)) {
    const std::string where = setting.patch.stringPath() + " " + setting.param.stringPath();
    auto& fault = faults[displayId(setting.patch)];
    const auto truss = std::dynamic_pointer_cast<const PatchTruss>(run.editor().truss(setting.patch));
    const Parm* parm = truss ? truss->parm(setting.param) : nullptr;
    if (!parm) {
      fault.push_back(where + ": no such parameter");
      continue;
    }
    ++checkedSettings;
    // The window of the setting, where the sidebar has one: the user turns its control.
    EditorWindowController* window = nullptr;
    if (const auto at = model.truss->indexPath(setting.patch)) {
      if (auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at))) window = &held->controller();
    }
    QApplication::processEvents();
    ZVLabeledControl* control = window ? controlOf(*window, setting.param) : nullptr;
    const int shownFirst = control ? control->value() : 0;

    std::map<SynthPath, int> channelsBefore;
    for (const auto& [path, sent] : sentBefore) channelsBefore[path] = expectedChannel(run.editor(), editorTruss, path);
    const auto range = parm->span.range();
    const int first = run.editor().parameter(setting.patch, setting.param).value_or(control ? shownFirst : range.lo);
    const int moved = first + 3 <= range.hi ? first + 3 : first - 3;
    if (auto* drag = dynamic_cast<ZVDragControl*>(control)) {
      drag->valueChange(moved);
    } else {
      run.module->changePatch(setting.patch, PatchChange::paramsChange(SynthPathInts{{setting.param, moved}}), true);
    }
    run.settle();
    if (run.editor().parameter(setting.patch, setting.param) != moved) {
      fault.push_back(where + ": set to " + std::to_string(moved) + " reads " +
                      std::to_string(run.editor().parameter(setting.patch, setting.param).value_or(-1)));
      continue;
    }

    for (const auto& [path, before] : sentBefore) {
      if (path == setting.patch) continue;
      // A device number moves every message's device byte; a channel, those of the paths
      // whose channel rule reads it.
      const int delta = setting.param == SynthPath{sp::deviceId} ? moved - first
                                                                 : expectedChannel(run.editor(), editorTruss, path) - channelsBefore[path];
      if (delta == 0) continue;
      const auto& [edit, messages] = before;
      edit.apply(run, edit.edit.from);
      run.settle();
      const auto from = run.mark();
      edit.apply(run, edit.edit.to);
      run.settle();
      const bool sysexMove = setting.param == SynthPath{sp::deviceId} || !carriesNoChannel(model.name, path);
      if (const auto wrong = movedFault(messages, run.sent(from), delta, sysexMove)) {
        faults[displayId(path)].push_back(path.stringPath() + " after " + where + " moved by " + std::to_string(moved - first) + ": " +
                                          *wrong);
      }
    }

    // Init of the setting's window: the first value again, in the editor and on the page.
    if (!window) continue;
    if (control) ++checkedWindows;
    window->performAction("initialize:", nullptr);
    run.settle();
    QApplication::processEvents();
    for (const auto& [path, before] : channelsBefore) {
      if (expectedChannel(run.editor(), editorTruss, path) != before) {
        fault.push_back(where + ": after Init " + path.stringPath() + " is on channel " +
                        std::to_string(expectedChannel(run.editor(), editorTruss, path)) + ", not " + std::to_string(before) +
                        " as at first");
      }
    }
    if (control && control->value() != shownFirst) {
      fault.push_back(where + ": after Init the window shows " + std::to_string(control->value()) + ", not " + std::to_string(shownFirst) +
                      " as at first");
    }
  }
  for (auto it = faults.begin(); it != faults.end();) it = it->second.empty() ? faults.erase(it) : std::next(it);
  return faults;
}

}  // namespace

/// The models whose channel or device ID is a value of their own global dump (a sysex patch the
/// instrument holds, edited on a Global page of many values), or only the performance channel:
/// the row does not move those yet, so of these models it checks that every edit is sent.
constexpr std::string_view channelInAGlobalDump[] = {
    "VirusA",       "VirusB",   "VirusC",     "VirusClassic", "VirusIndigo", "VirusKB",     "Circuit",    "Microdrell",
    "Minilogue",    "Prophecy", "Blofeld",    "MicroQ",       "NordLead2",   "NordLead2X",  "FS1R",       "TG77",
    "SY77",         "Proteus1", "Proteus2",   "Proteus2000",  "Proteus1000", "XtremeLead1", "MoPhatt",    "PlanetEarth",
    "Virtuoso2000", "Orbit3",   "VintagePro", "B3",           "B3Turbo",     "XL1Turbo",    "TurboPhatt", "JDXi",
};

/// One library at a time: each runs every one of its models as a module.
class ModuleSends : public ::testing::TestWithParam<std::string> {};

TEST_P(ModuleSends, EveryEditReachesTheInstrumentWhereItListens) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<Model> models;
  for (auto& model : offeredModels()) {
    if (model.library == GetParam()) models.push_back(std::move(model));
  }
  ASSERT_FALSE(models.empty());
  std::map<RowKey, RowFailure> failures;
  int paths = 0;
  int settings = 0;
  int windows = 0;
  for (const auto& model : models) {
    std::map<std::string, std::vector<std::string>> faults;
    try {
      faults = sendFaults(model, paths, settings, windows);

    } catch (...) {
      faults["module"].push_back("running it failed: " + errorText(std::current_exception()));
    }
    const bool listed = std::count(std::begin(channelInAGlobalDump), std::end(channelInAGlobalDump), model.name) > 0;
    if (settingsOf(dynamic_cast<const BasicEditorTruss&>(*model.truss->editorTruss())).empty() != listed) {
      failures[{model.name, "module"}] = {
          model.library + " " + model.name,
          {listed ? "keeps its channel in a settings object now: take it off the list of those that do not"
                  : "keeps no channel or device ID in a settings object and is not listed as keeping it elsewhere"}};
    }
    for (auto& [displayId, details] : faults) {
      failures[{model.name, displayId}] = {model.library + " " + model.name + " (" + displayId + ")", std::move(details)};
    }
  }
  std::set<std::string> offered;
  for (const auto& model : models) offered.insert(model.name);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ conformance ] sends of " << GetParam() << ": " << models.size() << " models, " << paths << " paths edited, " << settings
            << " channel settings moved, " << windows << " of them in their window and back with Init; " << failures.size()
            << " trusses fail, " << seconds << " s\n";
  expectOnlyKnownFaults(ConformanceRow::sends, failures, offered);
}

INSTANTIATE_TEST_SUITE_P(ModuleConformance, ModuleSends, ::testing::ValuesIn([] {
                           std::set<std::string> libraries;
                           for (const auto& entry : Zorvane::moduleProviderTable()) {
                             if (entry.accessor) libraries.insert(std::string(entry.library));
                           }
                           return std::vector<std::string>(libraries.begin(), libraries.end());
                         }()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace ModuleConformanceTests
