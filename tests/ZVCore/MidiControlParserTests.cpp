// Control events from a control source's messages, on virtual time, and the text and coding
// of a control.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>
#include <vector>

#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/MidiControl.h"
#include "ZVCore/Midi/MidiControlParser.h"

namespace zv {

// Found by GoogleTest through argument-dependent lookup, so it has to stand in the event's own
// namespace, zv. Failed comparisons then print the text of describe() and not the raw bytes of the
// event.
void PrintTo(const MidiControlEvent& event, std::ostream* os) { *os << describe(event); }

}  // namespace zv

// Names of this file stay its own where test files are compiled together.
namespace MidiControlParserTests {

using namespace zv;
using namespace std::chrono_literals;
using Value = MidiControlEvent::Value;
using Timed = std::pair<Duration, MidiControlEvent>;

namespace {

MidiControlEvent ev(MidiControl ctrl, Value value) { return {ctrl, value}; }

// One source's messages through a parser; events recorded with their virtual times.
struct ParserFixture {
  // The parser is a temporary that ends with this statement, so the stream it returned has to run
  // without it. The callback captures this, so a fixture must stay where it was built. Being on
  // the virtual clock's executor, the 10 ms hold passes only when a test advances the clock.
  explicit ParserFixture(bool withNRPN) {
    MidiControlParser()
        .parse(source.asObservable(), withNRPN, 10ms, clock.executor("control"))
        .subscribe([this](const MidiControlEvent& e) { events.emplace_back(clock.elapsed(), e); })
        .disposed(bag);
  }

  // Advancing by nothing runs the work due at the current instant without moving the time. What
  // the parser hands to its executor is thus delivered before the next message goes in.
  void cc(std::uint8_t channel, std::uint8_t number, std::uint8_t value) {
    source.onNext(MidiMessage::cc(channel, number, value));
    clock.advanceBy(0s);
  }
  // The whole list goes in at one virtual time, so no hold can run out between two of its
  // messages.
  void ccs(std::uint8_t channel, std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> list) {
    for (const auto& [n, v] : list) cc(channel, n, v);
  }
  /// The events so far, and forgets them.
  std::vector<Timed> take() { return std::exchange(events, {}); }

  VirtualScheduler clock;
  PublishSubject<MidiMessage> source;
  std::vector<Timed> events;
  // Declared last and so destroyed first, while the events, the source and the clock that the
  // subscription uses still exist.
  DisposeBag bag;
};

}  // namespace

TEST(MidiControlParser, NRPNCoarseValueIsHeldTenMillisecondsAndAFineValueReplacesIt) {
  ParserFixture f(true);
  // 99 carries the upper seven bits of the number and 98 the lower: 1 * 128 + 2 = 130. The value
  // is built the same way, so 100 in controller 6 reads 100 * 128 = 12800.
  f.ccs(0, {{99, 1}, {98, 2}, {6, 100}});
  f.clock.advanceBy(9ms);
  EXPECT_TRUE(f.events.empty());
  f.clock.advanceBy(1ms);
  EXPECT_EQ(f.take(), (std::vector<Timed>{{10ms, ev(MidiControl::nrpn(0, 130), Value::coarse(12800))}}));

  // 14-bit devices: only the fine value.
  f.cc(0, 6, 100);
  // The selection made above still holds. The coarse value is sent at 10 ms and would be released
  // at 20 ms, but the fine one comes at 14 ms and goes out at once as 12800 + 5 = 12805. The 50 ms
  // that follow would show a coarse value that had not been dropped.
  f.clock.advanceBy(4ms);
  f.cc(0, 38, 5);
  f.clock.advanceBy(50ms);
  EXPECT_EQ(f.take(), (std::vector<Timed>{{14ms, ev(MidiControl::nrpn(0, 130), Value::fine(12805))}}));
}

TEST(MidiControlParser, SelectionsOfEitherHalfOrderRPNAndTheNullPair) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> messages;
    std::vector<MidiControlEvent> expected;
  };
  // Numbers and values join two 7-bit halves: 127/0 is 127 * 128 = 16256, and a fine 5 after a
  // coarse 127 gives 16261. In the case of 38 after a new selection, the held 3 * 128 = 384 still
  // goes out for number 1, while the fine 5 yields nothing, because number 2 has had no coarse
  // value yet.
  const std::vector<Case> cases{
      {"98 before 99", {{98, 2}, {99, 1}, {6, 100}}, {ev(MidiControl::nrpn(0, 130), Value::coarse(12800))}},
      {"RPN 1", {{101, 0}, {100, 1}, {6, 100}}, {ev(MidiControl::rpn(0, 1), Value::coarse(12800))}},
      {"null pair deselects", {{101, 0}, {100, 1}, {101, 127}, {100, 127}, {6, 100}, {38, 1}, {96, 0}}, {}},
      {"RPN 127/0 is 16256, fine from the last MSB", {{101, 127}, {100, 0}, {6, 127}, {38, 5}},
       {ev(MidiControl::rpn(0, 16256), Value::fine(16261))}},
      {"NRPN 127/127 is an ordinary selection", {{99, 127}, {98, 127}, {97, 0}}, {ev(MidiControl::nrpn(0, 16383), Value::dec())}},
      {"38 right after a new selection", {{99, 0}, {98, 1}, {6, 3}, {99, 0}, {98, 2}, {38, 5}},
       {ev(MidiControl::nrpn(0, 1), Value::coarse(384))}},
      {"inc and dec whatever their value", {{99, 0}, {98, 9}, {96, 0}, {96, 127}, {97, 64}},
       {ev(MidiControl::nrpn(0, 9), Value::inc()), ev(MidiControl::nrpn(0, 9), Value::inc()),
        ev(MidiControl::nrpn(0, 9), Value::dec())}},
      {"data entry and steps swallowed without a selection", {{6, 1}, {38, 1}, {96, 0}, {97, 0}, {99, 3}, {101, 4}}, {}},
      {"an RPN half does not complete an NRPN", {{99, 1}, {100, 2}, {6, 1}}, {}},
  };
  for (const auto& c : cases) {
    // A new parser for each case, so no selection or held value carries over from the one before.
    ParserFixture f(true);
    f.ccs(0, {});
    for (const auto& [n, v] : c.messages) f.cc(0, n, v);
    // Far longer than the 10 ms hold, so a coarse value still waiting is released before the
    // events are read. Their times are dropped below; only content and order count here.
    f.clock.advanceBy(1s);
    std::vector<MidiControlEvent> got;
    for (const auto& [at, e] : f.take()) got.push_back(e);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(MidiControlParser, PlainControllersPassAtOnceAndLeaveTheSelectionAlone) {
  ParserFixture f(true);
  f.ccs(3, {{99, 0}, {98, 5}});
  // A plain controller keeps its 7-bit value, so 64 stays 64 and is not multiplied by 128. The
  // note, the pitch bend and the sysex message after it yield no control event.
  f.cc(3, 7, 64);
  f.source.onNext(MidiMessage::noteOn(3, 60, 100));
  f.source.onNext(MidiMessage::pitchBend(3, 8192));
  f.source.onNext(MidiMessage::sysex({0xF0, 0x7E, 0xF7}));
  f.clock.advanceBy(0s);
  EXPECT_EQ(f.take(), (std::vector<Timed>{{0ms, ev(MidiControl::cc(3, 7), Value::coarse(64))}}));
  f.cc(3, 6, 2);
  f.clock.advanceBy(10ms);
  EXPECT_EQ(f.take(), (std::vector<Timed>{{10ms, ev(MidiControl::nrpn(3, 5), Value::coarse(256))}}))
      << "the selection of channel 3 outlived the plain controller";
}

TEST(MidiControlParser, ChannelsAreIndependent) {
  ParserFixture f(true);
  f.ccs(0, {{99, 0}, {98, 1}});
  // Channel 1 has no selection when its 10 arrives, so that value is lost, even though channel 0
  // has one. Its pair is completed only by the 99 two lines below, and then 11 gives 11 * 128 =
  // 1408.
  f.ccs(1, {{6, 10}, {98, 2}});
  f.ccs(0, {{6, 10}});
  f.ccs(1, {{99, 0}, {6, 11}});
  f.clock.advanceBy(20ms);
  EXPECT_EQ(f.take(), (std::vector<Timed>{{10ms, ev(MidiControl::nrpn(0, 1), Value::coarse(1280))},
                                          {10ms, ev(MidiControl::nrpn(1, 2), Value::coarse(1408))}}));
}

TEST(MidiControlParser, ANewCoarseValueReleasesTheHeldOneAtOnce) {
  ParserFixture f(true);
  f.ccs(0, {{99, 0}, {98, 1}, {6, 1}});
  f.clock.advanceBy(3ms);
  // At 3 ms this sends out the held 128 early and starts a hold of its own, which ends at 3 + 10 =
  // 13 ms.
  f.cc(0, 6, 2);
  // Another control in between is not held back by either.
  f.cc(0, 7, 9);
  f.clock.advanceBy(20ms);
  EXPECT_EQ(f.take(), (std::vector<Timed>{{3ms, ev(MidiControl::nrpn(0, 1), Value::coarse(128))},
                                          {3ms, ev(MidiControl::cc(0, 7), Value::coarse(9))},
                                          {13ms, ev(MidiControl::nrpn(0, 1), Value::coarse(256))}}));
  // An increment of the held control releases it first.
  f.cc(0, 6, 3);
  // The clock stands at 23 ms and the value 3 * 128 = 384 is still held. It has to leave before
  // the step, or a receiver would apply the increment to the older value.
  f.cc(0, 96, 0);
  EXPECT_EQ(f.take(), (std::vector<Timed>{{23ms, ev(MidiControl::nrpn(0, 1), Value::coarse(384))},
                                          {23ms, ev(MidiControl::nrpn(0, 1), Value::inc())}}));
}

TEST(MidiControlParser, DisposalDropsHeldValues) {
  ParserFixture f(true);
  f.ccs(0, {{99, 0}, {98, 1}, {6, 1}});
  f.bag.dispose();
  f.clock.advanceBy(1s);
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(f.clock.pendingCount(), 0u) << "the release was cancelled";
}

TEST(MidiControlParser, WithoutNRPNEveryControllerIsPlainAndImmediate) {
  ParserFixture f(false);
  // Pushed straight into the source, since cc() of the fixture would also run the executor and so
  // hide a delivery that was late.
  f.source.onNext(MidiMessage::cc(0, 99, 1));
  f.source.onNext(MidiMessage::cc(0, 98, 2));
  f.source.onNext(MidiMessage::cc(0, 6, 5));
  f.source.onNext(MidiMessage::noteOn(0, 60, 1));
  // Delivered on the pushing thread, before any executor runs.
  EXPECT_EQ(f.take(), (std::vector<Timed>{{0ms, ev(MidiControl::cc(0, 99), Value::coarse(1))},
                                          {0ms, ev(MidiControl::cc(0, 98), Value::coarse(2))},
                                          {0ms, ev(MidiControl::cc(0, 6), Value::coarse(5))}}));
}

TEST(MidiControl, TextEqualityAndOrder) {
  EXPECT_EQ(MidiControl::cc(0, 7).displayName(), "CC 7");
  // The channel is not part of the text: this control is on channel 2.
  EXPECT_EQ(MidiControl::nrpn(2, 130).displayName(), "NRPN 130");
  EXPECT_EQ(MidiControl::rpn(5, 0).displayName(), "RPN 0");
  EXPECT_NE(MidiControl::cc(0, 7), MidiControl::nrpn(0, 7));
  EXPECT_NE(std::hash<MidiControl>{}(MidiControl::cc(0, 7)), std::hash<MidiControl>{}(MidiControl::nrpn(0, 7)));
  // The kind is compared before channel and number, so even the highest plain controller sorts
  // before the lowest NRPN.
  EXPECT_LT(MidiControl::cc(15, 127), MidiControl::nrpn(0, 0));
}

TEST(MidiControl, Coding) {
  using nlohmann::json;
  EXPECT_EQ(json(MidiControl::cc(0, 7)).dump(), R"({"cc":{"channel":0,"number":7}})");
  EXPECT_EQ(json(MidiControl::nrpn(2, 130)).dump(), R"({"nrpn":{"channel":2,"number":130}})");
  EXPECT_EQ(json::parse(R"({"rpn":{"channel":1,"number":16256}})").get<MidiControl>(), MidiControl::rpn(1, 16256));
  // A key that names no kind is ignored as long as exactly one known kind is there.
  EXPECT_EQ(json::parse(R"({"nrpn":{"channel":2,"number":130},"other":1})").get<MidiControl>(), MidiControl::nrpn(2, 130));

  // Two known kinds, only an unknown one, and no key at all: the three end in the same message,
  // because only known kinds are counted.
  for (const char* text : {R"({"cc":{"channel":0,"number":7},"rpn":{"channel":0,"number":7}})", R"({"other":{}})", "{}"}) {
    try {
      (void)json::parse(text).get<MidiControl>();
      ADD_FAILURE() << text << " was read";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Invalid number of keys found, expected one.") << text;
    }
  }
  // Numbers that do not fit are refused and not wrapped: 256 cut to one byte would read as
  // controller 0. A missing channel and a number given as text are refused as well.
  for (const char* text : {R"({"cc":{"channel":0,"number":256}})", R"({"nrpn":{"channel":0,"number":65536}})",
                           R"({"cc":{"channel":-1,"number":1}})", R"({"cc":{"number":1}})", R"({"cc":{"channel":"0","number":1}})"}) {
    EXPECT_ANY_THROW((void)json::parse(text).get<MidiControl>()) << text;
  }
}

}  // namespace MidiControlParserTests
