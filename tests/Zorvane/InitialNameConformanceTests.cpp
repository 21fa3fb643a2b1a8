// Every initial name of every offered model, over the provider list: what a fresh patch or bank
// holds as a name is a name the instrument shows, made only of characters of the model's own
// name set. A byte the name's packing cannot write (a NUL, a byte past the set) is a name the
// program does not know how to show, and that the instrument gets without anybody having typed
// it. The name set is the packing's own: each byte of a name field must come back unchanged when
// the name it reads as is written into the field again.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "OfferedModels.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace InitialNameConformanceTests {

using namespace zv;

namespace {

std::string hexBytes(const Bytes& bytes, int from, int to) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (int k = from; k < to && k < static_cast<int>(bytes.size()); ++k) {
    if (!out.empty()) out += ' ';
    out += digits[bytes[static_cast<std::size_t>(k)] >> 4];
    out += digits[bytes[static_cast<std::size_t>(k)] & 0x0F];
  }
  return out;
}

/// Every name field of a single body whose bytes its packing would not write for the name they read as.
void checkSingle(const SinglePatchTruss& truss, const Bytes& body, const std::string& where, std::vector<std::string>& problems,
                 int& names) {
  for (const auto& [path, name] : truss.allNames(body)) {
    const NamePackIso* packer = truss.namePackIso(path);
    if (!packer) continue;
    ++names;
    Bytes again = body;
    packer->pack(again, packer->unpack(body));
    const auto& range = packer->byteRange;
    const int to = std::min(range.hi, static_cast<int>(body.size()));
    for (int k = range.lo; k < to; ++k) {
      if (again[static_cast<std::size_t>(k)] == body[static_cast<std::size_t>(k)]) continue;
      problems.push_back(where + (path.empty() ? std::string() : " " + path.stringPath()) + ": the name \"" + name + "\" is held as " +
                         hexBytes(body, range.lo, to));
      break;
    }
  }
}

void checkBody(const PatchTruss& truss, const SysexBodyData& body, const std::string& where, std::vector<std::string>& problems,
               int& names) {
  if (const auto* single = dynamic_cast<const SinglePatchTruss*>(&truss)) {
    if (const auto* bytes = body.get<Bytes>()) checkSingle(*single, *bytes, where, problems, names);
  } else if (const auto* multi = dynamic_cast<const MultiPatchTruss*>(&truss)) {
    const auto* parts = body.get<MultiBody>();
    if (!parts) return;
    for (const auto& [path, part] : multi->trussMap) {
      const auto found = parts->find(path);
      if (found != parts->end()) checkSingle(*part, found->second, where + " " + path.stringPath(), problems, names);
    }
  }
}

struct KnownFault {
  std::string_view model;
  std::string_view displayId;
  std::string_view reason;
};

const std::vector<KnownFault>& knownFaults() {
  static const std::vector<KnownFault> list{
#include "Zorvane/InitialNameConformanceKnownFaults.inc"
  };
  return list;
}

}  // namespace

TEST(InitialNameConformance, EveryInitialNameHoldsOnlyCharactersOfItsModelsNameSet) {
  const auto models = Zorvane::testing::offeredModels();
  ASSERT_FALSE(models.empty()) << "no instrument library is built";
  std::vector<std::string> unlisted;
  std::vector<std::string> mended;
  int names = 0;
  for (const auto& model : models) {
    std::set<std::string> seen;
    for (const auto& [path, truss] : model.truss->editorTruss()->core().trussMap()) {
      if (!truss || !seen.insert(truss->displayId()).second) continue;
      const std::string where = model.name + " " + path.stringPath() + " (" + truss->displayId() + ")";
      std::vector<std::string> problems;
      if (const auto* patch = dynamic_cast<const PatchTruss*>(truss.get())) {
        checkBody(*patch, patch->initSysexBodyData(), "the initial patch", problems, names);
      } else if (const auto* bank = dynamic_cast<const BankTruss*>(truss.get())) {
        const auto slotTruss = bank->anyPatchTruss();
        const SysexBodyData body = bank->initSysexBodyData();
        const auto* slots = body.get<SysexBodyData::Bank>();
        if (!slotTruss || !slots) continue;
        for (std::size_t k = 0; k < slots->size(); ++k) {
          checkBody(*slotTruss, (*slots)[k], "slot " + std::to_string(k + 1), problems, names);
        }
      }
      const bool isListed = std::any_of(knownFaults().begin(), knownFaults().end(),
                                        [&](const KnownFault& f) { return f.model == model.name && f.displayId == truss->displayId(); });
      if (isListed && problems.empty()) mended.push_back(where);
      else if (isListed) std::cout << "[ known fault ] initial names " << where << ": " << problems.front() << "\n";
      else if (!problems.empty()) unlisted.push_back(where + ": " + problems.front() + " (" + std::to_string(problems.size()) + " names)");
    }
  }
  EXPECT_GT(names, 0);
  std::ostringstream out;
  for (const auto& line : unlisted) out << "\n  " << line;
  EXPECT_TRUE(unlisted.empty()) << unlisted.size() << " trusses hold initial names outside their name set:" << out.str();
  std::ostringstream fixed;
  for (const auto& line : mended) fixed << "\n  " << line;
  EXPECT_TRUE(mended.empty()) << "listed trusses pass now; remove their lines:" << fixed.str();
  std::cout << "[ conformance ] initial names: " << names << " names\n";
}

}  // namespace InitialNameConformanceTests
