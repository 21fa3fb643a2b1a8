// A four-operator voice bank whose first voice is named with spaces at both ends, as banks made
// on the instrument often are: opened, kept and sent back, it must leave every byte as it came.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ModuleRunFixture.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4BankNameTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

constexpr std::string_view spacedName = " \\ ISAO \\ ";
// The name's ten bytes in a packed voice of the bank, and where the voices start in the message.
constexpr std::size_t packedNameAt = 57;
constexpr std::size_t slotsAt = 6;

/// A bank file as the instrument writes it: the program's own bank of initial voices, with the
/// first voice's name bytes set by hand and the checksum made again.
Bytes bankWithSpacedName() {
  const auto& truss = *Omberly::TX81Z::Voice::bankTruss();
  Bytes file = truss.fileData(truss.core.initBodyData);
  EXPECT_EQ(file.size(), 4104u);
  std::copy(spacedName.begin(), spacedName.end(), file.begin() + static_cast<long>(slotsAt + packedNameAt));
  const Bytes data(file.begin() + static_cast<long>(slotsAt), file.end() - 2);
  file[file.size() - 2] = Omberly::checksum(data);
  return file;
}

/// Where two files part: "" when they are the same bytes.
std::string difference(const Bytes& got, const Bytes& want) {
  if (got.size() != want.size()) return std::to_string(got.size()) + " bytes, not " + std::to_string(want.size());
  std::size_t count = 0, first = 0;
  for (std::size_t k = got.size(); k-- > 0;) {
    if (got[k] == want[k]) continue;
    ++count;
    first = k;
  }
  return count ? std::to_string(count) + " bytes differ, the first at byte " + std::to_string(first) : "";
}

/// The instrument's end of a bank send: it takes a voice bank dump only on its own channel, with
/// its header and a checksum that adds up, and answers nothing.
struct BankListener {
  int channel = 0;
  std::vector<Bytes> taken;
  std::vector<std::string> refused;

  std::vector<Bytes> operator()(const Bytes& message) {
    const bool header = message.size() == 4104 && message[0] == 0xF0 && message[1] == 0x43 && message[3] == 0x04 && message[4] == 0x20 &&
                        message[5] == 0x00 && message.back() == 0xF7;
    if (!header || message[2] != channel) {
      refused.push_back("not a voice bank dump on channel " + std::to_string(channel + 1));
    } else if (Omberly::checksum(Bytes(message.begin() + static_cast<long>(slotsAt), message.end() - 2)) != message[message.size() - 2]) {
      refused.push_back("the checksum does not add up");
    } else {
      taken.push_back(message);
    }
    return {};
  }
};

}  // namespace

TEST(Op4BankName, ABankWhoseVoiceStartsWithASpaceGoesBackByteForByte) {
  const Bytes file = bankWithSpacedName();
  ASSERT_EQ(
      std::string(file.begin() + static_cast<long>(slotsAt + packedNameAt), file.begin() + static_cast<long>(slotsAt + packedNameAt + 10)),
      spacedName);
  struct Model {
    std::string name;
    std::shared_ptr<const BasicModuleTruss> module;
    std::shared_ptr<const BankTruss> bank;
  };
  for (const auto& model : {Model{"TX81Z", Omberly::TX81Z::Module::truss(), Omberly::TX81Z::Voice::bankTruss()},
                            Model{"DX11", Omberly::DX11::Module::truss(), Omberly::DX11::voiceBankTruss()}}) {
    SCOPED_TRACE(model.name);
    const auto& truss = *model.bank;
    ASSERT_TRUE(truss.isValidFileData(file));
    const SysexBodyData body = truss.parseAnyBodyData(file);
    // The grid shows the name without its padding, its first space kept.
    EXPECT_EQ(truss.getName(body, 0), " \\ ISAO \\");
    EXPECT_EQ(difference(truss.fileData(body), file), "");

    // Opened in the Voice Bank window, loaded and sent.
    OmberlyFixtures::ModuleRun run(model.module, "3C9A1E57-2B64-4F0D-8E13-6A7B5C9D0F24", 43);
    BankListener listener{.channel = run.editor().basicChannel()};
    run.instrument = [&listener](const Bytes& message) { return listener(message); };
    run.editor().changeBank({bank}, BankChange::replace(createBank(model.bank, file)), false);
    run.play(500ms);
    run.editor().changeBank({bank}, BankChange::push());
    run.play(3000ms);
    EXPECT_EQ(listener.refused, std::vector<std::string>{});
    ASSERT_EQ(listener.taken.size(), 1u);
    EXPECT_EQ(difference(listener.taken.front(), file), "");
  }
}

}  // namespace Op4BankNameTests
