/*
 * Builds RxMidi commands, fetch steps, subcommands and statuses as plain values and checks what
 * they report about themselves. Nothing is sent: the estimates come from the messages and the
 * expected reply sizes that a command carries. A fetch step goes through `decompose`, which turns
 * it into the subcommands to run, and these keep the command they came from. Statuses carry a
 * command as well, so the last tests check that the list inside is shared and that finished states
 * can be told from running ones.
 */
#include <gtest/gtest.h>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Vocabulary/APIError.h"

// Names of this file stay its own where test files are compiled together.
namespace RxMidiTests {

using namespace zv;
using namespace zv::RxMidi;

namespace {
// Five bytes long, a length that must not turn up in the byte totals of fetches below.
MidiMessage request() { return MidiMessage::sysex({0xF0, 0x43, 0x20, 0x00, 0xF7}); }
Command fetch(std::vector<FetchCommand> steps) { return Command::nufetch(std::move(steps), {}, nullptr); }
}  // namespace

TEST(RxMidi, ByteAndTimeEstimates) {
  EXPECT_EQ(Command::sendMsg(MidiMessage::sysex(Bytes(9, 0))).totalBytes(), 9);
  EXPECT_EQ(Command::sendMsg(MidiMessage::cc(0, 1, 2)).totalBytes(), 3);
  EXPECT_EQ(Command::sendMsg(MidiMessage::pgmChange(0, 1)).totalBytes(), 2);
  EXPECT_EQ(Command::sendMsg(MidiMessage::timingClock()).totalBytes(), 1);

  // A fetch counts the replies it expects, not the bytes it sends: 163 + 10 = 173, with nothing
  // added for the sent message, the wait or the two five-byte requests.
  const auto mixed = fetch({FetchCommand::sendMsg(request()), FetchCommand::requestMsg(request(), FetchIntent::eq(163)),
                            FetchCommand::wait(0.1), FetchCommand::requestMsg(request(), FetchIntent::gtEq(10))});
  EXPECT_EQ(mixed.totalBytes(), 173);
  EXPECT_DOUBLE_EQ(mixed.totalTime(), 2.0);
  EXPECT_EQ(fetch({FetchCommand::requestMsg(request(), FetchIntent::dynamic(100, [](const Bytes&) { return true; }))}).totalBytes(), 100);

  // Two messages at 0.05 s, the time of a single message checked below, plus the pauses of 0.01
  // and 0 give 0.11 s. The bytes are 3 + 2 = 5.
  const auto multi = Command::sendMulti({{MidiMessage::cc(0, 1, 2), 0.01}, {MidiMessage::pgmChange(0, 1), 0.0}});
  EXPECT_NEAR(multi.totalTime(), 0.11, 1e-12);
  EXPECT_EQ(multi.totalBytes(), 5);
  EXPECT_DOUBLE_EQ(Command::sendMsg(MidiMessage::stop()).totalTime(), 0.05);

  // The parts of a composite are summed: 10 + 5 = 15 bytes, and the one-second wait makes up most
  // of the 1.5 s.
  const auto composite = Command::compositeFetch(
      {{{}, {FetchCommand::requestMsg(request(), FetchIntent::eq(10))}}, {{}, {FetchCommand::wait(1), FetchCommand::requestMsg(request(), FetchIntent::eq(5))}}},
      {}, nullptr);
  EXPECT_EQ(composite.totalBytes(), 15);
  EXPECT_DOUBLE_EQ(composite.totalTime(), 1.5);
}

TEST(RxMidi, FetchWithoutExpectedSizeCountsNothing) {
  const auto blind = fetch({FetchCommand::requestMsg(request(), std::nullopt)});
  EXPECT_FALSE(blind.namesExpectedSize());
  EXPECT_EQ(blind.totalBytes(), 0);
  EXPECT_TRUE(fetch({FetchCommand::requestMsg(request(), FetchIntent::eq(1))}).namesExpectedSize());
  EXPECT_TRUE(Command::sendMsg(request()).namesExpectedSize());
}

TEST(RxMidi, ExactFetches) {
  // A request without an intent does not spoil exactness, while a single lower bound (`gtEq`)
  // does.
  EXPECT_TRUE(fetch({FetchCommand::requestMsg(request(), FetchIntent::eq(1)), FetchCommand::requestMsg(request(), std::nullopt)}).isExactFetch());
  EXPECT_FALSE(fetch({FetchCommand::requestMsg(request(), FetchIntent::eq(1)), FetchCommand::requestMsg(request(), FetchIntent::gtEq(1))}).isExactFetch());
  EXPECT_FALSE(Command::sendMsg(request()).isExactFetch());
  // The kind of command decides, not its content: a fetch with no steps is still a fetch.
  EXPECT_TRUE(fetch({}).isFetch());
  EXPECT_FALSE(Command::sendMulti({}).isFetch());
  EXPECT_TRUE(FetchIntent::eq(1).isExact());
  EXPECT_FALSE(FetchIntent::gtEq(1).isExact());
}

TEST(RxMidi, Decompose) {
  const auto cmd = fetch({});
  // A request becomes two subcommands in a fixed order, first the sending and then the wait for
  // its reply.
  const auto subs = decompose(FetchCommand::requestMsg(request(), FetchIntent::gtEq(7)), cmd);
  ASSERT_EQ(subs.size(), 2u);
  ASSERT_TRUE(std::holds_alternative<Subcommand::SendMsg>(subs[0].kind));
  EXPECT_EQ(std::get<Subcommand::SendMsg>(subs[0].kind).message, request());
  ASSERT_TRUE(std::holds_alternative<Subcommand::AwaitMsg>(subs[1].kind));
  EXPECT_EQ(subs[1].byteCount(), 7);
  const auto noIntent = decompose(FetchCommand::requestMsg(request(), std::nullopt), fetch({FetchCommand::requestMsg(request(), FetchIntent::eq(3))}));
  EXPECT_FALSE(std::get<Subcommand::AwaitMsg>(noIntent[1].kind).intent);
  EXPECT_EQ(noIntent[1].byteCount(), 3);  // the command's total when the step names none
  EXPECT_EQ(decompose(FetchCommand::wait(0.2), cmd).size(), 1u);
  EXPECT_EQ(subs[0].byteCount(), 5);
  EXPECT_EQ(Subcommand::wait(1).byteCount(), 0);
}

// The runner keeps the command beside each step and status: a bank's fetch of thousands of
// requests must not copy its list into each of them.
TEST(RxMidi, StepsAndStatusesShareTheCommandsList) {
  const auto big = fetch(std::vector<FetchCommand>(1800, FetchCommand::requestMsg(request(), FetchIntent::eq(57))));
  const auto& steps = std::get<Command::Nufetch>(big.kind).steps;
  const auto subs = decompose(steps[0], big);
  const Command& held = std::get<Subcommand::AwaitMsg>(subs[1].kind).command;
  // Addresses are compared because a copied list would have equal contents and pass unnoticed.
  EXPECT_EQ(&std::get<Command::Nufetch>(held.kind).steps.items(), &steps.items());
  EXPECT_EQ(held.totalBytes(), 1800 * 57);

  const auto multi = Command::sendMulti({{request(), 0.01}, {request(), 0.0}});
  const Status status = Status::updated(multi, 5, 0);
  const Command& reported = std::get<Status::Updated>(status.kind).command;
  EXPECT_EQ(&std::get<Command::SendMulti>(reported.kind).messages.items(), &std::get<Command::SendMulti>(multi.kind).messages.items());
  EXPECT_EQ(std::get<Command::SendMulti>(reported.kind).messages.size(), 2u);
}

TEST(RxMidi, StatusAndProgress) {
  // The fraction is capped at 1 when more arrives than was expected, and a total of 0 gives 0
  // instead of a division by zero.
  EXPECT_FLOAT_EQ((Progress{3, 4}).fraction(), 0.75f);
  EXPECT_FLOAT_EQ((Progress{5, 4}).fraction(), 1.0f);
  EXPECT_FLOAT_EQ((Progress{5, 0}).fraction(), 0.0f);
  // `updateRemaining` changes a status that holds a remaining count; an error has none and stays
  // an error.
  const auto started = Status::started(Command::sendMsg(request()), 3).updateRemaining(1);
  EXPECT_EQ(std::get<Status::Started>(started.kind).remaining, 1);
  const auto err = Status::error(std::make_exception_ptr(APIError::error("x"))).updateRemaining(1);
  EXPECT_TRUE(std::holds_alternative<Status::Error>(err.kind));
  EXPECT_FALSE(Status::idle().isTerminal());
  EXPECT_TRUE(Status::canceled().isTerminal());
  EXPECT_TRUE(Status::nufinished(Command::sendMsg(request()), nullptr, 0).isTerminal());
  EXPECT_FALSE(Status::updated(Command::sendMsg(request()), 1, 0).isTerminal());
}

}  // namespace RxMidiTests
