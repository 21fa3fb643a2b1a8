/*
 * Turns preference actions into a stream of (state, event) pairs and keeps the newest state on
 * disk. An action enters a relay, a fold applies it to the previous state through `reduce`, and
 * the result is replayed to later subscribers. Two internal subscriptions share one `Saver`: the
 * first marks the state as unsaved on the calling thread, the second asks for a write on the I/O
 * executor once changes pause. The constructor subscribes both before it reads the file and
 * publishes the result, so the order of its steps matters. `flush` and the destructor go through
 * the same `Saver::save` as the delayed write.
 */
#include "ZVCore/Modules/ZVPrefsManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <mutex>
#include <system_error>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Kernel/Qt/AtomicFile.h"
#include "ZVCore/Kernel/Qt/MainThreadExecutor.h"
#include "ZVCore/Kernel/Qt/QtPath.h"
#include "ZVCore/Kernel/Qt/UnreadableFile.h"
#include "ZVCore/Kernel/ThreadExecutor.h"

namespace zv {

namespace {

constexpr const char* fileName = "preferences.json";

// Makes the folder as a side effect, so merely asking for the path can create directories. An
// empty folder is refused first, because joining it with the file name would give a path relative
// to the working directory.
std::optional<std::filesystem::path> prefsFileIn(const std::filesystem::path& folder, std::string* cause = nullptr) {
  std::error_code error;
  if (folder.empty()) {
    if (cause) *cause = "no folder for the preferences";
    return std::nullopt;
  }
  std::filesystem::create_directories(folder, error);
  // The result of `create_directories` is not used, since it is false for a folder that already
  // exists. The second test refuses a path that is there but is no directory.
  if (error || !std::filesystem::is_directory(folder, error)) {
    if (cause) *cause = "cannot make the folder " + folder.string() + (error ? ": " + error.message() : "");
    return std::nullopt;
  }
  return folder / fileName;
}

std::optional<std::string> readWhole(const std::filesystem::path& path) {
  QFile file(qtPath(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray data = file.readAll();
  // `readAll` hands back whatever it got before an error, so the error state is what tells a
  // truncated read from a whole one. An empty file gives an empty string here, not nothing.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return data.toStdString();
}

}  // namespace

// Lets one fold take both kinds of input, so the loaded preferences pass through the same stream
// as later changes and keep their place in its order.
struct ZVPrefsManager::InternalAction {
  /// An action from outside, or the preferences read at start.
  std::variant<Action, ZVPrefs> value;
};

// Writes the newest unsaved state, from the I/O executor or from a flush, one write at a time
// and never an older state over a newer one. A failed write leaves the state unsaved, and the
// next attempt is scheduled on the I/O executor; a change tries at once, as ever.
struct ZVPrefsManager::Saver : std::enable_shared_from_this<ZVPrefsManager::Saver> {
  Saver(std::filesystem::path folder, Executor& main, Executor& io) : folder(std::move(folder)), main(main), io(io) {}

  const std::filesystem::path folder;
  Executor& main;
  Executor& io;
  /// On the main executor: the cause of the last write while it failed.
  const std::shared_ptr<BehaviorRelay<std::optional<std::string>>> failureOutput =
      std::make_shared<BehaviorRelay<std::optional<std::string>>>(std::nullopt);

  // Guards the four fields below. It is held just long enough to copy or set them, not during file
  // work, so a change does not wait for the disk. Where both locks are taken, `writeMutex` comes
  // first.
  std::mutex mutex;
  // Stays set after a write; the two revisions tell whether it still needs saving. With `revision`
  // 4 and `savedRevision` 3 there is work, with 4 and 4 there is none.
  std::optional<ZVPrefs> unsaved;
  std::uint64_t revision = 0;
  std::uint64_t savedRevision = 0;
  /// An unreadable file that could not be moved aside: it is not to be overwritten.
  std::optional<std::filesystem::path> keptFile;

  // Held for the whole of a save. A second caller waits, then takes its snapshot after the first
  // write has ended, which keeps an older state from landing on a newer one.
  std::mutex writeMutex;
  /// The cause of the last write, while it failed; the next attempt. Under `writeMutex`.
  std::optional<std::string> failure;
  Disposable retry;

  void changed(const ZVPrefs& state) {
    std::lock_guard lock(mutex);
    unsaved = state;
    ++revision;
  }

  /// `last`: the manager goes, and nothing will try again.
  void save(bool last = false) {
    std::lock_guard writing(writeMutex);
    // This attempt takes the place of the scheduled one; if it fails in a way worth repeating,
    // `failed` schedules another.
    retry.dispose();
    ZVPrefs state;
    std::uint64_t snapshotRevision = 0;
    std::optional<std::filesystem::path> kept;
    {
      std::lock_guard lock(mutex);
      // Makes extra calls harmless: the delayed save that follows a flush finds equal revisions
      // and returns without touching the file.
      if (!unsaved || revision == savedRevision) return;
      state = *unsaved;
      snapshotRevision = revision;
      // Copied with the state under the same lock, so that the file work below needs only the
      // copies.
      kept = keptFile;
    }
    if (kept) {
      // Trying again would find it as it is.
      failed("the unreadable file " + kept->string() + " could not be moved aside", last, false);
      return;
    }
    std::string cause;
    // The folder is made again at every save, so one deleted while the program runs comes back
    // with the next write.
    auto url = prefsFileIn(folder, &cause);
    if (!url) {
      failed(cause, last, true);
      return;
    }
    const std::string text = encodePrefsFile(state);
    if (auto writeFailure = replaceFileAtomically(*url, text)) {
      failed(*writeFailure, last, true);
      return;
    }
    {
      std::lock_guard lock(mutex);
      // Records the revision that was copied, not the current one. If revision 5 was being written
      // while a change made it 6, this stores 5, and the next save still sees 6 as unsaved.
      savedRevision = snapshotRevision;
    }
    // The relay hears of a success only after a failure, so ordinary saves publish nothing.
    if (failure) {
      failure.reset();
      print("Preferences saved again: " + url->string());
      report(std::nullopt);
    }
  }

  // Under `writeMutex`. A cause is printed and shown once, however often it comes back, except
  // when the last chance to write has failed.
  void failed(const std::string& cause, bool last, bool tryAgain) {
    // An empty optional differs from any string, so the first failure counts as new. The same
    // cause five seconds later does not, while a different cause is printed and published again.
    const bool isNew = failure != cause;
    if (isNew || last) print("Preferences save failed: " + cause);
    if (isNew) {
      failure = cause;
      report(cause);
    }
    if (last || !tryAgain) return;
    // The weak pointer keeps a waiting retry from holding the saver alive. The retry calls `save`
    // afresh, so it writes the state that is newest by then, not the one that failed.
    retry = io.schedule(saveRetryInterval, [weak = weak_from_this()] {
      if (auto alive = weak.lock()) alive->save();
    });
  }

  void report(const std::optional<std::string>& cause) {
    // Captures the relay rather than `this`, so the posted call stays valid even if the saver is
    // gone when the main executor runs it.
    main.post([relay = failureOutput, cause] { relay->accept(cause); });
  }
};

namespace {

// Replaces the whole state and ignores what came before, unlike the reducer for actions, which
// changes one part of it.
ZVPrefsManager::Output reduce(const ZVPrefsManager::Output&, const ZVPrefs& loaded) {
  return {loaded, ZVPrefsManager::Event::loaded()};
}

// Works on a copy of the previous state and builds the event from the changed copy, so both halves
// of a pair agree. An action that sets the value already present still gives a new pair.
ZVPrefsManager::Output reduce(const ZVPrefsManager::Output& soFar, const ZVPrefsManager::Action& action) {
  using Action = ZVPrefsManager::Action;
  using Event = ZVPrefsManager::Event;
  ZVPrefs state = soFar.state;
  Event event = std::visit(
      Overloaded{
          [&](const Action::SetUseICloud& a) {
            state.useICloud = a.value;
            // Carries the local folder along with the switch, so a listener has both facts without
            // looking at the state.
            return Event::fileStorageURLChanged(a.value, state.fileStorageURL);
          },
          [&](const Action::SetFileStorage& a) {
            state.fileStorageURL = a.url;
            return Event::fileStorageURLChanged(state.useICloud, a.url);
          },
          [&](const Action::SetAppearance& a) {
            state.appearance = a.appearance;
            return Event::appearanceChanged(a.appearance);
          },
          [&](const Action::SetChunkSize& a) {
            // The event holds the whole entry after the change, not just the chunk size. For a
            // destination without an entry, setting 256 appends one, and the event shows 256
            // together with the default pace.
            return Event::midiDestPrefChanged(
                state.updateMidiDest(a.midiOut, [&](ZVMidiDestPref& pref) { pref.chunkSize = a.value; }));
          },
          [&](const Action::SetBytesPerSec& a) {
            return Event::midiDestPrefChanged(
                state.updateMidiDest(a.midiOut, [&](ZVMidiDestPref& pref) { pref.bytesPerSecond = a.value; }));
          },
          [&](const Action::SetPlay& a) {
            return Event::midiSrcPrefChanged(
                state.updateMidiSrc(a.midiIn, [&](ZVMidiSrcPref& pref) { pref.isPlay = a.value; }));
          },
          [&](const Action::SetCtrl& a) {
            // Two fields change together under one event; `isPlay` of the same source keeps its
            // value.
            return Event::midiSrcPrefChanged(state.updateMidiSrc(a.midiIn, [&](ZVMidiSrcPref& pref) {
              pref.isCtrl = a.value;
              pref.withNRPN = a.withNRPN;
            }));
          },
      },
      action.value);
  return {std::move(state), std::move(event)};
}

// Tells the pairs that come from starting up from those a user's change made. Without this test, a
// start with no file would write the defaults out at once as if they had been chosen.
bool isStart(const ZVPrefsManager::Event& event) {
  return event.as<ZVPrefsManager::Event::Loaded>() || event.as<ZVPrefsManager::Event::Initialized>();
}

}  // namespace

ZVPrefsManager::ZVPrefsManager(Options options)
    : actions_(std::make_shared<PublishRelay<InternalAction>>()),
      saver_(std::make_shared<Saver>(std::move(options.folder), options.main, options.io)) {
  // The relay does not replay, so the subscriptions below must exist before the loaded state is
  // sent at the end. `shareReplay(1)` runs the fold once for all subscribers and gives a late one
  // the newest pair.
  output_ = actions_->asObservable()
                .scan(Output{options.defaults, Event::initialized()},
                      [](const Output& soFar, const InternalAction& action) {
                        // Overload resolution picks the reducer by the type held: `ZVPrefs` for
                        // the loaded state, `Action` for a change.
                        return std::visit([&](const auto& a) { return reduce(soFar, a); }, action.value);
                      })
                .shareReplay(1);

  // The newest change is known at once, so that a flush never misses it; the write follows
  // once the changes have paused.
  output_
      .subscribe([saver = saver_](const Output& output) {
        if (!isStart(output.event)) saver->changed(output.state);
      })
      .disposed(disposeBag_);
  // Changes at 0, 100 and 300 ms lead to one write at about 700 ms. The pair that arrives serves
  // only as a signal, since `save` takes the newest state from the saver.
  output_.debounce(saveDelay, options.main)
      .observeOn(options.io)
      .subscribe([saver = saver_](const Output& output) {
        if (!isStart(output.event)) saver->save();
      })
      .disposed(disposeBag_);

  // Stands when there is no usable folder, no file, or a file that fails to read or decode.
  ZVPrefs loaded = options.defaults;
  if (auto url = prefsFileURL()) {
    std::error_code error;
    // Does not follow links, so a link whose target is gone counts as a file that is there and
    // cannot be read, not as a first start.
    const auto status = std::filesystem::symlink_status(*url, error);
    if (status.type() != std::filesystem::file_type::not_found) {
      // A failed status check, a failed read and invalid content all end as an empty `decoded` and
      // are handled alike.
      auto text = error ? std::nullopt : readWhole(*url);
      auto decoded = text ? decodePrefsFile(*text) : std::nullopt;
      if (decoded) {
        loaded = std::move(*decoded);
      } else {
        std::string cause;
        if (auto aside = setAsideUnreadable(*url, false, cause)) {
          print("Preferences file unreadable, moved aside as " + aside->string());
        } else {
          print("Preferences file unreadable and could not be moved aside: " + url->string() + ": " + cause);
          std::lock_guard lock(saver_->mutex);
          // Set before the loaded state is published. From then on each save with unsaved changes
          // stops at this file, without a write or a retry, for the life of this manager.
          saver_->keptFile = *url;
        }
      }
    }
  }
  // Comes last, so the saver is fully set up before any subscriber can react to the preferences.
  actions_->onNext(InternalAction{std::move(loaded)});
}

ZVPrefsManager::~ZVPrefsManager() {
  // Ends the subscriptions first, so they request no further saves. The final save then waits for
  // a write already running and schedules no retry if it fails.
  disposeBag_.dispose();
  saver_->save(true);
}

ZVPrefsManager& ZVPrefsManager::shared() {
  // Lives until the process ends; what is still unsaved when the application quits is written
  // then.
  static ZVPrefsManager* const instance = [] {
    // Neither object is deleted, so no destructor runs at exit and the quit signal is what brings
    // the last write. The application object must exist by this call, because the connection below
    // needs it.
    auto* io = new ThreadExecutor("ZVPrefsManager.io");
    auto* manager = new ZVPrefsManager({.folder = defaultFolder(), .main = MainThreadExecutor::shared(), .io = *io});
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                     [manager] { manager->flush(); });
    return manager;
  }();
  return *instance;
}

std::filesystem::path ZVPrefsManager::defaultFolder() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // An empty folder makes `prefsFileIn` refuse, so the program runs on the defaults and its saves
  // fail with a printed cause.
  if (config.isEmpty()) return {};
  // Joining with an empty last part adds the trailing separator.
  return std::filesystem::path(QFile::encodeName(config).toStdString()) / "Zorvane" / "";
}

void ZVPrefsManager::handle(Action action) { actions_->onNext(InternalAction{std::move(action)}); }

Observable<ZVPrefsManager::Output> ZVPrefsManager::output() const { return output_; }

// With settings for destinations 1 and 2, a new subscriber gets both, even if the latest event was
// a change of appearance. Changing 2 afterwards brings a list with that entry alone, so a short
// list means an update, not a removal. Events of other kinds bring nothing.
Observable<std::vector<ZVMidiDestPref>> ZVPrefsManager::midiDestPrefs() const {
  return Observable<std::vector<ZVMidiDestPref>>([source = output_](Observer<std::vector<ZVMidiDestPref>> observer) {
    // The first pair of a subscription may be any change: it still brings the whole list.
    auto first = std::make_shared<bool>(true);
    return source.subscribe([first, observer](const Output& output) {
      // `exchange` stands first so that the flag is cleared by the first pair whatever its event
      // is.
      if (std::exchange(*first, false) || output.event.as<Event::Loaded>()) {
        observer(output.state.midiDests);
      } else if (const auto* changed = output.event.as<Event::MidiDestPrefChanged>()) {
        observer({changed->pref});
      }
    });
  });
}

void ZVPrefsManager::flush() { saver_->save(); }

Observable<std::optional<std::string>> ZVPrefsManager::saveFailure() const { return saver_->failureOutput->asObservable(); }

const std::filesystem::path& ZVPrefsManager::folder() const { return saver_->folder; }

// Makes the folder too, and drops the cause that `save` would report.
std::optional<std::filesystem::path> ZVPrefsManager::prefsFileURL() const { return prefsFileIn(saver_->folder); }

// ---- Defined here, so that the files using these types do not instantiate their variants ----

ZVPrefsManager::Event::Event(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(ZVPrefsManager::Event, Event, value);

ZVPrefsManager::Action::Action(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(ZVPrefsManager::Action, Action, value);

ZVPrefsManager::Action ZVPrefsManager::Action::setUseICloud(bool value) { return {SetUseICloud{value}}; }

ZVPrefsManager::Action ZVPrefsManager::Action::setFileStorage(std::filesystem::path url) { return {SetFileStorage{std::move(url)}}; }

ZVPrefsManager::Action ZVPrefsManager::Action::setAppearance(ZVAppearance appearance) { return {SetAppearance{appearance}}; }

ZVPrefsManager::Action ZVPrefsManager::Action::setChunkSize(std::uint16_t value, std::int32_t midiOut) {
  return {SetChunkSize{value, midiOut}};
}

ZVPrefsManager::Action ZVPrefsManager::Action::setBytesPerSec(std::uint16_t value, std::int32_t midiOut) {
  return {SetBytesPerSec{value, midiOut}};
}

ZVPrefsManager::Action ZVPrefsManager::Action::setPlay(bool value, std::int32_t midiIn) { return {SetPlay{value, midiIn}}; }

// The braces fill the case by position, so the order must follow the members of `SetCtrl`, with
// `withNRPN` last.
ZVPrefsManager::Action ZVPrefsManager::Action::setCtrl(bool value, std::int32_t midiIn, bool withNRPN) {
  return {SetCtrl{value, midiIn, withNRPN}};
}

ZVPrefsManager::Event ZVPrefsManager::Event::fileStorageURLChanged(bool iCloud, std::filesystem::path url) {
  return {FileStorageURLChanged{iCloud, std::move(url)}};
}

ZVPrefsManager::Event ZVPrefsManager::Event::appearanceChanged(ZVAppearance appearance) { return {AppearanceChanged{appearance}}; }

ZVPrefsManager::Event ZVPrefsManager::Event::midiDestPrefChanged(ZVMidiDestPref pref) { return {MidiDestPrefChanged{pref}}; }

ZVPrefsManager::Event ZVPrefsManager::Event::midiSrcPrefChanged(ZVMidiSrcPref pref) { return {MidiSrcPrefChanged{pref}}; }

ZVPrefsManager::Event ZVPrefsManager::Event::initialized() { return {Initialized{}}; }

ZVPrefsManager::Event ZVPrefsManager::Event::loaded() { return {Loaded{}}; }

// Events are equal when they hold the same case with equal members.
bool ZVPrefsManager::Event::operator==(const ZVPrefsManager::Event&) const = default;

}  // namespace zv
