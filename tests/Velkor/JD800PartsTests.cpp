/*
 * Checks how the JD-800's parts and a part's voice are laid out in memory and carried in sysex
 * files. Random but repeatable bodies are written to a file and read back, once as the truss
 * itself slices them and once with a message for each block, and both forms must give the same
 * body. The file sizes follow from the layout: each message adds 10 bytes around its data, five in
 * front, three of address, a checksum and the closing F7. The last test reads a whole voice,
 * effects included, through the part voice's truss.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JD800/JD800.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800PartsTests {

using namespace zv;
using namespace Velkor::JD800;

using zv::testing::concat;

namespace {

using zv::testing::seeded;

/// Every block of a map filled with random values inside their spans, and its spare bytes
/// with a marker.
MultiBody seededMulti(const BlockMap& map, std::uint32_t seed) {
  MultiBody body;
  // The draws below take no generator of their own; this local must outlive the loop so that they
  // come from the seeded source and a failure can be repeated.
  ScopedRandomSource source(seeded(seed));
  for (const auto& entry : map) {
    const auto& truss = *entry.werk.truss();
    Bytes bytes = truss.blankBody();
    // Values are drawn parameter by parameter, since randomize() on a part's truss returns
    // nothing, as RandomizingLeavesTheMixAlone checks. Bytes that belong to no parameter keep what
    // blankBody gave them.
    for (const auto& [path, p] : truss.parms) truss.setValue(bytes, path, p.span.randomize());
    body[entry.path] = bytes;
  }
  return body;
}

/// Each block of the body as its own data-set message at the object's start plus its offset.
Bytes perBlock(const MultiWerkRef& werk, const MultiBody& body) {
  MidiMessages messages;
  for (const auto& entry : werk->map()) {
    // 16 is the device number, 0x10 in the message. Entry addresses are relative, so the object's
    // start has to be added to each.
    for (auto& m : entry.werk.sysexDataFn()(body.at(entry.path), 16, werk->start() + entry.address)) messages.push_back(m);
  }
  return concat(messages);
}

}  // namespace

TEST(JD800Parts, FivePartsAndTheSpecialPart) {
  const auto& werk = *partsWerk();
  ASSERT_EQ(werk.map().size(), 6u);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(werk.map()[n].path, (SynthPath{sp::part, sp::i(n)}));
    EXPECT_EQ(werk.map()[n].address.intValue(), 6 * n);
    EXPECT_EQ(werk.map()[n].werk.size().intValue(), 6);
  }
  EXPECT_EQ(werk.map()[5].path, (SynthPath{sp::part, sp::i(5)}));
  // Five parts of 6 bytes end at 30, which is 0x1E; the special part's 4 bytes bring the whole to
  // 34.
  EXPECT_EQ(werk.map()[5].address, VelkorAddress(0x1E));
  EXPECT_EQ(werk.map()[5].werk.size().intValue(), 4);
  EXPECT_EQ(werk.start(), VelkorAddress(0x30000));
  EXPECT_EQ(werk.size().intValue(), 34);

  const auto& truss = *werk.truss();
  const auto pan = truss.parm({sp::part, sp::i(1), sp::pan});
  ASSERT_TRUE(pan);
  // The shown value is the stored one plus dispOff, here -30: 0 shows as -30, 30 as 0 and 60 as
  // 30.
  for (const auto& [stored, shown] : {std::pair{0, -30}, {30, 0}, {60, 30}}) EXPECT_EQ(stored + pan->span.dispOff(), shown);
  for (const int n : {0, 5}) {
    const auto chan = truss.parm({sp::part, sp::i(n), sp::channel});
    ASSERT_TRUE(chan) << n;
    EXPECT_EQ(chan->span.options().at(0), "1");
    EXPECT_EQ(chan->span.options().at(15), "16");
    EXPECT_EQ(chan->span.options().at(16), "Off");
  }
  // b counts from the start of the part's own block, not of the whole object: part 3 begins at 18,
  // yet its effect mode is at 4.
  EXPECT_EQ(truss.parm({sp::part, sp::i(3), sp::fx, sp::mode})->b, 4);
  EXPECT_EQ(truss.parm({sp::part, sp::i(3), sp::out})->b, 3);
  EXPECT_FALSE(truss.parm({sp::part, sp::i(5), sp::pan}));
}

TEST(JD800Parts, OneMessageOrOnePerBlock) {
  const auto& truss = *partsWerk()->truss();
  MultiBody body = seededMulti(partsMap(), 5);
  // The special part's last byte belongs to no parameter; it travels as it came.
  body[{sp::part, sp::i(5)}][3] = 0x55;

  const Bytes file = truss.fileData(body);
  // 34 data bytes and one frame of 10.
  ASSERT_EQ(file.size(), 44u);
  EXPECT_EQ(SysexParser::midiMessages(file).size(), 1u);
  EXPECT_EQ(truss.bodyData(file), body);

  const Bytes blocks = perBlock(partsWerk(), body);
  // The same 34 bytes in six messages: 34 + 6 * 10 = 94.
  ASSERT_EQ(blocks.size(), 94u);
  EXPECT_EQ(truss.bodyData(blocks), body);

  for (const int size : {44, 94}) EXPECT_TRUE(truss.isValidSize(size)) << size;
  // 34 is the data without any frame; the others miss a valid size by one.
  for (const int size : {34, 43, 45, 93, 95}) EXPECT_FALSE(truss.isValidSize(size)) << size;
}

TEST(JD800Parts, RandomizingLeavesTheMixAlone) {
  for (const auto* werk : {&partWerk(), &specialPartWerk(), &specialSetupCommonWerk(), &specialSetupKeyWerk()}) {
    EXPECT_TRUE((*werk)->truss()->randomize().empty()) << (*werk)->truss()->displayId();
  }
  // The voice's blocks still draw their values.
  EXPECT_FALSE(voiceToneWerk()->truss()->randomize().empty());
}

TEST(JD800PartVoice, CommonAndFourTonesBackToBack) {
  const auto& werk = *voicePartWerk();
  ASSERT_EQ(werk.map().size(), 5u);
  EXPECT_EQ(werk.map()[0].path, SynthPath{sp::common});
  // The common block takes 50 bytes and each tone 72, so the tones start at 50, 122, 194 and 266,
  // and the last ends at 338.
  const int toneOffsets[] = {50, 122, 194, 266};
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(werk.map()[n + 1].path, (SynthPath{sp::tone, sp::i(n)}));
    EXPECT_EQ(werk.map()[n + 1].address.intValue(), toneOffsets[n]);
  }
  EXPECT_EQ(werk.size().intValue(), 338);
  EXPECT_EQ(werk.start(), VelkorAddress(0x1000));

  const auto& truss = *werk.truss();
  const MultiBody body = seededMulti(voicePartMap(), 9);
  const Bytes file = truss.fileData(body);
  // Data is cut into slices of at most 256 bytes: 338 = 256 + 82, so two messages and 338 + 20 =
  // 358.
  ASSERT_EQ(file.size(), 358u);
  EXPECT_EQ(SysexParser::midiMessages(file).size(), 2u);
  EXPECT_EQ(truss.bodyData(file), body);
  const Bytes blocks = perBlock(voicePartWerk(), body);
  // Five blocks, five frames: 338 + 50 = 388.
  ASSERT_EQ(blocks.size(), 388u);
  EXPECT_EQ(truss.bodyData(blocks), body);
  // 394 and 404 are a whole voice of 384 bytes, in one message or in two slices.
  for (const int size : {358, 388, 394, 404}) EXPECT_TRUE(truss.isValidSize(size)) << size;
  // 338 and 384 are bare data without frames, and 444 is a whole voice sent as six separate
  // blocks, 384 + 60, which is not accepted here.
  for (const int size : {338, 357, 384, 444}) EXPECT_FALSE(truss.isValidSize(size)) << size;
}

TEST(JD800PartVoice, AWholeVoiceLosesOnlyItsEffects) {
  // A voice with its effects between the common block and the tones, as a voice file holds it.
  MultiBody voice;
  ScopedRandomSource source(seeded(13));
  for (const auto& entry : voiceMap()) {
    const auto& truss = *entry.werk.truss();
    Bytes bytes = truss.blankBody();
    for (const auto& [path, p] : truss.parms) truss.setValue(bytes, path, p.span.randomize());
    voice[entry.path] = bytes;
  }
  const Bytes sliced = voiceWerk()->truss()->fileData(voice);
  ASSERT_EQ(sliced.size(), 404u);
  Bytes image;
  for (const auto& entry : voiceMap()) image.insert(image.end(), voice.at(entry.path).begin(), voice.at(entry.path).end());
  // One message with all 384 bytes, at address 0 although the part voice starts at 0x1000: reading
  // must not depend on the file carrying the part's own address.
  const Bytes whole = sysexWerk().sysexMsg(16, VelkorAddress(0), image).bytes();
  ASSERT_EQ(whole.size(), 394u);

  const auto& truss = *voicePartWerk()->truss();
  for (const Bytes& file : {sliced, whole}) {
    const MultiBody part = truss.bodyData(file);
    ASSERT_EQ(part.size(), 5u) << file.size();
    EXPECT_EQ(part.at({sp::common}), voice.at({sp::common})) << file.size();
    // The effects take 384 - 338 = 46 bytes, so in these files tone 0 starts at 96 instead of 50.
    // Reading them at the part voice's own offsets would fill the tones with the wrong bytes.
    for (int n = 0; n < 4; ++n) EXPECT_EQ(part.at({sp::tone, sp::i(n)}), voice.at({sp::tone, sp::i(n)})) << file.size() << " tone " << n;
  }

  // So the initial part voice is the initial voice without its effects.
  const MultiBody initPart = truss.core.initBodyData;
  // A copy, so that erasing the effects leaves the truss's own initial body alone.
  MultiBody initVoice = voiceWerk()->truss()->core.initBodyData;
  initVoice.erase({sp::fx});
  EXPECT_EQ(initPart, initVoice);
}

}  // namespace JD800PartsTests
