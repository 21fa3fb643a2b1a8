#include "ZVCore/Midi/FetchHandler.h"

#include <algorithm>
#include <set>
#include <string>

#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/Zevudedov.h"
#include "ZVCore/Midi/SysexAccumulator.h"

namespace zv {
namespace {

const RxMidi::Command::CompositeFetch& compositeOf(const RxMidi::Command& command) {
  const auto* composite = std::get_if<RxMidi::Command::CompositeFetch>(&command.kind);
  if (!composite) fatal("BAD COMMAND");
  return *composite;
}

/// Whether the bytes received for a reply satisfy an intent that names a size or a test.
bool replyDone(const RxMidi::FetchIntent& intent, int awaitedCount, const Bytes& awaitedData) {
  return std::visit(Overloaded{
                        [&](const RxMidi::FetchIntent::Eq& e) { return awaitedCount >= e.count; },
                        [&](const RxMidi::FetchIntent::GtEq& g) { return awaitedCount >= g.count; },
                        [&](const RxMidi::FetchIntent::Dynamic& d) { return d.isComplete && d.isComplete(awaitedData); },
                    },
                    intent.kind);
}

/// How many bytes of a message the account of what came shows: a header and the kind of dump.
constexpr std::size_t shownHeadBytes = 8;

std::string hexHead(const Bytes& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 0x0F];
  }
  return out;
}

}  // namespace

// ---- FetchHandler ----

FetchHandler::FetchHandler(RxMidi::Command fetchCommand, std::shared_ptr<const SysexTruss> truss)
    : fetchCommand_(std::move(fetchCommand)), resultTruss_(std::move(truss)) {
  if (!resultTruss_) fatal("A fetch needs a truss");
}

std::size_t FetchHandler::maxFetchedBytes() { return maxIncomingSysexBytes; }

void FetchHandler::resetAwaited() { doResetAwaited(); }

void FetchHandler::noteReceived(const Bytes& bytes) {
  if (receivedCount_ == 0) {
    firstSize_ = bytes.size();
    firstHead_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), shownHeadBytes)));
  }
  sameSize_ = sameSize_ && bytes.size() == firstSize_;
  ++receivedCount_;
  receivedBytes_ += bytes.size();
}

void FetchHandler::noteForeign(const Bytes& bytes) {
  if (!sealed_) noteReceived(bytes);
}

bool FetchHandler::canTake(const Bytes& message) {
  if (!judgesMessages() || message.size() < 2) return true;
  // The maker's id (one byte, or three from 00) and the three bytes after it: where every
  // instrument puts its device or channel, its model and the kind of message.
  const std::size_t makerBytes = message[1] == 0x00 ? 3 : 1;
  const std::size_t head = std::min(1 + makerBytes + 3, message.size() - 1);
  const Bytes key(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(head));
  if (auto known = takenHeads_.find(key); known != takenHeads_.end()) return known->second;

  if (!ownData_) {
    ownData_.emplace();
    try {
      Bytes own = resultTruss_->fileData(resultTruss_->initSysexBodyData());
      // A truss that does not take its own data cannot say what else it takes.
      if (resultTruss_->isValidFileData(own)) ownData_ = std::move(own);
    } catch (...) {
    }
  }
  bool taken = ownData_->empty();
  if (!taken) {
    // Each kind of message of its own once: the head of one message of it replaced by this
    // one's, the rest of the data as it is.
    std::set<Bytes> tried;
    for (const IndexRange& range : sysexMessageRanges(*ownData_)) {
      const std::size_t h = std::min(head, range.size() - 1);
      const auto at = ownData_->begin() + static_cast<std::ptrdiff_t>(range.start);
      Bytes ownHead(at, at + static_cast<std::ptrdiff_t>(h));
      if (!tried.insert(ownHead).second) continue;
      if (std::equal(ownHead.begin(), ownHead.end(), message.begin())) {
        taken = true;
        break;
      }
      Bytes trial = *ownData_;
      std::copy(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(h),
                trial.begin() + static_cast<std::ptrdiff_t>(range.start));
      try {
        taken = resultTruss_->isValidFileData(trial);
      } catch (...) {
      }
      if (taken) break;
    }
  }
  takenHeads_.emplace(key, taken);
  return taken;
}

std::string FetchHandler::receivedSummary() const {
  if (receivedCount_ == 0) return "nothing";
  const std::string head = hexHead(firstHead_) + (firstSize_ > firstHead_.size() ? " …" : "");
  if (receivedCount_ == 1) return "1 message of " + std::to_string(firstSize_) + " bytes (" + head + ")";
  const std::string count = std::to_string(receivedCount_) + " messages";
  if (sameSize_) return count + " of " + std::to_string(firstSize_) + " bytes each (the first " + head + ")";
  return count + ", " + std::to_string(receivedBytes_) + " bytes (the first " + head + ")";
}

bool FetchHandler::isComplete() {
  if (!completeFor_ || completeFor_->first != fetchedData_.size()) {
    completeFor_ = std::make_pair(fetchedData_.size(), resultTruss_->isCompleteFetch(fetchedData_));
  }
  return completeFor_->second;
}

RxMidi::Status FetchHandler::failed(const std::string& reason) const {
  const SynthPath* path = std::visit(Overloaded{
                                         [](const RxMidi::Command::Nufetch& c) { return &c.path; },
                                         [](const RxMidi::Command::CompositeFetch& c) { return &c.path; },
                                         [](const auto&) -> const SynthPath* { return nullptr; },
                                     },
                                     fetchCommand_.kind);
  print("Fetch of " + (path ? path->stringPath() : std::string()) + " failed: " + reason);
  return RxMidi::Status::failed(reason);
}

RxMidi::Status FetchHandler::giveUp(Shortfall why) {
  seal();
  if (why == Shortfall::silent && receivedCount_ == 0) {
    // Nothing to ask for such an instrument: the musician starts its dump, or did not.
    return failed(fetchCommand_.asksNothing() ? "No dump came from the instrument." : "No reply came from the instrument.");
  }
  if (why == Shortfall::silent && !fetchedData_.empty()) {
    const std::string awaited = std::to_string(fetchCommand_.totalBytes()) + (fetchCommand_.isExactFetch() ? "" : "+");
    return failed("The reply stopped before it was complete (" + awaited + " bytes awaited): " + receivedSummary() + ".");
  }
  return failed("What came is not this window's data: " + receivedSummary() + ".");
}

RxMidi::Status FetchHandler::unsent(const std::string& cause) {
  seal();
  return failed("The request could not be sent to the instrument: " + cause + ".");
}

void FetchHandler::append(const Bytes& bytes) {
  if (sealed_) return;
  noteReceived(bytes);
  if (overflowed_) return;
  if (bytes.size() > maxFetchedBytes() - fetchedData_.size()) {
    // A device that never stops sending would otherwise take all memory.
    overflowed_ = true;
    Bytes().swap(fetchedData_);
    dropData();
    print("Received sysex exceeds " + std::to_string(maxFetchedBytes()) + " bytes and is dropped");
    return;
  }
  fetchedData_.insert(fetchedData_.end(), bytes.begin(), bytes.end());
  doAppend(bytes);
}

bool FetchHandler::isAwaiting(const std::optional<RxMidi::FetchIntent>& intent) {
  if (sealed_ || overflowed_) return false;
  return doIsAwaiting(intent);
}

std::optional<RxMidi::Status> FetchHandler::result() {
  if (sealed_) return std::nullopt;
  if (overflowed_) {
    seal();
    return RxMidi::Status::failed("More came than a fetch takes: over " + std::to_string(maxFetchedBytes()) + " bytes.");
  }
  if (!mayFinish() || !isComplete()) return std::nullopt;
  seal();
  const std::string length = std::to_string(fetchedData_.size());
  if (!resultTruss_->isValidFileData(fetchedData_)) {
    print("Received sysex does not resemble patch (len: " + length + ")");
    return RxMidi::Status::failed("What came is not this window's data: " + receivedSummary() + ".");
  }
  std::shared_ptr<AnyZevudedov> object;
  try {
    object = createZevudedov(resultTruss_, fetchedData_);
  } catch (...) {
    // Data that passes the size rules but not the parser is no object: the editor must keep
    // what it has, and the user must hear of it.
    print("Received sysex could not be read (len: " + length + "): " + describeError(std::current_exception()));
    return RxMidi::Status::failed("What came could not be read: " + receivedSummary() + ".");
  }
  if (!object) {
    print("Received sysex could not be read (len: " + length + ")");
    return RxMidi::Status::failed("What came could not be read: " + receivedSummary() + ".");
  }
  // What came is what the instrument holds: a blank name in it stays blank.
  nameIfUnnamed(*object, "Untitled");
  return RxMidi::Status::nufinished(fetchCommand_, std::move(object), 0);
}

// ---- NuFetchHandler ----

NuFetchHandler::NuFetchHandler(RxMidi::Command fetchCommand, std::shared_ptr<const SysexTruss> truss)
    : FetchHandler(std::move(fetchCommand), truss), truss_(std::move(truss)) {}

void NuFetchHandler::doResetAwaited() {
  awaitedCount_ = 0;
  awaitedData_.clear();
}

void NuFetchHandler::doAppend(const Bytes& bytes) {
  awaitedCount_ += static_cast<int>(bytes.size());
  awaitedData_.insert(awaitedData_.end(), bytes.begin(), bytes.end());
}

bool NuFetchHandler::doIsAwaiting(const std::optional<RxMidi::FetchIntent>& intent) {
  // Data that is already complete needs nothing more, whatever the step still expects.
  if (isComplete()) return false;
  if (!intent) return false;
  return !replyDone(*intent, awaitedCount_, awaitedData_);
}

void NuFetchHandler::dropData() { Bytes().swap(awaitedData_); }

// ---- CompositeFetchHandler ----

CompositeFetchHandler::CompositeFetchHandler(RxMidi::Command fetchCommand)
    : FetchHandler(fetchCommand, compositeOf(fetchCommand).truss),
      cmdMap_(compositeOf(fetchCommand_).parts),
      truss_(compositeOf(fetchCommand_).truss) {
  for (const auto& [path, steps] : cmdMap_) {
    for (const auto& step : steps) {
      if (std::holds_alternative<RxMidi::FetchCommand::RequestMsg>(step.kind)) ++awaitedReplies_;
    }
  }
}

std::shared_ptr<const SysexTruss> CompositeFetchHandler::partTruss() const {
  if (!trussMap_) return nullptr;
  const SynthPath path = static_cast<std::size_t>(currentFetchIndex_) < cmdMap_.size()
                             ? cmdMap_[static_cast<std::size_t>(currentFetchIndex_)].first
                             : SynthPath{};
  for (const auto& [p, truss] : *trussMap_) {
    if (p == path) return truss;
  }
  return nullptr;
}

std::vector<RxMidi::FetchCommand> CompositeFetchHandler::ask(const RxMidi::ToldPart& told) {
  if (told.part >= cmdMap_.size()) return {};
  auto& [path, steps] = cmdMap_[told.part];
  if (!toldParts_) {
    // Read from everything before the part: what made the first message tell may have told
    // the parts from a performance of which only its first block had come.
    try {
      toldParts_ = truss_->trussMap(SysexParser::midiMessages(fetchedData_));
    } catch (const std::exception&) {
      toldParts_.reset();
    }
    if (toldParts_) trussMap_ = toldParts_;
  }
  if (!toldParts_) return steps;
  const auto requests = [](const std::vector<RxMidi::FetchCommand>& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const RxMidi::FetchCommand& s) {
      return std::holds_alternative<RxMidi::FetchCommand::RequestMsg>(s.kind);
    }));
  };
  const auto named = std::find_if(toldParts_->begin(), toldParts_->end(), [&path = path](const auto& p) { return p.first == path; });
  std::vector<RxMidi::FetchCommand> chosen;
  if (named != toldParts_->end()) {
    const auto option = std::find_if(told.options.begin(), told.options.end(), [&named](const auto& o) {
      return o.first == named->second || (o.first && named->second && o.first->displayId() == named->second->displayId());
    });
    // A kind none of the options reads: asked as the editor stood.
    if (option == told.options.end()) return steps;
    chosen = option->second;
  }
  awaitedReplies_ += requests(chosen) - requests(steps);
  steps = chosen;
  return steps;
}

void CompositeFetchHandler::doResetAwaited() { awaitedCount_ = 0; }

void CompositeFetchHandler::doAppend(const Bytes& bytes) {
  currentFetchData_.insert(currentFetchData_.end(), bytes.begin(), bytes.end());
  awaitedCount_ += static_cast<int>(bytes.size());
  if (trussMap_) return;
  // Each append is one whole message, so splitting it alone gives what splitting all fetched
  // data would, without going over everything again with every message.
  for (auto& message : SysexParser::midiMessages(bytes)) messages_.push_back(std::move(message));
  trussMap_ = truss_->trussMap(messages_);
  if (trussMap_) std::vector<MidiMessage>().swap(messages_);
}

bool CompositeFetchHandler::doIsAwaiting(const std::optional<RxMidi::FetchIntent>& intent) {
  if (!intent) {
    ++endedReplies_;
    return false;
  }
  bool done = replyDone(*intent, awaitedCount_, currentFetchData_);
  // A reply that names a size also ends when its part's own truss finds it complete.
  if (!done && !std::holds_alternative<RxMidi::FetchIntent::Dynamic>(intent->kind)) {
    if (auto part = partTruss()) done = part->isCompleteFetch(currentFetchData_);
  }
  if (!done) return true;
  ++currentFetchIndex_;
  currentFetchData_.clear();
  ++endedReplies_;
  return false;
}

bool CompositeFetchHandler::mayFinish() const { return endedReplies_ >= awaitedReplies_; }

void CompositeFetchHandler::dropData() {
  Bytes().swap(currentFetchData_);
  std::vector<MidiMessage>().swap(messages_);
}

std::unique_ptr<FetchHandler> makeFetchHandler(const RxMidi::Command& command) {
  if (const auto* nufetch = std::get_if<RxMidi::Command::Nufetch>(&command.kind)) {
    return std::make_unique<NuFetchHandler>(command, nufetch->truss);
  }
  if (std::holds_alternative<RxMidi::Command::CompositeFetch>(command.kind)) return std::make_unique<CompositeFetchHandler>(command);
  return nullptr;
}

}  // namespace zv
