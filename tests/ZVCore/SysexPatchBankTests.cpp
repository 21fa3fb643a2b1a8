#include <gtest/gtest.h>

#include <tuple>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/StoredObjectFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace SysexPatchBankTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::perMessageBank;
using zv::testing::settingsTruss;
using zv::testing::smallMessage;
using zv::testing::smallTruss;

namespace {

Bytes threePatches() {
  return joinedBytes({smallMessage("ONE", 1), smallMessage("TWO", 2), smallMessage("SIX", 6)});
}

}  // namespace

TEST(SysexPatchBank, ShortDataIsFilledUpWithInitialPatches) {
  const auto patch = smallTruss("small", true);
  const auto bankTruss = perMessageBank(patch, 32);
  const SysexBodyData init = patch->initSysexBodyData();

  const auto check = [&](const std::shared_ptr<AnyZevudedov>& object, const std::string& how) {
    const auto bank = std::dynamic_pointer_cast<SysexPatchBank>(object);
    ASSERT_NE(bank, nullptr) << how;
    ASSERT_EQ(bank->bodyData().size(), 32u) << how;
    EXPECT_EQ(bank->patch(0)->name(), "ONE") << how;
    EXPECT_EQ(bank->patch(2)->value({level}), 6) << how;
    for (std::size_t k = 3; k < 32; ++k) EXPECT_EQ(bank->bodyData()[k], init) << how << " slot " << k;
    EXPECT_EQ(bank->name(), "Untitled") << how;
    EXPECT_EQ(bank->patchCount(), 32) << how;
  };
  check(createZevudedov(bankTruss, threePatches()), "from file data");

  // The same from a body of only three patches, as an older description may still make one.
  auto read = *bankTruss->fromMidi(SysexParser::midiMessages(threePatches())).get<SysexBodyData::Bank>();
  read.resize(3);
  check(createZevudedov(bankTruss, SysexBodyData::bank(read), std::nullopt), "from a body");

  // A longer list keeps the bank's slot count; the truss says what it dropped.
  Bytes many;
  for (int k = 0; k < 33; ++k) {
    const Bytes m = smallMessage("P", static_cast<std::uint8_t>(k)).bytes();
    many.insert(many.end(), m.begin(), m.end());
  }
  ConsoleCapture console;
  EXPECT_EQ(createBank(bankTruss, many)->bodyData().size(), 32u);
  EXPECT_EQ(console.lines().size(), 1u);

  // No data: the truss's initial bodies (filled up by the truss), named as given.
  const auto empty = createBank(bankTruss, std::nullopt, "Mine");
  EXPECT_EQ(empty->bodyData(), *bankTruss->initSysexBodyData().get<SysexBodyData::Bank>());
  EXPECT_EQ(empty->bodyData().size(), 32u);
  EXPECT_EQ(empty->name(), "Mine");
}

TEST(SysexPatchBank, SlotPatchesAndTheirDefaultNames) {
  const auto cases = std::vector<std::tuple<std::shared_ptr<const SinglePatchTruss>, std::string>>{
      {smallTruss("nameless", false), "Patch 5"},
      {smallTruss("nameless-tone", false, "Tone"), "Tone 5"},
      {smallTruss("named", true), ""},  // a blank name field stays blank: the default is no name of its data
  };
  for (const auto& [patch, expected] : cases) {
    const auto bank = createBank(perMessageBank(patch, 8));
    const auto before = bank->bodyData();
    const auto p = bank->patch(4);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name(), expected) << patch->displayId();
    EXPECT_EQ(bank->bodyData(), before) << "reading a slot changes nothing";
  }

  const auto bank = createBank(perMessageBank(smallTruss("small", true), 8), threePatches());
  EXPECT_EQ(bank->patch(1)->name(), "TWO");
  EXPECT_EQ(bank->bankTruss()->getName(bank->anyBodyData(), 1), "TWO");
  for (int outside : {-1, 8, 100}) EXPECT_EQ(bank->patch(outside), nullptr) << outside;
}

TEST(SysexPatchBank, WritingSlots) {
  const auto nameless = smallTruss("nameless", false);
  auto bank = createBank(perMessageBank(nameless, 8), threePatches());
  const auto before = bank->bodyData();

  // A settings object is no patch of this bank: nothing changes, nothing is reported.
  bank->setPatch(1, createPatch(settingsTruss(), std::nullopt, "Chan"));
  EXPECT_EQ(bank->bodyData(), before);
  // Neither do a missing patch and slots outside the bank.
  bank->setPatch(1, nullptr);
  const auto p = bank->patch(0);
  p->setValue({level}, 99);
  bank->setPatch(-1, p);
  bank->setPatch(8, p);
  EXPECT_EQ(bank->bodyData(), before);

  // Only the body is stored: a name the format cannot hold is not kept.
  p->setName("Keep me");
  bank->setPatch(5, p);
  EXPECT_EQ(bank->patch(5)->value({level}), 99);
  EXPECT_EQ(bank->patch(5)->name(), "Patch 6");
  EXPECT_EQ(bank->bodyData()[0], before[0]);

  // In-place edit: read, change, write back.
  auto slot = bank->patch(2);
  slot->setValue({level}, 7);
  bank->setPatch(2, slot);
  EXPECT_EQ(bank->patch(2)->value({level}), 7);
}

TEST(SysexPatchBank, Swapping) {
  auto bank = createBank(perMessageBank(smallTruss("small", true), 8), threePatches());
  const auto before = bank->bodyData();
  for (int k : {0, 4, 7}) {
    bank->swap(k, k);
    EXPECT_EQ(bank->bodyData(), before) << k;
  }
  bank->swap(0, 8);
  bank->swap(-1, 0);
  EXPECT_EQ(bank->bodyData(), before);
  bank->swap(0, 2);
  EXPECT_EQ(bank->patch(0)->name(), "SIX");
  EXPECT_EQ(bank->patch(2)->name(), "ONE");
  EXPECT_EQ(bank->bodyData()[1], before[1]);
}

TEST(SysexPatchBank, CopiesAreValues) {
  const auto original = createBank(perMessageBank(smallTruss("small", true), 8), threePatches(), "Original");
  const auto body = original->bodyData();

  const auto cloned = original->clone();
  auto slot = cloned->patch(0);
  slot->setValue({level}, 77);
  cloned->setPatch(0, slot);
  cloned->swap(1, 2);
  cloned->setName("Clone");
  SysexPatchBank copy = *original;
  copy.swap(0, 1);

  EXPECT_EQ(original->bodyData(), body);
  EXPECT_EQ(original->name(), "Original");
  EXPECT_EQ(cloned->patch(0)->value({level}), 77);
  EXPECT_EQ(clone(static_cast<const AnySysexPatchBank&>(*cloned))->name(), "Clone");
}

TEST(SysexPatchBank, BodiesOfAnotherKindAreRefused) {
  const auto bankTruss = perMessageBank(smallTruss("small", true), 4);
  EXPECT_THROW(SysexPatchBank(bankTruss, {SysexBodyData::json({})}), SysexTrussError);
  auto bank = createBank(bankTruss);
  const auto before = bank->bodyData();
  EXPECT_THROW(bank->setAnyBodyData(SysexBodyData::bank({SysexBodyData::json({})})), SysexTrussError);
  EXPECT_THROW(bank->setAnyBodyData(SysexBodyData::single({})), SysexTrussError);
  EXPECT_EQ(bank->bodyData(), before);
}

}  // namespace SysexPatchBankTests
