// The M1 effect section: the packing rules at both places a section starts, the numbers a
// single edit goes out with, the values a new type brings, and the texts shown.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Drell/M1/M1.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace M1FxTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::M1;

namespace {

/// A section at `start` in a body that ends with it; the type bytes hold type index + 1.
struct Section {
  int start;
  SinglePatchTruss truss;
  Bytes body;

  Section(int s, int type1Index, int type2Index = 0)
      : start(s),
        truss("Fx", m1FxParms(s),
              SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::const_(Bytes(static_cast<std::size_t>(s + m1FxSectionCount), 0)),
                                      .toMidi = m1SysexWrap()}),
        body(static_cast<std::size_t>(s + m1FxSectionCount), 0) {
    body[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(type1Index + 1);
    body[static_cast<std::size_t>(s + 1)] = static_cast<std::uint8_t>(type2Index + 1);
  }
  std::uint8_t& at(int offset) { return body[static_cast<std::size_t>(start + offset)]; }
  void set(const SynthPath& path, int value) { truss.setValue(body, path, value); }
  std::optional<int> get(const SynthPath& path) const { return truss.getValue(body, path); }
  std::optional<std::pair<int, int>> number(const SynthPath& path, int value) const {
    return m1FxParamNumber(start, body, *truss.parm(path), value);
  }
};

SynthPath fxParam(int fx, int slot) { return {sp::fx, i(fx), param, i(slot)}; }
SynthPath fxBalance(int fx, SynthPathItem side) { return {sp::fx, i(fx), balance, side}; }

std::string text(const Parm::Span& span, int value) {
  const auto options = span.options();
  const auto found = options.find(value);
  return found == options.end() ? "<none>" : found->second;
}

constexpr int starts[] = {11, 38};

}  // namespace

TEST(M1Fx, TypeBytesNameTheTypeAboveThru) {
  EXPECT_EQ(m1FxTypeIndex(0), std::nullopt);
  EXPECT_EQ(m1FxTypeIndex(1), 0);
  EXPECT_EQ(m1FxTypeIndex(33), 32);
  EXPECT_EQ(m1FxTypeIndex(34), std::nullopt);
  EXPECT_EQ(m1FxTypeOptions().size(), 34u);
  EXPECT_EQ(m1FxTypeOptions()[0], "Thru");
  EXPECT_EQ(m1FxTypeOptions()[1], "Hall");
  EXPECT_EQ(m1FxTypeOptions()[33], "Delay/Tremolo");

  const auto parms = m1FxParms(38);
  ASSERT_EQ(parms.size(), 27u);
  EXPECT_EQ(parms[0].b, 38);
  EXPECT_EQ(parms[10].path, (SynthPath{sp::fx, routing}));
  EXPECT_EQ(parms[10].b, 46);
  EXPECT_EQ(parms[26].b, 38 + 24);
  for (const auto& p : parms) EXPECT_FALSE(p.p) << p.path.stringPath();
}

TEST(M1Fx, BalancesAreCopiedForASingleEffectOnly) {
  for (int s : starts) {
    SCOPED_TRACE(s);
    Section hall(s, 0, 25);
    hall.set(fxBalance(0, left), 70);
    EXPECT_EQ(hall.at(2), 70);
    EXPECT_EQ(hall.at(3), 70);
    // Effect 2 is Delay/Hall: its two balances stay apart.
    hall.at(5) = 9;
    hall.set(fxBalance(1, left), 40);
    EXPECT_EQ(hall.at(4), 40);
    EXPECT_EQ(hall.at(5), 9);
    EXPECT_EQ(hall.get(fxBalance(1, left)), 40);

    Section dual(s, 25);
    dual.set(fxBalance(0, left), 70);
    EXPECT_EQ(dual.at(2), 70);
    EXPECT_EQ(dual.at(3), 0);

    // Numbers: a single effect's balance is sub-number 15; a dual's are 11 and 15.
    EXPECT_EQ(hall.number(fxBalance(0, left), 70), std::make_pair(15, 70));
    EXPECT_EQ(hall.number(fxBalance(0, right), 70), std::nullopt);
    EXPECT_EQ(dual.number(fxBalance(0, left), 70), std::make_pair(11, 70));
    EXPECT_EQ(dual.number(fxBalance(0, right), 20), std::make_pair(15, 20));
  }
}

TEST(M1Fx, SlotsFollowTheirTypeWordsWavesAndSigns) {
  for (int s : starts) {
    SCOPED_TRACE(s);
    // Stereo Delay: slot 0 is the low byte of a word whose high byte is slot 1.
    Section delay(s, 9, 9);
    delay.set(fxParam(0, 0), 300);
    EXPECT_EQ(delay.at(9), 0x2C);
    EXPECT_EQ(delay.at(10), 0x01);
    EXPECT_EQ(delay.get(fxParam(0, 0)), 300);
    EXPECT_EQ(delay.number(fxParam(0, 0), 300), std::make_pair(8, 300));
    // The high byte's own edit sends the whole word too.
    EXPECT_EQ(delay.number(fxParam(0, 1), 1), std::make_pair(8, 300));
    delay.set(fxParam(1, 4), 260);
    EXPECT_EQ(delay.at(21), 0x04);
    EXPECT_EQ(delay.at(22), 0x01);
    EXPECT_EQ(delay.number(fxParam(1, 4), 260), std::make_pair(9, 260));

    // Stereo Chorus 1: slot 2 is the wave in bit 0, the rest of the byte the type's own.
    Section chorus(s, 11);
    chorus.at(11) = 0xF0;
    chorus.set(fxParam(0, 2), 1);
    EXPECT_EQ(chorus.at(11), 0x03);
    EXPECT_EQ(chorus.get(fxParam(0, 2)), 1);
    chorus.set(fxParam(0, 2), 0);
    EXPECT_EQ(chorus.at(11), 0x02);
    EXPECT_EQ(chorus.get(fxParam(0, 2)), 0);
    EXPECT_EQ(chorus.number(fxParam(0, 2), 0), std::make_pair(11, 0));

    // Feedback is signed in both types; the phaser's Manual is not.
    chorus.at(12) = 0xB5;
    EXPECT_EQ(chorus.get(fxParam(0, 3)), -75);
    Section phaser(s, 15);
    phaser.at(12) = 0xB5;
    phaser.at(13) = 0xB5;
    EXPECT_EQ(phaser.get(fxParam(0, 3)), -75);
    EXPECT_EQ(phaser.get(fxParam(0, 4)), 181);
    phaser.set(fxParam(0, 3), -75);
    EXPECT_EQ(phaser.at(12), 0xB5);

    // 3 Band EQ: Mid Fc and Mid Gn have no display position; Hi Fc has one.
    Section eq(s, 19);
    EXPECT_EQ(eq.number(fxParam(0, 0), 1), std::nullopt);
    EXPECT_EQ(eq.number(fxParam(0, 1), 3), std::nullopt);
    EXPECT_EQ(eq.number(fxParam(0, 5), 2), std::make_pair(13, 2));
  }
}

TEST(M1Fx, TheOnSwitchesOwnTheirBitPairOnly) {
  for (int s : starts) {
    SCOPED_TRACE(s);
    Section section(s, 0);
    section.at(8) = 0x11;
    section.set({sp::fx, i(1), on}, 1);
    EXPECT_EQ(section.at(8), 0x1D);
    EXPECT_EQ(section.get({sp::fx, i(1), on}), 1);
    EXPECT_EQ(section.get({sp::fx, i(0), on}), 1);
    EXPECT_EQ(section.get({sp::fx, routing}), 1);
    section.set({sp::fx, i(1), on}, 0);
    EXPECT_EQ(section.at(8), 0x11);
    section.set({sp::fx, i(0), on}, 0);
    EXPECT_EQ(section.at(8), 0x10);
    EXPECT_EQ(section.get({sp::fx, i(0), on}), 0);
  }
}

TEST(M1Fx, ThruSelectsNoTypeTable) {
  // Type byte 0: no word, no wave, no numbers; the balance is copied as for any single effect.
  Section thru(11, -1);
  thru.at(10) = 0x55;
  thru.set(fxParam(0, 0), 300);
  EXPECT_EQ(thru.at(9), 0x2C);
  EXPECT_EQ(thru.at(10), 0x55);
  EXPECT_EQ(thru.get(fxParam(0, 0)), 0x2C);
  thru.at(12) = 0xB5;
  EXPECT_EQ(thru.get(fxParam(0, 3)), 0xB5);
  EXPECT_EQ(thru.number(fxParam(0, 0), 300), std::nullopt);
  EXPECT_EQ(thru.number(fxBalance(0, left), 5), std::nullopt);
  thru.set(fxBalance(0, left), 5);
  EXPECT_EQ(thru.at(3), 5);
  EXPECT_EQ(m1FxWordHigh(33, 0), std::nullopt);
  EXPECT_EQ(m1FxDefaultSlot(-1, 0), std::nullopt);
}

TEST(M1Fx, ANewTypeBringsItsDefaults) {
  const auto delay = m1FxDefaultValues(1, 9);
  ASSERT_TRUE(delay);
  EXPECT_EQ((*delay)[fxBalance(1, left)], 30);
  EXPECT_EQ((*delay)[fxBalance(1, right)], 30);
  const std::vector<int> slots{250, 0, 50, 10, 260, 1, 0, 0};
  for (int d = 0; d < 8; ++d) EXPECT_EQ((*delay)[fxParam(1, d)], slots[static_cast<std::size_t>(d)]) << d;
  EXPECT_FALSE((*delay)[fxParam(0, 0)]);
  EXPECT_FALSE(m1FxDefaultValues(0, 33));
  EXPECT_FALSE(m1FxDefaultValues(0, -1));

  // Signed slots and wave bits decode as the panels show them.
  const auto chorus = m1FxDefaultValues(0, 13);
  ASSERT_TRUE(chorus);
  EXPECT_EQ((*chorus)[fxParam(0, 2)], 0);    // 06: Sin
  EXPECT_EQ((*chorus)[fxParam(0, 3)], -75);  // B5
  const auto hall = m1FxDefaultValues(0, 0);
  EXPECT_EQ((*hall)[fxParam(0, 7)], -5);
}

TEST(M1Fx, TheSectionIsNumberedFromTheBase) {
  const std::map<int, int> base{{0, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 15}};
  const auto parms = m1Parms(m1FxParms(11), m1FxModeNumbers(base)).parms();
  struct Case {
    SynthPath path;
    int number;
    int sub;
  };
  const std::vector<Case> cases{
      {{sp::fx, i(0), type}, 2, 8},
      {{sp::fx, i(0), on}, 2, 13},
      {fxParam(0, 0), 3, 8},
      {fxParam(0, 7), 3, 15},
      {fxBalance(0, left), 3, 11},
      {fxBalance(0, right), 3, 15},
      {{sp::fx, i(1), type}, 4, 8},
      {fxParam(1, 2), 5, 10},
      {{sp::fx, routing}, 6, 8},
      {{sp::fx, sp::out, i(2), sp::pan}, 6, 12},
      {{sp::fx, sp::out, i(3), sp::pan}, 6, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const auto& p = parms.at(c.path);
    EXPECT_EQ(p.extra.at(0), c.number);
    EXPECT_EQ(p.extra.at(1000), c.sub);
    EXPECT_EQ(p.extra.at(4), c.number + 13);
    EXPECT_EQ(p.p, c.sub);
  }
}

TEST(M1Fx, Texts) {
  const Parm::Span balanceSpan = Parm::Span::opts(m1FxBalanceOptions());
  const Parm::Span panSpan = Parm::Span::opts(m1FxPanOptions());
  const auto slotSpan = [](int type, int slot) { return *m1FxParamSet(type)[static_cast<std::size_t>(slot)].span; };
  struct Case {
    Parm::Span span;
    int value;
    std::string expected;
  };
  const std::vector<Case> cases{
      {balanceSpan, 0, "DRY"},
      {balanceSpan, 30, "70:30"},
      {balanceSpan, 100, "EFF"},
      {panSpan, 0, "Off"},
      {panSpan, 1, "R"},
      {panSpan, 2, "1:99"},
      {panSpan, 101, "L"},
      {slotSpan(0, 0), 0, "0.2s"},
      {slotSpan(0, 0), 97, "9.9s"},
      {slotSpan(6, 0), 70, "800ms"},
      {slotSpan(11, 1), 0, "0.03Hz"},
      {slotSpan(11, 1), 99, "3Hz"},
      {slotSpan(11, 1), 216, "30Hz"},
      {slotSpan(25, 7), 150, "150ms"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.span, c.value), c.expected) << c.value;
  EXPECT_EQ(m1FxBalanceOptions().size(), 101u);
  EXPECT_EQ(m1FxPanOptions().size(), 102u);
  EXPECT_EQ(m1FxParamSet(3)[0].span->range().hi, 47);
  EXPECT_EQ(m1FxParamSet(19)[0].label, "Mid Fc");
  EXPECT_FALSE(m1FxParamSet(20)[0].label);
  EXPECT_TRUE(m1FxParamSet(33).empty());
}

}  // namespace M1FxTests
