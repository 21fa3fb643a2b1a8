#include "ZVCore/Modules/ExtMidiManager.h"

#include <atomic>
#include <map>
#include <variant>

#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/MidiControlParser.h"

namespace zv {

namespace {

using PrefsEvent = ZVPrefsManager::Event;
using EngineEvent = ZVMidiEngine::Event;

}  // namespace

// Touched only on the engine's executor, one reduction at a time.
struct ExtMidiManager::State {
  struct RelaySubs {
    std::map<std::int32_t, Disposable> subs;
    std::shared_ptr<PublishRelay<MidiMessage>> relay = std::make_shared<PublishRelay<MidiMessage>>();
  };

  explicit State(Executor& controlExecutor) : controlExecutor(controlExecutor) {}

  Executor& controlExecutor;
  ZVPrefs prefs = ZVPrefs::init();
  ZVMidiEngine::State midiEngine;
  RelaySubs play;
  bool prefsInitialized = false;
  bool midiInitialized = false;
  std::map<std::int32_t, Disposable> ctrlSubs;
  std::map<std::int32_t, std::shared_ptr<MidiControlParser>> ctrlParsers;
  std::shared_ptr<PublishRelay<MidiControlEvent>> ctrlOut = std::make_shared<PublishRelay<MidiControlEvent>>();
  /// Set when the manager goes: reductions still queued do nothing.
  std::atomic<bool> ended{false};
  /// Engine states handed to the line and not yet reduced.
  std::atomic<int> queuedEngineStates{0};

  void reduce(const ZVPrefsManager::Output& pref) {
    prefs = pref.state;
    if (!prefsInitialized) {
      for (const auto& src : prefs.midiSrcs) applySourcePref(src);
      prefsInitialized = true;
      return;
    }
    if (pref.event.as<PrefsEvent::Loaded>()) {
      for (const auto& src : prefs.midiSrcs) applySourcePref(src);
    } else if (const auto* changed = pref.event.as<PrefsEvent::MidiSrcPrefChanged>()) {
      applySourcePref(changed->pref);
    }
  }

  void reduce(const ZVMidiEngine::Output& engine) {
    midiEngine = engine.state;
    if (!midiInitialized) {
      for (const auto& endpoint : midiEngine.sources) applyKnownPref(endpoint.id);
      midiInitialized = true;
      return;
    }
    if (const auto* added = engine.event.as<EngineEvent::SrcAdded>()) {
      applyKnownPref(added->endpoint.id);
    } else if (const auto* removed = engine.event.as<EngineEvent::SrcRemoved>()) {
      applyKnownPref(removed->id);
    }
  }

  void applyKnownPref(std::int32_t id) {
    if (auto pref = prefs.midiSrc(id)) applySourcePref(*pref);
  }

  void applySourcePref(const ZVMidiSrcPref& pref) {
    const auto id = pref.midiIn;
    if (pref.isPlay) {
      connectPlay(id);
    } else {
      play.subs.erase(id);
    }
    if (pref.isCtrl) {
      connectControl(id, pref.withNRPN);
    } else {
      ctrlSubs.erase(id);
      ctrlParsers.erase(id);
    }
  }

  void connectPlay(std::int32_t id) {
    play.subs.erase(id);
    auto source = midiEngine.midiIns.find(id);
    if (source == midiEngine.midiIns.end()) return;
    play.subs.emplace(id, source->second->subscribe([relay = play.relay](const MidiMessage& m) { relay->onNext(m); }));
  }

  void connectControl(std::int32_t id, bool withNRPN) {
    ctrlSubs.erase(id);
    ctrlParsers.erase(id);
    auto source = midiEngine.midiIns.find(id);
    if (source == midiEngine.midiIns.end()) return;
    auto parser = std::make_shared<MidiControlParser>();
    ctrlParsers.emplace(id, parser);
    auto events = parser->parse(source->second->asObservable(), withNRPN, holdInterval, controlExecutor);
    ctrlSubs.emplace(id, events.subscribe([out = ctrlOut](const MidiControlEvent& e) { out->onNext(e); }));
  }

  void clear() {
    play.subs.clear();
    ctrlSubs.clear();
    ctrlParsers.clear();
  }
};

ExtMidiManager::ExtMidiManager(const Options& options)
    : state_(std::make_shared<State>(options.controlExecutor)), engineExecutor_(options.engineExecutor) {
  playMessages_ = state_->play.relay->asObservable();
  controlMessages_ = state_->ctrlOut->asObservable();
  Executor* line = &options.engineExecutor;
  // The preferences change on the main thread: each change is queued on the line.
  options.prefs
      .subscribe([line, state = state_](const ZVPrefsManager::Output& o) {
        line->post([state, o] {
          if (!state->ended.load()) state->reduce(o);
        });
      })
      .disposed(disposeBag_);
  // A state the engine publishes on its line is reduced there at once, before the line takes up
  // what the source sends next: a source that plays while it is being connected is taken up
  // with its first message, however much the line has to do. The engine's latest state is
  // handed over from the subscribing thread and queued; until it is reduced, the newer ones
  // queue behind it, so that an older state never undoes a newer one.
  options.midiEngine
      .subscribe([line, state = state_](const ZVMidiEngine::Output& o) {
        if (line->isCurrent() && state->queuedEngineStates.load() == 0) {
          if (!state->ended.load()) state->reduce(o);
          return;
        }
        ++state->queuedEngineStates;
        line->post([state, o] {
          --state->queuedEngineStates;
          if (!state->ended.load()) state->reduce(o);
        });
      })
      .disposed(disposeBag_);
}

ExtMidiManager::~ExtMidiManager() {
  disposeBag_.dispose();
  state_->ended.store(true);
  // The source subscriptions belong to the line; they end there.
  auto finish = [state = state_] { state->clear(); };
  if (engineExecutor_.isCurrent()) {
    finish();
  } else {
    engineExecutor_.post(std::move(finish));
  }
}

}  // namespace zv
