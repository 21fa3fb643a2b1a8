// The CZ global settings: what each setting sends (a control change, a short sysex message or
// nothing), that a whole settings object sends nothing, and their page.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Gorran/CZ/CZ.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace CZGlobalTests {

using namespace zv;
using namespace zv::sp;
using namespace Gorran;
using zv::testing::FakeEditor;

namespace {

// Messages sent for one change on a channel, in order. No command at all and a command without
// messages both come out as an empty list.
std::vector<Bytes> sent(const PatchChange& change, int channel) {
  FakeEditor editor;
  editor.channel = channel;
  const auto& truss = *CZ101::globalTruss();
  // The body holds no settings, so a value found in a message can only have come from the change.
  const auto command = midiCommand(CZ101::globalTransform(), change, SysexBodyData::json(truss.createEmptyBodyData()), truss, editor);
  std::vector<Bytes> out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    // A non-fatal check, because googletest's fatal ones need a function that returns void.
    EXPECT_EQ(pause, 0);
    out.push_back(m.bytes());
  }
  return out;
}

// Wraps a single setting as a parameter change, the form in which an edit of one control arrives.
std::vector<Bytes> sentValue(const SynthPath& path, int value, int channel) {
  return sent(PatchChange::paramsChange(SynthPathInts{{path, value}}), channel);
}

}  // namespace

TEST(CZGlobal, EachSettingSendsItsOwnMessage) {
  struct Case {
    SynthPath path;
    int value;
    int channel;
    std::vector<Bytes> messages;
  };
  // The channel is in the low four bits of the status byte for tune (0xB0 + 4 = 0xB4) and of the
  // fifth byte for sysex (0x70 + 9 = 0x79). Values go out as stored, without the display offset:
  // bend 12 is 0x0C, transpose 69 is 0x45.
  const std::vector<Case> cases{
      {{tune}, 63, 0, {{0xB0, 6, 63}}},  // shown as 0
      {{tune}, 0, 4, {{0xB4, 6, 0}}},    // shown as -63
      {{tune}, 127, 4, {{0xB4, 6, 127}}},
      {{bend}, 12, 9, {{0xF0, 0x44, 0x00, 0x00, 0x79, 0x40, 0x0C, 0xF7}}},
      {{transpose}, 69, 0, {{0xF0, 0x44, 0x00, 0x00, 0x70, 0x41, 0x45, 0xF7}}},  // "G"
      {{transpose}, 0, 0, {{0xF0, 0x44, 0x00, 0x00, 0x70, 0x41, 0x00, 0xF7}}},   // "C"
      {{channel}, 5, 0, {}},
      {{sp::name}, 5, 0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(sentValue(c.path, c.value, c.channel), c.messages) << c.path.stringPath() << " " << c.value;
  // Loading or replacing the settings sends nothing.
  EXPECT_TRUE(sent(PatchChange::replace(nullptr), 0).empty());
  EXPECT_EQ(CZ101::globalTransform().throttle(), 100);
}

// Checks the stored form against what is shown: a tune of 127 reads 127 - 63 = 64, and channel 0
// reads 1.
TEST(CZGlobal, SettingsAndTheirPage) {
  const auto& truss = *CZ101::globalTruss();
  EXPECT_EQ(truss.displayId(), "cz101.global");
  EXPECT_TRUE(truss.createEmptyBodyData().empty());
  EXPECT_EQ(truss.parm({tune})->span.dispOff(), -63);
  EXPECT_EQ(truss.parm({channel})->span.dispOff(), 1);
  const auto options = truss.parm({transpose})->span.options();
  // Options are keyed by the value sent, not by position: there are twelve, yet keys reach 69.
  ASSERT_EQ(options.size(), 12u);
  EXPECT_EQ(options.at(69), "G");
  // The escapes are the UTF-8 bytes of the flat sign, whereas the sharp below is a plain "#".
  EXPECT_EQ(options.at(68), "A\xE2\x99\xAD");
  EXPECT_EQ(options.at(6), "F#");

  const auto& page = CZ101::globalController();
  EXPECT_EQ(PageEffects::fields(page).color, 1);
  // Each inner list is one row of the page, its controls written as label@key. Keys come from the
  // same paths the messages use, so order, label and binding are all compared at once.
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(page, "")),
            (std::vector<PageEffects::Strings>{{"MIDI Channel@" + PageEffects::keyOf({channel}), "Tune@" + PageEffects::keyOf({tune})},
                                               {"Bend@" + PageEffects::keyOf({bend}), "Transpose@" + PageEffects::keyOf({transpose})}}));
}

}  // namespace CZGlobalTests
