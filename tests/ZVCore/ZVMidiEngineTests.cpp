/*
 * Drives the MIDI engine against a fake service on a virtual clock and checks the events and
 * states it publishes and the packets that reach the service. Endpoints are found by a scan at the
 * start, by a rescan every second or through a notification, and the fixture stores each published
 * event together with its state, in order. Outgoing messages reach a destination's sender by an
 * action or a connected stream and leave in paced chunks; incoming packets are parsed separately
 * for each source. Tests therefore act, advance the clock (by zero for work already due) and then
 * look.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/ZVMidiEngine.h"

using namespace zv;
using namespace std::chrono_literals;
using Engine = ZVMidiEngine;
using Event = ZVMidiEngine::Event;

namespace zv {

// Readable failures.
void PrintTo(const ZVMidiEngine::Event& event, std::ostream* os) {
  // GoogleTest finds this function by argument-dependent lookup, which is why it stands in `zv`
  // beside the event's own type. The visit has no catch-all, so a new kind of event needs a lambda
  // here before the file compiles again. The connection carried by `destConnected` is left out of
  // the text.
  std::visit(Overloaded{
                 [&](const Event::SrcAdded& e) { *os << "srcAdded(" << e.endpoint.id << ", " << e.endpoint.name << ")"; },
                 [&](const Event::SrcRemoved& e) { *os << "srcRemoved(" << e.id << ")"; },
                 [&](const Event::DestAdded& e) { *os << "destAdded(" << e.endpoint.id << ", " << e.endpoint.name << ")"; },
                 [&](const Event::DestRemoved& e) { *os << "destRemoved(" << e.id << ")"; },
                 [&](const Event::DestConnected& e) { *os << "destConnected(" << e.id << ", " << e.uuid << ")"; },
                 [&](const Event::DestConnectFailed& e) { *os << "destConnectFailed(" << e.id << ", " << e.uuid << ")"; },
                 [&](const Event::Initialized&) { *os << "initialized"; },
                 [&](const Event::MidiSystemLost&) { *os << "midiSystemLost"; },
                 [&](const Event::MidiSystemBack&) { *os << "midiSystemBack"; },
             },
             event.value);
}

}  // namespace zv

// Names of this file stay its own where test files are compiled together.
namespace ZVMidiEngineTests {

namespace {

// One chunk at the default pace: 32 bytes at 3125 bytes per second take 10.24 ms. The first test
// checks both defaults; if either changes, this has to follow.
constexpr Duration defaultPeriod = 10240us;

// The order of the members matters, since they are destroyed from the last to the first: the
// subscriptions end before `outputs` goes, and the engine goes before the settings, the service
// and the scheduler it was given.
struct EngineFixture : ::testing::Test {
  VirtualScheduler scheduler;
  FakeMidiService fake;
  BehaviorSubject<std::vector<ZVMidiDestPref>> prefs{{}};
  std::unique_ptr<Engine> engine;
  std::vector<Engine::Output> outputs;
  DisposeBag bag;

  // Not done in `SetUp`, so that a test can first add endpoints, store settings or make the
  // service fail. Advancing by zero runs the work already due, the first scan included, without
  // moving the clock towards the next rescan.
  void start() {
    engine = std::make_unique<Engine>(fake, scheduler.executor("ZVMidiEngine.actions"), scheduler.executor("timer"),
                                      prefs.asObservable());
    engine->latest().subscribe([this](const Engine::Output& o) { outputs.push_back(o); }).disposed(bag);
    scheduler.advanceBy(0s);
  }

  // Index of the first output that `events()` still reports. Outputs before it stay stored, so
  // `state()` works even when nothing new has come.
  std::size_t seen = 0;

  /// The events since the last `markSeen()`.
  std::vector<Event> events() const {
    std::vector<Event> all;
    for (std::size_t k = seen; k < outputs.size(); ++k) all.push_back(outputs[k].event);
    return all;
  }
  void markSeen() { seen = outputs.size(); }
  // Needs at least one output, so it is for use after `start()`. The reference points into
  // `outputs`, which may move its elements when it grows: read it afresh after an advance, or copy
  // it.
  const Engine::State& state() const { return outputs.back().state; }

  /// Collects a source's parsed messages from the current state.
  std::shared_ptr<std::vector<MidiMessage>> listen(std::int32_t id) {
    auto received = std::make_shared<std::vector<MidiMessage>>();
    // Subscribes to the parser found in the state at this moment. A source that went and came back
    // has another one, so it needs a new call.
    state().midiIns.at(id)->subscribe([received](const MidiMessage& m) { received->push_back(m); }).disposed(bag);
    return received;
  }

  std::vector<Bytes> sentTo(MidiService::Ref destination) const {
    std::vector<Bytes> packets;
    for (const auto& p : fake.sentPackets()) {
      // Matched by the service's reference, not by the endpoint's identifier: an endpoint that
      // comes back may have a new reference under its old identifier.
      if (p.destination == destination) packets.push_back(p.bytes);
    }
    return packets;
  }
};

}  // namespace

TEST_F(EngineFixture, StartsWithWhatTheServiceOffersDestinationsFirst) {
  const auto src = fake.addSource("Keys", 11);
  const auto unnamed = fake.addSource(std::nullopt, std::nullopt);
  const auto dst = fake.addDestination("Synth", 22);
  start();

  // The source was added first, yet the destination is reported first. An endpoint without name
  // and identifier is still taken in, as "Unknown name" with -1.
  EXPECT_EQ(events(), (std::vector<Event>{Event::initialized(), Event::destAdded({22, "Synth", dst}),
                                          Event::srcAdded({11, "Keys", src}),
                                          Event::srcAdded({-1, "Unknown name", unnamed})}));
  EXPECT_NE(state().outputPort, 0u);
  EXPECT_EQ(state().sourceName(11), "Keys");
  EXPECT_EQ(state().destinationName(22), "Synth");
  EXPECT_EQ(state().chunkSize(22), 32);
  EXPECT_EQ(state().bytesPerSecond(22), 3125);
  // 11 is a source, and sources have no sender to ask for a chunk size.
  EXPECT_EQ(state().chunkSize(11), std::nullopt);
  EXPECT_EQ(fake.connectedSources(), (std::set<MidiService::Ref>{src, unnamed}));
}

TEST_F(EngineFixture, RescansFindEndpointsThatComeAndGo) {
  start();
  const auto src = fake.addSource("Keys", 11);
  const auto dst = fake.addDestination("Synth", 22);
  // Stops one millisecond short of the rescan, which runs a full second after the start; the next
  // advance lands exactly on it.
  scheduler.advanceBy(999ms);
  EXPECT_EQ(events(), (std::vector<Event>{Event::initialized()})) << "nothing before the next rescan";
  scheduler.advanceBy(1ms);
  EXPECT_EQ(events(), (std::vector<Event>{Event::initialized(), Event::destAdded({22, "Synth", dst}),
                                          Event::srcAdded({11, "Keys", src})}));
  ASSERT_TRUE(state().midiIns.contains(11));
  ASSERT_TRUE(state().midiOuts.contains(22));

  markSeen();
  fake.remove(src);
  fake.remove(dst);
  scheduler.advanceBy(1s);
  // Removals are told in the same order as additions, destinations first. What follows checks that
  // the parsers, the senders and their subscriptions are dropped along with the endpoints.
  EXPECT_EQ(events(), (std::vector<Event>{Event::destRemoved(22), Event::srcRemoved(11)}));
  EXPECT_TRUE(state().sources.empty());
  EXPECT_TRUE(state().destinations.empty());
  EXPECT_TRUE(state().midiIns.empty());
  EXPECT_TRUE(state().midiOuts.empty());
  EXPECT_TRUE(state().midiOutSubs.empty());
  EXPECT_TRUE(fake.connectedSources().empty());
}

TEST_F(EngineFixture, AnEndpointAddedTwiceIsRecordedOnce) {
  const auto dst = fake.addDestination("Synth", 22);
  const auto src = fake.addSource("Keys", 11);
  start();
  markSeen();
  using N = MidiService::Notification;
  fake.notify({N::Message::added, MidiService::EndpointKind::destination, dst});
  fake.notify({N::Message::added, MidiService::EndpointKind::source, src});
  // Long enough for two rescans as well, so neither a repeated notification nor a later scan may
  // add the endpoints again.
  scheduler.advanceBy(2s);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(state().destinations.size(), 1u);
  EXPECT_EQ(state().sources.size(), 1u);

  // One sender and one parser: a message goes out once and comes in once.
  engine->handle(Engine::Action::sendToDest(22, MidiMessage::cc(0, 1, 2)));
  auto received = listen(11);
  fake.receive(src, {0x90, 0x3C, 0x40});
  // One period does for both directions: the three bytes of the control change leave with the next
  // chunk, and the received note is parsed on the way.
  scheduler.advanceBy(defaultPeriod);
  EXPECT_EQ(sentTo(dst), (std::vector<Bytes>{{0xB0, 0x01, 0x02}}));
  EXPECT_EQ(*received, (std::vector<MidiMessage>{MidiMessage::noteOn(0, 0x3C, 0x40)}));

  // A removal the engine knows nothing of changes nothing.
  fake.notify({N::Message::removed, MidiService::EndpointKind::source, 999});
  scheduler.advanceBy(0s);
  EXPECT_TRUE(events().empty());
  // A notified removal acts at once.
  fake.notify({N::Message::removed, MidiService::EndpointKind::destination, dst});
  scheduler.advanceBy(0s);
  EXPECT_EQ(events().back(), Event::destRemoved(22));
}

TEST_F(EngineFixture, EachSourceCollectsItsOwnSysexAcrossPackets) {
  const auto a = fake.addSource("A", 1);
  const auto b = fake.addSource("B", 2);
  start();
  auto fromA = listen(1);
  auto fromB = listen(2);
  // The packets of the two sources are interleaved on purpose: with a shared buffer the bytes of B
  // would end up inside A's message. B's second packet also ends a sysex and carries a whole
  // program change after it.
  fake.receive(a, {0xF0, 0x43, 0x10});
  fake.receive(b, {0xF0, 0x7E});
  fake.receive(a, {0x20, 0x30});
  fake.receive(b, {0x01, 0xF7, 0xC0, 0x05});
  fake.receive(a, {0x40, 0xF7});
  scheduler.advanceBy(0s);
  EXPECT_EQ(*fromA, (std::vector<MidiMessage>{MidiMessage::sysex({0xF0, 0x43, 0x10, 0x20, 0x30, 0x40, 0xF7})}));
  EXPECT_EQ(*fromB, (std::vector<MidiMessage>{MidiMessage::sysex({0xF0, 0x7E, 0x01, 0xF7}), MidiMessage::pgmChange(0, 5)}));

  // Reconnected, a source starts afresh: the half message from before is gone.
  fake.receive(a, {0xF0, 0x01});
  scheduler.advanceBy(0s);
  fake.remove(a);
  scheduler.advanceBy(1s);
  const auto again = fake.addSource("A", 1);
  scheduler.advanceBy(1s);
  auto fromAAgain = listen(1);
  fake.receive(again, {0x02, 0xF7, 0xF0, 0x03, 0xF7});
  scheduler.advanceBy(0s);
  EXPECT_EQ(*fromAAgain, (std::vector<MidiMessage>{MidiMessage::sysex({0xF0, 0x03, 0xF7})}));
}

TEST_F(EngineFixture, ConnectsAModulesMessagesToADestination) {
  const auto dst = fake.addDestination("Synth", 22);
  start();
  PublishSubject<MidiMessage> runnerOut;
  engine->handle(Engine::Action::connectToDest(22, runnerOut.asObservable(), "module-1"));
  engine->handle(Engine::Action::connectToDest(99, runnerOut.asObservable(), "module-2"));
  scheduler.advanceBy(0s);
  // The outputs are `initialized`, `destAdded` and one answer for each of the two requests, in the
  // order they were made. 99 is no known destination, so its request fails under its own uuid.
  ASSERT_EQ(outputs.size(), 4u);
  const auto* connected = outputs[2].event.as<Event::DestConnected>();
  ASSERT_NE(connected, nullptr);
  EXPECT_EQ(connected->id, 22);
  EXPECT_EQ(connected->uuid, "module-1");
  EXPECT_EQ(outputs[3].event, Event::destConnectFailed(99, "module-2"));
  // Copied out, because `connected` points into `outputs` and may dangle once another output is
  // added.
  std::shared_ptr<Disposable> connection = connected->disposable;

  // Paced: the sysex leaves in 32-byte chunks; what the module learns of it adds up.
  auto channel = state().sendChannel(22);
  ASSERT_TRUE(channel);
  int sentBytes = 0;
  channel->sent.subscribe([&](int n) { sentBytes += n; }).disposed(bag);
  Bytes sysex{0xF0};
  // F0, then 68 data bytes, then F7 make 70 bytes, which leave as 32, 32 and 6 in three periods.
  sysex.resize(69, 0x11);
  sysex.push_back(0xF7);
  runnerOut.onNext(MidiMessage::sysex(sysex));
  scheduler.advanceBy(3 * defaultPeriod);
  EXPECT_EQ(sentTo(dst), (std::vector<Bytes>{Bytes(sysex.begin(), sysex.begin() + 32),
                                             Bytes(sysex.begin() + 32, sysex.begin() + 64),
                                             Bytes(sysex.begin() + 64, sysex.end())}));
  EXPECT_EQ(sentBytes, 70);
  for (const auto& p : fake.sentPackets()) EXPECT_EQ(p.port, state().outputPort);

  // Ends the link between the module's stream and the sender; the destination itself stays. The
  // count of three packets below shows that the later message went nowhere.
  connection->dispose();
  runnerOut.onNext(MidiMessage::cc(0, 1, 2));
  scheduler.advanceBy(1s);
  EXPECT_EQ(sentTo(dst).size(), 3u);
}

TEST_F(EngineFixture, DestinationSettingsApplyBeforeOrAfterTheDestination) {
  prefs.onNext({ZVMidiDestPref{22, 10, 1000, false}});  // loaded before the engine starts
  const auto early = fake.addDestination("Early", 22);
  start();
  EXPECT_EQ(state().chunkSize(22), 10);
  EXPECT_EQ(state().bytesPerSecond(22), 1000);

  // This list no longer names 22. A setting for an unknown destination is kept until a rescan
  // finds the endpoint, and its sender then starts with it.
  prefs.onNext({ZVMidiDestPref{33, 16, 2000, true}});  // before the destination exists
  scheduler.advanceBy(0s);
  const auto late = fake.addDestination("Late", 33);
  scheduler.advanceBy(1s);
  EXPECT_EQ(state().chunkSize(33), 16);
  EXPECT_EQ(state().bytesPerSecond(33), 2000);
  EXPECT_EQ(state().destPrefs.at(33).throttle, true);

  prefs.onNext({ZVMidiDestPref{22, 4, 400, false}});  // the destination exists: applied at once
  scheduler.advanceBy(0s);
  EXPECT_EQ(state().chunkSize(22), 4) << "read through the sender, so current in an older state";
  // At 4 bytes per chunk and 400 bytes per second the period is 10 ms, so the seven bytes leave as
  // 4 and 3 at 10 and 20 ms, well within the 30 ms.
  engine->handle(Engine::Action::sendToDest(22, MidiMessage::sysex({0xF0, 1, 2, 3, 4, 5, 0xF7})));
  scheduler.advanceBy(30ms);
  EXPECT_EQ(sentTo(early), (std::vector<Bytes>{{0xF0, 1, 2, 3}, {4, 5, 0xF7}}));
  EXPECT_TRUE(sentTo(late).empty());

  // Gone and back: a new sender, still with the stored settings.
  const auto* oldSender = state().midiOuts.at(22).get();
  fake.remove(early);
  scheduler.advanceBy(1s);
  const auto back = fake.addDestination("Early", 22);
  scheduler.advanceBy(1s);
  EXPECT_EQ(events().back(), Event::destAdded({22, "Early", back}));
  EXPECT_NE(state().midiOuts.at(22).get(), oldSender);
  EXPECT_EQ(state().chunkSize(22), 4);
}

TEST_F(EngineFixture, QueuedBytesOfAVanishedDestinationNeverReachTheService) {
  const auto dst = fake.addDestination("Synth", 22);
  start();
  // 200 bytes make seven chunks. After one period 32 bytes have left and 168 wait, and these fall
  // due long before the rescan that notices the loss.
  Bytes sysex(200, 0x01);
  sysex.front() = 0xF0;
  sysex.back() = 0xF7;
  engine->handle(Engine::Action::sendToDest(22, MidiMessage::sysex(sysex)));
  scheduler.advanceBy(defaultPeriod);
  ASSERT_EQ(sentTo(dst).size(), 1u);
  ConsoleCapture console;  // sends fail until the rescan notices
  fake.remove(dst);
  scheduler.advanceBy(1s);
  EXPECT_EQ(events().back(), Event::destRemoved(22));
  EXPECT_EQ(sentTo(dst).size(), 1u);
}

TEST_F(EngineFixture, FailuresOfTheServiceArePrintedAndTheEngineGoesOn) {
  ConsoleCapture console;
  fake.addDestination("Synth", 22);
  // Set before `start()`, since the client is created while the engine starts.
  fake.failClientCreation("MidiInAlsa::initialize: error creating ALSA sequencer client object.");
  start();
  // Two rescans pass, so the exact list of events below also shows that the loss is not told again
  // and that no return is reported.
  scheduler.advanceBy(2s);
  ASSERT_GE(console.lines().size(), 1u);
  EXPECT_EQ(console.lines()[0],
            "Error creating MIDI client: MidiInAlsa::initialize: error creating ALSA sequencer client object.");
  // No endpoints without a client, and a system that is not there, for good: the rescans find
  // nothing to bring back.
  EXPECT_EQ(events(), (std::vector<Event>{Event::initialized(), Event::midiSystemLost()}));
  EXPECT_FALSE(state().midiSystemAvailable);
  EXPECT_EQ(state().midiClientError, "MidiInAlsa::initialize: error creating ALSA sequencer client object.");
  // The service does have 22, but the engine never listed it without a client, so the request is
  // answered with a failure instead of being left open.
  engine->handle(Engine::Action::connectToDest(22, Observable<MidiMessage>(), "m"));
  scheduler.advanceBy(0s);
  EXPECT_EQ(events().back(), Event::destConnectFailed(22, "m"));
}

TEST_F(EngineFixture, SendFailuresArePrintedPerChunk) {
  const auto dst = fake.addDestination("Synth", 22);
  start();
  ConsoleCapture console;
  fake.failSends("port is gone");
  engine->handle(Engine::Action::sendToDest(22, MidiMessage::cc(0, 1, 2)));
  scheduler.advanceBy(defaultPeriod);
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"Error sending MIDI: port is gone"}));
  // Sends work again from here. The chunk that failed is not tried once more: the next check finds
  // the second message alone.
  fake.failSends(std::nullopt);
  engine->handle(Engine::Action::sendToDest(22, MidiMessage::cc(0, 1, 3)));
  scheduler.advanceBy(defaultPeriod);
  EXPECT_EQ(sentTo(dst), (std::vector<Bytes>{{0xB0, 1, 3}}));
}

// A stopped JACK server: its endpoints go, the loss is told once however long it lasts, what a
// module sends meanwhile is dropped, and on its return the endpoints come back under their
// identifiers, to be connected as a port that came back is.
TEST_F(EngineFixture, TheMidiSystemGoesAwayIsToldOnceAndComesBack) {
  fake.addSource("Keys", 11);
  fake.addDestination("Synth", 22);
  start();
  PublishSubject<MidiMessage> moduleOut;
  engine->handle(Engine::Action::connectToDest(22, moduleOut.asObservable(), "m"));
  scheduler.advanceBy(0s);
  // Holds the connection itself, so it can still be ended after `outputs` has grown.
  auto before = outputs.back().event.as<Event::DestConnected>()->disposable;
  markSeen();

  fake.setSystemAvailable(false);
  moduleOut.onNext(MidiMessage::cc(0, 1, 1));  // before the engine knows: dropped by the system
  scheduler.advanceBy(1s);
  EXPECT_EQ(events(), (std::vector<Event>{Event::destRemoved(22), Event::srcRemoved(11), Event::midiSystemLost()}));
  EXPECT_FALSE(state().midiSystemAvailable);
  EXPECT_TRUE(state().destinations.empty());
  markSeen();
  moduleOut.onNext(MidiMessage::cc(0, 1, 2));  // the module's old connection: its sender is gone
  engine->handle(Engine::Action::sendToDest(22, MidiMessage::cc(0, 1, 3)));
  scheduler.advanceBy(5s);
  EXPECT_EQ(events(), std::vector<Event>{}) << "told once, however many rescans find it gone";
  // Ended before the system returns, so that after the new request the module's stream has a
  // single connection.
  before->dispose();

  fake.setSystemAvailable(true);
  scheduler.advanceBy(1s);
  // A copy, so `added` below stays valid while further outputs arrive.
  const std::vector<Event> back = events();
  ASSERT_EQ(back.size(), 3u) << ::testing::PrintToString(back);
  const auto* added = back[0].as<Event::DestAdded>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->endpoint.id, 22);
  ASSERT_NE(back[1].as<Event::SrcAdded>(), nullptr);
  EXPECT_EQ(back[1].as<Event::SrcAdded>()->endpoint.id, 11);
  // The return is told last, after the endpoints, so whoever reacts to it already finds them in
  // the state.
  EXPECT_EQ(back[2], Event::midiSystemBack());
  EXPECT_TRUE(state().midiSystemAvailable);
  // The engine does not restore the old connection by itself; the module has to ask again under
  // the same identifier.
  engine->handle(Engine::Action::connectToDest(22, moduleOut.asObservable(), "m"));
  scheduler.advanceBy(0s);
  auto after = outputs.back().event.as<Event::DestConnected>()->disposable;
  moduleOut.onNext(MidiMessage::cc(0, 1, 4));
  scheduler.advanceBy(1s);
  // Looked up under the reference from the new `destAdded`, as the one from before the loss may no
  // longer be right. The total of one packet then rules out that an earlier message went to any
  // other reference.
  EXPECT_EQ(sentTo(added->endpoint.ref), (std::vector<Bytes>{{0xB0, 1, 4}})) << "only what was sent after the return";
  EXPECT_EQ(fake.sentPacketCount(), 1u);
  after->dispose();
}

TEST_F(EngineFixture, AMidiSystemBackBeforeTheNextRescanIsStillToldGoneAndBack) {
  fake.addDestination("Synth", 22);
  start();
  markSeen();
  // Off and on again without any time passing. The next rescan still has to notice, because
  // endpoints and connections from before the break are gone.
  fake.setSystemAvailable(false);
  fake.setSystemAvailable(true);
  scheduler.advanceBy(1s);
  const std::vector<Event> seen = events();
  // One rescan reports it all: first the endpoint's removal and addition, then the loss and the
  // return. The local `seen` hides the fixture's index of that name, while `events()` goes on
  // using the index.
  ASSERT_EQ(seen.size(), 4u) << ::testing::PrintToString(seen);
  EXPECT_EQ(seen[0], Event::destRemoved(22));
  ASSERT_NE(seen[1].as<Event::DestAdded>(), nullptr);
  EXPECT_EQ(seen[1].as<Event::DestAdded>()->endpoint.id, 22);
  EXPECT_EQ(seen[2], Event::midiSystemLost());
  EXPECT_EQ(seen[3], Event::midiSystemBack());
}

TEST_F(EngineFixture, ReleasedEngineClosesTheServiceAndSendsNoMore) {
  const auto dst = fake.addDestination("Synth", 22);
  start();
  PublishSubject<MidiMessage> runnerOut;
  engine->handle(Engine::Action::connectToDest(22, runnerOut.asObservable(), "m"));
  scheduler.advanceBy(0s);
  auto connection = outputs.back().event.as<Event::DestConnected>()->disposable;
  // Copied while the engine lives, to stand for a state that somebody else keeps beyond its end.
  const Engine::State lastState = state();
  engine.reset();
  EXPECT_TRUE(fake.isDisposed());
  // The module still holds its connection, and with it the sender; the engine's hand-over of
  // its chunks to the service has ended, also in the copies of the state others still hold.
  EXPECT_FALSE(lastState.midiOutSubs.at(dst)->isActive());
  runnerOut.onNext(MidiMessage::cc(0, 1, 2));
  scheduler.advanceBy(1s);
  EXPECT_TRUE(sentTo(dst).empty());
  connection->dispose();
}

}  // namespace ZVMidiEngineTests
