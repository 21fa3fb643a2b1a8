// The sound both instruments' editors start from, and send on the first Send: a plain sound a
// musician can play and build on, not every control at its middle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace FennixInitialSoundTests {

using namespace zv;
using namespace zv::sp;
namespace Blofeld = Fennix::Blofeld;
namespace MicroQ = Fennix::MicroQ;

TEST(FennixInitialSounds, BothStartFromAPlainSound) {
  struct Expected {
    SynthPath path;
    int value;
    const char* why;
  };
  // Paths of both sound tables (they share these bytes); the microQ's sub-oscillators only
  // where the sound has them.
  const std::vector<Expected> expected{
      {{osc, i(0), shape}, 2, "oscillator 1 a saw"},
      {{osc, i(0), level}, 127, "at full level"},
      {{osc, i(0), octave}, 64, "at 8'"},
      {{osc, i(0), coarse}, 64, "untransposed"},
      {{osc, i(0), fine}, 64, "in tune"},
      {{osc, i(0), keyTrk}, 96, "following the keys"},
      {{osc, i(0), balance}, 0, "into filter 1"},
      {{osc, i(0), fm, src}, 0, "unmodulated"},
      {{osc, i(0), sub, volume}, 0, "no sub-oscillator"},
      {{osc, i(1), level}, 0, "oscillator 2 silent"},
      {{osc, i(2), level}, 0, "oscillator 3 silent"},
      {{noise, level}, 0, "no noise"},
      {{ringMod, level}, 0, "no ring modulation"},
      {{filter, i(0), type}, 1, "a 24 dB low pass"},
      {{filter, i(0), cutoff}, 127, "wide open"},
      {{filter, i(0), reson}, 0, "without resonance"},
      {{filter, i(0), drive}, 0, "without drive"},
      {{env, i(1), mode}, 0, "the amplifier envelope an ADSR"},
      {{env, i(1), attack}, 0, "starting at once"},
      {{env, i(1), attack, level}, 127, "to full"},
      {{env, i(1), sustain}, 127, "and held"},
      {{volume}, 127, "audible"},
      {{glide, on}, 0, "no glide"},
      {{unison}, 0, "no unison"},
      {{fx, i(0), type}, 0, "no effect"},
      {{fx, i(1), type}, 0, "no second effect"},
      {{arp, mode}, 0, "the arpeggiator off"},
      {{arp, tempo}, 55, "at 120 bpm"},
  };
  struct Instrument {
    std::string name;
    const SinglePatchTruss& sound;
    const SomeBankTruss<SinglePatchTruss>& bank;
    std::vector<SynthPath> modSources;
  };
  const Instrument instruments[] = {
      {"Blofeld", *Blofeld::soundTruss(), *Blofeld::soundBankTruss(), {{mod, i(0), src}, {mod, i(15), src}}},
      {"microQ", *MicroQ::soundTruss(), *MicroQ::soundBankTruss(), {{hi, mod, i(0), src}, {lo, mod, i(7), src}}},
  };
  for (const auto& instrument : instruments) {
    SCOPED_TRACE(instrument.name);
    const Bytes& init = instrument.sound.core.initBodyData;
    EXPECT_EQ(instrument.sound.getName(init), "Init");
    for (const auto& e : expected) {
      if (!instrument.sound.parm(e.path)) continue;
      EXPECT_EQ(instrument.sound.getValue(init, e.path), e.value) << e.path.stringPath() << ": " << e.why;
    }
    for (const auto& source : instrument.modSources) EXPECT_EQ(instrument.sound.getValue(init, source), 0) << source.stringPath();
    // A new bank is that sound in every slot.
    const auto& slots = instrument.bank.core.initBodyData;
    ASSERT_FALSE(slots.empty());
    for (const auto& slot : slots) EXPECT_TRUE(slot == init);
  }
}

// The multi and the drum map start at the tempo a fresh instrument shows.
TEST(FennixInitialSounds, TheMultiAndDrumMapStartAt120Bpm) {
  EXPECT_EQ(Blofeld::multiTruss()->getValue(Blofeld::multiTruss()->core.initBodyData, {tempo}), 55);
  EXPECT_EQ(MicroQ::drumTruss()->getValue(MicroQ::drumTruss()->core.initBodyData, {arp, tempo}), 55);
  EXPECT_EQ(MicroQ::arpTempoIso().forward(55), 120);
}

}  // namespace FennixInitialSoundTests
