#include "ZVCore/Midi/FetchHandler.h"

#include <string>

#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/TrussExtensions.h"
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

}  // namespace

// ---- FetchHandler ----

FetchHandler::FetchHandler(RxMidi::Command fetchCommand, std::shared_ptr<const SysexTruss> truss)
    : fetchCommand_(std::move(fetchCommand)), resultTruss_(std::move(truss)) {
  if (!resultTruss_) fatal("A fetch needs a truss");
}

std::size_t FetchHandler::maxFetchedBytes() { return maxIncomingSysexBytes; }

void FetchHandler::resetAwaited() { doResetAwaited(); }

void FetchHandler::append(const Bytes& bytes) {
  if (sealed_ || overflowed_) return;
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
    return RxMidi::Status::failed();
  }
  if (!mayFinish() || !resultTruss_->isCompleteFetch(fetchedData_)) return std::nullopt;
  seal();
  const std::string length = std::to_string(fetchedData_.size());
  if (!resultTruss_->isValidFileData(fetchedData_)) {
    print("Received sysex does not resemble patch (len: " + length + ")");
    return RxMidi::Status::failed();
  }
  std::shared_ptr<AnyZevudedov> object;
  try {
    object = createZevudedov(resultTruss_, fetchedData_);
  } catch (...) {
    // Data that passes the size rules but not the parser is no object: the editor must keep
    // what it has, and the user must hear of it.
    print("Received sysex could not be read (len: " + length + "): " + describeError(std::current_exception()));
    return RxMidi::Status::failed();
  }
  if (!object) {
    print("Received sysex could not be read (len: " + length + ")");
    return RxMidi::Status::failed();
  }
  if (object->name().empty()) object->setName("Untitled");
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
  if (truss_->isCompleteFetch(fetchedData_)) return false;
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
