// The Virus A global settings: the dump, the displays, what an edit sends and the page's rules.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/VirusA/VirusA.h"
#include "Fixtures/AttrChangeText.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SentMessages.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusAGlobalTests {

using namespace zv;
using namespace zv::sp;
namespace VA = Access::VirusA;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& globalTruss() { return *VA::virusAGlobalTruss(); }

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// Each message becomes its hex text and its pause, as in "F0 ... F7 +10". A change that sends
// nothing gives an empty list.
std::vector<std::string> sentHex(const PatchChange& change, const Bytes& body, const FakeEditor& editor) {
  std::vector<std::string> out;
  for (const auto& [bytes, pause] : zv::testing::sentMessages(VA::virusGlobalTransform(), change, body, globalTruss(), editor)) {
    out.push_back(hexString(bytes) + " +" + std::to_string(pause));
  }
  return out;
}

}  // namespace

TEST(VirusAGlobal, DumpAndDisplays) {
  const auto found = Access::Rsrc::find("virusa-global", "syx");
  ASSERT_TRUE(found);
  const Bytes file(found->begin(), found->end());
  ASSERT_EQ(file.size(), 267u);
  // Byte 5 is the device: 0x10 is 16, which the displays below show as Omni. The next three, 12 01
  // 66, also head the whole dump that the edit test expects.
  EXPECT_EQ(hexString(Bytes(file.begin() + 5, file.begin() + 9)), "10 12 01 66");
  const Bytes& init = globalTruss().core.initBodyData;
  // Comparing with the whole file checks the 11 bytes around the 256 of the body as well.
  EXPECT_EQ(globalTruss().fileData(init), file);
  EXPECT_EQ(globalTruss().getValue(init, p("deviceId")), 16);
  EXPECT_EQ(globalTruss().getValue(init, p("channel")), 0);

  // A fixed seed gives the same bytes on each run, so a failure can be repeated. The mask keeps
  // them within 0 to 127, as data bytes of a system exclusive message must be.
  std::mt19937 gen(104);
  Bytes seeded(256);
  for (auto& b : seeded) b = static_cast<std::uint8_t>(gen() & 0x7F);
  EXPECT_EQ(globalTruss().bodyData(globalTruss().fileData(seeded)), seeded);
  EXPECT_FALSE(globalTruss().isValidFileData(Bytes(266, 0)));
  EXPECT_TRUE(globalTruss().isValidFileData(file));
  EXPECT_EQ(globalTruss().parms.size(), 32u);
  EXPECT_EQ(globalTruss().displayId(), "Global");

  // Only the frame bytes are set, so each parm has to read 0. Falling back to the init body would
  // fail here, since its deviceId is 16.
  Bytes zeros(267, 0);
  zeros[0] = 0xF0;
  zeros[266] = 0xF7;
  const Bytes zeroBody = globalTruss().bodyData(zeros);
  for (const auto& [path, parm] : globalTruss().parms) EXPECT_EQ(globalTruss().getValue(zeroBody, path), 0) << path.stringPath();

  struct Case {
    std::string_view path;
    int value;
    std::string text;
  };
  // The values are the stored ones and the texts add the offset: tune 0 is shown as -64 and
  // deviceId 15 as 16. For knob/vib one text covers a range, and 17, 56 and 102 are where a new
  // range begins.
  const Case cases[] = {{"tune", 0, "-64"},
                        {"deviceId", 0, "1"},
                        {"deviceId", 15, "16"},
                        {"deviceId", 16, "Omni"},
                        {"channel", 0, "1"},
                        {"channel", 15, "16"},
                        {"part/number", 63, "<none>"},
                        {"part/number", 64, "Single"},
                        {"part/number", 0, "Part 1"},
                        {"midi/dump/send", 3, "Multi"},
                        {"midi/dump/rcv", 4, "Force To Edit"},
                        {"knob/vib", 16, "Off"},
                        {"knob/vib", 17, "Short"},
                        {"knob/vib", 56, "Long"},
                        {"knob/vib", 102, "On"},
                        {"knob/1/global", 86, "Analog Boost Tune"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.value));
    EXPECT_EQ(zv::testing::shown(zv::testing::parmIn(VA::virusAGlobalParms(), std::string(c.path)).span, c.value), c.text);
  }
  EXPECT_EQ(zv::testing::parmIn(VA::virusAGlobalParms(), "part/number").span.range().hi, 64);
}

TEST(VirusAGlobal, EditsSendTheByteOrNothing) {
  FakeEditor editor;
  // The device in a sent header comes from this global patch and not from the body: body starts
  // with deviceId 16, yet the messages below carry 02.
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 2}});
  Bytes body = globalTruss().core.initBodyData;
  struct Case {
    std::string_view path;
    int value;
    int sent;
  };
  // knob/vib goes out as the number of its range: 16 sends 0, 17 to 55 send 1, 56 to 101 send 2,
  // and 102 to 127 send 3. contrast and channel go out unchanged.
  const Case cases[] = {{"knob/vib", 16, 0},  {"knob/vib", 17, 1},  {"knob/vib", 55, 1},    {"knob/vib", 56, 2}, {"knob/vib", 101, 2},
                        {"knob/vib", 102, 3}, {"knob/vib", 127, 3}, {"contrast", 100, 100}, {"channel", 5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.value));
    globalTruss().setValue(body, p(c.path), c.value);
    const Parm* parm = globalTruss().parm(p(c.path));
    const Bytes expected{
        0xF0, 0x00, 0x20, 0x33, 0x01, 0x02, 0x72, 0x00, static_cast<std::uint8_t>(*parm->b), static_cast<std::uint8_t>(c.sent), 0xF7};
    EXPECT_EQ(sentHex(PatchChange::paramsChange(SynthPathInts{{p(c.path), c.value}}), body, editor),
              (std::vector<std::string>{hexString(expected) + " +10"}));
  }
  // The new device id goes out with what is sent next, not on its own.
  globalTruss().setValue(body, p("deviceId"), 5);
  EXPECT_TRUE(sentHex(PatchChange::paramsChange(SynthPathInts{{p("deviceId"), 5}}), body, editor).empty());
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 5}});
  const auto next = sentHex(PatchChange::paramsChange(SynthPathInts{{p("contrast"), 3}}), body, editor);
  ASSERT_EQ(next.size(), 1u);
  // A byte takes three characters in the text, so byte 5, the device, starts at 15.
  EXPECT_EQ(next[0].substr(15, 2), "05");

  SynthPathInts eight;
  for (const char* path : {"contrast", "channel", "tune", "thru", "knob/mode", "knob/sens", "input/level", "multi/pgm"})
    eight.set(p(path), 1);
  // Eight parms changed at once go out as one whole dump instead of eight messages. Their values
  // are not put in body, since just the header and the length are checked.
  const auto whole = sentHex(PatchChange::paramsChange(eight), body, editor);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].substr(0, 26), "F0 00 20 33 01 05 12 01 66");
  // 267 bytes make 267 * 3 - 1 = 800 characters, and the pause text " +10" adds 4.
  EXPECT_EQ(whole[0].size(), 267u * 3 - 1 + 4);
}

TEST(VirusAGlobal, PageAndKnobModeRules) {
  const auto* page = VA::virusAGlobalController().get<PatchController::Patch>();
  ASSERT_TRUE(page);
  std::vector<std::string> ids;
  std::vector<SynthPath> paths;
  for (const auto& builder : page->builders) {
    const auto* panel = builder.get<PatchControllerBuilder::Panel>();
    ASSERT_TRUE(panel);
    ids.push_back(panel->id);
    for (const auto& row : panel->items) {
      for (const auto& item : row.items) {
        if (const auto* basic = item.get<PatchControllerPanelItem::Basic>(); basic && basic->path) paths.push_back(*basic->path);
      }
    }
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"midi", "knob", "system"}));
  // The truss has 32 parms; the two named in the next loop must have no control here.
  EXPECT_EQ(paths.size(), 30u);
  for (const char* hidden : {"midi/dump/send", "part/number"}) EXPECT_EQ(std::count(paths.begin(), paths.end(), p(hidden)), 0) << hidden;

  const auto& effects = VA::virusGlobalKnobEffects();
  ASSERT_EQ(effects.size(), 2u);
  // Answers one knob's effect for a given mode. sp::mode is spelled out because the parameter mode
  // hides the path name.
  const auto dims = [](const PatchControllerEffect& effect, int n, int mode) {
    return zv::testing::answer(effect, PageEffects::replaced(SynthPathInts{{{knob, i(n), sp::mode}, mode}}));
  };
  struct Case {
    int mode;
    bool globalDimmed, midiDimmed;
  };
  // Mode 0 dims both controls of a knob, 1 frees global and 2 frees midi.
  for (const Case c : {Case{0, true, true}, Case{1, false, true}, Case{2, true, false}}) {
    SCOPED_TRACE(c.mode);
    for (int n = 0; n < 2; ++n) {
      // Effect n belongs to knob n. The order counts too: global's change comes before midi's.
      EXPECT_EQ(dims(effects[static_cast<std::size_t>(n)], n, c.mode),
                (std::vector<std::string>{zv::testing::describe(PatchControllerAttrChange::dimItem(c.globalDimmed, {knob, i(n), global})),
                                          zv::testing::describe(PatchControllerAttrChange::dimItem(c.midiDimmed, {knob, i(n), midi}))}));
    }
  }
}

}  // namespace VirusAGlobalTests
