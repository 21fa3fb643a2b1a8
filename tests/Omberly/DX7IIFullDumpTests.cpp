#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "Omberly/OmberlySysex.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Library/ZevudedovOutlineManager.h"

// Names of this file stay its own where test files are compiled together.
namespace DX7IIFullDumpTests {

using namespace zv;
using namespace zv::sp;

namespace {

const MultiPatchTruss& iiVoice() { return *Omberly::DX7ii::voiceTruss(); }
const SinglePatchTruss& dx7() { return *Omberly::DX7::Voice::patchTruss(); }

/// The bank truss of a window of the DX7II's editor.
const MultiBankTruss& window(int memory) {
  const auto truss = Omberly::DX7ii::editorTruss()->sysexMap().at({bank, i(memory)});
  const auto* typed = dynamic_cast<const MultiBankTruss*>(truss.get());
  if (!typed) throw std::runtime_error("no voice bank at bank/" + std::to_string(memory));
  return *typed;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

/// A bulk dump of a kind the voice windows keep nothing of, named by its ten-character header:
/// F0 43 00 7E, the count, the name and `dataCount` bytes, checksum, F7.
Bytes namedDump(const std::string& name, std::size_t dataCount, std::uint8_t seed) {
  Bytes data(name.begin(), name.end());
  for (std::size_t k = 0; k < dataCount; ++k) data.push_back(static_cast<std::uint8_t>((k * 37 + seed) & 0x7F));
  const auto count = data.size();
  return Omberly::sysexData(0, {0x7E, static_cast<std::uint8_t>(count >> 7), static_cast<std::uint8_t>(count & 0x7F)}, data);
}

/// Memory m's 32 voices: names "M<m> V<s>" and values that tell the two memories apart.
MultiBankBody memoryVoices(int m) {
  MultiBankBody slots = Omberly::DX7ii::bankTruss()->core.initBodyData;
  for (int s = 0; s < 32; ++s) {
    auto& slot = slots[static_cast<std::size_t>(s)];
    dx7().setName(slot[{voice}], "M" + std::to_string(m) + " V" + std::to_string(s));
    iiVoice().setValue(slot, {voice, algo}, (s + 7 * m) % 32);
    iiVoice().setValue(slot, {extra, mono}, (s + m) % 4);
    iiVoice().setValue(slot, {extra, bend, range}, 12 - m * 5);
  }
  return slots;
}

struct Memory {
  Bytes flag, additional, voices, scaling;
};

/// The messages of memory m as the instrument dumps them: our bank writer's ACED and voice banks,
/// the bank flag naming the memory, and the fractional scaling of its voices.
Memory memoryMessages(int m) {
  const auto messages = SysexParser::midiMessages(Omberly::DX7ii::bankTruss()->fileData(memoryVoices(m)));
  return {Omberly::TX802::Voice::bankFlagSetData(0, m).bytes(), messages[1].bytes(), messages[2].bytes(),
          namedDump("LM  FKSYC ", 16147, static_cast<std::uint8_t>(m))};
}

struct FullDump {
  Memory low = memoryMessages(0);
  Memory high = memoryMessages(1);
  Bytes performances = namedDump("LM  8973PM", 1632, 5);
  Bytes system = namedDump("LM  8973S ", 85, 9);

  Bytes file() const {
    return cat(
        {low.flag, low.voices, low.additional, low.scaling, high.flag, high.voices, high.additional, high.scaling, performances, system});
  }
};

}  // namespace

TEST(DX7IIFullDump, EachVoiceWindowReadsItsOwnMemory) {
  const FullDump dump;
  const Bytes file = dump.file();
  ASSERT_EQ(file.size(), 44561u);
  ASSERT_EQ(SysexParser::midiMessages(file).size(), 10u);

  for (int m : {0, 1}) {
    SCOPED_TRACE(m);
    const auto& truss = window(m);
    EXPECT_TRUE(truss.isValidSize(static_cast<int>(file.size())));
    ASSERT_TRUE(truss.isValidFileData(file));
    const MultiBankBody read = truss.bodyData(file);
    ASSERT_EQ(read.size(), 32u);
    EXPECT_EQ(read, memoryVoices(m));
    for (int s : {0, 17, 31}) {
      const auto& slot = read[static_cast<std::size_t>(s)];
      EXPECT_EQ(dx7().getName(slot.at({voice})), "M" + std::to_string(m) + " V" + std::to_string(s));
      EXPECT_EQ(iiVoice().getValue(slot, {voice, algo}), (s + 7 * m) % 32);
      EXPECT_EQ(iiVoice().getValue(slot, {extra, mono}), (s + m) % 4);
    }
    EXPECT_EQ(iiVoice().getValue(read[4], {extra, bend, range}), 12 - m * 5);
    // Written back, it is the window's own bank: the flag of the first memory, the additional
    // data and the voices, as a bank the window opened from its own file.
    const Bytes own = Omberly::DX7ii::bankTruss()->fileData(memoryVoices(m));
    EXPECT_EQ(truss.fileData(read), own);
    EXPECT_EQ(truss.bodyData(own), read);
    // What the instrument sends for one bank is that bank alone.
    EXPECT_FALSE(truss.isCompleteFetch(file));
  }
  // The instrument's bank files still open in either window as the one bank they hold.
  const Bytes highAlone = cat({dump.high.flag, dump.high.additional, dump.high.voices});
  EXPECT_EQ(window(0).bodyData(highAlone), memoryVoices(1));
  EXPECT_EQ(window(1).bodyData(highAlone), memoryVoices(1));
  // Readers of a single bank elsewhere (the TX802's window, the pattern voices of other models)
  // are not handed two memories to choose from.
  EXPECT_FALSE(Omberly::TX802::Voice::bankTruss()->isValidFileData(file));
  EXPECT_FALSE(Omberly::DX7ii::bankTruss()->isValidFileData(file));
}

TEST(DX7IIFullDump, APartOpensOnlyWhereItIsWhole) {
  const FullDump d;
  const Memory& lo = d.low;
  const Memory& hi = d.high;
  // Memory 2 without its voices, or without anything but its flag: the first window opens the
  // first memory, the second has nothing of its own to read, and the first memory's bank does
  // not stand in for it.
  for (const Bytes& file : {cat({lo.flag, lo.voices, lo.additional, lo.scaling, hi.flag, hi.additional, hi.scaling}),
                            cat({lo.flag, lo.voices, lo.additional, hi.flag, d.performances, d.system})}) {
    SCOPED_TRACE(file.size());
    ASSERT_TRUE(window(0).isValidFileData(file));
    EXPECT_EQ(window(0).bodyData(file), memoryVoices(0));
    EXPECT_FALSE(window(1).isValidFileData(file));
  }
  // Both memories without their additional data: the voices with the initial additional data.
  const Bytes voicesOnly = cat({lo.flag, lo.voices, hi.flag, hi.voices});
  ASSERT_TRUE(window(1).isValidFileData(voicesOnly));
  const MultiBankBody read = window(1).bodyData(voicesOnly);
  EXPECT_EQ(dx7().getName(read[9].at({voice})), "M1 V9");
  EXPECT_EQ(read[9].at({extra}), Omberly::DX7ii::acedTruss()->core.initBodyData);

  // Not a dump of the two memories: the same flag twice, a memory named 2, a bank before the
  // first flag, a four-operator bank of a voice bank's length, another maker's message, bytes
  // between the messages.
  Bytes flagTwo = hi.flag;
  flagTwo[5] = 0x02;
  Bytes fourOp = hi.voices;
  fourOp[3] = 0x04;
  Bytes otherMaker = hi.scaling;
  otherMaker[1] = 0x41;
  for (const Bytes& file :
       {cat({lo.flag, lo.voices, lo.flag, hi.voices}), cat({lo.flag, lo.voices, flagTwo, hi.voices}),
        cat({lo.voices, lo.flag, lo.additional, hi.flag, hi.voices}), cat({lo.flag, lo.voices, hi.flag, fourOp}),
        cat({lo.flag, lo.voices, hi.flag, hi.voices, otherMaker}), cat({lo.flag, lo.voices, {0x00}, hi.flag, hi.voices}),
        cat({lo.flag, lo.voices, lo.voices, hi.flag, hi.voices})}) {
    SCOPED_TRACE(file.size());
    EXPECT_FALSE(window(0).isValidFileData(file));
    EXPECT_FALSE(window(1).isValidFileData(file));
  }
}

// The library of either window lists the file as its own data, where it was greyed out.
TEST(DX7IIFullDump, TheLibraryOfEachWindowListsIt) {
  zv::testing::testApplication();
  zv::testing::TempHome home;
  const Bytes file = FullDump().file();
  zv::testing::writeFile(home.root() / "Lib" / "All.syx", std::string(file.begin(), file.end()));
  for (int m : {0, 1}) {
    ZevudedovOutlineManager manager;
    manager.setURL(home.root() / "Lib", Omberly::DX7ii::editorTruss()->sysexMap().at({bank, i(m)}), nullptr);
    const URLTree* node = manager.rootItemTree()->subtree({"All.syx"});
    ASSERT_TRUE(node) << m;
    EXPECT_EQ(node->type, URLTree::FileType::zevudedov) << m;
  }
}

}  // namespace DX7IIFullDumpTests
