// Every offered model's names, over the provider list: a name goes into a patch and comes out as
// it went in, in the editor and through the model's own file, spaces and all. A name nobody
// edited must go back to the instrument byte for byte; one that starts with a space is where a
// reader that tidies names shows itself. Each truss with a name (a patch, and every slot of a
// bank) gets a name with a leading space, two inner spaces and a last character, as long as its
// field; then a blank name, all spaces as long as its field, which must stay blank through its
// file and in what its Send makes of it: a name nobody gave is no name to make up.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "Zorvane/ModuleProviders.h"

namespace NameConformanceTests {

using namespace zv;

namespace {

/// What the Send of a path makes of a body: the path's MIDI output with its editor's trusses.
struct Send {
  const MidiTransform* transform = nullptr;
  std::shared_ptr<const zv::testing::FakeEditor> editor;

  /// The bytes of every sysex message the push of `body` sends, one after the other: what the
  /// instrument stores (a program change or a controller beside them carries no name).
  Bytes operator()(const SysexTruss& truss, const SysexBodyData& body) const {
    std::optional<RxMidi::Command> command;
    if (const auto* patch = dynamic_cast<const PatchTruss*>(&truss)) {
      command = midiCommand(*transform, PatchChange::push(), body, *patch, *editor);
    } else {
      command = midiCommand(*transform, BankChange::push(), body, *editor);
    }
    Bytes out;
    const auto add = [&out](const MidiMessage& m) {
      if (!m.isSysex()) return;
      const Bytes b = m.bytes();
      out.insert(out.end(), b.begin(), b.end());
    };
    if (!command) return out;
    if (const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind)) {
      for (const auto& [message, pause] : multi->messages) add(message);
    } else if (const auto* one = std::get_if<RxMidi::Command::SendMsg>(&command->kind)) {
      add(one->message);
    }
    return out;
  }
};

/// One truss of one model, under the first path of its editor that holds it.
struct NamedRow {
  std::string library;
  std::string model;
  SynthPath path;
  std::shared_ptr<const SysexTruss> truss;
  std::optional<Send> send;
};

std::vector<NamedRow> rowsOf(std::string_view library) {
  std::vector<NamedRow> rows;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (!entry.accessor || entry.library != library) continue;
    const auto module = entry.accessor();
    const auto& editor = *module->editorTruss();
    auto fake = std::make_shared<zv::testing::FakeEditor>();
    fake->trusses = editor.sysexMap();
    std::set<std::string> seen;
    for (const auto& [path, truss] : editor.core().trussMap()) {
      if (!truss || !seen.insert(truss->displayId()).second) continue;
      std::optional<Send> send;
      for (const auto& [out, transform] : editor.midiOuts()) {
        if (out == path) send = Send{&transform, fake};
      }
      rows.push_back({std::string(library), std::string(entry.model), path, truss, send});
    }
  }
  return rows;
}

/// `count` characters: a space, letters, two spaces and a last letter, as far as the count
/// allows. `variant` shifts the letters, so that the slots of a bank hold names of their own.
std::string spacedName(int count, int variant) {
  if (count <= 0) return "";
  std::string name(static_cast<std::size_t>(count), ' ');
  for (int k = 1; k < count - 3; ++k) name[static_cast<std::size_t>(k)] = static_cast<char>('A' + (k - 1 + variant) % 26);
  if (count > 1) name.back() = static_cast<char>('A' + (count + variant) % 26);
  return name;
}

/// How many characters the name at a path holds: what is left of a long name written there.
int nameLength(const PatchTruss& truss, SysexBodyData body, const SynthPath& path) {
  truss.setName(body, path, std::string(128, 'A'));
  return static_cast<int>(truss.getName(body, path).value_or("").size());
}

std::string quoted(const std::optional<std::string>& name) { return name ? "\"" + *name + "\"" : "no name"; }

/// The names of one patch body, each fitted to its field.
using Names = std::map<SynthPath, std::string>;

Names givenNames(const PatchTruss& truss, SysexBodyData& body, int variant) {
  Names names;
  for (const auto& [path, name] : truss.allNames(body)) names[path] = spacedName(nameLength(truss, body, path), variant);
  for (const auto& [path, name] : names) truss.setName(body, path, name);
  return names;
}

bool isBlank(const std::optional<std::string>& name) {
  return name && std::all_of(name->begin(), name->end(), [](char c) { return c == ' '; });
}

/// Every name of a patch, or of each slot of a bank, is still blank.
void checkBlank(const SysexTruss& truss, const SysexBodyData& body, const std::string& where, std::vector<std::string>& problems) {
  const auto check = [&](const PatchTruss& patch, const SysexBodyData& one, const std::string& at) {
    for (const auto& [path, name] : patch.allNames(one)) {
      if (!isBlank(name))
        problems.push_back(where + at + " " + path.stringPath() + ": a blank name reads back as " +
                           quoted(std::optional<std::string>(name)));
    }
  };
  if (const auto* patch = dynamic_cast<const PatchTruss*>(&truss)) return check(*patch, body, "");
  const auto* bank = dynamic_cast<const BankTruss*>(&truss);
  const auto* slots = body.get<SysexBodyData::Bank>();
  if (!bank || !bank->anyPatchTruss() || !slots) return;
  const auto count = std::min(slots->size(), static_cast<std::size_t>(std::max(bank->patchCount(), 0)));
  for (std::size_t k = 0; k < count; ++k) check(*bank->anyPatchTruss(), (*slots)[k], ", slot " + std::to_string(k + 1));
}

void checkNames(const PatchTruss& truss, const SysexBodyData& body, const Names& names, const std::string& where,
                std::vector<std::string>& problems) {
  for (const auto& [path, name] : names) {
    const auto read = truss.getName(body, path);
    if (read != name) problems.push_back(where + " " + path.stringPath() + ": \"" + name + "\" reads back as " + quoted(read));
  }
}

/// Written to a file and read back: the same names, and the same bytes when written again.
SysexBodyData throughItsFile(const SysexTruss& truss, const SysexBodyData& body, std::vector<std::string>& problems,
                             const std::string& what = "its file") {
  const Bytes file = truss.fileData(body);
  SysexBodyData back = truss.parseAnyBodyData(file);
  const Bytes again = truss.fileData(back);
  if (again != file) {
    std::size_t differ = 0;
    for (std::size_t k = 0; k < std::min(file.size(), again.size()); ++k) differ += file[k] != again[k];
    problems.push_back(what + " written, read and written again: " + std::to_string(again.size()) + " bytes, not " +
                       std::to_string(file.size()) + ", " + std::to_string(differ) + " differ");
  }
  return back;
}

/// Every name of a body made blank, as many spaces as the field of each name given it holds.
void blankNames(const PatchTruss& truss, SysexBodyData& body, const Names& given) {
  for (const auto& [path, name] : given) truss.setName(body, path, std::string(name.size(), ' '));
}

/// A body whose names were made blank, through its file: the body read back, which is what a
/// window that opens the file holds and sends.
SysexBodyData blankThroughItsFile(const SysexTruss& truss, const SysexBodyData& body, std::vector<std::string>& problems) {
  checkBlank(truss, body, "blank set", problems);
  SysexBodyData back = throughItsFile(truss, body, problems, "a blank name's file");
  checkBlank(truss, back, "blank from its file", problems);
  return back;
}

/// What the Send of the blank body makes of it, read back as the truss reads its file: the whole
/// Send; or, where the Send frames its data otherwise, the Send without a first or last message
/// that selects or stores the rest, or else each of its messages that the truss, or a bank's
/// patch truss, reads alone (a bank sent slot by slot). False when no part of the Send is in a
/// form the truss reads.
bool checkBlankSent(const SysexTruss& truss, const SysexBodyData& blank, const Send& send, std::vector<std::string>& problems) {
  const Bytes sent = send(truss, blank);
  if (sent.empty()) return true;
  if (truss.isValidFileData(sent)) {
    checkBlank(truss, truss.parseAnyBodyData(sent), "blank as sent", problems);
    return true;
  }
  const auto messages = SysexParser::midiMessages(sent);
  // A message that selects or stores what the others carry, before or after them.
  for (const bool first : {true, false}) {
    if (messages.size() < 2) break;
    Bytes rest;
    for (std::size_t k = first ? 1 : 0; k < messages.size() - (first ? 0 : 1); ++k) {
      const Bytes b = messages[k].bytes();
      rest.insert(rest.end(), b.begin(), b.end());
    }
    if (!truss.isValidFileData(rest)) continue;
    checkBlank(truss, truss.parseAnyBodyData(rest), "blank as sent", problems);
    return true;
  }
  const auto* bank = dynamic_cast<const BankTruss*>(&truss);
  const auto slotTruss = bank ? bank->anyPatchTruss() : nullptr;
  bool read = false;
  int index = 0;
  for (const auto& message : messages) {
    const Bytes one = message.bytes();
    const std::string where = "blank as sent, message " + std::to_string(++index);
    if (truss.isValidFileData(one)) {
      checkBlank(truss, truss.parseAnyBodyData(one), where, problems);
      read = true;
    } else if (slotTruss && slotTruss->isValidFileData(one)) {
      checkBlank(*slotTruss, slotTruss->parseAnyBodyData(one), where, problems);
      read = true;
    }
  }
  return read;
}

/// The names given, then blank names, each through the truss's file; `blank` is the blank body
/// read back from its file.
std::vector<std::string> patchProblems(const PatchTruss& truss, int& names, std::optional<SysexBodyData>& blank) {
  std::vector<std::string> problems;
  SysexBodyData body = truss.initSysexBodyData();
  const Names given = givenNames(truss, body, 0);
  if (given.empty()) return problems;
  names += static_cast<int>(given.size());
  checkNames(truss, body, given, "set", problems);
  const SysexBodyData back = throughItsFile(truss, body, problems);
  checkNames(truss, back, given, "from its file", problems);
  SysexBodyData blanks = truss.initSysexBodyData();
  blankNames(truss, blanks, given);
  blank = blankThroughItsFile(truss, blanks, problems);
  return problems;
}

std::vector<std::string> bankProblems(const BankTruss& truss, int& names, std::optional<SysexBodyData>& blank) {
  std::vector<std::string> problems;
  const auto slotTruss = truss.anyPatchTruss();
  SysexBodyData body = truss.initSysexBodyData();
  auto* slots = body.getMutable<SysexBodyData::Bank>();
  if (!slotTruss || !slots) return problems;
  std::vector<Names> given;
  for (std::size_t k = 0; k < slots->size(); ++k) given.push_back(givenNames(*slotTruss, (*slots)[k], static_cast<int>(k)));
  if (std::all_of(given.begin(), given.end(), [](const Names& n) { return n.empty(); })) return problems;
  const SysexBodyData back = throughItsFile(truss, body, problems);
  const auto* backSlots = back.get<SysexBodyData::Bank>();
  if (!backSlots || backSlots->size() < slots->size()) {
    problems.push_back("its file reads back as fewer slots");
    return problems;
  }
  for (std::size_t k = 0; k < slots->size(); ++k) {
    names += static_cast<int>(given[k].size());
    const std::string slot = "slot " + std::to_string(k + 1);
    checkNames(*slotTruss, (*slots)[k], given[k], slot + " set", problems);
    checkNames(*slotTruss, (*backSlots)[k], given[k], slot + " from its file", problems);
    // The name the bank's grid shows.
    if (const auto main = given[k].find(SynthPath()); main != given[k].end()) {
      const auto shown = truss.getName(back, static_cast<int>(k));
      if (shown != main->second) problems.push_back(slot + " shows " + quoted(shown) + ", not \"" + main->second + "\"");
    }
  }
  SysexBodyData blanks = truss.initSysexBodyData();
  if (auto* blankSlots = blanks.getMutable<SysexBodyData::Bank>()) {
    for (std::size_t k = 0; k < blankSlots->size() && k < given.size(); ++k) blankNames(*slotTruss, (*blankSlots)[k], given[k]);
  }
  blank = blankThroughItsFile(truss, blanks, problems);
  return problems;
}

/// A truss of a model whose names break the row, and why.
struct KnownFault {
  std::string_view model;
  std::string_view displayId;
  std::string_view reason;
};

/// A listed truss that passes fails the test, as a failure that is not listed does.
constexpr KnownFault knownFaults[] = {
#include "Zorvane/NameConformanceKnownFaults.inc"
};

bool listed(const NamedRow& row) {
  return std::any_of(std::begin(knownFaults), std::end(knownFaults),
                     [&](const KnownFault& f) { return f.model == row.model && f.displayId == row.truss->displayId(); });
}

/// Libraries whose models keep no names in their data.
constexpr std::string_view namelessLibraries[] = {"Mistrel"};

std::string joined(const std::vector<std::string>& lines, std::size_t most = 6) {
  std::ostringstream out;
  for (std::size_t k = 0; k < lines.size() && k < most; ++k) out << "\n    " << lines[k];
  if (lines.size() > most) out << "\n    … " << lines.size() - most << " more";
  return out.str();
}

}  // namespace

/// One library at a time, every truss of every one of its offered models.
class NameConformance : public ::testing::TestWithParam<std::string> {};

TEST_P(NameConformance, EveryNameReadsBackAsItWasWrittenSpacesAndAll) {
  const auto started = std::chrono::steady_clock::now();
  const auto rows = rowsOf(GetParam());
  ASSERT_FALSE(rows.empty());
  // Models share trusses: each is judged once and reported under every model that keeps it.
  // Its Send is judged under each output that sends it.
  struct Verdict {
    std::vector<std::string> problems;
    std::optional<SysexBodyData> blank;
  };
  std::map<const SysexTruss*, Verdict> verdicts;
  std::map<std::pair<const SysexTruss*, const MidiTransform*>, std::vector<std::string>> sendVerdicts;
  std::vector<std::string> failures;
  std::vector<std::string> mended;
  int named = 0;
  int names = 0;
  int sends = 0;
  for (const auto& row : rows) {
    auto [verdict, added] = verdicts.try_emplace(row.truss.get());
    if (added) {
      int count = 0;
      try {
        if (const auto* patch = dynamic_cast<const PatchTruss*>(row.truss.get())) {
          verdict->second.problems = patchProblems(*patch, count, verdict->second.blank);
        } else if (const auto* bank = dynamic_cast<const BankTruss*>(row.truss.get())) {
          verdict->second.problems = bankProblems(*bank, count, verdict->second.blank);
        }
      } catch (const std::exception& e) {
        verdict->second.problems.push_back(std::string("failed: ") + e.what());
      }
      names += count;
      named += count > 0;
    }
    std::vector<std::string> problems = verdict->second.problems;
    if (row.send && verdict->second.blank) {
      auto [sent, first] = sendVerdicts.try_emplace({row.truss.get(), row.send->transform});
      if (first) {
        try {
          ++sends;
          if (!checkBlankSent(*row.truss, *verdict->second.blank, *row.send, sent->second)) {
            sent->second.push_back("its Send is in no form the truss reads: the row cannot tell what it makes of a blank name");
          }
        } catch (const std::exception& e) {
          sent->second.push_back(std::string("its Send failed: ") + e.what());
        }
      }
      problems.insert(problems.end(), sent->second.begin(), sent->second.end());
    }
    const std::string where = row.model + " " + row.path.stringPath() + " (" + row.truss->displayId() + ")";
    if (listed(row)) {
      if (problems.empty()) mended.push_back(where);
      else std::cout << "[ known fault ] names " << where << ": " << problems.front() << "\n";
    } else if (!problems.empty()) {
      failures.push_back(where + ":" + joined(problems));
    }
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ names ] " << GetParam() << ": " << rows.size() << " rows, " << named << " trusses with names, " << names << " names, "
            << sends << " Sends of blank names, " << failures.size() << " rows fail, " << seconds << " s\n";
  const bool nameless = std::count(std::begin(namelessLibraries), std::end(namelessLibraries), GetParam()) > 0;
  EXPECT_EQ(named == 0, nameless) << (nameless ? "keeps names now: take it off the list of libraries without names"
                                               : "no truss has a name: the row checked nothing");
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << rows.size() << " rows lose a name or its spaces:" << joined(failures, 200);
  EXPECT_TRUE(mended.empty()) << mended.size() << " rows listed as known faults pass now; remove their lines:" << joined(mended, 200);
}

INSTANTIATE_TEST_SUITE_P(NameConformance, NameConformance, ::testing::ValuesIn([] {
                           std::set<std::string> libraries;
                           for (const auto& entry : Zorvane::moduleProviderTable()) {
                             if (entry.accessor) libraries.insert(std::string(entry.library));
                           }
                           return std::vector<std::string>(libraries.begin(), libraries.end());
                         }()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace NameConformanceTests
