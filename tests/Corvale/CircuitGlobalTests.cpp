// The Circuit's settings object: the two synth parts' MIDI channels as the editor keeps them.

#include <gtest/gtest.h>

#include <string>

#include "Corvale/Circuit/Circuit.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace CircuitGlobalTests {

using namespace zv;
using namespace zv::sp;
namespace Global = Corvale::Circuit::Global;
using zv::testing::FakeEditor;

namespace {

/// The channel a part's controller goes out on, read from the status byte.
int sentChannel(const FakeEditor& editor, int part) {
  const auto messages = ToMidiFn<Bytes>::cc(Global::channel(part), 1, 0).call({}, &editor);
  return messages.at(0).bytes().at(0) & 0x0F;
}

}  // namespace

TEST(CircuitGlobal, TwoChannelsKeptByTheEditor) {
  const auto& truss = *Global::patchTruss();
  const auto& parms = Global::parms();
  ASSERT_EQ(parms.size(), 2u);
  for (int part = 0; part < 2; ++part) {
    const Parm& p = parms[static_cast<std::size_t>(part)];
    EXPECT_EQ(p.path, (SynthPath{channel, i(part)}));
    EXPECT_EQ(p.b, part);
    EXPECT_FALSE(p.p);
    EXPECT_EQ(p.span.range(), (IntRange{0, 14}));
    EXPECT_EQ(p.span.dispOff(), 1);
  }
  // The factory channels: Synth 1 on 1, Synth 2 on 2.
  EXPECT_EQ(truss.core.initBodyData, (JsonBody{{"channel/0", 0}, {"channel/1", 1}}));

  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{});
  EXPECT_EQ(sentChannel(editor, 0), 0);
  EXPECT_EQ(sentChannel(editor, 1), 0);

  JsonBody body;
  truss.setValue(body, {channel, i(1)}, 1);
  EXPECT_EQ(body, (JsonBody{{"channel/1", 1}}));
  EXPECT_EQ(JSONPatchTruss::read(JSONPatchTruss::write(body)), body);
  editor.setPatch({global}, truss.allValues(body));
  EXPECT_EQ(sentChannel(editor, 0), 0);
  EXPECT_EQ(sentChannel(editor, 1), 1);
}

}  // namespace CircuitGlobalTests
