/*
 * Checks how a single patch truss turns MIDI messages into a body of bytes and back, and how it
 * reads and writes parameter values and names inside that body. Small trusses built here isolate
 * one rule at a time, while the voice fixtures supply a full 155-byte body and its packed form of
 * 128 bytes. Values pass through the default packing or a parameter's own, and conversion between
 * two layouts pairs parameters by path. The random source and the console are replaced by scoped
 * objects, so their effect ends with the test that made them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace SinglePatchTrussTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::fixturePackedVoiceTruss;
using zv::testing::fixtureVoiceOptions;
using zv::testing::fixtureVoiceParms;
using zv::testing::fixtureVoiceTruss;

namespace {

// The body is the four bytes after the leading F0, and the writer wraps them again, so a file has
// 1 + 4 + 1 = 6 bytes.
SinglePatchTruss plainTruss(Parms parms, std::optional<NamePackIso> name = std::nullopt) {
  return SinglePatchTruss("plain", parms,
                          {.fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytes(1, 4)),
                           .toMidi = ToMidiFn<Bytes>::bt(ByteTransform::const_({0xF0}) + ByteTransform::ident() + ByteTransform::const_({0xF7})),
                           .name = std::move(name)});
}

// The process ID in the name keeps test runs at the same time from overwriting each other's files.
// The stream is a temporary, closed at the end of its statement, so the data is on file before the
// path is returned. Removing the file is left to the caller.
std::filesystem::path tempFile(const std::string& name, const Bytes& bytes) {
  auto path = std::filesystem::temp_directory_path() / ("zv-truss-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace

TEST(SinglePatchTruss, DerivedCoreValues) {
  const auto t = plainTruss({Parm::make("A", {level}, 0), Parm::make("B", {level}, 2)});
  // Without a name field the name count falls back to 32; the voice fixture below has a field and
  // gives 10.
  EXPECT_EQ(t.maxNameCount(), 32);
  EXPECT_FALSE(t.defaultName());
  EXPECT_EQ(t.fileDataCount(), 6);  // F0, four body bytes, F7
  EXPECT_TRUE(t.isValidSize(6));
  EXPECT_FALSE(t.isValidSize(5));
  EXPECT_TRUE(t.isValidFileData(Bytes(6, 0)));
  EXPECT_FALSE(t.isCompleteFetch(Bytes(7, 0)));
  EXPECT_EQ(t.parm({level})->label, "B");  // the later parameter on a path wins

  const auto& voice = *fixtureVoiceTruss();
  // The 155 body bytes plus eight bytes of framing.
  EXPECT_EQ(voice.fileDataCount(), 163);
  EXPECT_EQ(voice.maxNameCount(), 10);
  EXPECT_EQ(voice.core.initBodyData, Bytes(155, 0));
  EXPECT_EQ(voice.displayId(), "fixture-voice");
}

TEST(SinglePatchTruss, ValuesThroughDefaultAndOwnPacking) {
  // The value 15 belongs in the upper four bits of byte 1, so it is stored there as 0xF0.
  Parm field = Parm::make(std::nullopt, {mode}, 1, std::nullopt, IntRange{4, 7}, {}, std::nullopt, ParmSpan::max(15));
  // Positions in the split are relative to the parameter's byte 2. For 200 = 128 + 72, value bits
  // 0-6 (72 = 0x48) go to byte 2, and value bit 7 goes to bit 0 of byte 3 as 1.
  Parm split = Parm::make(std::nullopt, {fine}, 2, std::nullopt, std::nullopt, {},
                          PackIso::relSplit({PackIso::Bytter::b(0, std::nullopt, {0, 6}), PackIso::Bytter::b(1, IntRange{0, 0}, {7, 7})}));
  // The negative lower end of the span makes the byte signed: -16 is stored as 0xF0 and must not
  // be read back as 240.
  Parm signedByte = Parm::make(std::nullopt, {transpose}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::rng(IntRange{-64, 63}));
  const auto t = plainTruss({field, split, signedByte});
  Bytes body(4, 0);
  t.setValue(body, {mode}, 0x0F);
  t.setValue(body, {fine}, 200);
  t.setValue(body, {transpose}, -16);
  EXPECT_EQ(body, (Bytes{0xF0, 0xF0, 0x48, 0x01}));
  EXPECT_EQ(t.getValue(body, {mode}), 15);
  EXPECT_EQ(t.getValue(body, {fine}), 200);
  EXPECT_EQ(t.getValue(body, {transpose}), -16);
  // No parameter has this path, so reading gives nothing and writing leaves the body untouched.
  EXPECT_EQ(t.getValue(body, {level}), std::nullopt);
  const Bytes before = body;
  t.setValue(body, {level}, 3);
  EXPECT_EQ(body, before);
  EXPECT_EQ(t.allValues(body), (SynthPathInts{{{mode}, 15}, {{fine}, 200}, {{transpose}, -16}}));

  // Through the general form, and refusing bodies of another kind.
  SysexBodyData general = t.sysexBodyData(body);
  // Writing through the general form changes the body held inside it, in place.
  t.setValue(general, {mode}, 3);
  EXPECT_EQ(t.getValue(general, {mode}), 3);
  EXPECT_EQ(t.getValue(SysexBodyData::json({}), {mode}), std::nullopt);
}

TEST(SinglePatchTruss, DefaultPackingHelpers) {
  // A whole byte takes values from -128 to 255 and clamps the rest: 300 becomes 255 and -200
  // becomes -128, which is 0x80.
  EXPECT_EQ(SinglePatchTruss::defaultPackedByte(-1, 0x00, std::nullopt), 0xFF);
  EXPECT_EQ(SinglePatchTruss::defaultPackedByte(300, 0x00, std::nullopt), 0xFF);
  EXPECT_EQ(SinglePatchTruss::defaultPackedByte(-200, 0x00, std::nullopt), 0x80);
  // With a bit range, the bits outside it keep their old content: the low half stays 5 while the
  // high half becomes F.
  EXPECT_EQ(SinglePatchTruss::defaultPackedByte(0x0F, 0x05, IntRange{4, 7}), 0xF5);
  // The last argument asks for a signed reading: 0xF0 is 240 or 240 - 256 = -16, and its upper
  // four bits are 15 or 15 - 16 = -1.
  EXPECT_EQ(SinglePatchTruss::defaultUnpackedByte(0, std::nullopt, {0xF0}, false), 240);
  EXPECT_EQ(SinglePatchTruss::defaultUnpackedByte(0, std::nullopt, {0xF0}, true), -16);
  EXPECT_EQ(SinglePatchTruss::defaultUnpackedByte(0, IntRange{4, 7}, {0xF0}, false), 15);
  EXPECT_EQ(SinglePatchTruss::defaultUnpackedByte(0, IntRange{4, 7}, {0xF0}, true), -1);
  // Byte 1 lies past the end of a one-byte body, which gives no value and not 0.
  EXPECT_EQ(SinglePatchTruss::defaultUnpackedByte(1, std::nullopt, {0xF0}, false), std::nullopt);
}

TEST(SinglePatchTruss, Names) {
  const auto& voice = *fixtureVoiceTruss();
  Bytes body(155, 0);
  voice.setName(body, "E.PIANO 1");
  EXPECT_EQ(voice.getName(body), "E.PIANO 1");
  // A truss with one name field lists that name under the empty path.
  EXPECT_EQ(voice.allNames(body), (SynthPathMap<std::string>{{{}, "E.PIANO 1"}}));

  SinglePatchTrussOptions o = fixtureVoiceOptions();
  o.name.reset();
  // The ranges exclude their upper end, so each name has four characters, in bytes 0-3 and 4-7.
  o.names = SynthPathMap<NamePackIso>{{{part, i(0)}, NamePackIso::basic({0, 4})}, {{part, i(1)}, NamePackIso::basic({4, 8})}};
  o.namePath = {part, i(1)};
  const SinglePatchTruss multiName("names", {}, o);
  EXPECT_EQ(multiName.maxNameCount(), 4);
  multiName.setName(body, {}, "Main");  // the empty path means the name at the name path
  multiName.setName(body, {part, i(0)}, "Left");
  EXPECT_EQ(multiName.getName(body, {part, i(1)}), "Main");
  EXPECT_EQ(multiName.getName(body), "Main");
  // A path without a name field gives nothing, as does a truss with no name at all.
  EXPECT_EQ(multiName.getName(body, {part, i(7)}), std::nullopt);
  EXPECT_EQ(multiName.allNames(body).at({part, i(0)}), "Left");
  EXPECT_FALSE(plainTruss({}).getName(body));
}

TEST(SinglePatchTruss, Randomizers) {
  // Declared before the source that refers to it, so it is still alive when the source is taken
  // down. The draws run 0, 1, 2 and so on, each reduced to the bound asked for, which makes them
  // repeatable.
  std::uint32_t next = 0;
  ScopedRandomSource counting([&](std::uint32_t upper) { return next++ % upper; });
  const Parms parms{Parm::make(std::nullopt, {level}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(3)),
                    Parm::make(std::nullopt, {pan}, 1, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(3)),
                    Parm{.path = {tune}, .span = ParmSpan::max(3)}};
  SinglePatchTrussOptions o{.fromMidi = FromMidiFn<Bytes>::const_(Bytes(2, 0)), .toMidi = ToMidiFn<Bytes>::const_({})};
  EXPECT_EQ(SinglePatchTruss("r", parms, o).randomize().count(), 3u);  // parameters without a byte included

  // `all` draws the parameters first and then lays the function's values over them. 77 lies
  // outside pan's span of 0-3, so it can't be a random draw.
  o.randomize = Randomizer::all([] { return SynthPathInts{{{pan}, 77}}; });
  const auto all = SinglePatchTruss("r", parms, o).randomize();
  EXPECT_EQ(all[{pan}], 77);
  EXPECT_TRUE(all[{level}].has_value());
  // `custom` takes the function's values as the whole result, with no draws for the other
  // parameters.
  o.randomize = Randomizer::custom([] { return SynthPathInts{{{pan}, 77}}; });
  EXPECT_EQ(SinglePatchTruss("r", parms, o).randomize(), (SynthPathInts{{{pan}, 77}}));

  // A system block's device ID is where the instrument listens: Random leaves it as it is.
  Parms system = parms;
  // A fourth parameter, yet the count below stays at 3 because the device ID is left out of the
  // draw.
  system.push_back(Parm::make(std::nullopt, {deviceId}, 1, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(15)));
  o.randomize.reset();
  const auto drawn = SinglePatchTruss("r", system, o).randomize();
  EXPECT_EQ(drawn.count(), 3u);
  EXPECT_FALSE(drawn[{deviceId}].has_value());
  o.randomize = Randomizer::all([] { return SynthPathInts{{{pan}, 77}}; });
  EXPECT_FALSE(SinglePatchTruss("r", system, o).randomize()[{deviceId}].has_value());
}

TEST(SinglePatchTruss, CompactFormAndConversion) {
  const auto& packed = *fixturePackedVoiceTruss();
  const auto& voice = *fixtureVoiceTruss();
  EXPECT_EQ(packed.fileDataCount(), 128);
  EXPECT_EQ(packed.core.initBodyData, Bytes(128, 0));
  // A message shorter than the packed form is filled up with zeros to 128 bytes, so parameters
  // near the end can still be read.
  EXPECT_EQ(packed.fromMidiFn.call({MidiMessage::sysex(Bytes(100, 7))}), [] {
    Bytes b(100, 7);
    b.resize(128, 0);
    return b;
  }());
  EXPECT_EQ(packed.fileData(Bytes(3, 1)).size(), 128u);

  Bytes full(155, 0);
  voice.setValue(full, {op, i(2), detune}, 9);
  voice.setValue(full, {op, i(2), rate, scale}, 5);
  voice.setValue(full, {lfo, wave}, 4);
  voice.setName(full, "BRASS 1");
  // The second argument names the layout the bytes are in; the truss it is called on gives the
  // layout of the result.
  const Bytes compact = packed.parse(full, voice);
  // Operator 2 starts at 2 * 17 = 34, so this is byte 46. Detune fills the bits from 3 up and the
  // rate scale the bits below: 72 + 5 = 77.
  EXPECT_EQ(compact[2 * 17 + 12], (9 << 3) | 5);
  EXPECT_EQ(compact[116], 4 << 1);
  EXPECT_EQ(packed.getName(compact), "BRASS 1");
  EXPECT_EQ(voice.parse(compact, packed), full);
}

// Banks move their voices through plain fields when only the default packing is involved;
// that must give exactly what reading and writing each parameter gives, whatever the bytes.
TEST(SinglePatchTruss, FieldConversionMatchesParameterConversion) {
  auto at = [](SynthPath path, int b, std::optional<IntRange> bits, ParmSpan span = {}) {
    return Parm::make(std::nullopt, std::move(path), b, std::nullopt, bits, {}, std::nullopt, std::move(span));
  };
  // The source side gathers the awkward cases: signed values, a bit range running past bit 7, a
  // reversed range and a byte outside the four-byte body. The target list gives the same paths
  // other places and widths.
  const auto from = plainTruss({at({pan}, 0, std::nullopt, ParmSpan::rng(IntRange{-64, 63})),  // signed byte
                                at({level}, 1, IntRange{2, 5}, ParmSpan::rng(IntRange{-8, 7})),  // signed field
                                at({rate}, 1, IntRange{6, 9}),                                   // clamped to bit 7
                                at({depth}, 2, std::nullopt),                                    // wide value, narrow target
                                at({fine}, 3, IntRange{5, 2}),                                   // no bits at all
                                at({coarse}, 2, IntRange{0, 3}), at({detune}, 9, std::nullopt)});  // past the body
  const auto to = plainTruss({at({pan}, 3, IntRange{1, 7}), at({level}, 0, std::nullopt), at({rate}, 2, IntRange{0, 0}),
                              at({depth}, 1, IntRange{3, 5}), at({fine}, 0, IntRange{7, 7}), at({coarse}, 9, std::nullopt),
                              at({detune}, 2, std::nullopt)});
  const auto conversion = ParmConversion::between(from, to);
  // Equal counts show that the field form is in use for the whole conversion; with an empty list
  // the loop below would not exercise it.
  ASSERT_EQ(conversion.fields.size(), conversion.parms.size());
  // The fixed seed makes a failing round, named by `n`, come up again on the next run.
  std::mt19937 engine(3);
  for (int n = 0; n < 2000; ++n) {
    Bytes body(4), into(4);
    for (auto& b : body) b = static_cast<std::uint8_t>(engine());
    // The target starts with random bytes too, so a conversion that disturbs bits outside its
    // fields is caught.
    for (auto& b : into) b = static_cast<std::uint8_t>(engine());
    Bytes expected = into;
    // This reference result reads and writes parameter by parameter, in the conversion's own
    // order, since targets may overlap: level and fine both name byte 0. A source without a value
    // leaves the target as it was.
    for (const auto& [source, target] : conversion.parms) {
      if (auto v = from.valueOf(body, *source)) to.put(expected, *target, *v);
    }
    conversion.apply(body, into);
    ASSERT_EQ(into, expected) << n;
  }
  // Any packing of its own keeps the conversion on the parameters.
  EXPECT_TRUE(ParmConversion::between(from, SinglePatchTruss("own", {at({pan}, 0, std::nullopt)},
                                                                 {.fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytes(1, 4)),
                                                                  .toMidi = ToMidiFn<Bytes>::bt(ByteTransform::ident()),
                                                                  .pack = PackFn{[](Bytes&, const Parm&, int) {}}}))
                  .fields.empty());
}

TEST(SinglePatchTruss, InitialBodyFromDataAndFallbacks) {
  Bytes body(155, 0);
  // Staying below 100 keeps the bytes within the seven bits that sysex data allows, while
  // neighbouring bytes differ, so a shifted body would show.
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>(k % 100);
  const Bytes dump = fixtureVoiceTruss()->fileData(body);
  ASSERT_EQ(dump.size(), 163u);
  EXPECT_EQ(fixtureVoiceTruss()->bodyData(dump), body);

  // Builds a voice truss that differs from the fixture in its initial data and parser, and returns
  // the initial body it settled on.
  auto withInit = [](std::optional<InitURL> url, FromMidiFn<Bytes> fromMidi) {
    auto o = fixtureVoiceOptions();
    o.initURL = std::move(url);
    o.fromMidi = std::move(fromMidi);
    return SinglePatchTruss("init", fixtureVoiceParms(), o).core.initBodyData;
  };
  const auto parse = fixtureVoiceOptions().fromMidi;
  const auto file = tempFile("voice.syx", dump);
  EXPECT_EQ(withInit(InitURL::file(file), parse), body);
  EXPECT_EQ(withInit(InitURL::resource(dump), parse), body);
  // A missing file, and below it a directory in place of a file, do not make construction fail:
  // the body falls back to 155 zeros.
  EXPECT_EQ(withInit(InitURL::file(file.string() + ".missing"), parse), Bytes(155, 0));
  EXPECT_EQ(withInit(InitURL::file(std::filesystem::temp_directory_path()), parse), Bytes(155, 0));

  // Initial data the parser refuses is reported and replaced by the empty body.
  ConsoleCapture capture;
  // An empty list must still parse, because that is how a body can be made when there is no data;
  // the refusal is for real messages.
  const auto picky = FromMidiFn<Bytes>::fn([](const MidiMessages& m) {
    if (!m.empty()) throw APIError::error("not a voice");
    return Bytes(155, 0);
  });
  EXPECT_EQ(withInit(InitURL::file(file), picky), Bytes(155, 0));
  // One line shows that the failure was reported, and reported once.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("not a voice"), std::string::npos);
  std::filesystem::remove(file);
}

TEST(SysexTruss, GeneralFormAndErrors) {
  const auto& voice = *fixtureVoiceTruss();
  EXPECT_TRUE(voice.isBodyDataType(SysexBodyData::single({})));
  EXPECT_FALSE(voice.isBodyDataType(SysexBodyData::multi({})));
  try {
    // JSON is the wrong kind for a voice, so this call must throw; `FAIL` catches the case where
    // it returns.
    voice.toMidi(SysexBodyData::json({}), nullptr);
    FAIL();
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.kind(), SysexTrussError::Kind::incorrectSysexType);
    // `rfind` with position 0 tests that the message starts with this text; what follows it is
    // left open.
    EXPECT_EQ(e.msg().rfind("Bad bodyData type passed. Expected bytes but received ", 0), 0u) << e.msg();
  }
  const auto empty = plainTruss({});
  // A writer that yields no messages gives empty file data, whatever the body.
  EXPECT_EQ(SinglePatchTruss("silent", {}, {.fromMidi = FromMidiFn<Bytes>::const_({}), .toMidi = ToMidiFn<Bytes>::const_({})})
                .fileData(Bytes{1, 2}),
            Bytes{});
  // Two stray bytes hold no usable voice, and the result is the zero body, not an error.
  EXPECT_EQ(voice.parseAnyBodyData({0x01, 0x02}), SysexBodyData::single(Bytes(155, 0)));
  EXPECT_TRUE(voice == *fixtureVoiceTruss());
  // The raw request is wrapped in a fetch step that expects a reply of the truss's own file size,
  // 163 bytes.
  const auto request = voice.fetchRequest({0xF0, 0x43, 0x20, 0x00, 0xF7});
  const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&request.kind);
  // Stops the test before the lines below go through a null pointer or an empty intent.
  ASSERT_TRUE(r && r->intent);
  EXPECT_EQ(r->intent->count(), 163);
  EXPECT_EQ(voice.allInitValues().count(), voice.parms.size());
}

}  // namespace SinglePatchTrussTests
