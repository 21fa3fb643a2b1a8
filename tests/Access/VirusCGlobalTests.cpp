// The Virus C global settings: the dump, the displays, what an edit sends and the page.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/VirusC/VirusC.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SentMessages.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusCGlobalTests {

using namespace zv;
using namespace zv::sp;
namespace VC = Access::VirusC;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& globalTruss() { return *VC::virusCGlobalTruss(); }

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// Gives each message as its hex followed by " +" and the pause after it, so one string comparison
// covers bytes and timing, and the vector covers count and order. An edit that sends nothing gives
// an empty vector.
std::vector<std::string> sentHex(const PatchChange& change, const Bytes& body, const FakeEditor& editor) {
  std::vector<std::string> out;
  for (const auto& [bytes, pause] : zv::testing::sentMessages(VC::virusCGlobalTransform(), change, body, globalTruss(), editor))
    out.push_back(hexString(bytes) + " +" + std::to_string(pause));
  return out;
}

}  // namespace

TEST(VirusCGlobal, DumpAndDisplays) {
  EXPECT_EQ(globalTruss().parms.size(), 38u);
  EXPECT_EQ(VC::virusCGlobalParms().size(), 38u);
  EXPECT_EQ(globalTruss().displayId(), "Global");
  const Bytes& init = globalTruss().core.initBodyData;
  const auto found = Access::Rsrc::find("virusc-global", "syx");
  ASSERT_TRUE(found);
  // Wrapping the initial body must give the bundled file exactly. The 267 bytes are 256 of body
  // and 11 of framing, nine of them the header compared below.
  const Bytes file = globalTruss().fileData(init);
  ASSERT_EQ(file.size(), 267u);
  EXPECT_EQ(file, Bytes(found->begin(), found->end()));
  EXPECT_EQ(hexString(Bytes(file.begin(), file.begin() + 9)), "F0 00 20 33 01 10 12 01 66");
  EXPECT_TRUE(globalTruss().isValidFileData(file));
  // The length has to match exactly: one byte under and one byte over are both refused.
  EXPECT_FALSE(globalTruss().isValidFileData(Bytes(266, 0)));
  EXPECT_FALSE(globalTruss().isValidFileData(Bytes(268, 0)));

  // The fixed seed gives the same body on each run, and the mask keeps every byte below 80, as
  // data inside a sysex message must be. Random bytes make a shifted or dropped byte show up in
  // the round trip, which mostly zero bytes could hide.
  std::mt19937 gen(102);
  Bytes seeded(256);
  for (auto& b : seeded) b = static_cast<std::uint8_t>(gen() & 0x7F);
  EXPECT_EQ(globalTruss().bodyData(globalTruss().fileData(seeded)), seeded);

  struct Case {
    std::string_view path;
    int value;
    std::string text;
  };
  const Case cases[] = {{"alt/out", 0, "Off"},
                        {"alt/out", 1, "Out1 L"},
                        {"alt/out", 15, "Aux2 R"},
                        {"key/modWheel", 0, "Off"},
                        {"key/modWheel", 64, "64"},
                        {"key/pedal/1", 127, "127"},
                        {"key/pressure/sens", 0, "Off"},
                        {"key/pressure/sens", 100, "100"},
                        {"tune/mode", 0, "Temper"},
                        {"tune/mode", 64, "Natural"},
                        {"tune/mode", 127, "Pure"},
                        {"tune/mode", 32, "32"},
                        {"knob/vib", 66, "Long"},
                        {"knob/vib", 5, "<none>"},
                        {"deviceId", 0, "1"},
                        {"channel", 15, "16"},
                        {"key/transpose", 0, "-64"},
                        {"knob/mode", 2, "iSnap"},
                        {"knob/1/global", 117, "Assign6 Amt"},
                        {"midi/clock/rcv", 2, "Send"},
                        {"memory/protect", 2, "Warn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.value));
    EXPECT_EQ(zv::testing::shown(zv::testing::parmIn(VC::virusCGlobalParms(), std::string(c.path)).span, c.value), c.text);
  }
  EXPECT_EQ(zv::testing::parmIn(VC::virusCGlobalParms(), "alt/out").span.options().size(), 16u);
  // The range is wider than the named values: it runs to 127 even though 5, for one, has no name.
  EXPECT_EQ(zv::testing::parmIn(VC::virusCGlobalParms(), "knob/vib").span.range().hi, 127);
  EXPECT_EQ(zv::testing::parmIn(VC::virusCGlobalParms(), "alt/out").span.options().at(0), "Off");
  EXPECT_EQ(zv::testing::parmIn(VC::virusCGlobalParms(), "alt/out").span.options().at(15), "Aux2 R");
  EXPECT_EQ(VC::virusCControllerOptions().size(), 128u);
}

TEST(VirusCGlobal, EditsSendTheByteTheDumpOrNothing) {
  FakeEditor editor;
  // The sixth byte of each message comes from the global the editor holds, not from the body being
  // edited. The body still has device id 0 here, yet the messages below carry 02.
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 2}});
  Bytes body = globalTruss().core.initBodyData;

  // The body is changed before the edit is described, because a transform may answer with the
  // whole dump, which is built from the body. Here it sends one parameter: 60 is the parameter
  // byte and 01 the value.
  globalTruss().setValue(body, p("midi/arp"), 1);
  EXPECT_EQ(sentHex(PatchChange::paramsChange(SynthPathInts{{p("midi/arp"), 1}}), body, editor),
            (std::vector<std::string>{"F0 00 20 33 01 02 72 00 60 01 F7 +10"}));
  globalTruss().setValue(body, p("volume"), 100);
  EXPECT_EQ(sentHex(PatchChange::paramsChange(SynthPathInts{{p("volume"), 100}}), body, editor),
            (std::vector<std::string>{"F0 00 20 33 01 02 72 00 7F 64 F7 +10"}));

  // The knob display travels only inside the whole dump.
  globalTruss().setValue(body, p("knob/vib"), 66);
  const auto vib = sentHex(PatchChange::paramsChange(SynthPathInts{{p("knob/vib"), 66}}), body, editor);
  ASSERT_EQ(vib.size(), 1u);
  EXPECT_EQ(vib[0], hexString(joinedBytes(VC::virusCGlobalToMidi().call(body, &editor))) + " +10");
  // Each byte prints as two digits and a space, less the last space: 267 * 3 - 1 = 800 characters.
  // The " +10" adds 4.
  EXPECT_EQ(vib[0].size(), 267u * 3 - 1 + 4);

  // The new device id goes out with what is sent next, not on its own.
  globalTruss().setValue(body, p("deviceId"), 5);
  EXPECT_TRUE(sentHex(PatchChange::paramsChange(SynthPathInts{{p("deviceId"), 5}}), body, editor).empty());
  // Changing the body alone doesn't readdress anything. Once the editor's global holds 5, the
  // sixth byte of the next message becomes 05.
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 5}});
  const auto next = sentHex(PatchChange::paramsChange(SynthPathInts{{p("contrast"), 3}}), body, editor);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0], "F0 00 20 33 01 05 72 00 7E 03 F7 +10");

  SynthPathInts seven, eight;
  // These eight each have a message of their own. "knob/vib" and "deviceId" must stay out of the
  // list, as the first forces a dump and the second sends nothing, which would spoil the count of
  // seven below.
  const char* paths[] = {"contrast", "channel", "tune", "thru", "knob/mode", "key/local", "input/level", "play/mode"};
  for (int k = 0; k < 8; ++k) {
    eight.set(p(paths[k]), 1);
    if (k < 7) seven.set(p(paths[k]), 1);
  }
  // Eight changes at once cross the limit and go as one dump, while the first seven of them go as
  // seven messages.
  const auto whole = sentHex(PatchChange::paramsChange(eight), body, editor);
  ASSERT_EQ(whole.size(), 1u);
  // Nine header bytes print as 9 * 3 - 1 = 26 characters.
  EXPECT_EQ(whole[0].substr(0, 26), "F0 00 20 33 01 05 12 01 66");
  EXPECT_EQ(whole[0].size(), 267u * 3 - 1 + 4);
  EXPECT_EQ(sentHex(PatchChange::paramsChange(seven), body, editor).size(), 7u);
}

// A knob display edit before the instrument's global was fetched sends the whole initial global:
// it must hold a fresh instrument's settings, not zeros (silent, keyboard off, detuned).
TEST(VirusCGlobal, AWholeDumpOfANewGlobalCarriesAFreshInstrumentsSettings) {
  // No global is set on this editor, which stands for the time before a fetch.
  FakeEditor editor;
  Bytes body = globalTruss().core.initBodyData;
  globalTruss().setValue(body, p("knob/vib"), 66);
  const auto sent = zv::testing::sentMessages(VC::virusCGlobalTransform(), PatchChange::paramsChange(SynthPathInts{{p("knob/vib"), 66}}),
                                              body, globalTruss(), editor);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].first.size(), 267u);
  // The sent bytes are read back through the truss, so the values below are those an instrument
  // would find in the message, not those of the local body.
  const Bytes received = globalTruss().bodyData(sent[0].first);
  // The first entry is the edit itself and the rest come from the initial body. Several would be
  // wrong as zero: "volume" needs 127, "key/local" needs 1, and "tune" and "key/transpose" rest at
  // 64, since a stored transpose of 0 means -64.
  const std::vector<std::pair<std::string_view, int>> expected{
      {"knob/vib", 66}, {"channel", 0},  {"deviceId", 0},  {"tune", 64},         {"key/transpose", 64}, {"tune/mode", 0},
      {"key/local", 1}, {"volume", 127}, {"contrast", 64}, {"key/modWheel", 1},  {"knob/mode", 1},      {"global/pgmChange/on", 1},
      {"play/mode", 0}, {"alt/out", 0},  {"thru", 0},      {"memory/protect", 0}};
  for (const auto& [path, value] : expected) EXPECT_EQ(globalTruss().getValue(received, p(path)), value) << path;
}

TEST(VirusCGlobal, PageIsOnePanelOfFourRows) {
  const auto* page = VC::virusCGlobalController().get<PatchController::Patch>();
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->effects.empty());
  ASSERT_EQ(page->builders.size(), 1u);
  const auto* panel = page->builders[0].get<PatchControllerBuilder::Panel>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->id, "chan");
  // Rows count all their items, but paths are gathered just from basic controls that have one. As
  // 7 + 6 + 7 + 6 = 26 equals the number of paths, no item on the page lacks a path.
  std::vector<std::size_t> rows;
  std::vector<SynthPath> paths;
  for (const auto& row : panel->items) {
    rows.push_back(row.items.size());
    for (const auto& item : row.items) {
      if (const auto* basic = item.get<PatchControllerPanelItem::Basic>(); basic && basic->path) paths.push_back(*basic->path);
    }
  }
  EXPECT_EQ(rows, (std::vector<std::size_t>{7, 6, 7, 6}));
  ASSERT_EQ(paths.size(), 26u);
  // Every control edits a parameter of the global; those without one travel only in the dump.
  for (const auto& path : paths) EXPECT_TRUE(globalTruss().parm(path)) << path.stringPath();
  // These are parameters of the global that must not gain a control here unnoticed.
  for (const char* hidden : {"knob/0/midi", "knob/1/midi", "knob/mode", "contrast", "volume", "tune/mode", "knob/vib"})
    EXPECT_EQ(std::count(paths.begin(), paths.end(), p(hidden)), 0) << hidden;
}

}  // namespace VirusCGlobalTests
