// The editor's MIDI roads on virtual time: edits through the command streams, the runner and a
// real paced destination to a fake instrument that applies what it gets and answers requests
// with dumps; fetches stored back into the editor; incoming messages to handlers and effects.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/PatchStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/EditorStateFixture.h"
#include "ZVCore/InstantDestination.h"
#include "ZVCore/Kernel/ThrottleWhileBusy.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/SysexAccumulator.h"
#include "ZVCore/Midi/ZVMidiDestination.h"
#include "ZVCore/StoredObjectFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace EditorPipelineTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;
using zv::testing::Recorder;
using zv::testing::voiceNamed;
using VoiceFn = MidiTransformFn<SinglePatchTruss>;

namespace {

const SynthPath voicePath{voice};
const SynthPath bankPath{bank, i(1)};
const SynthPath levelOf0{op, i(0), level};
const SynthPath levelOf1{op, i(1), level};
// Both requests are five bytes long and differ only in the fourth. FakeInstrument::take compares
// whole messages with them, so a request that differs in any byte gets no answer.
const Bytes voiceRequest{0xF0, 0x43, 0x20, 0x00, 0xF7};
const Bytes bankRequest{0xF0, 0x43, 0x20, 0x09, 0xF7};

/// A parameter message: F0 43 10 <byte high> <byte low> <value> F7.
VoiceFn::Param paramMessages(std::shared_ptr<int> failures = nullptr) {
  // The failure counter is shared, so a test can arm it after the transform has been built. Each
  // armed call uses up one count and throws: with the counter at 1 the next build fails and the
  // one after it works again.
  return {[failures](const AnySynthEditor&, const Bytes&, const SynthPath&, const Parm* parm, int value) -> TimedMessages {
    if (failures && *failures > 0) {
      --*failures;
      throw ZVError::error("parameter builder broke");
    }
    // A parameter without a byte position has no message of this form, so nothing is built for it.
    if (!parm || !parm->b) return std::nullopt;
    const int b = *parm->b;
    // Sysex data bytes must stay below 0x80, so the byte position travels as two 7-bit halves.
    // Position 130 becomes 1 and 2, and the instrument gets it back as 1 * 128 + 2.
    return TimedMessages::value_type{{MidiMessage::sysex({0xF0, 0x43, 0x10, static_cast<std::uint8_t>(b >> 7),
                                                          static_cast<std::uint8_t>(b & 0x7F), static_cast<std::uint8_t>(value & 0x7F), 0xF7}),
                                      0}};
  }};
}

VoiceFn::Whole wholeVoice() {
  return {[](const AnySynthEditor&, const Bytes& body) -> TimedMessages {
    // The whole voice leaves as the truss's own file data, 163 bytes, so the tests can tell it
    // from a 7-byte parameter message by size alone.
    return TimedMessages::value_type{{MidiMessage::sysex(fixtureVoiceTruss()->fileData(SysexBodyData::single(body))), 0}};
  }};
}

MidiTransform voiceTransform(int coalesce = 100, std::shared_ptr<int> failures = nullptr, bool withParam = true) {
  // The window is 30 ms. The coalesce count decides when combined changes leave as one whole voice
  // instead of single messages; the default of 100 is high enough that the few parameters changed
  // in these tests stay below it. With withParam false there is no parameter builder, and a
  // parameter change has to go out as the whole voice.
  return MidiTransform::single(30, VoiceFn::patch(coalesce, withParam ? std::optional(paramMessages(std::move(failures))) : std::nullopt,
                                                  wholeVoice()));
}

// The third byte marks the kind of message and the fourth carries a number. At five bytes these
// messages match neither the parameter nor the voice dump size the fake instrument looks for.
MidiMessage tiny(std::uint8_t a, std::uint8_t b = 0) { return MidiMessage::sysex({0xF0, 0x43, a, b, 0xF7}); }

/// Slot k sends F0 43 30 k F7, framed by F0 43 31 00 F7 (then 250 ms) and F0 43 32 00 F7.
MidiTransform slotTransform(std::optional<int> throttle = std::nullopt) {
  return MidiTransform::single(
      throttle, VoiceFn::bank(VoiceFn::BankPatch{
                    [](const AnySynthEditor&, const Bytes&, int k) -> TimedMessages {
                      // The slot index itself is the fourth byte, so the list of sent messages
                      // shows which slots a command covered and in which order.
                      return TimedMessages::value_type{{tiny(0x30, static_cast<std::uint8_t>(k)), 0}};
                    },
                    [](const AnySynthEditor&) -> TimedMessages { return TimedMessages::value_type{{tiny(0x31), 250}}; },
                    [](const AnySynthEditor&) -> TimedMessages { return TimedMessages::value_type{{tiny(0x32), 0}}; }}));
}

VoiceFn::WholeBank wholeBankOf() {
  return {[](const AnySynthEditor&, const std::vector<Bytes>& bodies) -> TimedMessages {
    // Only the number of bodies is sent, not their content. The fixture's bank has 32 slots, so a
    // whole bank shows up as tiny(0x40, 32).
    return TimedMessages::value_type{{tiny(0x40, static_cast<std::uint8_t>(bodies.size())), 0}};
  }};
}

/// The instrument at the other end of the destination: applies parameter messages and voice
/// dumps to its voice, and answers the voice and bank requests with dumps 1 ms later.
struct FakeInstrument {
  // The executor and the clock are held by reference, so both must outlive the instrument.
  Executor& executor;
  const VirtualScheduler& clock;
  PublishSubject<MidiMessage> replies;
  // The parser is kept between chunks because the destination may hand over a long message in
  // pieces; a fresh parser for each chunk would lose the part already received.
  SysexAccumulator accumulator;
  std::vector<std::pair<Duration, MidiMessage>> received;
  // This is the bare voice body without its sysex framing, zeroed at first, so a byte that is not
  // zero shows that a message arrived.
  Bytes voice = Bytes(155, 0);
  // What a request is answered with is separate from the voice that edits are applied to. An edit
  // therefore does not change the next dump, and the name PEER in the editor can only have come
  // from a fetch.
  std::shared_ptr<AnySysexPatch> dumpVoice = voiceNamed("PEER");
  std::shared_ptr<AnySysexPatchBank> dumpBank;
  Disposable subscription;

  FakeInstrument(Executor& executor, const VirtualScheduler& clock) : executor(executor), clock(clock) {
    dumpBank = createBank(fixtureVoiceBankTruss());
    dumpBank->setPatch(0, voiceNamed("SLOT ONE"));
  }

  // The subscription keeps a raw pointer to this object, so the instrument must not be moved or
  // copied while it listens.
  void listen(const ZVMidiDestination& destination) {
    subscription = destination.output().subscribe([self = this](const Bytes& chunk) {
      for (const auto& message : self->accumulator.parse(chunk)) self->take(message);
    });
  }

  void take(const MidiMessage& message) {
    // The message is recorded before it is looked at, so messages the instrument does not act on
    // are kept in the list too.
    received.emplace_back(clock.elapsed(), message);
    const Bytes b = message.bytes();
    if (b.size() == 7 && b[2] == 0x10) {
      // This undoes the split made by paramMessages. A position past the 155 bytes of the voice is
      // ignored instead of written.
      const std::size_t at = static_cast<std::size_t>(b[3]) * 128 + b[4];
      if (at < voice.size()) voice[at] = b[5];
    } else if (b.size() == 163) {
      // Six header bytes come before the body and two bytes follow it: 161 - 6 = 155 bytes, the
      // size of the voice.
      voice.assign(b.begin() + 6, b.begin() + 161);
    } else if (b == voiceRequest) {
      answer(MidiMessage::sysex(dumpVoice->fileData()));
    } else if (b == bankRequest) {
      answer(MidiMessage::sysex(dumpBank->fileData()));
    }
  }

  void answer(MidiMessage message) {
    // The reply is posted and not delivered here, so it reaches the editor in a later task and not
    // in the middle of the send that caused it. The dump was already built when the request came
    // in.
    executor.postAfter(1ms, [self = this, message] { self->replies.onNext(message); });
  }

  /// The times of the messages received since `from` whose third byte is `kind`.
  std::vector<Duration> timesOf(std::uint8_t kind, Duration from = Duration::zero()) const {
    std::vector<Duration> out;
    for (const auto& [at, m] : received) {
      const Bytes b = m.bytes();
      if (at >= from && b.size() > 2 && b[2] == kind) out.push_back(at);
    }
    return out;
  }
};

// Members are destroyed in reverse order, so their order here matters: the bag goes first, then
// the recorded list, the editor, the instrument and the destination, and the clock that owns the
// executors only near the end. Subscriptions hold raw pointers to several of these, so a fixture
// must also stay where it was made.
struct PipelineFixture {
  zv::testing::TempFolder folder;
  VirtualScheduler clock;
  // The executors all belong to the one virtual clock, so a single advanceBy drives the editor,
  // its file work, the command queue and the instrument together, and the times in the tests are
  // exact.
  Executor& main = clock.executor("main");
  Executor& io = clock.executor("io");
  Executor& cmd = clock.executor(RxMidiCommunicator::queueName);
  // Tests fill in the transforms of this truss, or replace it, before open() hands it to the
  // editor.
  std::shared_ptr<BasicEditorTruss> truss = zv::testing::documentEditorTruss();
  std::unique_ptr<ZVMidiDestination> destination;
  /// Where an editor opened without pacing sends.
  zv::testing::InstantDestination instant;
  FakeInstrument instrument{clock.executor("instrument"), clock};
  std::shared_ptr<SynthEditor> editor;
  std::vector<std::pair<Duration, MidiMessage>> out;
  DisposeBag bag;

  /// Created, loaded and wired to the instrument; the gate still closed.
  SynthEditor& open(bool paced = true) {
    editor = SynthEditor::create({.baseURL = folder.path() / "module", .editorTruss = truss, .mainExecutor = main, .ioExecutor = io,
                                  .commandExecutor = &cmd});
    // This records when a message leaves the editor. In the paced case its bytes may reach the
    // instrument much later, so times in this list are not arrival times.
    editor->midiOut().subscribe([out = &out, clock = &clock](const MidiMessage& m) { out->emplace_back(clock->elapsed(), m); }).disposed(bag);
    if (paced) {
      // The destination's pacing timer runs on the virtual clock as well, so long dumps take
      // virtual time only.
      destination = std::make_unique<ZVMidiDestination>(clock.executor("timer"));
      editor->midiOut().subscribe([d = destination.get()](const MidiMessage& m) { d->send(m); }).disposed(bag);
      editor->setSendChannel(destination->sendChannel());
      instrument.listen(*destination);
    } else {
      // Without pacing the instrument is not connected to the output: it applies nothing and
      // answers nothing. Its replies subject is still the editor's input, so a test can push
      // messages in by hand.
      instant.attach(*editor);
    }
    editor->setMidiIn(instrument.replies.asObservable());
    // Work that is already due runs here, loading included, while the time stays at zero. Tests
    // that call open() themselves count the gate's first second from this point.
    clock.advanceBy(0s);
    return *editor;
  }
  /// Past the gate's opening.
  SynthEditor& openAndWait(bool paced = true) {
    open(paced);
    clock.advanceBy(1s);
    // A non-fatal check is needed here, because gtest's ASSERT macros only work in functions that
    // return void.
    EXPECT_TRUE(editor->isTransmitting());
    // Whatever left during the opening second is dropped, so the tests count only their own
    // messages.
    out.clear();
    return *editor;
  }
  void edit(const SynthPathMap<int>& values, bool transmit = true) {
    // With transmit false the change is made in the editor but is not meant for the instrument.
    editor->changePatch(voicePath, PatchChange::paramsChange(values), transmit);
  }
  /// The messages sent from `from` on, as byte lists.
  std::vector<Bytes> sentBytes(Duration from = Duration::zero()) const {
    std::vector<Bytes> bytes;
    for (const auto& [at, m] : out) {
      // The bound is inclusive. Callers that want to skip a command sent exactly at a moment add a
      // little to it, such as 1 ns or 1 ms.
      if (at >= from) bytes.push_back(m.bytes());
    }
    return bytes;
  }
  std::shared_ptr<PatchStateManager> voiceManager() const { return editor->stateManager<PatchStateManager>(voicePath); }
};

// The path must name a parameter of the fixture voice that has a byte position; both are
// dereferenced without a check.
std::size_t byteOf(const SynthPath& path) { return static_cast<std::size_t>(*fixtureVoiceTruss()->parm(path)->b); }
// These are computed at program start from the paths above. Within one translation unit such
// constants are initialised in the order they are written, so they must stay below levelOf0 and
// levelOf1.
const std::size_t level0Byte = byteOf(levelOf0);
const std::size_t level1Byte = byteOf(levelOf1);

Bytes paramBytes(std::size_t b, int value) {
  // The value is not masked here as it is in paramMessages, so the two agree only for values from
  // 0 to 127.
  return {0xF0, 0x43, 0x10, static_cast<std::uint8_t>(b >> 7), static_cast<std::uint8_t>(b & 0x7F), static_cast<std::uint8_t>(value), 0xF7};
}

// ---- The coalescing operator ----

TEST(ThrottleWhileBusy, CombinesWhileAWindowIsOpenOrTheConsumerIsBusy) {
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  PublishSubject<int> source;
  BehaviorSubject<bool> busy(false);
  const auto sum = [](const int& a, const int& b) { return a + b; };
  Recorder<int> passed(throttleWhileBusy(source.asObservable(), 30ms, busy.asObservable(), main, sum), clock);

  source.onNext(1);  // idle: at once
  clock.advanceBy(10ms);
  source.onNext(2);
  source.onNext(3);
  // The 5 that passes at 30 ms opens a window of its own, which runs to 60 ms.
  clock.advanceBy(20ms);  // the window ends: 2 + 3
  clock.advanceBy(5ms);
  busy.onNext(true);
  clock.advanceBy(30ms);  // the window ends while busy: nothing pending anyway
  // The time is 65 ms and no window is open, but the consumer is busy, so 4 waits; 5 joins it at
  // 165 ms and makes 9.
  source.onNext(4);
  clock.advanceBy(100ms);
  source.onNext(5);
  clock.advanceBy(5ms);
  busy.onNext(false);  // no window open: at once
  // The 9 has just left at 170 ms and opened a window to 200 ms, so 6 waits although the consumer
  // is idle.
  source.onNext(6);
  busy.onNext(true);
  clock.advanceBy(30ms);  // busy again at the window's end: held
  busy.onNext(false);
  clock.advanceBy(0s);
  EXPECT_EQ(passed.elements(), (std::vector<std::pair<Duration, int>>{{0ms, 1}, {30ms, 5}, {170ms, 9}, {200ms, 6}}));
}

// Two throttles on one consumer: what they hold leaves in the order it began to wait, when the
// consumer is idle again (whichever throttle hears it first) and when the owner releases it.
TEST(ThrottleWhileBusy, ThrottlesSharingAnOrderLetTheirHeldElementsGoOldestFirst) {
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  PublishSubject<int> first, second;
  BehaviorSubject<bool> busy(true);
  // Both throttles must be given the same object; it is what lets them compare how long their
  // elements have waited.
  auto order = std::make_shared<HeldInOrder>();
  const auto latest = [](const int&, const int& b) { return b; };
  std::vector<int> passed;
  // The later-made edits come from the throttle subscribed first.
  Disposable a = throttleWhileBusy(second.asObservable(), 30ms, busy.asObservable(), main, latest, order).subscribe([&](int v) {
    passed.push_back(v);
  });
  Disposable b = throttleWhileBusy(first.asObservable(), 30ms, busy.asObservable(), main, latest, order).subscribe([&](int v) {
    passed.push_back(v);
  });
  first.onNext(1);
  second.onNext(2);
  // The 3 replaces the value 1 but keeps its place in the queue, so the result is 3 before 2
  // although 2 was made earlier.
  first.onNext(3);  // joins what waits since 1
  busy.onNext(false);
  EXPECT_EQ(passed, (std::vector<int>{3, 2}));

  busy.onNext(true);
  // The windows opened by 3 and 2 last 30 ms and are over after this step, so only the busy
  // consumer holds back 4 and 5.
  clock.advanceBy(50ms);
  first.onNext(4);
  second.onNext(5);
  order->releaseAll();  // busy still: they go all the same, in their order
  EXPECT_EQ(passed, (std::vector<int>{3, 2, 4, 5}));
  busy.onNext(false);
  clock.advanceBy(100ms);
  EXPECT_EQ(passed.size(), 4u) << "nothing is sent twice";
  a.dispose();
  b.dispose();
}

TEST(ThrottleWhileBusy, DisposingDropsThePendingElementAndItsTimer) {
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  PublishSubject<int> source;
  int delivered = 0;
  Disposable subscription = throttleWhileBusy(source.asObservable(), 30ms, Observable<bool>::just(false), main,
                                              [](const int&, const int& b) { return b; })
                                .subscribe([&delivered](int) { ++delivered; });
  source.onNext(1);
  // The window opened by 1 is still running, so 2 is pending and a timer is set for it when the
  // subscription is dropped.
  source.onNext(2);
  EXPECT_EQ(delivered, 1);
  subscription.dispose();
  // An empty clock shows that the timer itself is gone, not merely that its result would be
  // ignored.
  EXPECT_EQ(clock.pendingCount(), 0u);
  clock.advanceBy(1s);
  EXPECT_EQ(delivered, 1);
}

// ---- Patch paths ----

TEST(EditorPipeline, KnobDragLeavesAtOncePacedAndWholeAtTheInstrument) {
  PipelineFixture f;
  f.truss->midiOuts() = {{voicePath, voiceTransform()}};
  auto& editor = f.openAndWait();
  const Duration start = f.clock.elapsed();
  // Fifty edits 4 ms apart last about 200 ms. Every third also changes the second level, the last
  // time at k = 48, which leaves 90 - 48 = 42.
  for (int k = 0; k < 50; ++k) {
    SynthPathMap<int> values{{levelOf0, k}};
    if (k % 3 == 0) values.insert_or_assign(levelOf1, 90 - k);
    f.edit(values);
    f.clock.advanceBy(4ms);
  }
  f.clock.advanceBy(1s);

  // Each command's messages leave together; commands are one window apart at least.
  std::vector<Duration> commands;
  for (const auto& [at, m] : f.out) {
    // Messages of one command share a time stamp, so each new time counts as one command.
    if (commands.empty() || commands.back() != at) commands.push_back(at);
  }
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands.front(), start);
  for (std::size_t k = 1; k < commands.size(); ++k) EXPECT_GE(commands[k] - commands[k - 1], 30ms) << k;
  // The last edit comes at 196 ms. With windows of 30 ms, commands can leave at 0, 30, 60 and so
  // on up to 210 ms, which makes eight.
  EXPECT_LE(commands.size(), 8u);
  // Only parameter messages: no command reached the whole-patch count.
  for (const auto& bytes : f.sentBytes()) EXPECT_EQ(bytes.size(), 7u);
  EXPECT_EQ(f.instrument.voice[level0Byte], 49);
  EXPECT_EQ(f.instrument.voice[level1Byte], 90 - 48);
  EXPECT_EQ(editor.parameter(voicePath, levelOf0), 49);
  EXPECT_EQ(editor.parameter(voicePath, levelOf1), 42);
}

TEST(EditorPipeline, NothingLeavesWhileTheRunnerIsBusyThenOneCombinedCommand) {
  PipelineFixture f;
  f.truss->midiOuts() = {{voicePath, voiceTransform()}};
  auto& editor = f.openAndWait();
  // 4104 bytes keep the runner busy for about 1.3 s at the destination's pace.
  editor.handleMidiCommand(voicePath, RxMidi::Command::sendMsg(MidiMessage::sysex(createBank(fixtureVoiceBankTruss())->fileData())));
  // The dump is taken by the runner without time passing, so it is stamped with the start time and
  // the later filter of start + 1 ms leaves it out.
  f.clock.advanceBy(0s);
  const Duration start = f.clock.elapsed();
  // All ten edits fall in the first 200 ms, well within the time the dump takes. Only the last
  // value of each parameter should survive: 10 + 9 = 19 and 77.
  for (int k = 0; k < 10; ++k) {
    f.edit({{levelOf0, 10 + k}});
    if (k == 5) f.edit({{levelOf1, 77}});
    f.clock.advanceBy(20ms);
  }
  f.clock.advanceBy(3s);
  ASSERT_EQ(f.out.size(), 3u);  // the dump, then one command of two messages
  EXPECT_GT(f.out[1].first - start, 1s);
  EXPECT_EQ(f.out[1].first, f.out[2].first);
  auto combined = f.sentBytes(start + 1ms);
  // Both lists are sorted because the order of two parameters within one command is not part of
  // what is tested.
  std::sort(combined.begin(), combined.end());
  auto expected = std::vector<Bytes>{paramBytes(level1Byte, 77), paramBytes(level0Byte, 19)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(combined, expected);
  EXPECT_EQ(f.instrument.voice[level0Byte], 19);
  EXPECT_EQ(f.instrument.voice[level1Byte], 77);
}

/// What leaves for a sequence of edits: the first (a parameter change) opens a window, the
/// others combine in it.
struct Case {
  const char* what;
  // Each case has its own transform, since the choice between single messages and the whole voice
  // depends on the builders and the coalesce count in it.
  MidiTransform transform;
  std::function<void(PipelineFixture&)> edits;
  std::vector<std::size_t> sizes;  // of the messages after the first command
  int lines = 0;
};

TEST(EditorPipeline, CombinedChangesChooseTheirBuilder) {
  // The last case uses this counter both in its transform and in its edits. It stays at zero until
  // then, so the opening edit of that case is built normally.
  const auto failures = std::make_shared<int>(0);
  const std::vector<Case> cases{
      {"coalesce reached", voiceTransform(3),
       [](PipelineFixture& f) { f.edit({{levelOf0, 1}, {levelOf1, 2}});
         // The two levels and this parameter make three changes, which reaches the count of 3: one
         // whole voice of 163 bytes leaves.
         f.edit({{{algo}, 3}}); }, {163}},
      {"below coalesce", voiceTransform(4), [](PipelineFixture& f) { f.edit({{levelOf0, 1}, {levelOf1, 2}});
         // The same three changes stay below a count of 4, so three messages of 7 bytes leave.
         f.edit({{{algo}, 3}}); },
       {7, 7, 7}},
      {"replace then edits", voiceTransform(),
       [](PipelineFixture& f) {
         f.editor->changePatch(voicePath, PatchChange::replace(voiceNamed("NEWEST")), true);
         // A replace cannot be told in parameter messages, so the edit that follows it is folded
         // into one whole voice.
         f.edit({{levelOf0, 5}});
       },
       {163}},
      {"params then name", voiceTransform(),
       [](PipelineFixture& f) {
         f.edit({{levelOf0, 5}});
         // A name alone sends nothing with this transform, as a later case shows, but combined
         // with a waiting parameter change it makes the whole voice leave.
         f.editor->changePatch(voicePath, PatchChange::nameChange({}, "RENAMED"), true);
       },
       {163}},
      {"name without param", voiceTransform(100, nullptr, false),
       [](PipelineFixture& f) { f.editor->changePatch(voicePath, PatchChange::nameChange({}, "RENAMED"), true); }, {163}},
      {"name without name builder", voiceTransform(),
       [](PipelineFixture& f) { f.editor->changePatch(voicePath, PatchChange::nameChange({}, "RENAMED"), true); }, {}},
      {"not to be sent", voiceTransform(), [](PipelineFixture& f) { f.edit({{levelOf0, 5}}, false); }, {}},
      {"instrument's replace over waiting edits", voiceTransform(),
       [](PipelineFixture& f) {
         f.edit({{levelOf0, 5}});
         // The replace is not to be sent, and it also overrides the edit still waiting in the
         // window. Sending that edit afterwards would put an outdated value into the instrument.
         f.editor->changePatch(voicePath, PatchChange::replace(voiceNamed("FROM SYNTH")), false);
       },
       {}},
      {"builder fails once", voiceTransform(100, failures),
       [failures](PipelineFixture& f) {
         *failures = 1;
         // This edit waits for the window opened by the first command. The builder throws when the
         // window ends, 30 ms later, which costs this change and writes one console line. The next
         // edit must still leave, so a failure does not end the stream.
         f.edit({{levelOf0, 5}});
         f.clock.advanceBy(30ms);
         f.edit({{levelOf0, 6}});
       },
       {7}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PipelineFixture f;
    f.truss->midiOuts() = {{voicePath, c.transform}};
    f.openAndWait(false);
    // This leaves at once as a single message, short or whole depending on the case, and opens the
    // window in which the case's edits combine.
    f.edit({{{feedback}, 1}});
    f.clock.advanceBy(0s);
    ASSERT_EQ(f.out.size(), 1u);
    const Duration first = f.clock.elapsed();
    // Capturing starts only now, so the line count covers the case's edits and not the opening of
    // the editor.
    ConsoleCapture console;
    c.edits(f);
    f.clock.advanceBy(1s);
    std::vector<std::size_t> sizes;
    // One nanosecond past the first command is enough to leave it out, since what waited in its
    // window leaves 30 ms later at the earliest.
    for (const auto& bytes : f.sentBytes(first + 1ns)) sizes.push_back(bytes.size());
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(console.lines().size(), static_cast<std::size_t>(c.lines));
    if (c.lines > 0) {
      EXPECT_TRUE(console.lines()[0].starts_with("MIDI for /voice not sent: ")) << console.lines()[0];
    }
  }
}

TEST(EditorPipeline, TheWholePatchSentAfterAReplaceIsTheNewest) {
  PipelineFixture f;
  f.truss->midiOuts() = {{voicePath, voiceTransform()}};
  f.openAndWait();
  f.edit({{{feedback}, 1}});
  f.editor->changePatch(voicePath, PatchChange::replace(voiceNamed("NEWEST")), true);
  // This edit comes after the replace but before anything has been sent, so the whole voice must
  // be built from the state at the end of the window and not from the replaced patch.
  f.edit({{levelOf0, 55}});
  f.clock.advanceBy(1s);
  EXPECT_EQ(f.instrument.voice[level0Byte], 55);
  // Framing the instrument's raw body again and comparing it with the editor's file data checks
  // every byte of the voice, not only the edited one.
  EXPECT_EQ(fixtureVoiceTruss()->fileData(SysexBodyData::single(f.instrument.voice)), f.editor->patch(voicePath)->fileData());
}

TEST(EditorPipeline, EditsBeforeTheGateOpensAreDroppedNotDelayed) {
  PipelineFixture f;
  f.truss->midiOuts() = {{voicePath, voiceTransform()}};
  auto& editor = f.open(false);
  f.clock.advanceBy(500ms);
  f.edit({{levelOf0, 5}});
  // A closed gate stops only the sending; the editor's own state changes right away.
  EXPECT_EQ(editor.parameter(voicePath, levelOf0), 5);
  f.clock.advanceBy(500ms);
  // A full second has passed, so the gate is open. The value 5 must not turn up now, only this 6.
  f.edit({{levelOf0, 6}});
  f.clock.advanceBy(1s);
  EXPECT_EQ(f.sentBytes(), (std::vector<Bytes>{paramBytes(level0Byte, 6)}));
}

// ---- Bank paths ----

TEST(EditorPipeline, BankChangesCombineWithinWindows) {
  PipelineFixture f;
  // No throttle is given here, and the second command is still combined at 30 ms, so that is the
  // window used when none is set.
  f.truss->midiOuts() = {{bankPath, slotTransform()}};
  auto& editor = f.openAndWait(false);
  const Duration start = f.clock.elapsed();
  editor.changeBank(bankPath, BankChange::patchSwap(3, 7));
  f.clock.advanceBy(5ms);
  editor.changeBank(bankPath, BankChange::patchChange({{1, voiceNamed("ONE")}}));
  editor.changeBank(bankPath, BankChange::patchChange({{2, voiceNamed("TWO")}}));
  f.clock.advanceBy(2s);
  // The swap at once; both slot edits when its window ends, after the 250 ms pause of the
  // first command's opening message has held the runner.
  ASSERT_EQ(f.out.size(), 8u);
  EXPECT_EQ(f.sentBytes(), (std::vector<Bytes>{tiny(0x31).bytes(), tiny(0x30, 3).bytes(), tiny(0x30, 7).bytes(), tiny(0x32).bytes(),
                                                tiny(0x31).bytes(), tiny(0x30, 1).bytes(), tiny(0x30, 2).bytes(), tiny(0x32).bytes()}));
  EXPECT_EQ(f.out[0].first, start);
  EXPECT_EQ(f.out[1].first, start + 250ms);
  EXPECT_EQ(f.out[4].first, start + 250ms);  // queued at 30 ms, run after the pause
  // The second command starts at 250 ms and its own opening message pauses for another 250 ms
  // before the first slot.
  EXPECT_EQ(f.out[5].first, start + 500ms);
}

TEST(EditorPipeline, TwoBankChangesFiveMillisecondsApart) {
  PipelineFixture f;
  f.truss->midiOuts() = {{bankPath, MidiTransform::single(std::nullopt, VoiceFn::wholeBank(wholeBankOf()))}};
  auto& editor = f.openAndWait(false);
  const Duration start = f.clock.elapsed();
  editor.changeBank(bankPath, BankChange::patchSwap(0, 1));
  f.clock.advanceBy(5ms);
  editor.changeBank(bankPath, BankChange::patchChange({{4, voiceNamed("FOUR")}}));
  f.clock.advanceBy(1s);
  ASSERT_EQ(f.out.size(), 2u);
  EXPECT_EQ(f.out[0].first, start);
  // The second change is made at 5 ms but waits for the end of the window the first one opened.
  EXPECT_EQ(f.out[1].first, start + 30ms);
  EXPECT_EQ(f.out[1].second.bytes(), tiny(0x40, 32).bytes());
}

TEST(EditorPipeline, ReplaceOnlyBanksIgnoreSlotEdits) {
  PipelineFixture f;
  f.truss->midiOuts() = {{bankPath, MidiTransform::single(std::nullopt, VoiceFn::pushReplaceOnlyBank(wholeBankOf()))}};
  auto& editor = f.openAndWait(false);
  editor.changeBank(bankPath, BankChange::patchChange({{4, voiceNamed("FOUR")}}));
  // The waits between the three changes are longer than a window, so a slot edit could not go
  // unnoticed by being combined with the replace.
  f.clock.advanceBy(100ms);
  editor.changeBank(bankPath, BankChange::patchSwap(0, 1));
  f.clock.advanceBy(100ms);
  EXPECT_TRUE(f.out.empty());
  editor.changeBank(bankPath, BankChange::replace(createBank(fixtureVoiceBankTruss())));
  f.clock.advanceBy(100ms);
  EXPECT_EQ(f.sentBytes(), (std::vector<Bytes>{tiny(0x40, 32).bytes()}));
}

// ---- Extra parameter outputs ----

TEST(EditorPipeline, BankNamesLabelSlotsByNumberOrSlotTransform) {
  for (const bool labelled : {false, true}) {
    SCOPED_TRACE(labelled);
    PipelineFixture f;
    // Without a slot transform the labels fall back to the slot number counted from 1, so slot 0
    // reads 1: ORGAN instead of I-1: ORGAN.
    if (!labelled) f.truss->slotTransforms().clear();
    f.truss->extraParamOuts() = {{voicePath, ParamOutTransform::bankNames(bankPath, {patch, name})}};
    auto& editor = f.open(false);
    Recorder<ParmMap> params(*editor.paramsOutput(voicePath), f.clock);
    Recorder<ParmMap> parms(*editor.parmsOutput(voicePath), f.clock);
    ASSERT_EQ(params.size(), 2u);  // the names, then every parameter once
    EXPECT_EQ(params.elements()[1].second.size(), zv::testing::fixtureVoiceParms().size());
    // The parms output carries only the voice's own parameters. It stays at one delivery even
    // after the bank names change.
    EXPECT_EQ(parms.size(), 1u);

    editor.changeBank(bankPath, BankChange::patchChange({{0, voiceNamed("ORGAN")}}));
    ASSERT_EQ(params.size(), 3u);
    const Parm& names = params.last().at({patch, name});
    EXPECT_EQ(names.path, (SynthPath{patch, name}));
    const auto* options = std::get_if<ParmSpan::Options>(&names.span.kind);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->map->at(0), labelled ? "I-1: ORGAN" : "1: ORGAN");
    // A change in one slot delivers the complete list of 32 names again, not only the changed
    // entry.
    EXPECT_EQ(options->map->size(), 32u);
    EXPECT_EQ(parms.size(), 1u);
  }
}

// Several outputs on one path all publish: a page that picks voices from two banks gets the
// names of both, and a third output on the path is kept too.
TEST(EditorPipeline, SeveralOutputsOnOnePathAllPublish) {
  PipelineFixture f;
  const SynthPath bank2{bank, i(2)};
  f.truss = std::make_shared<BasicEditorTruss>(
      "two-banks", TrussList{{voicePath, fixtureVoiceTruss()}, {bankPath, fixtureVoiceBankTruss()}, {bank2, fixtureVoiceBankTruss()}});
  // This is a list and not a map, so one path can appear several times. The third entry brings its
  // own label function, which gets the slot index from 0: slot 0 becomes A0 ORGAN where the
  // default label is 1: ORGAN.
  f.truss->extraParamOuts() = {
      {voicePath, ParamOutTransform::bankNames(bankPath, {name, i(0)})},
      {voicePath, ParamOutTransform::bankNames(bank2, {name, i(1)})},
      {voicePath, ParamOutTransform::bankNames(bankPath, {name, i(2)}, [](int k, const std::string& n) { return "A" + std::to_string(k) + " " + n; })},
  };
  auto& editor = f.open(false);
  Recorder<ParmMap> params(*editor.paramsOutput(voicePath), f.clock);
  // What a page holds: each delivery adds or replaces the parameters it names.
  const auto held = [&params](std::size_t from = 0) {
    ParmMap all;
    for (std::size_t k = from; k < params.size(); ++k) {
      for (const auto& [path, parm] : params.elements()[k].second) all.insert_or_assign(path, parm);
    }
    return all;
  };
  const auto firstName = [](const ParmMap& parms, const SynthPath& path) -> std::string {
    const auto found = parms.find(path);
    if (found == parms.end()) return "(none)";
    const auto* options = std::get_if<ParmSpan::Options>(&found->second.span.kind);
    return options ? options->map->at(0) : "(no options)";
  };

  editor.changeBank(bankPath, BankChange::patchChange({{0, voiceNamed("ORGAN")}}));
  editor.changeBank(bank2, BankChange::patchChange({{0, voiceNamed("HORN")}}));
  EXPECT_EQ(firstName(held(), {name, i(0)}), "1: ORGAN");
  EXPECT_EQ(firstName(held(), {name, i(1)}), "1: HORN");
  EXPECT_EQ(firstName(held(), {name, i(2)}), "A0 ORGAN");
  EXPECT_EQ(held().count(levelOf0), 1u) << "the voice's own parameters still come";

  // A rename in the first bank renews its two lists and leaves the second bank's alone.
  const std::size_t before = params.size();
  // Deliveries from the noted index on belong to this rename alone, so a list for the second bank
  // among them would mean it was renewed needlessly.
  editor.changeBank(bankPath, BankChange::patchChange({{0, voiceNamed("PIANO")}}));
  const ParmMap renewed = held(before);
  EXPECT_EQ(firstName(renewed, {name, i(0)}), "1: PIANO");
  EXPECT_EQ(firstName(renewed, {name, i(2)}), "A0 PIANO");
  EXPECT_EQ(renewed.count({name, i(1)}), 0u);
  EXPECT_EQ(firstName(held(), {name, i(1)}), "1: HORN");
}

// ---- Fetching ----

TEST(EditorPipeline, FetchedVoiceLandsInTheMappedPathWithoutAnEcho) {
  PipelineFixture f;
  f.truss->midiOuts() = {{voicePath, voiceTransform()}};
  f.truss->fetchTransforms().insert_or_assign(voicePath, FetchTransform::truss(std::nullopt, [](int) { return voiceRequest; }));
  auto& editor = f.openAndWait();
  const auto stateFile = f.folder.path() / "module" / "state.json";
  // Opening the editor must not write the state file; otherwise the check of the save time below
  // would prove nothing.
  ASSERT_FALSE(std::filesystem::exists(stateFile));

  editor.fetch({patch});  // [patch] maps to [voice] at global level 0
  // A negative time stands for not stored yet.
  Duration stored{-1};
  auto watch = f.voiceManager()->output().subscribe([&stored, &f](const PatchStateManager::Output& out) {
    if (out.change.get<PatchChange::Replace>()) stored = f.clock.elapsed();
  });
  // Stepping by 1 ms stops the clock at the very moment of the store, which the exact check of the
  // save time needs. The limit of 200 steps keeps a fetch that never arrives from looping forever.
  for (int k = 0; k < 200 && stored < Duration::zero(); ++k) f.clock.advanceBy(1ms);
  ASSERT_GE(stored, Duration::zero());
  EXPECT_EQ(editor.patch(voicePath)->name(), "PEER");
  EXPECT_TRUE(editor.isTransmitting());
  // The file is absent 499 ms after the store and present 1 ms later, so the save waits exactly
  // 500 ms.
  f.clock.advanceBy(stored + 499ms - f.clock.elapsed());
  EXPECT_FALSE(std::filesystem::exists(stateFile));
  f.clock.advanceBy(1ms);
  EXPECT_TRUE(std::filesystem::exists(stateFile));
  f.clock.advanceBy(2s);
  // The voice path has an output transform, so a stored dump treated like an edit would be sent
  // back. Only the request may leave.
  EXPECT_EQ(f.sentBytes(), (std::vector<Bytes>{voiceRequest}));
}

TEST(EditorPipeline, FetchedBankStoredDuringAWindowIsNotSentBack) {
  PipelineFixture f;
  f.truss->midiOuts() = {{bankPath, MidiTransform::single(2000, VoiceFn::wholeBank(wholeBankOf()))}};
  f.truss->fetchTransforms().insert_or_assign(bankPath, FetchTransform::truss(std::nullopt, [](int) { return bankRequest; }));
  auto& editor = f.openAndWait();
  f.clock.advanceBy(1500ms);  // past the window of the state the stream began with
  editor.changeBank(bankPath, BankChange::patchSwap(0, 1));  // sent; its window stays open 2 s
  editor.fetch(bankPath);
  // The dump is stored while the 2 s window of the swap is still open, the case in which the
  // change could be combined into the next command by mistake.
  f.clock.advanceBy(1500ms);
  ASSERT_EQ(editor.bank(bankPath)->patch(0)->name(), "SLOT ONE");
  // This runs well past the end of the window, when a wrongly held bank would leave.
  f.clock.advanceBy(3s);
  EXPECT_EQ(f.sentBytes(), (std::vector<Bytes>{tiny(0x40, 32).bytes(), bankRequest}));
}

TEST(EditorPipeline, CompositeFetchReplacesTheBackupAndItsParts) {
  PipelineFixture f;
  f.truss->fetchTransforms().insert_or_assign(voicePath, FetchTransform::truss(std::nullopt, [](int) { return voiceRequest; }));
  f.truss->fetchTransforms().insert_or_assign(bankPath, FetchTransform::truss(std::nullopt, [](int) { return bankRequest; }));
  auto& editor = f.openAndWait();
  // There is no transform for the backup path itself; the fetch is made up of those of its parts,
  // voice first and then bank, as the order of the requests shows.
  editor.fetch({backup});
  f.clock.advanceBy(3s);
  const auto backupObject = std::dynamic_pointer_cast<AnyMultiZevudedov>(editor.zevudedov({backup}));
  ASSERT_NE(backupObject, nullptr);
  EXPECT_EQ(backupObject->getZevudedov(voicePath)->name(), "PEER");
  EXPECT_EQ(editor.patch(voicePath)->name(), "PEER");
  EXPECT_EQ(editor.bank(bankPath)->patch(0)->name(), "SLOT ONE");
  EXPECT_EQ(f.sentBytes(), (std::vector<Bytes>{voiceRequest, bankRequest}));
}

TEST(EditorPipeline, FinishedSendsAndUnbuildableFetchesStoreNothing) {
  PipelineFixture f;
  f.truss->fetchTransforms().insert_or_assign(
      voicePath, FetchTransform::fn([](const AnySynthEditor&, const SynthPath&) -> std::optional<FetchSteps> { throw ZVError::error("no"); }));
  auto& editor = f.open(false);
  // A send that finishes inside the first second leaves the gate closed.
  editor.handleMidiCommand(voicePath, RxMidi::Command::sendMsg(tiny(1)));
  f.clock.advanceBy(100ms);
  EXPECT_EQ(f.out.size(), 1u);
  EXPECT_FALSE(editor.isTransmitting());

  ConsoleCapture console;
  // The builder throws, which is reported with one console line. The fetch of a path without a
  // truss does nothing and stays silent.
  editor.fetch(voicePath);
  editor.fetch({edit});  // no truss
  f.clock.advanceBy(100ms);
  EXPECT_EQ(f.out.size(), 1u);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(console.lines()[0], "Fetch of /voice not started: no");
}

// ---- MIDI in ----

TEST(EditorPipeline, MidiInEffectsRunThrottledAndTheirChangesAreNotSent) {
  PipelineFixture f;
  f.truss->midiOuts() = {{voicePath, voiceTransform()}};
  auto calls = std::make_shared<std::vector<std::pair<Duration, int>>>();
  // The effect passes on at most one message per 100 ms, and of those that come in between only
  // the latest. The value of the control change, its third byte, becomes the new level, and the
  // final false marks the change as not to be sent.
  f.truss->midiInEffects().push_back(
      MidiInEffect::make(100, [calls, clock = &f.clock](const MidiMessage& m, const AnySynthEditor&) -> EditorCommands {
        const Bytes b = m.bytes();
        calls->emplace_back(clock->elapsed(), b[2]);
        return {EditorCommand::changePatch(voicePath, PatchChange::paramsChange(SynthPathMap<int>{{levelOf0, b[2]}}), false)};
      }));
  auto& editor = f.openAndWait(false);
  Recorder<EditorCommand> commands(editor.commands(), f.clock);
  const Duration start = f.clock.elapsed();
  // The ten messages arrive within 45 ms. The first runs the effect at once, and of the other nine
  // only the last is left when the window ends at 100 ms.
  for (std::uint8_t k = 1; k <= 10; ++k) {
    f.instrument.replies.onNext(MidiMessage::cc(0, 7, k));
    f.clock.advanceBy(5ms);
  }
  f.clock.advanceBy(1s);
  EXPECT_EQ(*calls, (std::vector<std::pair<Duration, int>>{{start, 1}, {start + 100ms, 10}}));
  EXPECT_EQ(editor.parameter(voicePath, levelOf0), 10);
  EXPECT_EQ(commands.size(), 4u);  // each change made, then run
  EXPECT_TRUE(f.out.empty());
}

TEST(EditorPipeline, HandlersFollowTheCurrentInput) {
  PipelineFixture f;
  auto& editor = f.open(false);
  auto fast = std::make_shared<std::vector<int>>();
  auto slow = std::make_shared<std::vector<int>>();
  // The input set by open() is removed first, so the handlers are added while there is none and
  // must pick up whichever input is set later.
  editor.setMidiIn(std::nullopt);
  editor.addMidiInHandler(Duration::zero(), [fast](const MidiMessage& m) { fast->push_back(m.bytes()[2]); });
  editor.addMidiInHandler(50ms, [slow](const MidiMessage& m) { slow->push_back(m.bytes()[2]); });
  PublishSubject<MidiMessage> first;
  const auto send = [&f](PublishSubject<MidiMessage>& input, std::uint8_t k) {
    input.onNext(MidiMessage::cc(0, 7, k));
    f.clock.advanceBy(10ms);
  };
  // Nothing is connected yet, so this message is lost and not kept for later.
  send(first, 1);
  editor.setMidiIn(first.asObservable());
  send(first, 2);
  send(first, 3);
  // The slow handler gets 2 at once and holds 3, which came 10 ms later, until its 50 ms window
  // ends.
  f.clock.advanceBy(100ms);
  EXPECT_EQ(*fast, (std::vector<int>{2, 3}));
  EXPECT_EQ(*slow, (std::vector<int>{2, 3}));

  editor.setMidiIn(std::nullopt);
  send(first, 4);
  PublishSubject<MidiMessage> second;
  editor.setMidiIn(second.asObservable());
  // The first input has been replaced, so its messages no longer reach the handlers; only 6 from
  // the second does.
  send(first, 5);
  send(second, 6);
  f.clock.advanceBy(100ms);
  EXPECT_EQ(*fast, (std::vector<int>{2, 3, 6}));
  EXPECT_EQ(*slow, (std::vector<int>{2, 3, 6}));
}

TEST(EditorPipeline, WithoutInputTheRunnerHearsNoReply) {
  PipelineFixture f;
  f.truss->fetchTransforms().insert_or_assign(voicePath, FetchTransform::truss(std::nullopt, [](int) { return voiceRequest; }));
  auto& editor = f.openAndWait();
  editor.setMidiIn(std::nullopt);
  editor.fetch(voicePath);
  // The request still goes out and the instrument answers it, but nobody is subscribed to the
  // replies, so the voice keeps its old name.
  f.clock.advanceBy(1s);
  EXPECT_NE(editor.patch(voicePath)->name(), "PEER");
  // The first fetch may still be waiting for its reply, so it is cancelled before the input comes
  // back and the same fetch is started again.
  editor.cancel();
  editor.setMidiIn(f.instrument.replies.asObservable());
  editor.fetch(voicePath);
  f.clock.advanceBy(1s);
  EXPECT_EQ(editor.patch(voicePath)->name(), "PEER");
}

}  // namespace

}  // namespace EditorPipelineTests
