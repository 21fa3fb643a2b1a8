#include "ZVCore/Editor/BankStateManager.h"

#include <utility>

#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Editor/Zevudedov.h"

namespace zv {

std::shared_ptr<AnySysexPatch> storedSlotPatch(const AnySysexPatchBank& bank, int slot) {
  if (const auto* ours = dynamic_cast<const SysexPatchBank*>(&bank)) {
    const auto& bodies = ours->bodyData();
    if (slot < 0 || static_cast<std::size_t>(slot) >= bodies.size()) return nullptr;
    return std::make_shared<SysexPatch>(ours->truss()->anyPatchTruss(), bodies[static_cast<std::size_t>(slot)]);
  }
  return bank.patch(slot);
}

struct BankStateManager::State : std::enable_shared_from_this<State> {
  explicit State(std::shared_ptr<AnySysexPatchBank> bank, std::weak_ptr<UndoManager> undoManager)
      : bank(std::move(bank)), throughput(Output{BankChange::noop(), clone(*this->bank), false}), undoManager(std::move(undoManager)) {}

  std::shared_ptr<AnySysexPatchBank> bank;
  BehaviorRelay<Output> throughput;
  std::weak_ptr<UndoManager> undoManager;
  std::weak_ptr<BehaviorSubject<Input>> input;
  bool replaced = false;
  bool held = false;
  BehaviorSubject<Mark> mark{Mark::changed};
  std::uint64_t replacements = 0;
  /// How often the instrument took a bank of this module's, whole or in part: an unsent
  /// replace's undo gives the mark back only while it has not since.
  std::uint64_t arrivals = 0;
  /// The last of those ended cut off or in doubt.
  bool lastArrivalCut = false;
  /// The replace whose bank last arrived whole, replaced here since or not.
  std::optional<std::uint64_t> lastArrived;
  /// Whether something sent into the instrument's bank is on its way.
  std::function<bool()> sending;
  int asking = 0;
  /// The input about to arrive is a change in the window.
  bool fromWindow = false;

  void publish(BankChange change, bool transmit) { throughput.accept(Output{std::move(change), clone(*bank), transmit}); }

  bool instruments() const { return mark.value() == Mark::instruments; }
  void setMark(Mark to) {
    if (mark.value() != to) mark.onNext(to);
  }

  /// What an unsent replace's undo gives back: the mark from before it, as long as the
  /// instrument has taken or given no bank since, and the replace whose bank it gives back.
  struct Restore {
    Mark mark;
    std::uint64_t arrivals;
    std::uint64_t gives;
  };
  /// An undo made while something sent into the instrument's bank was on its way, and how often
  /// the instrument had taken a bank then: what it gives back is told once that has ended.
  struct Pending {
    Restore restore;
    std::uint64_t arrivals;
  };
  std::optional<Pending> pending;

  bool onTheirWay() const { return sending && sending(); }

  /// The mark of the bank an undo gave back, by what the instrument took since the replace.
  Mark givenBack(const Restore& restore) const {
    if (arrivals == restore.arrivals) return restore.mark;
    // The instrument's bank may hold part of what went meanwhile, whatever it held before.
    if (lastArrivalCut) return Mark::undoneAfterCut;
    // What arrived whole last is the very bank given back.
    if (lastArrived == restore.gives) return Mark::instruments;
    return Mark::changed;
  }

  void giveBack(const Restore& restore) {
    if (onTheirWay()) {
      pending = Pending{restore, arrivals};
      setMark(Mark::undoneDuringSend);
      return;
    }
    setMark(givenBack(restore));
  }

  void sendOver() {
    if (!pending || onTheirWay()) return;
    const Pending was = *std::exchange(pending, std::nullopt);
    if (arrivals == was.arrivals) {
      // Nothing of it arrived: as if the undo came after it.
      setMark(givenBack(was.restore));
    } else if (!lastArrivalCut && lastArrived == was.restore.gives) {
      setMark(Mark::instruments);
    }
  }

  // A step of a change in the window stays one: whether it is sent is decided when it runs.
  void registerInverse(BankChange inverse, bool transmit, bool window, std::optional<Restore> restore = std::nullopt) {
    auto manager = undoManager.lock();
    if (!manager) return;
    manager->registerUndo(
        [weak = weak_from_this(), inverse = std::move(inverse), transmit, window, restore] {
          auto self = weak.lock();
          if (!self) return;
          self->push(Input{inverse, transmit}, window);
          if (restore) self->giveBack(*restore);
        },
        this);
  }

  void push(const Input& in, bool window) {
    auto subject = input.lock();
    if (!subject) return;
    fromWindow = window;
    subject->onNext(in);
    fromWindow = false;
  }

  bool holds(int slot) const { return storedSlotPatch(*bank, slot) != nullptr; }

  void reduce(const Input& input) {
    const bool window = std::exchange(fromWindow, false);
    const bool asked = input.transmit || input.alreadySent;
    bool t = input.transmit && !input.alreadySent;
    if (window && asked && (!held || asking > 0)) {
      t = false;
      held = false;
    }
    std::visit(Overloaded{
                   [&](const BankChange::Replace& c) {
                     if (!c.bank) return;
                     auto old = std::exchange(bank, clone(*c.bank));
                     replaced = true;
                     // An undo waiting for a send to end no longer gives this bank anything back.
                     pending.reset();
                     const std::uint64_t gives = replacements++;
                     // A bank that is not sent is the file's or the program's, not the
                     // instrument's; a fetch says so after storing it.
                     held = t;
                     // One that is sent is the instrument's once it has arrived whole. Said
                     // before the bank is published: the saved state never has the new bank
                     // as the instrument's before it is.
                     const Restore before{mark.value(), arrivals, gives};
                     setMark(Mark::changed);
                     // Its equal leaves nothing to put back; it is still published as asked.
                     if (!sameZevudedov(*old, *bank)) {
                       registerInverse(BankChange::replace(std::move(old)), asked, window, asked ? std::nullopt : std::optional(before));
                     }
                     publish(input.change, t);
                   },
                   [&](const BankChange::PatchChanges& c) {
                     std::map<int, std::shared_ptr<AnySysexPatch>> applied, inverse;
                     for (const auto& [slot, patch] : c.patches) {
                       if (!patch || !holds(slot)) continue;
                       auto before = storedSlotPatch(*bank, slot);
                       bank->setPatch(slot, patch);
                       applied[slot] = patch;
                       // A slot given what it held has nothing to put back.
                       if (!sameZevudedov(*before, *storedSlotPatch(*bank, slot))) inverse[slot] = std::move(before);
                     }
                     if (applied.empty()) return;
                     if (!inverse.empty()) registerInverse(BankChange::patchChange(std::move(inverse)), asked, window);
                     publish(applied.size() == c.patches.size() ? input.change : BankChange::patchChange(std::move(applied), c.job), t);
                   },
                   [&](const BankChange::PatchSwap& c) {
                     if (!holds(c.a) || !holds(c.b)) return;
                     const bool same = sameZevudedov(*storedSlotPatch(*bank, c.a), *storedSlotPatch(*bank, c.b));
                     bank->swap(c.a, c.b);
                     if (!same) registerInverse(BankChange::patchSwap(c.b, c.a), asked, window);
                     publish(input.change, t);
                   },
                   [&](const BankChange::NameChange& c) {
                     auto old = bank->name();
                     const auto before = clone(*bank);
                     bank->setName(c.name);
                     if (!sameZevudedov(*before, *bank)) registerInverse(BankChange::nameChange(std::move(old)), asked, window);
                     publish(input.change, t);
                   },
                   [&](const BankChange::Noop&) { publish(input.change, t); },
                   [&](const BankChange::Push&) {
                     if (t) held = true;
                     publish(input.change, t);
                   },
               },
               input.change.kind);
  }
};

std::shared_ptr<BankStateManager> BankStateManager::create(const AnySysexPatchBank& bank, std::shared_ptr<UndoManager> undoManager) {
  auto state = std::make_shared<State>(clone(bank), undoManager);
  std::shared_ptr<BankStateManager> manager(new BankStateManager(std::move(state)));
  manager->undoManager_ = std::move(undoManager);
  manager->input_->subscribe([weak = std::weak_ptr<State>(manager->state_)](const Input& input) {
                   if (auto state = weak.lock()) state->reduce(input);
                 })
      .disposed(manager->disposeBag_);
  return manager;
}

BankStateManager::BankStateManager(std::shared_ptr<State> state)
    : state_(std::move(state)), input_(std::make_shared<BehaviorSubject<Input>>(Input{BankChange::noop(), false})) {
  state_->input = input_;
  // Every subscriber gets a copy of its own, which it may edit without touching the others'.
  output_ = state_->throughput.asObservable().shareReplay(1).map(
      [](const Output& out) { return Output{out.change, clone(*out.object), out.transmit}; });
}

BankStateManager::~BankStateManager() = default;

std::shared_ptr<AnySysexPatchBank> BankStateManager::bank() const { return clone(*state_->bank); }

const AnySysexPatchBank& BankStateManager::currentBank() const { return *state_->bank; }

bool BankStateManager::hasBeenReplaced() const { return state_->replaced; }

const void* BankStateManager::undoTag() const { return state_.get(); }

void BankStateManager::changeInWindow(const BankChange& change) { state_->push(Input{change, true}, true); }

void BankStateManager::markHeldByInstrument() {
  state_->held = true;
  markInstrumentsBank();
}

bool BankStateManager::isInstrumentsBank() const { return state_->instruments(); }

BankStateManager::Mark BankStateManager::mark() const { return state_->mark.value(); }

Observable<BankStateManager::Mark> BankStateManager::markChanges() const { return state_->mark.asObservable(); }

void BankStateManager::markInstrumentsBank(std::optional<std::uint64_t> replacement) {
  // The instrument took it even where this module replaced it since: an undo that gives that
  // bank back gives back the instrument's, and one that gives back another does not.
  ++state_->arrivals;
  state_->lastArrivalCut = false;
  state_->lastArrived = replacement.value_or(state_->replacements);
  if (replacement && *replacement != state_->replacements) return;
  state_->setMark(Mark::instruments);
}

std::uint64_t BankStateManager::replacements() const { return state_->replacements; }

void BankStateManager::markWriteCut(bool inDoubt) {
  // The instrument took something: an undo of an unsent replace made before gives no flag back.
  ++state_->arrivals;
  state_->lastArrivalCut = true;
  // One that was not the instrument's stays so for the reason it had.
  if (!state_->instruments()) return;
  state_->setMark(inDoubt ? Mark::writeInDoubt : Mark::writeCut);
}

void BankStateManager::markSendCut(std::uint64_t replacement) {
  ++state_->arrivals;
  state_->lastArrivalCut = true;
  if (replacement == state_->replacements && !state_->instruments()) state_->setMark(Mark::sendCut);
}

void BankStateManager::restoreMark(Mark mark) { state_->setMark(mark); }

void BankStateManager::followSends(std::function<bool()> onTheirWay) { state_->sending = std::move(onTheirWay); }

void BankStateManager::sendOver() { state_->sendOver(); }

std::shared_ptr<void> BankStateManager::holdWindowSends() {
  ++state_->asking;
  return std::shared_ptr<void>(nullptr, [weak = std::weak_ptr<State>(state_)](void*) {
    if (auto state = weak.lock()) --state->asking;
  });
}

}  // namespace zv
