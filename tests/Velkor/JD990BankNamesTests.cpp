// What a new JD-990 performance or rhythm bank holds, and what its window names its slots: a
// copy of the new performance or rhythm set in every slot, named as that one is, internal and
// card banks alike; a bank read from a file keeps the names the file gives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/TrussExtensions.h"

namespace JD990BankNamesTests {

using namespace zv;
using namespace Velkor::JD990;

namespace {

/// The names the slots of a new bank at the editor's path show, as the bank window takes them.
std::shared_ptr<const MultiBankTruss> bankAt(const SynthPath& path) {
  const auto& map = jd990EditorTruss()->sysexMap();
  const auto it = map.find(path);
  return it == map.end() ? nullptr : std::dynamic_pointer_cast<const MultiBankTruss>(it->second);
}

std::vector<std::string> newSlotNames(const SynthPath& path) {
  const auto truss = bankAt(path);
  if (!truss) return {};
  auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(createZevudedov(truss));
  std::vector<std::string> out;
  for (int k = 0; bank && k < bank->patchCount(); ++k) out.push_back(bank->patch(k)->name());
  return out;
}

}  // namespace

TEST(JD990BankNames, ANewBankHoldsTheNewRecordInEverySlotNamedAsItIs) {
  struct Case {
    SynthPath path;
    const MultiPatchTruss& record;
    std::string name;
    int count;
  };
  const Case cases[] = {
      {{sp::bank, sp::perf, sp::i(0)}, *jd990PerfWerk()->truss(), "Init Perf", 16},
      {{sp::bank, sp::perf, sp::i(1)}, *jd990PerfWerk()->truss(), "Init Perf", 16},
      {{sp::bank, sp::rhythm, sp::i(0)}, *jd990RhythmWerk()->truss(), "Init Rhythm", 1},
      {{sp::bank, sp::rhythm, sp::i(1)}, *jd990RhythmWerk()->truss(), "Init Rhythm", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    EXPECT_EQ(newSlotNames(c.path), std::vector<std::string>(static_cast<std::size_t>(c.count), c.name));
    const auto truss = bankAt(c.path);
    ASSERT_TRUE(truss);
    EXPECT_TRUE(truss->core.initBodyData == MultiBankBody(static_cast<std::size_t>(c.count), c.record.core.initBodyData))
        << "a slot differs from the new record";
  }
  // The files are the banks' own compact form, read back and written again unchanged.
  for (const auto& [file, werk] :
       {std::pair{"jd990-perf-bank", jd990PerfBankWerk()}, std::pair{"jd990-rhythm-bank", jd990RhythmBankWerk()}}) {
    SCOPED_TRACE(file);
    const auto data = Velkor::Rsrc::find(file, "syx");
    ASSERT_TRUE(data);
    const Bytes bytes(data->begin(), data->end());
    EXPECT_TRUE(werk->truss()->fileData(werk->truss()->core.initBodyData) == bytes) << "not written back as read";
  }
}

}  // namespace JD990BankNamesTests
