/*
 * Checks the multi as stored and as sent: the 170-byte common part, the 34-byte extra part, the
 * two combined, and banks of sixteen. Bodies go through fileData to bytes and back through
 * bodyData, and must return unchanged. Edits are first written into a body and then turned into
 * MIDI commands, since the messages take their values from that body. A few changes go out as
 * short parameter messages, while a rename or many changes at once go out as whole dumps. A full
 * multi is always the common dump followed by the extra dump.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/TG77/TG77Multi.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77MultiTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG77;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& commonTruss() { return *Multi::Common::patchTruss(); }
const SinglePatchTruss& extraTruss() { return *Multi::Extra::patchTruss(); }
const MultiPatchTruss& multiTruss() { return *Multi::patchTruss(); }

FakeEditor deviceOne() {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 1}});
  return editor;
}

// Two parallel lists: pauses[k] is the wait in seconds that goes with messages[k].
struct Sent {
  std::vector<Bytes> messages;
  std::vector<double> pauses;
};

// No command gives empty lists, so a test sees a wrong count. A command that is not a SendMulti
// makes std::get throw.
Sent sentOf(const std::optional<RxMidi::Command>& command) {
  Sent out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.messages.push_back(m.bytes());
    out.pauses.push_back(pause);
  }
  return out;
}

/// A body whose bytes tell them apart (all below 0x80).
Bytes patterned(std::size_t count, int seed) {
  // Steps of 7 modulo 128 repeat only after 128 bytes, so a shifted body is noticed. Seed 1 gives
  // 3, 10, 17 and so on; another seed moves every byte by a multiple of 3.
  Bytes body(count);
  for (std::size_t k = 0; k < count; ++k) body[k] = static_cast<std::uint8_t>((k * 7 + static_cast<std::size_t>(seed) * 3) & 0x7F);
  return body;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST(TG77Multi, CommonDump) {
  EXPECT_EQ(commonTruss().displayId(), "Multi");
  const Bytes file = commonTruss().fileData(Bytes(170, 0));
  // The framing adds 34 bytes to the 170: six in front, 26 of header, zeros and location, then the
  // checksum and F7. The count covers 26 + 170 = 196, written 0x01 0x44.
  ASSERT_EQ(file.size(), 204u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{0xF0, 0x43, 0x0F, 0x7A, 0x01, 0x44}));
  EXPECT_EQ(Bytes(file.begin() + 6, file.begin() + 16), text("LM  8101MU"));
  EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 30), Bytes(14, 0));
  EXPECT_EQ(file[30], 0x7F);
  EXPECT_EQ(file[31], 0x00);
  // With a zero body the sum is the ten header characters, 581, plus 0x7F, which is 708. Its low
  // seven bits are 68, and 128 - 68 = 60 = 0x3C.
  EXPECT_EQ(file[202], 0x3C);
  EXPECT_EQ(file[203], 0xF7);

  // The initial multi and a patterned one (unnamed bytes 19 and 49-57 included) come back.
  const Bytes& init = commonTruss().core.initBodyData;
  ASSERT_EQ(init.size(), 170u);
  EXPECT_EQ(commonTruss().getName(init), "Init Multi");
  EXPECT_EQ(commonTruss().bodyData(commonTruss().fileData(init)), init);
  const Bytes body = patterned(170, 1);
  EXPECT_EQ(commonTruss().bodyData(commonTruss().fileData(body)), body);

  Bytes named(170, 0);
  commonTruss().setName(named, "A name of twenty-five ch");
  // The 24 characters are cut to the 19 that fit, and the byte after them stays untouched.
  EXPECT_EQ(commonTruss().getName(named), "A name of twenty-fi");
  EXPECT_EQ(named[19], 0x00);
}

TEST(TG77Multi, CommonParameters) {
  const auto& parms = Multi::Common::parms();
  // There are 29 effect parameters (mode, 2 * 7 chorus, 2 * 6 reverb, 2 mix) and then 10 for each
  // of 16 parts: 29 + 160 = 189. The last one is therefore at index 188.
  ASSERT_EQ(parms.size(), 189u);
  EXPECT_EQ(parms[0].path, (SynthPath{fx, mode}));
  EXPECT_EQ(parms[1].path, (SynthPath{fx, chorus, i(0), type}));
  EXPECT_EQ(parms[8].path, (SynthPath{fx, chorus, i(1), type}));
  EXPECT_EQ(parms[15].path, (SynthPath{fx, reverb, i(0), type}));
  EXPECT_EQ(parms[27].path, (SynthPath{fx, mix, i(0)}));
  EXPECT_EQ(parms[29].path, (SynthPath{i(0), on}));
  EXPECT_EQ(parms[38].path, (SynthPath{i(0), pan}));
  EXPECT_EQ(parms[188].path, (SynthPath{i(15), pan}));

  struct Case {
    SynthPath path;
    int b;
    int p;
    int element;
  };
  // Effect bytes start at body byte 20, so the element is b - 20. Part n starts at 58 + 7 * n and
  // carries its number in the low byte of p: volume of part 3 is 58 + 21 + 3 = 82, with p 0x0103
  // and element 3.
  const Case cases[] = {
      {{fx, mode}, 20, 0x0800, 0},
      {{fx, chorus, i(1), type}, 28, 0x0800, 8},
      {{fx, chorus, i(1), param, i(3)}, 34, 0x0800, 14},
      {{fx, reverb, i(0), balance}, 36, 0x0800, 16},
      {{fx, reverb, i(1), param, i(2)}, 46, 0x0800, 26},
      {{fx, mix, i(1)}, 48, 0x0800, 28},
      {{i(3), volume}, 82, 0x0103, 3},
      {{i(15), pan}, 169, 0x010F, 6},
      {{i(5), voice, number}, 95, 0x0105, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm* parm = commonTruss().parm(c.path);
    ASSERT_NE(parm, nullptr);
    EXPECT_EQ(parm->b, c.b);
    EXPECT_EQ(parm->p, c.p);
    EXPECT_EQ(parm->extra.at(0), c.element);
  }

  const auto& fineSpan = commonTruss().parm({i(2), fine})->span;
  // Raw 0 to 127 is shown as -64 to 63.
  EXPECT_EQ(fineSpan.dispOff(), -64);
  EXPECT_EQ(fineSpan.range().hi, 127);
  EXPECT_EQ(commonTruss().parm({i(2), voice, bank})->span.options().at(3), "Card");
  EXPECT_EQ(commonTruss().parm({i(2), out, sp::select})->span.options().at(8), "8");
  EXPECT_EQ(commonTruss().parm({fx, reverb, i(0), type})->span.options().size(), 41u);

  // The four fields of a part's first byte share it.
  Bytes body(170, 0);
  commonTruss().setValue(body, {i(5), on}, 1);
  commonTruss().setValue(body, {i(5), out, sp::select}, 8);
  commonTruss().setValue(body, {i(5), out, i(1)}, 1);
  // The two flags that were set give 0x40 and 0x02, and select 8 gives 0x20. Each write has to
  // keep the bits of the earlier ones.
  EXPECT_EQ(body[93], 0x62);
  EXPECT_EQ(commonTruss().getValue(body, {i(5), out, i(0)}), 0);
  EXPECT_EQ(commonTruss().getValue(body, {i(5), out, sp::select}), 8);
}

TEST(TG77Multi, CommonEdits) {
  const FakeEditor editor = deviceOne();
  // Writes the values into the body before building the command, because the message reads its
  // bytes from there. The body is passed by reference, so edits add up from one call to the next.
  const auto sent = [&](Bytes& body, const SynthPathInts& values) {
    for (const auto& [path, v] : values) commonTruss().setValue(body, path, v);
    return sentOf(midiCommand(Multi::Common::patchTransform(), PatchChange::paramsChange(values), SysexBodyData::single(body),
                              commonTruss(), editor));
  };
  Bytes body(170, 0);
  const auto volume = sent(body, SynthPathInts{{{i(3), sp::volume}, 100}});
  ASSERT_EQ(volume.messages.size(), 1u);
  // After F0 43 10 34 come p (01 03), the element (00 03) and the value 100 (00 64).
  EXPECT_EQ(volume.messages[0], (Bytes{0xF0, 0x43, 0x10, 0x34, 0x01, 0x03, 0x00, 0x03, 0x00, 0x64, 0xF7}));
  EXPECT_DOUBLE_EQ(volume.pauses[0], 0.01);

  // Each of a part's bit fields sends the whole byte.
  sent(body, SynthPathInts{{{i(5), on}, 1}, {{i(5), out, sp::select}, 8}, {{i(5), out, i(1)}, 1}});
  for (const SynthPath& field : {SynthPath{i(5), on}, SynthPath{i(5), out, sp::select}, SynthPath{i(5), out, i(0)}, SynthPath{i(5), out, i(1)}}) {
    SCOPED_TRACE(field.stringPath());
    // Sends the field's current value again, so the body does not change and the four fields must
    // give the same message.
    const auto s = sent(body, SynthPathInts{{field, *commonTruss().getValue(body, field)}});
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(Bytes(s.messages[0].begin() + 4, s.messages[0].end()), (Bytes{0x01, 0x05, 0x00, 0x00, 0x00, 0x62, 0xF7}));
  }

  // A rename and eight changes at once send the edit-buffer dump.
  const auto renamed = sentOf(midiCommand(Multi::Common::patchTransform(), PatchChange::nameChange({}, "Other"), SysexBodyData::single(body),
                                          commonTruss(), editor));
  ASSERT_EQ(renamed.messages.size(), 1u);
  EXPECT_EQ(renamed.messages[0].size(), 204u);
  // The dump for the editor carries its device number, 0x00 here, where a file has 0x0F.
  EXPECT_EQ(renamed.messages[0][2], 0x00);
  SynthPathInts eight;
  // Spelled sp::volume because the result named volume above hides the path segment.
  for (int p = 0; p < 8; ++p) eight.set({i(p), sp::volume}, 90);
  EXPECT_EQ(sent(body, eight).messages.size(), 1u);
  EXPECT_EQ(sent(body, eight).messages[0].size(), 204u);
}

TEST(TG77Multi, Extra) {
  EXPECT_EQ(extraTruss().displayId(), "Multi Extra");
  const Bytes file = extraTruss().fileData(Bytes(34, 0));
  ASSERT_EQ(file.size(), 68u);
  // The count is 26 + 34 = 60, or 0x3C, and the file is 34 framing bytes longer than its body.
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{0xF0, 0x43, 0x0F, 0x7A, 0x00, 0x3C}));
  EXPECT_EQ(Bytes(file.begin() + 6, file.begin() + 16), text("LM  8104MU"));
  // The header sums to 584, three more than the common one; with 0x7F that is 711, whose low seven
  // bits are 71, and 128 - 71 = 57 = 0x39.
  EXPECT_EQ(file[66], 0x39);

  const auto& parms = Multi::Extra::parms();
  // One mode and two values for each of 16 parts make 33 parameters for 34 bytes; byte 1 has none.
  ASSERT_EQ(parms.size(), 33u);
  EXPECT_EQ(parms[0].path, SynthPath{mode});
  EXPECT_EQ(parms[1].path, (SynthPath{i(0), fm}));
  EXPECT_EQ(parms[2].path, (SynthPath{i(0), wave}));
  struct Case {
    SynthPath path;
    int b;
  };
  // The list goes part by part, but the body keeps the kinds apart: fm of part n is byte 2 + n and
  // wave is byte 18 + n. Here p is the same throughout and the element equals the body offset.
  for (const Case& c : {Case{{mode}, 0}, Case{{i(5), fm}, 7}, Case{{i(5), wave}, 23}, Case{{i(15), wave}, 33}}) {
    const Parm* parm = extraTruss().parm(c.path);
    ASSERT_NE(parm, nullptr);
    EXPECT_EQ(parm->b, c.b);
    EXPECT_EQ(parm->p, 0x0C00);
    EXPECT_EQ(parm->extra.at(0), c.b);
  }
  EXPECT_EQ(extraTruss().parm({mode})->span.options().at(1), "Static");

  Bytes body = patterned(34, 2);
  EXPECT_EQ(extraTruss().bodyData(extraTruss().fileData(body)), body);
  // The extra part holds no name, so the result is empty rather than a blank string.
  EXPECT_FALSE(extraTruss().getName(body));
}

TEST(TG77Multi, BothParts) {
  const MultiBody body{{{common}, patterned(170, 3)}, {{extra}, patterned(34, 4)}};
  const Bytes file = multiTruss().fileData(body);
  ASSERT_EQ(file.size(), 272u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].bytes().size(), 204u);
  EXPECT_EQ(messages[1].bytes().size(), 68u);
  EXPECT_EQ(multiTruss().bodyData(file), body);

  EXPECT_TRUE(multiTruss().isValidSize(204));
  EXPECT_TRUE(multiTruss().isValidSize(272));
  EXPECT_FALSE(multiTruss().isValidSize(250));
  const Bytes commonDump(file.begin(), file.begin() + 204);
  EXPECT_TRUE(multiTruss().isValidFileData(commonDump));
  // A common dump alone can be loaded from a file, but a fetch has to go on until the extra dump
  // has arrived too.
  EXPECT_FALSE(multiTruss().isCompleteFetch(commonDump));
  EXPECT_TRUE(multiTruss().isCompleteFetch(file));
  // Of those lengths, bytes that are not the two dumps are no multi.
  EXPECT_FALSE(multiTruss().isValidFileData(Bytes(204, 0)));
  EXPECT_FALSE(multiTruss().isCompleteFetch(Bytes(272, 0)));

  // A multi common file alone: the extra part is its initial body, all zeros.
  const Bytes commonFile = commonTruss().fileData(body.at({common}));
  const MultiBody parsed = multiTruss().bodyData(commonFile);
  EXPECT_EQ(parsed.at({common}), body.at({common}));
  EXPECT_EQ(parsed.at({extra}), Bytes(34, 0));
  // Saving writes both dumps even if the body was read from a common file alone.
  EXPECT_EQ(multiTruss().fileData(parsed).size(), 272u);

  // The name is the common part's; a rename leaves the extra part alone.
  MultiBody renamed = body;
  multiTruss().setName(renamed, "Renamed");
  EXPECT_EQ(multiTruss().getName(renamed), "Renamed");
  EXPECT_EQ(renamed.at({extra}), body.at({extra}));
  EXPECT_NE(renamed.at({common}), body.at({common}));

  // The initial multi holds both parts as the generator wrote them.
  const MultiBody& init = multiTruss().core.initBodyData;
  EXPECT_EQ(multiTruss().getName(init), "Init Multi");
  // The extra part here has a value of 2, so the multi's initial body is not the zeros that fill a
  // missing extra part above.
  EXPECT_EQ(multiTruss().getValue(init, {extra, i(3), wave}), 2);
}

TEST(TG77Multi, PartEditsAndSends) {
  const FakeEditor editor = deviceOne();
  MultiBody body{{{common}, Bytes(170, 0)}, {{extra}, Bytes(34, 0)}};
  // Paths start with the part they belong to, common or extra; that first segment selects the body
  // and does not show up in the message.
  const auto sent = [&](const SynthPath& path, int v) {
    multiTruss().setValue(body, path, v);
    return sentOf(midiCommand(Multi::patchTransform(), PatchChange::paramsChange(SynthPathInts{{path, v}}), SysexBodyData::multi(body),
                              multiTruss(), editor));
  };
  const auto volume = sent({common, i(3), sp::volume}, 100);
  ASSERT_EQ(volume.messages.size(), 1u);
  EXPECT_EQ(volume.messages[0], (Bytes{0xF0, 0x43, 0x10, 0x34, 0x01, 0x03, 0x00, 0x03, 0x00, 0x64, 0xF7}));
  const auto fmMax = sent({extra, i(5), fm}, 4);
  ASSERT_EQ(fmMax.messages.size(), 1u);
  // The element 7 is 2 + 5, the byte of fm for part 5, and the value 4 follows it.
  EXPECT_EQ(fmMax.messages[0], (Bytes{0xF0, 0x43, 0x10, 0x34, 0x0C, 0x00, 0x00, 0x07, 0x00, 0x04, 0xF7}));
  const auto wave = sent({extra, i(5), sp::wave}, 9);
  // Byte 7 is the low byte of the element: 18 + 5 = 23.
  EXPECT_EQ(wave.messages.at(0)[7], 23);
  const auto mode = sent({extra, sp::mode}, 1);
  EXPECT_EQ(mode.messages.at(0)[7], 0);

  const auto whole = sentOf(midiCommand(Multi::patchTransform(), PatchChange::push(), SysexBodyData::multi(body),
                                        multiTruss(), editor));
  // A push sends the two parts as separate messages, common first.
  ASSERT_EQ(whole.messages.size(), 2u);
  EXPECT_EQ(whole.messages[0].size(), 204u);
  EXPECT_EQ(whole.messages[1].size(), 68u);
  EXPECT_EQ(Multi::patchTransform().throttle(), 30);
}

TEST(TG77Multi, Banks) {
  // The SY77 bank: 16 common dumps, entry n to memory 00 n.
  BankBody commons;
  // The slot number is the seed, so no two slots are equal and a swapped pair fails the
  // comparison.
  for (int n = 0; n < 16; ++n) commons.push_back(patterned(170, n));
  const auto& commonBank = *Multi::Common::bankTruss();
  const Bytes commonFile = commonBank.fileData(commons);
  // Sixteen dumps of 204 bytes, placed one after another.
  ASSERT_EQ(commonFile.size(), 3264u);
  const auto commonMessages = SysexParser::midiMessages(commonFile);
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(commonMessages[static_cast<std::size_t>(n)].bytes()[30], 0x00);
    EXPECT_EQ(commonMessages[static_cast<std::size_t>(n)].bytes()[31], n);
  }
  EXPECT_EQ(commonBank.bodyData(commonFile), commons);

  // The slot is the memory number's low four bits, whatever order the dumps come in.
  Bytes moved = commonTruss().fileData(commons[9]);
  // 0x13 & 0x0F = 3, so the dump written for slot 0 of this test file lands in slot 3. The
  // checksum is not recomputed, and the dump is read all the same.
  moved[31] = 0x13;
  const BankBody oneSlot = commonBank.fromMidiFn.call(SysexParser::midiMessages(moved));
  EXPECT_EQ(oneSlot.at(3), commons[9]);

  BankBody extras;
  for (int n = 0; n < 16; ++n) extras.push_back(patterned(34, n + 20));
  EXPECT_EQ(Multi::Extra::bankTruss()->fileData(extras).size(), 1088u);

  // The TG77 bank: every common dump, then every extra dump.
  MultiBankBody multis;
  // Pairs common body n with extra body n, the pairing that reading must restore from two separate
  // runs of dumps.
  for (int n = 0; n < 16; ++n) multis.push_back(MultiBody{{{common}, commons[static_cast<std::size_t>(n)]}, {{extra}, extras[static_cast<std::size_t>(n)]}});
  const auto& bank = *Multi::bankTruss();
  const Bytes file = bank.fileData(multis);
  // 16 * 204 + 16 * 68 = 3264 + 1088 = 4352.
  ASSERT_EQ(file.size(), 4352u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 32u);
  EXPECT_EQ(messages[15].bytes().size(), 204u);
  EXPECT_EQ(messages[16].bytes().size(), 68u);
  // Numbering starts again at 0 with the extra dumps; the header tells the two runs apart.
  EXPECT_EQ(messages[16].bytes()[31], 0);
  EXPECT_EQ(messages[31].bytes()[31], 15);
  EXPECT_EQ(bank.bodyData(file), multis);
  EXPECT_EQ(bank.fileDataCount(), 4352);

  // A changed slot goes out as both of its dumps.
  const FakeEditor editor = deviceOne();
  SysexBodyData::Bank entries;
  for (const auto& m : multis) entries.push_back(SysexBodyData::multi(m));
  const auto changed = sentOf(midiCommand(Multi::bankTransform(), BankChange::patchChange({{7, std::make_shared<zv::testing::FakePatch>()}}),
                                          SysexBodyData::bank(entries), editor));
  ASSERT_EQ(changed.messages.size(), 2u);
  EXPECT_EQ(changed.messages[0].size(), 204u);
  EXPECT_EQ(changed.messages[1].size(), 68u);
  // Both dumps of the slot name memory 00 07 and are each followed by a pause of 0.1 s.
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(changed.messages[k][30], 0x00);
    EXPECT_EQ(changed.messages[k][31], 0x07);
    EXPECT_DOUBLE_EQ(changed.pauses[k], 0.1);
  }
  EXPECT_EQ(changed.messages[0][2], 0x00);
}

}  // namespace TG77MultiTests
