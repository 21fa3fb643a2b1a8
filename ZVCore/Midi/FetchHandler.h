#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

class SysexTruss;
class MultiSysexTruss;

/// Collects the replies of one fetch and knows, through the fetch's truss, when they are
/// complete and what object they make. The command runner installs one per fetch, hands it
/// every incoming sysex message of the fetch, asks after each whether the awaited reply still
/// needs bytes, and asks for the final status. Used on the runner's queue only.
///
/// A handler gives at most one result. After it (and after `seal()`, which a cancel calls) it
/// takes no more bytes and awaits nothing: a late or repeated reply must never produce a
/// second object that would overwrite what the editor stored from the first.
///
/// A fetch that ends without the window's data says what came instead, in words a musician
/// can read beside the instrument: how many messages, how large, and how the first begins.
class FetchHandler {
 public:
  virtual ~FetchHandler() = default;

  /// Why a fetch ends without its data.
  enum class Shortfall {
    /// The instrument went quiet before the data was complete.
    silent,
    /// Every reply has come, and what came is not the data of the window.
    notThisData,
  };

  /// Forgets the bytes counted for the reply now awaited.
  void resetAwaited();
  /// Adds the bytes of one incoming sysex message to the fetched data.
  void append(const Bytes& bytes);
  /// The bytes fetched so far.
  int fetchedCount() const { return static_cast<int>(fetchedData_.size()); }
  /// Whether the reply awaited with `intent` still needs bytes. May move the handler on.
  bool isAwaiting(const std::optional<RxMidi::FetchIntent>& intent);
  /// Absent while the data is incomplete; then `nufinished` with the object, or `failed`
  /// (with a console line) when the data does not make one. Only the first result is given.
  std::optional<RxMidi::Status> result();

  void seal() { sealed_ = true; }
  bool isSealed() const { return sealed_; }

  /// Keeps account of a message that came during the fetch but cannot be part of its reply;
  /// its bytes are not fetched data.
  void noteForeign(const Bytes& bytes);
  /// Whether a message that came could be the window's data: its head (the maker, the
  /// device or channel, the model and the kind of message) is one the truss takes in place of
  /// the head of a message of its own data. Another instrument's dump, or another kind of data
  /// of the same one, is not; what the truss cannot tell is.
  bool canTake(const Bytes& message);
  /// Ends the fetch without its data: seals the handler, prints a line, and answers `failed`
  /// with the reason.
  RxMidi::Status giveUp(Shortfall why);
  /// Ends the fetch whose request could not leave for `cause`: seals the handler, prints a
  /// line, and answers `failed` saying so.
  RxMidi::Status unsent(const std::string& cause);
  /// What came so far, counted or not: "1 message of 350 bytes (F0 00 20 29 01 64 00 00 …)".
  std::string receivedSummary() const;

  const RxMidi::Command& fetchCommand() const { return fetchCommand_; }
  const Bytes& fetchedData() const { return fetchedData_; }

  /// The most bytes one fetch may collect; past it the fetch fails and its bytes are dropped.
  static std::size_t maxFetchedBytes();

 protected:
  FetchHandler(RxMidi::Command fetchCommand, std::shared_ptr<const SysexTruss> truss);

  virtual void doResetAwaited() = 0;
  /// Called after the bytes were added to `fetchedData_`.
  virtual void doAppend(const Bytes& bytes) = 0;
  virtual bool doIsAwaiting(const std::optional<RxMidi::FetchIntent>& intent) = 0;
  /// Whether the handler may give its result now, data permitting.
  virtual bool mayFinish() const { return true; }
  /// Drops what the handler keeps besides `fetchedData_`.
  virtual void dropData() = 0;
  /// Whether `canTake` asks the truss: a full-reference object takes any bytes, and whole
  /// objects of parts are too large to be written for every kind of message that comes.
  virtual bool judgesMessages() const { return true; }

  /// Whether the truss finds all fetched data complete. Asked more than once for each message,
  /// and a bank's test reads every message so far: the answer is kept until more data comes.
  bool isComplete();

  const RxMidi::Command fetchCommand_;
  Bytes fetchedData_;

 private:
  void noteReceived(const Bytes& bytes);
  RxMidi::Status failed(const std::string& reason) const;

  std::shared_ptr<const SysexTruss> resultTruss_;
  std::optional<std::pair<std::size_t, bool>> completeFor_;
  /// The truss's own data, written once when the first message is judged (empty when it
  /// cannot judge), and each head judged so far.
  std::optional<Bytes> ownData_;
  std::map<Bytes, bool> takenHeads_;
  bool sealed_ = false;
  bool overflowed_ = false;
  // The account of every message that came, fetched or foreign.
  std::size_t receivedCount_ = 0;
  std::size_t receivedBytes_ = 0;
  std::size_t firstSize_ = 0;
  bool sameSize_ = true;
  Bytes firstHead_;
};

/// The handler of a `nufetch` of one truss: a patch, a bank or any single truss.
class NuFetchHandler final : public FetchHandler {
 public:
  NuFetchHandler(RxMidi::Command fetchCommand, std::shared_ptr<const SysexTruss> truss);

  int awaitedCount() const { return awaitedCount_; }

 private:
  void doResetAwaited() override;
  void doAppend(const Bytes& bytes) override;
  bool doIsAwaiting(const std::optional<RxMidi::FetchIntent>& intent) override;
  void dropData() override;

  std::shared_ptr<const SysexTruss> truss_;
  int awaitedCount_ = 0;
  Bytes awaitedData_;
};

/// The handler of a `compositeFetch` of a multi-part object, whose parts are fetched one after
/// another. Once the multi-part truss can tell each part's truss from the messages received, a
/// part's reply also ends as soon as its own truss finds it complete.
///
/// The object is made only once every awaited reply of the command has ended: a full-reference
/// truss accepts any data as complete, so completeness alone would finish the fetch on its
/// first message.
class CompositeFetchHandler final : public FetchHandler {
 public:
  using TrussMap = std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>>;

  /// Takes the parts and the truss from a `compositeFetch`; any other command is a broken
  /// caller and stops the program with "BAD COMMAND".
  explicit CompositeFetchHandler(RxMidi::Command fetchCommand);

  int awaitedCount() const { return awaitedCount_; }
  int currentFetchIndex() const { return currentFetchIndex_; }
  const std::optional<TrussMap>& trussMap() const { return trussMap_; }
  /// The truss of the current part, once the multi-part truss has told the parts.
  std::shared_ptr<const SysexTruss> partTruss() const;
  /// The steps that ask for a part the replies before it name, now that they have come: its
  /// option for the truss the multi-part truss finds for it in them, nothing where it finds
  /// the part none, its own steps where they tell nothing. The replies the fetch awaits, and
  /// the parts it tells, follow from then on.
  std::vector<RxMidi::FetchCommand> ask(const RxMidi::ToldPart& told);

 private:
  void doResetAwaited() override;
  void doAppend(const Bytes& bytes) override;
  bool doIsAwaiting(const std::optional<RxMidi::FetchIntent>& intent) override;
  bool mayFinish() const override;
  void dropData() override;
  bool judgesMessages() const override { return false; }

  std::vector<std::pair<SynthPath, std::vector<RxMidi::FetchCommand>>> cmdMap_;
  std::shared_ptr<const MultiSysexTruss> truss_;
  Bytes currentFetchData_;
  int currentFetchIndex_ = 0;
  int awaitedCount_ = 0;
  std::optional<TrussMap> trussMap_;
  /// The messages received while the parts are not yet told; each append is one message.
  std::vector<MidiMessage> messages_;
  /// The parts as the replies before the first part they name told them; read once.
  std::optional<TrussMap> toldParts_;
  /// Requests of the command that await a reply, and replies that have ended.
  int awaitedReplies_ = 0;
  int endedReplies_ = 0;
};

/// The handler for a fetch command: a `NuFetchHandler` for a `nufetch`, a
/// `CompositeFetchHandler` for a `compositeFetch`, nothing for other commands.
std::unique_ptr<FetchHandler> makeFetchHandler(const RxMidi::Command& command);

}  // namespace zv
