// The Nord Lead 2 message frame: command bytes, the nibble-coded body, the device byte from the
// performance, and the requests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Mistrel/NordLead2/NordLead2.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace NordLead2SysexTests {

using namespace zv;
using namespace zv::sp;
namespace NL2 = Mistrel::NordLead2;
using zv::testing::FakeEditor;

namespace {

// Without an editor the frame is built as for a file, which leaves the device byte at 0.
std::string built(const ToMidiFn<Bytes>& fn, const Bytes& body, const AnySynthEditor* editor = nullptr) {
  return hexString(joinedBytes(fn.call(body, editor)));
}

/// The request a fetch of `path` sends first.
std::string requestOf(const FetchTransform& fetch, const AnySynthEditor& editor, const SynthPath& path) {
  // Failures come back as marker texts, so a mismatch prints which stage gave nothing: no steps
  // for the path, or steps without a request among them.
  const auto steps = fetchSteps(fetch, editor, path);
  if (!steps) return "<no steps>";
  for (const auto& step : *steps) {
    // Steps of other kinds are passed over, and the first request ends the search.
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) return hexString(r->message.bytes());
  }
  return "<no request>";
}

}  // namespace

TEST(NordLead2Sysex, BodyTravelsAsNibblesLowFirstBehindTheCommandBytes) {
  struct Case {
    int a, b;
    Bytes body;
    std::string expected;
  };
  // The two arguments follow the 04 as they are, while body bytes are split in two: 0xA5 becomes
  // 05 0A, and 0x62 as an argument stays 62. An empty body leaves a frame of seven bytes.
  const Case cases[] = {
      {0x00, 0x00, {}, "F0 33 00 04 00 00 F7"},
      {0x1E, 0x00, {}, "F0 33 00 04 1E 00 F7"},
      {0x00, 0x01, {0xA5}, "F0 33 00 04 00 01 05 0A F7"},
      {0x03, 0x62, {0x00, 0xFF}, "F0 33 00 04 03 62 00 00 0F 0F F7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(built(NL2::sysex(c.a, c.b), c.body), c.expected);
  }
}

TEST(NordLead2Sysex, DeviceByteIsThePerformancesDeviceId) {
  FakeEditor editor;
  // No performance: device 0, and no editor at all (a file) too.
  EXPECT_EQ(built(NL2::sysex(0, 2), {}, &editor), "F0 33 00 04 00 02 F7");
  EXPECT_EQ(built(NL2::sysex(0, 2), {}, nullptr), "F0 33 00 04 00 02 F7");
  // From here the stored id 3 replaces the 00 in the third byte, for data and for requests alike.
  editor.setPatch({perf}, SynthPathInts{{{deviceId}, 3}});
  EXPECT_EQ(built(NL2::sysex(0, 2), {0x12}, &editor), "F0 33 03 04 00 02 02 01 F7");
  editor.trusses[{patch, i(1)}] = NL2::Voice::patchTruss();
  EXPECT_EQ(requestOf(NL2::fetch({0x0A, 0x01}), editor, {patch, i(1)}), "F0 33 03 04 0A 01 F7");
}

TEST(NordLead2Sysex, SlotRequestsOfBothModels) {
  FakeEditor editor;
  editor.trusses[{patch, i(2)}] = NL2::Voice::patchTruss();
  // The models' requests differ only in the first command byte, 0A here and 0E below. The second
  // names the slot, and the device byte is 0 because this editor has no performance.
  EXPECT_EQ(requestOf(NL2::fetch({0x0A, 0x02}), editor, {patch, i(2)}), "F0 33 00 04 0A 02 F7");
  EXPECT_EQ(requestOf(NL2::fetch({0x0E, 0x02}), editor, {patch, i(2)}), "F0 33 00 04 0E 02 F7");
}

TEST(NordLead2Sysex, SlotLetters) { EXPECT_EQ(NL2::slotLetters(), (std::vector<std::string>{"A", "B", "C", "D"})); }

}  // namespace NordLead2SysexTests

namespace NordLead2SysexTests {

TEST(NordLead2Sysex, EachTrussTakesOnlyItsOwnMessages) {
  // Each file starts out as the truss's own initial data, so a refused copy is refused for the one
  // byte changed in it.
  const auto fileOf = [](const SysexTruss& truss) { return truss.fileData(truss.initSysexBodyData()); };
  const auto& voice = *NL2::Voice::patchTruss();
  const auto& perf = *NL2::Perf::patchTruss();
  const auto& kit = *NL2::PercKit::patchTruss();
  const auto& voices = *NL2::Voice::bankTruss();
  const auto& kits = *NL2::PercKit::bankTruss();
  // Another maker's 139-byte dump (F0 43 75 ...), and the instrument's voice from device 5 in a
  // bank's slot form.
  Bytes otherMaker = fileOf(voice);
  // Length and frame stay as they were, so only the maker's byte can tell this dump apart.
  otherMaker[1] = 0x43;
  Bytes fromBank = fileOf(voice);
  // Device and command byte may both vary for a single voice: a dump from device 5 with command 02
  // still has to be taken.
  fromBank[2] = 0x05;
  fromBank[4] = 0x02;
  Bytes perfOfOtherCommand = fileOf(perf);
  // A performance is stricter about its command byte: with 00 in place of 1E the file is refused,
  // though its length is right.
  perfOfOtherCommand[4] = 0x00;
  Bytes voicesWithAKit = fileOf(voices);
  // Messages of a voice bank are 139 bytes long, so the eighth starts at 139 * 7 = 973 and its
  // model byte is at 976. A single wrong message is enough to refuse the whole bank.
  voicesWithAKit[3 + 139 * 7] = 0x05;  // the model byte of the eighth message

  // The truss member is a reference, so rows call the real trusses through the base type and copy
  // none of them.
  const struct {
    const char* what;
    const SysexTruss& truss;
    Bytes file;
    bool taken;
  } cases[] = {
      {"voice: its own", voice, fileOf(voice), true},
      {"voice: a bank slot from another device", voice, fromBank, true},
      {"voice: another maker's dump", voice, otherMaker, false},
      {"voice: 139 bytes without sysex", voice, Bytes(139, 0x00), false},
      {"perf: its own", perf, fileOf(perf), true},
      {"perf: a data message of another command", perf, perfOfOtherCommand, false},
      {"perf: the Nord Lead 2X's", *Mistrel::NordLead2X::Perf::patchTruss(), fileOf(perf), true},
      {"kit: its own", kit, fileOf(kit), true},
      {"voice bank: its own", voices, fileOf(voices), true},
      {"voice bank: one message of another model", voices, voicesWithAKit, false},
      {"kit bank: its own", kits, fileOf(kits), true},
  };
  // The row's text is printed on failure, since the loop gives no other hint which file was judged
  // wrongly.
  for (const auto& c : cases) EXPECT_EQ(c.truss.isValidFileData(c.file), c.taken) << c.what;
}

}  // namespace NordLead2SysexTests
