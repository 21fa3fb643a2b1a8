#include <gtest/gtest.h>

#include "ZVAPI/Trusses/MultiPatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MultiPatchTrussTests {

using namespace zv;
using namespace zv::sp;

namespace {

/// A part of `size` body bytes in messages F0 <tag> body F7, a level at byte 0, named in bytes 1-4 when asked.
std::shared_ptr<const SinglePatchTruss> partTruss(std::uint8_t tag, int size, bool named = false) {
  SinglePatchTrussOptions o{
      .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytes(2, size)),
      .toMidi = ToMidiFn<Bytes>::bt(ByteTransform::const_({0xF0, tag}) + ByteTransform::ident() + ByteTransform::const_({0xF7})),
      .valid = ValidBundle::size(size + 3),
  };
  if (named) o.name = NamePackIso::basic({1, 5});
  return std::make_shared<const SinglePatchTruss>("part" + std::to_string(tag), Parms{Parm::make("Level", {level}, 0)}, o);
}

MidiMessage message(std::uint8_t tag, Bytes body) {
  Bytes b{0xF0, tag};
  b.insert(b.end(), body.begin(), body.end());
  b.push_back(0xF7);
  return MidiMessage::sysex(b);
}

}  // namespace

TEST(MultiPatchTruss, AddressingAcrossParts) {
  const MultiPatchTruss t("perf", {{{common}, partTruss(1, 6, true)}, {{sp::part, i(0)}, partTruss(2, 4)}});
  MultiBody body = t.createEmptyBodyData();
  t.setValue(body, {sp::part, i(0), level}, 9);
  EXPECT_EQ(t.getValue(body, {sp::part, i(0), level}), 9);
  EXPECT_EQ(body.at({sp::part, i(0)})[0], 9);
  EXPECT_EQ(t.subpaths({sp::part, i(0), level}), (std::vector<SynthPath>{{sp::part, i(0)}, {level}}));
  EXPECT_EQ(t.getValue(body, {lfo, i(1)}), std::nullopt);
  EXPECT_EQ(t.parm({lfo, i(1)}), nullptr);
  EXPECT_EQ(t.subpaths({lfo, i(1)}), std::nullopt);
  EXPECT_EQ(t.parm({common, level})->label, "Level");
  EXPECT_EQ(t.allValues(body), (SynthPathInts{{{common, level}, 0}, {{sp::part, i(0), level}, 9}}));
  EXPECT_EQ(t.allParmKeys(), (std::vector<SynthPath>{{common, level}, {sp::part, i(0), level}}));
  EXPECT_EQ(t.fileDataCount(), 9 + 7);
  EXPECT_FALSE(t.getName(body));
  EXPECT_EQ(t.maxNameCount(), 32);

  // A missing part gives nothing and is not created.
  MultiBody partial{{{common}, Bytes(6, 0)}};
  EXPECT_EQ(t.getValue(partial, {sp::part, i(0), level}), std::nullopt);
  t.setValue(partial, {sp::part, i(0), level}, 3);
  EXPECT_EQ(partial.count({sp::part, i(0)}), 0u);
}

TEST(MultiPatchTruss, PrefixPartsReadFromTheFirstAndWriteToAll) {
  const MultiPatchTruss t("nested", {{{amp}, partTruss(1, 4)}, {{amp, env}, partTruss(2, 4)}});
  MultiBody body = t.createEmptyBodyData();
  // The first part reads [env, level] (no parameter there); the second is never asked.
  body.at({amp, env})[0] = 5;
  EXPECT_EQ(t.getValue(body, {amp, env, level}), std::nullopt);
  EXPECT_EQ(t.getValue(body, {amp, level}), 0);
  const Parms x{Parm::make(std::nullopt, {env, level}, 1), Parm::make(std::nullopt, {level}, 2)};
  const auto wide = std::make_shared<const SinglePatchTruss>(
      "wide", x, SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::const_(Bytes(4, 0)), .toMidi = ToMidiFn<Bytes>::const_({})});
  const MultiPatchTruss both("both", {{{amp}, wide}, {{amp, env}, wide}});
  MultiBody bb = both.createEmptyBodyData();
  both.setValue(bb, {amp, env, level}, 7);
  EXPECT_EQ(bb.at({amp})[1], 7);      // at [env, level] in the first
  EXPECT_EQ(bb.at({amp, env})[2], 7);  // at [level] in the second
}

TEST(MultiPatchTruss, NamesAndDefaultParsing) {
  const MultiPatchTruss t("named", {{{common}, partTruss(1, 6, true)}, {{sp::part, i(0)}, partTruss(2, 4)}},
                          {.namePath = SynthPath{common}});
  EXPECT_EQ(t.maxNameCount(), 4);
  MultiBody body = t.createEmptyBodyData();
  t.setName(body, "Lead");
  EXPECT_EQ(t.getName(body), "Lead");
  EXPECT_EQ(t.allNames(body), (SynthPathMap<std::string>{{{}, "Lead"}, {{common}, "Lead"}}));

  // Parts are told apart by their data checks; the last accepted message wins.
  const auto parsed = t.fromMidiFn.call({message(2, {1, 2, 3, 4})});
  EXPECT_EQ(parsed.at({common}), partTruss(1, 6, true)->core.initBodyData);
  EXPECT_EQ(parsed.at({sp::part, i(0)}), (Bytes{1, 2, 3, 4}));
  const auto twice = t.fromMidiFn.call({message(1, {1, 0, 0, 0, 0, 0}), message(1, {2, 0, 0, 0, 0, 0})});
  EXPECT_EQ(twice.at({common})[0], 2);

  // Writing leaves out missing parts, in map order.
  const auto msgs = t.toMidiFn.call(MultiBody{{{sp::part, i(0)}, {9, 9, 9, 9}}}, nullptr);
  EXPECT_EQ(msgs, (MidiMessages{message(2, {9, 9, 9, 9})}));
  const Bytes file = t.fileData(body);
  EXPECT_EQ(t.bodyData(file), body);
}

TEST(MultiPatchTruss, SizeBundles) {
  const MultiPatchTruss t("sizes", {{{common}, partTruss(1, 6)}, {{sp::part, i(0)}, partTruss(2, 4)}},
                          {.validSizes = std::vector<int>{500}});
  EXPECT_TRUE(t.isValidSize(16));
  EXPECT_TRUE(t.isValidSize(500));
  EXPECT_FALSE(t.isValidSize(17));
  EXPECT_TRUE(MultiPatchTruss::fileDataCountBundle({partTruss(1, 6), partTruss(2, 4)}, {3}, false).validSize.check(3));
  EXPECT_FALSE(MultiPatchTruss::fileDataCountBundle({partTruss(1, 6), partTruss(2, 4)}, {3}, false).validSize.check(16));
}

}  // namespace MultiPatchTrussTests
