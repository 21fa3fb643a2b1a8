// Where each Blofeld sound parameter lives in the 383-byte body, and how the shared bytes pack.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "ZVAPI/Parameters/PackIso.h"

// Names of this file stay its own where test files are compiled together.
namespace BlofeldSoundParmsTests {

using namespace zv;
using namespace zv::sp;
using namespace Fennix;

namespace {

// The map is built once and lives for the whole run, so returned references stay valid. A path
// missing from the table throws, which fails the calling test with that path's name.
const Parm& at(const SynthPath& path) {
  static const auto map = Blofeld::soundParms().parms();
  const auto it = map.find(path);
  if (it == map.end()) throw std::runtime_error("no parameter " + path.stringPath());
  return it->second;
}

}  // namespace

TEST(BlofeldSoundParms, EveryParameterAtItsByte) {
  const auto& list = Blofeld::soundParms();
  ASSERT_EQ(list.size(), 344u);
  EXPECT_EQ(list.front().path, (SynthPath{osc, i(0), octave}));
  EXPECT_EQ(list.back().path, (SynthPath{category}));
  struct Case {
    SynthPath path;
    int byte;
  };
  const std::vector<Case> cases{
      {{osc, i(1), octave}, 17},     {{osc, i(2), pw, amt}, 43},      {{osc, i(1), brilliance}, 32},
      {{osc, i(2), brilliance}, 48}, {{filter, i(1), type}, 97},      {{filter, i(1), pan, amt}, 115},
      {{fx, i(1), type}, 144},       {{fx, i(1), param, i(13)}, 159}, {{lfo, i(2), keyTrk}, 194},
      {{env, i(3), release}, 241},   {{modif, i(3), const_}, 260},    {{mod, i(15), amt}, 308},
      {{arp, i(0), step}, 327},      {{arp, i(15), timing}, 358},     {{category}, 379},
  };
  for (const auto& c : cases) EXPECT_EQ(at(c.path).b, c.byte) << c.path.stringPath();
  EXPECT_EQ(at({arp, i(0), step}).bits, (IntRange{4, 6}));
  EXPECT_EQ(at({arp, i(15), timing}).bits, (IntRange{0, 2}));
  const auto map = list.parms();
  // The third oscillator has neither parameter. BlofeldSoundTests relies on the missing limitWT to
  // make an edit send the whole sound.
  EXPECT_FALSE(map.contains({osc, i(2), limitWT}));
  EXPECT_FALSE(map.contains({osc, i(2), sample}));
  // Only the envelope triggers carry a number.
  for (const auto& p : list) {
    // The size is checked first so that path[2] exists. The sp:: is needed because the bare name
    // would already mean the bool being declared.
    const bool trigger = p.path.size() == 3 && p.path[2] == sp::trigger;
    EXPECT_EQ(p.p, trigger ? std::optional<int>(-1) : std::nullopt) << p.path.stringPath();
  }
  EXPECT_EQ(at({fx, i(0), type}).span.options().size(), 6u);
  EXPECT_EQ(at({fx, i(1), type}).span.options().size(), 9u);
  // The two sources differ at value 0, Const against Off, while value 1 must read the same in
  // both.
  EXPECT_EQ(at({modif, i(0), src, i(1)}).span.options().at(0), "Const");
  EXPECT_EQ(at({modif, i(0), src, i(0)}).span.options().at(0), "Off");
  EXPECT_EQ(at({modif, i(0), src, i(1)}).span.options().at(1), at({modif, i(0), src, i(0)}).span.options().at(1));
  EXPECT_EQ(at({osc, i(0), coarse}).span.range(), (IntRange{52, 76}));
  // With the offset of -64, the stored range 52 to 76 shows as -12 to +12.
  EXPECT_EQ(at({osc, i(0), coarse}).span.dispOff(), -64);
}

TEST(BlofeldSoundParms, SharedBytesKeepTheirOtherBits) {
  Bytes body(383, 0);
  defaultPack(body, at({env, i(0), mode}), 3);
  // The trigger goes in second, at bit 5: 0x20 joins the 3 already there to give 0x23. A pack that
  // wrote the whole byte would lose the mode.
  defaultPack(body, at({env, i(0), sp::trigger}), 1);
  EXPECT_EQ(body[196], 0x23);
  EXPECT_EQ(defaultUnpack(body, at({env, i(0), mode})), 3);

  defaultPack(body, at({mono}), 1);
  defaultPack(body, at({unison}), 5);
  // Unison 5 sits four bits up as 0x50, and mono 1 is bit 0.
  EXPECT_EQ(body[58], 0x51);
  EXPECT_EQ(defaultUnpack(body, at({mono})), 1);

  // The shared blocks are the table's own rows.
  for (const auto* block : {&Blofeld::commonParms(), &Blofeld::lfoParms(), &Blofeld::envParms()}) {
    // at() throws for a path the full table lacks, so this also proves that each block row is in
    // it.
    for (const auto& p : *block) EXPECT_EQ(at(p.path).b, p.b) << p.path.stringPath();
  }
  EXPECT_EQ(Blofeld::lfoParms().size(), 24u);
  EXPECT_EQ(Blofeld::envParms().size(), 36u);
}

}  // namespace BlofeldSoundParmsTests
