/*
 * Keeps a MIDI system as plain maps and sets: endpoints get their references from one rising
 * counter, and switches set by a test decide how later service calls behave. A client comes first,
 * then its ports, then connections and sends; the creating and connecting calls throw when given a
 * reference that does not match. A send passes the failure switches, then is recorded at once or
 * queued until a stall ends. mutex_ guards this state, while answerMutex_ guards only the waiting
 * of calls that get no answer, so a waiting call blocks no other.
 */
#include "ZVCore/Midi/FakeMidiService.h"

#include <thread>
#include <utility>

#include "ZVCore/Kernel/BoundedClose.h"

namespace zv {

MidiService::Ref FakeMidiService::addSource(std::optional<std::string> name, std::optional<std::int32_t> uniqueID) {
  return add(EndpointKind::source, std::move(name), uniqueID);
}

MidiService::Ref FakeMidiService::addDestination(std::optional<std::string> name,
                                                 std::optional<std::int32_t> uniqueID) {
  return add(EndpointKind::destination, std::move(name), uniqueID);
}

MidiService::Ref FakeMidiService::add(EndpointKind kind, std::optional<std::string> name,
                                      std::optional<std::int32_t> uniqueID) {
  std::lock_guard lock(mutex_);
  const Ref ref = nextRef_++;
  endpoints_[ref] = Endpoint{kind, std::move(name), uniqueID};
  return ref;
}

void FakeMidiService::remove(Ref endpoint) {
  std::lock_guard lock(mutex_);
  endpoints_.erase(endpoint);
  // A removed source must also leave the connected set, or receive would go on delivering from it.
  connected_.erase(endpoint);
}

MidiService::Ref FakeMidiService::loseConnection(Ref destination, std::string cause) {
  std::lock_guard lock(mutex_);
  const auto it = endpoints_.find(destination);
  // References count up from 1, so 0 can stand for "no such endpoint".
  if (it == endpoints_.end()) return 0;
  const Ref ref = nextRef_++;
  // Copied before the old entry is erased, since the iterator dies with it. If 3 is lost while
  // nextRef_ is 5, the same endpoint is listed as 5 and goneCauses_ keeps the cause under 3.
  endpoints_[ref] = it->second;
  endpoints_.erase(destination);
  goneCauses_[destination] = std::move(cause);
  return ref;
}

std::optional<std::string> FakeMidiService::goneCause(Ref destination) {
  std::lock_guard lock(mutex_);
  const auto it = goneCauses_.find(destination);
  return it == goneCauses_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void FakeMidiService::notify(const Notification& notification) {
  NotificationHandler handler;
  {
    std::lock_guard lock(mutex_);
    if (disposed_) return;
    // Copied under the lock and called after it is released, so that the handler may call the
    // service: mutex_ is not recursive.
    handler = notify_;
  }
  if (handler) handler(notification);
}

bool FakeMidiService::receive(Ref source, Bytes bytes) {
  ReadHandler handler;
  {
    std::lock_guard lock(mutex_);
    if (disposed_ || !connected_.contains(source)) return false;
    handler = read_;
  }
  if (!handler) return false;
  handler(source, std::move(bytes));
  return true;
}

void FakeMidiService::failClientCreation(std::optional<std::string> cause) {
  std::lock_guard lock(mutex_);
  clientFailure_ = std::move(cause);
}

void FakeMidiService::failSends(std::optional<std::string> cause) {
  std::lock_guard lock(mutex_);
  sendFailure_ = std::move(cause);
  // Without a budget a set failure applies from the very next send; with nullopt both are empty
  // and sends work again.
  sendBudget_.reset();
}

void FakeMidiService::failSendsAfter(std::size_t bytes, std::string cause) {
  std::lock_guard lock(mutex_);
  // Failure and budget set together mean that sends still work until the budget is used up.
  sendFailure_ = std::move(cause);
  sendBudget_ = bytes;
}

void FakeMidiService::holdSends(bool hold) {
  std::lock_guard lock(mutex_);
  holding_ = hold;
  if (!hold) held_.clear();
}

void FakeMidiService::stallOutput(bool stall) {
  std::lock_guard lock(mutex_);
  outputStalled_ = stall;
  if (stall) return;
  // Queued packets go out in the order they were sent, under the same lock, so no new send can
  // slip in between them.
  for (SentPacket& packet : stalled_) deliver(std::move(packet));
  stalled_.clear();
}

void FakeMidiService::onDelivered(std::function<void(const SentPacket&)> delivered) {
  std::lock_guard lock(mutex_);
  delivered_ = std::move(delivered);
}

void FakeMidiService::deliver(SentPacket packet) {
  sent_.push_back(std::move(packet));
  // The callback gets the stored record by reference, which stays valid because nothing else can
  // add to sent_ while the lock is held.
  if (delivered_) delivered_(sent_.back());
}

bool FakeMidiService::holding(Ref /*outputPort*/, Ref /*destination*/) {
  std::lock_guard lock(mutex_);
  return outputStalled_;
}

std::vector<FakeMidiService::SentPacket> FakeMidiService::sentPackets() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

std::vector<FakeMidiService::SentPacket> FakeMidiService::sentPackets(std::size_t from) const {
  std::lock_guard lock(mutex_);
  // Counts from zero: with 5 packets, 3 gives the last two, and 5 or more gives none.
  if (from >= sent_.size()) return {};
  return std::vector<SentPacket>(sent_.begin() + static_cast<std::ptrdiff_t>(from), sent_.end());
}

std::size_t FakeMidiService::sentPacketCount() const {
  std::lock_guard lock(mutex_);
  return sent_.size();
}

std::set<MidiService::Ref> FakeMidiService::connectedSources() const {
  std::lock_guard lock(mutex_);
  return connected_;
}

bool FakeMidiService::isDisposed() const {
  std::lock_guard lock(mutex_);
  return disposed_;
}

MidiService::Ref FakeMidiService::createClient(const std::string&, NotificationHandler notify) {
  std::lock_guard lock(mutex_);
  if (clientFailure_) throw MidiServiceError(*clientFailure_);
  client_ = nextRef_++;
  notify_ = std::move(notify);
  return client_;
}

MidiService::Ref FakeMidiService::createOutputPort(Ref client, const std::string&) {
  std::lock_guard lock(mutex_);
  // client_ is 0 until a client is made, so comparing alone would accept 0 as a client.
  if (client == 0 || client != client_) throw MidiServiceError("no MIDI client");
  outputPort_ = nextRef_++;
  return outputPort_;
}

MidiService::Ref FakeMidiService::createInputPort(Ref client, const std::string&, ReadHandler read) {
  std::lock_guard lock(mutex_);
  if (client == 0 || client != client_) throw MidiServiceError("no MIDI client");
  inputPort_ = nextRef_++;
  read_ = std::move(read);
  return inputPort_;
}

void FakeMidiService::dispose() {
  // Waits before taking mutex_, so that the test can still use the service while the close hangs.
  waitForAnswer(Call::close);
  NotificationHandler notify;
  ReadHandler read;
  std::set<Ref> ports;
  std::optional<std::chrono::milliseconds> closeTime;
  {
    std::lock_guard lock(mutex_);
    if (disposed_) return;
    disposed_ = true;
    // Moved into locals so that whatever the handlers hold is destroyed after the lock is
    // released.
    notify = std::exchange(notify_, nullptr);
    read = std::exchange(read_, nullptr);
    ports = std::exchange(connected_, {});
    // The set counts a destination once however many packets it got: two connected sources and
    // three packets to one destination make three ports.
    for (const auto& packet : sent_) ports.insert(packet.destination);
    closeTime = portCloseTime_;
  }
  if (!closeTime) return;
  for (std::size_t k = 0; k < ports.size(); ++k) {
    std::this_thread::sleep_for(*closeTime);
    {
      // Locked only for the count, so closedPorts can be watched between the sleeps.
      std::lock_guard lock(mutex_);
      ++closedPorts_;
    }
    BoundedClose::partClosed();
  }
}

void FakeMidiService::setPortCloseTime(std::chrono::milliseconds each) {
  std::lock_guard lock(mutex_);
  portCloseTime_ = each;
}

std::size_t FakeMidiService::closedPorts() const {
  std::lock_guard lock(mutex_);
  return closedPorts_;
}

std::vector<MidiService::Ref> FakeMidiService::list(EndpointKind kind) const {
  waitForAnswer(Call::look);
  std::lock_guard lock(mutex_);
  std::vector<Ref> refs;
  if (disposed_ || client_ == 0 || !available_) return refs;
  for (const auto& [ref, endpoint] : endpoints_) {
    if (endpoint.kind == kind) refs.push_back(ref);
  }
  return refs;
}

std::vector<MidiService::Ref> FakeMidiService::sources() { return list(EndpointKind::source); }

std::vector<MidiService::Ref> FakeMidiService::destinations() { return list(EndpointKind::destination); }

std::optional<std::int32_t> FakeMidiService::uniqueID(Ref endpoint) {
  std::lock_guard lock(mutex_);
  auto it = endpoints_.find(endpoint);
  // An unknown endpoint and one whose property cannot be read both give nullopt.
  return it == endpoints_.end() ? std::nullopt : it->second.uniqueID;
}

std::optional<std::string> FakeMidiService::displayName(Ref endpoint) {
  std::lock_guard lock(mutex_);
  auto it = endpoints_.find(endpoint);
  return it == endpoints_.end() ? std::nullopt : it->second.name;
}

void FakeMidiService::connectSource(Ref inputPort, Ref source) {
  std::lock_guard lock(mutex_);
  if (inputPort == 0 || inputPort != inputPort_) throw MidiServiceError("no input port");
  auto it = endpoints_.find(source);
  if (it == endpoints_.end() || it->second.kind != EndpointKind::source) throw MidiServiceError("no such source");
  connected_.insert(source);
}

void FakeMidiService::disconnectSource(Ref, Ref source) {
  std::lock_guard lock(mutex_);
  connected_.erase(source);
}

void FakeMidiService::send(Ref outputPort, Ref destination, const Bytes& packet) {
  std::lock_guard lock(mutex_);
  if (disposed_) return;
  if (!available_) throw MidiServiceError("the MIDI system has gone");
  // A failure with no budget left refuses the send before any reference is checked.
  if (sendFailure_ && !sendBudget_) throw MidiServiceError(*sendFailure_);
  if (outputPort == 0 || outputPort != outputPort_) throw MidiServiceError("no output port");
  auto it = endpoints_.find(destination);
  if (it == endpoints_.end() || it->second.kind != EndpointKind::destination) {
    const auto cause = goneCauses_.find(destination);
    throw MidiServiceError(cause == goneCauses_.end() ? std::string("no such destination") : cause->second);
  }
  // With 5 bytes left, a packet of 8 delivers its first 5 and throws; a packet of exactly 5 passes
  // and leaves 0.
  if (sendBudget_ && packet.size() > *sendBudget_) {
    // The first bytes got through before the port broke.
    if (*sendBudget_ > 0)
      deliver(SentPacket{outputPort, destination, Bytes(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(*sendBudget_))});
    // Dropping the budget while sendFailure_ stays makes every later send fail at the check above.
    sendBudget_.reset();
    throw MidiServiceError(*sendFailure_);
  }
  if (sendBudget_) *sendBudget_ -= packet.size();
  if (doubting_) doubtedSent_ += packet.size();
  if (outputStalled_) {
    stalled_.push_back(SentPacket{outputPort, destination, packet});
  } else {
    deliver(SentPacket{outputPort, destination, packet});
  }
  // Held bytes are only counted here; the packet itself is recorded or queued as usual.
  if (holding_) held_[destination] += packet.size();
}

MidiService::Backlog FakeMidiService::backlog(Ref /*outputPort*/, Ref destination) {
  std::lock_guard lock(mutex_);
  if (const auto cause = goneCauses_.find(destination); cause != goneCauses_.end()) throw MidiServiceError(cause->second);
  // What it holds is the latest sent; what went in doubt came before that.
  const auto it = held_.find(destination);
  // Only what was not yet told: after 10 bytes told and 4 more sent, 14 - 10 gives 4. The count is
  // shared by the destinations.
  const std::size_t doubted = doubtedSent_ - doubtedTold_;
  doubtedTold_ = doubtedSent_;
  return {.unconfirmed = it == held_.end() ? 0 : it->second, .doubted = doubted};
}

void FakeMidiService::doubtSends(bool doubt) {
  std::lock_guard lock(mutex_);
  doubting_ = doubt;
  // Both restart together, so the difference taken in backlog cannot go below zero.
  doubtedSent_ = doubtedTold_ = 0;
}

}  // namespace zv

namespace zv {

void FakeMidiService::setSystemAvailable(bool available) {
  std::lock_guard lock(mutex_);
  // Repeating the current state neither counts another loss nor renews references.
  if (available == available_) return;
  available_ = available;
  if (!available) {
    ++losses_;
    connected_.clear();
    return;
  }
  std::map<Ref, Endpoint> renewed;
  // Built in a second map, because new references sort last and inserting into endpoints_ would
  // make the loop meet them again. Endpoints 1 and 2 with nextRef_ at 6 become 6 and 7, in the
  // same order.
  for (auto& [ref, endpoint] : endpoints_) renewed.emplace(nextRef_++, std::move(endpoint));
  endpoints_ = std::move(renewed);
}

bool FakeMidiService::isSystemAvailable() {
  std::lock_guard lock(mutex_);
  return available_;
}

std::uint32_t FakeMidiService::systemLosses() {
  std::lock_guard lock(mutex_);
  return losses_;
}

}  // namespace zv

namespace zv {

void FakeMidiService::stopAnswering(Call call, std::chrono::milliseconds atMost) {
  std::lock_guard lock(answerMutex_);
  unanswered_.insert(call);
  // One deadline serves both kinds of call, so a later stop moves it for the earlier one too.
  answerBy_ = std::chrono::steady_clock::now() + atMost;
}

void FakeMidiService::answerAgain() {
  {
    std::lock_guard lock(answerMutex_);
    unanswered_.clear();
  }
  // Calls of either kind may be waiting, so all are woken.
  answered_.notify_all();
}

int FakeMidiService::waitingCalls() const {
  std::lock_guard lock(answerMutex_);
  return waiting_;
}

void FakeMidiService::waitForAnswer(Call call) const {
  std::unique_lock lock(answerMutex_);
  if (!unanswered_.contains(call)) return;
  ++waiting_;
  // The wait releases answerMutex_, which lets answerAgain and waitingCalls in. Once the deadline
  // has passed, calls of a kind still in unanswered_ go straight through.
  answered_.wait_until(lock, answerBy_, [&] { return !unanswered_.contains(call); });
  --waiting_;
}

}  // namespace zv
