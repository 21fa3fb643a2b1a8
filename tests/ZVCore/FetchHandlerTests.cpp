/*
 * Drives the fetch handlers directly with reply bytes, without a MIDI engine or a clock. After an
 * append the tests ask two separate questions: whether the current step still awaits data under
 * its intent, and whether the whole fetch has a result. Bytes gather across steps until the truss
 * finds them complete, while `resetAwaited` restarts only the count of the current reply, so it is
 * called between steps. The later tests cover data that fails, the size limit and composite
 * fetches, whose steps end differently once the parts are known.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/FetchFixture.h"
#include "ZVCore/Midi/FetchHandler.h"

// Names of this file stay its own where test files are compiled together.
namespace FetchHandlerTests {

using namespace zv;
using namespace zv::testing;
using RxMidi::Command;
using RxMidi::FetchCommand;
using RxMidi::FetchIntent;
using RxMidi::Status;

namespace {

// Eight bytes for these short names, so every count expected below is a multiple of eight.
Bytes reply(const std::string& name, std::uint8_t level) { return smallMessage(name, level).bytes(); }

// The command holds a single request step. The handler is still handed the intent on each
// `isAwaiting` call, so tests pass the same one again.
Command nufetchOf(std::shared_ptr<const SysexTruss> truss, std::optional<FetchIntent> intent) {
  return Command::nufetch({FetchCommand::requestMsg(requestOf(1), std::move(intent))}, {sp::voice}, std::move(truss));
}

// Null both for no status and for a status of another kind. The pointer leads into the caller's
// optional, so the result must be kept in a variable; a temporary would leave it dangling.
const Status::Nufinished* finished(const std::optional<Status>& s) {
  return s ? std::get_if<Status::Nufinished>(&s->kind) : nullptr;
}

}  // namespace

TEST(NuFetchHandler, AwaitsByTheIntentUntilTheTrussFindsTheDataComplete) {
  // A bank of three eight-byte voices is complete at 24 bytes.
  const auto bank = voiceBank(3);

  // eq and gtEq: awaiting until the count of this reply is reached; a longer reply ends it at
  // once, and every byte is kept.
  for (const auto& intent : {FetchIntent::eq(10), FetchIntent::gtEq(10)}) {
    NuFetchHandler handler(nufetchOf(bank, intent), bank);
    handler.append(reply("A", 1));
    EXPECT_TRUE(handler.isAwaiting(intent));
    EXPECT_EQ(handler.result(), std::nullopt);
    handler.append(reply("B", 2));
    EXPECT_FALSE(handler.isAwaiting(intent));
    EXPECT_EQ(handler.fetchedCount(), 16);
    EXPECT_EQ(handler.result(), std::nullopt) << "16 of 24 bytes";
  }

  // Each awaited reply counts from nothing, while the fetched data keeps growing.
  {
    const auto intent = FetchIntent::eq(16);
    NuFetchHandler handler(nufetchOf(bank, intent), bank);
    handler.append(reply("A", 1));
    handler.append(reply("B", 2));
    EXPECT_FALSE(handler.isAwaiting(intent));
    handler.resetAwaited();
    EXPECT_EQ(handler.awaitedCount(), 0);
    // This reply stands at 8 of the 16 expected bytes, so the intent alone would go on waiting;
    // only the bank, complete at 8 + 8 + 8 = 24, can end the step.
    handler.append(reply("C", 3));
    EXPECT_EQ(handler.awaitedCount(), 8);
    EXPECT_EQ(handler.fetchedCount(), 24);
    // Complete data ends every awaiting step, whatever the intent still expects.
    EXPECT_FALSE(handler.isAwaiting(intent));
  }

  // A dynamic intent tests the bytes of this reply only.
  {
    const auto intent = FetchIntent::dynamic(8, [](const Bytes& b) { return b.size() == 16; });
    NuFetchHandler handler(nufetchOf(bank, intent), bank);
    handler.append(reply("A", 1));
    EXPECT_TRUE(handler.isAwaiting(intent));
    handler.append(reply("B", 2));
    EXPECT_FALSE(handler.isAwaiting(intent));
    handler.resetAwaited();
    // The predicate now sees 8 bytes and is false, so here too the step ends through the complete
    // bank.
    handler.append(reply("C", 3));
    EXPECT_FALSE(handler.isAwaiting(intent)) << "complete";
  }

  // Without an intent one message ends the step.
  {
    NuFetchHandler handler(nufetchOf(bank, std::nullopt), bank);
    handler.append(reply("A", 1));
    // The bank holds 8 of its 24 bytes: a step can end long before the fetch does.
    EXPECT_FALSE(handler.isAwaiting(std::nullopt));
  }
}

TEST(NuFetchHandler, ResultIsGivenOnceWithANamedObject) {
  struct Case {
    std::shared_ptr<const SysexTruss> truss;
    std::string sent;
    std::string name;
  };
  // Only the first truss carries a name in its data. A bank of one voice stays "Untitled" although
  // its voice is called SOLO.
  const std::vector<Case> cases = {
      {voiceTruss(), "SOLO", "SOLO"},
      {smallTruss("tone", false), "SOLO", "Untitled"},
      {voiceBank(1), "SOLO", "Untitled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.truss->displayId());
    NuFetchHandler handler(nufetchOf(c.truss, FetchIntent::eq(8)), c.truss);
    handler.append(reply(c.sent, 9));
    const auto result = handler.result();
    const auto* done = finished(result);
    ASSERT_NE(done, nullptr);
    ASSERT_NE(done->object, nullptr);
    EXPECT_EQ(done->object->name(), c.name);
    EXPECT_EQ(done->remaining, 0);
    EXPECT_TRUE(std::holds_alternative<Command::Nufetch>(done->command.kind));

    // A repeated reply: no bytes taken, no second object, and no step left waiting for it.
    handler.append(reply(c.sent, 10));
    EXPECT_EQ(handler.fetchedCount(), 8);
    EXPECT_EQ(handler.result(), std::nullopt);
    EXPECT_FALSE(handler.isAwaiting(FetchIntent::eq(8)));
  }
}

TEST(NuFetchHandler, DataThatMakesNoObjectFails) {
  ConsoleCapture console;
  {
    // Size and content are checked apart: 6 bytes are merely incomplete and give no status, 6 + 4
    // = 10 pass the size check, and then the content check refuses them.
    NuFetchHandler handler(nufetchOf(neverValidTruss(), FetchIntent::eq(10)), neverValidTruss());
    handler.append(sysexOf(6).bytes());
    EXPECT_EQ(handler.result(), std::nullopt);
    handler.append(sysexOf(4).bytes());
    const auto result = handler.result();
    ASSERT_TRUE(result);
    EXPECT_TRUE(std::holds_alternative<Status::Failed>(result->kind));
  }
  {
    // Here the size is accepted and the parser throws; the handler must turn the exception into a
    // failed status instead of letting it out.
    NuFetchHandler handler(nufetchOf(unreadableTruss(), FetchIntent::eq(8)), unreadableTruss());
    handler.append(reply("SOLO", 1));
    const auto result = handler.result();
    ASSERT_TRUE(result);
    EXPECT_TRUE(std::holds_alternative<Status::Failed>(result->kind));
  }
  // One capture spans both blocks, so this also proves that the incomplete 6 bytes printed
  // nothing.
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"Received sysex does not resemble patch (len: 10)",
                                                       "Received sysex could not be read (len: 8): checksum mismatch"}));
}

TEST(NuFetchHandler, DataPastTheLimitIsDroppedAndFails) {
  ConsoleCapture console;
  const auto bank = voiceBank(3);
  // An intent far above the limit, so that the count can't end the step before the limit does.
  const auto intent = FetchIntent::gtEq(1 << 30);
  NuFetchHandler handler(nufetchOf(bank, intent), bank);
  // Two halves of 2097152 bytes fill the limit exactly, which is still allowed. The first already
  // jumps past the bank's 24 bytes, so the data is never complete.
  const Bytes big = sysexOf(FetchHandler::maxFetchedBytes() / 2).bytes();
  handler.append(big);
  handler.append(big);
  EXPECT_EQ(handler.fetchedCount(), static_cast<int>(FetchHandler::maxFetchedBytes()));
  EXPECT_TRUE(handler.isAwaiting(intent));
  EXPECT_EQ(handler.result(), std::nullopt);

  handler.append(reply("A", 1));
  // Eight bytes too many discard everything gathered, not just the excess.
  EXPECT_EQ(handler.fetchedCount(), 0);
  EXPECT_FALSE(handler.isAwaiting(intent));
  const auto result = handler.result();
  ASSERT_TRUE(result);
  EXPECT_TRUE(std::holds_alternative<Status::Failed>(result->kind));
  // A failure, like an object, is reported once.
  EXPECT_EQ(handler.result(), std::nullopt);
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"Received sysex exceeds 4194304 bytes and is dropped"}));
}

TEST(CompositeFetchHandler, PartsEndByCountUntilThePartsAreKnownThenByTheirOwnTruss) {
  const SynthPath perf{sp::perf}, part0{sp::part, sp::i(0)}, part1{sp::part, sp::i(1)};
  const auto intent = FetchIntent::eq(16);
  // The performance is deliberately requested second, so the first part has to be received while
  // the parts are unknown.
  const Command command = Command::compositeFetch(
      {{part0, {FetchCommand::requestMsg(requestOf(1), intent)}},
       {perf, {FetchCommand::requestMsg(requestOf(2), intent)}},
       {part1, {FetchCommand::requestMsg(requestOf(3), intent)}}},
      {sp::perf}, performanceTruss());
  CompositeFetchHandler handler(command);

  // No performance message yet: the voice's eight bytes would be a whole voice, but only the
  // count ends the reply.
  handler.append(reply("A1", 1));
  EXPECT_FALSE(handler.trussMap());
  EXPECT_TRUE(handler.isAwaiting(intent));
  EXPECT_EQ(handler.result(), std::nullopt) << "a full-reference truss takes any data as complete";
  handler.append(reply("A2", 2));
  EXPECT_FALSE(handler.isAwaiting(intent));
  EXPECT_EQ(handler.currentFetchIndex(), 1);

  handler.resetAwaited();
  handler.append(reply("PERF", 3));
  ASSERT_TRUE(handler.trussMap());
  EXPECT_EQ(handler.trussMap()->size(), 3u);
  // The performance's own truss finds its eight bytes complete, below the count.
  EXPECT_FALSE(handler.isAwaiting(intent));
  EXPECT_EQ(handler.result(), std::nullopt) << "one part still awaited";

  handler.resetAwaited();
  handler.append(reply("B", 4));
  EXPECT_FALSE(handler.isAwaiting(intent));
  // The index counts from zero, so 3 means that all three steps are done.
  EXPECT_EQ(handler.currentFetchIndex(), 3);
  EXPECT_EQ(handler.partTruss(), nullptr) << "past the last part";
  const auto result = handler.result();
  const auto* done = finished(result);
  ASSERT_NE(done, nullptr);
  const auto multi = std::dynamic_pointer_cast<AnyMultiZevudedov>(done->object);
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->name(), "Full Ref");
  EXPECT_EQ(multi->getZevudedov(perf)->name(), "PERF");
  EXPECT_EQ(multi->getZevudedov(part1)->name(), "B");
  // 16 bytes for the first voice and 8 for each of the others, where the counts alone would have
  // asked for 48.
  EXPECT_EQ(handler.fetchedCount(), 32);
}

// The statement runs in a child process, so the replaced console sink doesn't reach other tests.
TEST(CompositeFetchHandlerDeathTest, OnlyACompositeFetchMakesOne) {
  EXPECT_DEATH(
      {
        // The program's last words go where the death test reads them.
        setConsoleSink([](std::string_view line) {
          // Written by length, since a string view need not end in a zero byte.
          std::fwrite(line.data(), 1, line.size(), stderr);
          std::fputc('\n', stderr);
        });
        CompositeFetchHandler handler(nufetchOf(voiceTruss(), FetchIntent::eq(8)));
      },
      "BAD COMMAND");
  // The factory answers a command that fetches nothing with null, where the constructor above ends
  // the program.
  EXPECT_EQ(makeFetchHandler(Command::sendMsg(requestOf(1))), nullptr);
}

}  // namespace FetchHandlerTests
