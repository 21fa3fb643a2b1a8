// Every offered model's names, over the provider list: a name goes into a patch and comes out as
// it went in, in the editor and through the model's own file, spaces and all. A name nobody
// edited must go back to the instrument byte for byte; one that starts with a space is where a
// reader that tidies names shows itself. Each truss with a name (a patch, and every slot of a
// bank) gets a name with a leading space, two inner spaces and a last character, as long as its
// field.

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

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "Zorvane/ModuleProviders.h"

namespace NameConformanceTests {

using namespace zv;

namespace {

/// One truss of one model, under the first path of its editor that holds it.
struct NamedRow {
  std::string library;
  std::string model;
  SynthPath path;
  std::shared_ptr<const SysexTruss> truss;
};

std::vector<NamedRow> rowsOf(std::string_view library) {
  std::vector<NamedRow> rows;
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (!entry.accessor || entry.library != library) continue;
    const auto& editor = *entry.accessor()->editorTruss();
    std::set<std::string> seen;
    for (const auto& [path, truss] : editor.core().trussMap()) {
      if (truss && seen.insert(truss->displayId()).second) rows.push_back({std::string(library), std::string(entry.model), path, truss});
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

void checkNames(const PatchTruss& truss, const SysexBodyData& body, const Names& names, const std::string& where,
                std::vector<std::string>& problems) {
  for (const auto& [path, name] : names) {
    const auto read = truss.getName(body, path);
    if (read != name) problems.push_back(where + " " + path.stringPath() + ": \"" + name + "\" reads back as " + quoted(read));
  }
}

/// Written to a file and read back: the same names, and the same bytes when written again.
SysexBodyData throughItsFile(const SysexTruss& truss, const SysexBodyData& body, std::vector<std::string>& problems) {
  const Bytes file = truss.fileData(body);
  SysexBodyData back = truss.parseAnyBodyData(file);
  const Bytes again = truss.fileData(back);
  if (again != file) {
    std::size_t differ = 0;
    for (std::size_t k = 0; k < std::min(file.size(), again.size()); ++k) differ += file[k] != again[k];
    problems.push_back("its file written, read and written again: " + std::to_string(again.size()) + " bytes, not " +
                       std::to_string(file.size()) + ", " + std::to_string(differ) + " differ");
  }
  return back;
}

std::vector<std::string> patchProblems(const PatchTruss& truss, int& names) {
  std::vector<std::string> problems;
  SysexBodyData body = truss.initSysexBodyData();
  const Names given = givenNames(truss, body, 0);
  if (given.empty()) return problems;
  names += static_cast<int>(given.size());
  checkNames(truss, body, given, "set", problems);
  const SysexBodyData back = throughItsFile(truss, body, problems);
  checkNames(truss, back, given, "from its file", problems);
  return problems;
}

std::vector<std::string> bankProblems(const BankTruss& truss, int& names) {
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
  std::map<const SysexTruss*, std::vector<std::string>> verdicts;
  std::vector<std::string> failures;
  std::vector<std::string> mended;
  int named = 0;
  int names = 0;
  for (const auto& row : rows) {
    auto [verdict, added] = verdicts.try_emplace(row.truss.get());
    if (added) {
      int count = 0;
      try {
        if (const auto* patch = dynamic_cast<const PatchTruss*>(row.truss.get())) {
          verdict->second = patchProblems(*patch, count);
        } else if (const auto* bank = dynamic_cast<const BankTruss*>(row.truss.get())) {
          verdict->second = bankProblems(*bank, count);
        }
      } catch (const std::exception& e) {
        verdict->second.push_back(std::string("failed: ") + e.what());
      }
      names += count;
      named += count > 0;
    }
    const std::string where = row.model + " " + row.path.stringPath() + " (" + row.truss->displayId() + ")";
    if (listed(row)) {
      if (verdict->second.empty()) mended.push_back(where);
      else std::cout << "[ known fault ] names " << where << ": " << verdict->second.front() << "\n";
    } else if (!verdict->second.empty()) {
      failures.push_back(where + ":" + joined(verdict->second));
    }
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ names ] " << GetParam() << ": " << rows.size() << " rows, " << named << " trusses with names, " << names << " names, "
            << failures.size() << " rows fail, " << seconds << " s\n";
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
