#include "ZVCore/Editor/SynthEditorDocument.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/PatchStateManager.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/Zevudedov.h"
#include "ZVCore/Kernel/Observable.h"

namespace zv {

namespace {

// The name of an object whose data holds none (a bank, a patch of a format without a name
// field) beside its data, under its path's key and this: a key that names no path, which
// programs that know nothing of it pass over.
constexpr const char* nameKeySuffix = "#name";
// The objects a multi-part object's parts hold that the musician took into it, by the layout
// keys of their paths, one a line, under the multi-part path's key and this.
constexpr const char* takenKeySuffix = "#taken";
// Whether the instrument has a bank (`BankStateManager::mark`), under its path's key and this:
// "1" when it has; when it may not, why: "0" changed here, "2" a write into it cut off, "3" a send
// of it cut off or in doubt, "4" given back by an undo after such a cut, "5" from a state written
// before the mark was. An earlier version takes every one but "1" for a bank it may not have.
// Beside the bank, so that the two are written together.
constexpr const char* instrumentsKeySuffix = "#instrument";

const std::string saveFailed = "Editor state save failed: ";

/// A path and its newest object (the saver's own copy, as every subscriber of a manager gets).
using SavedPair = std::pair<SynthPath, std::shared_ptr<AnyZevudedov>>;

std::string causeOf(const std::exception& e) {
  if (const auto* error = dynamic_cast<const Error*>(&e)) return error->description();
  return e.what();
}

/// The document as one multi-part manager sees it: the managers of that object's parts.
class CompositeParts final : public SynthDoc {
 public:
  CompositeParts(std::weak_ptr<const SynthEditorDocument> document, SynthPath composite)
      : document_(std::move(document)), composite_(std::move(composite)) {}
  std::shared_ptr<SysexStateManager> sysexStateManager(const SynthPath& path) const override {
    auto document = document_.lock();
    return document ? document->partStateManager(composite_, path) : nullptr;
  }
  std::optional<SynthPath> statePath(const SynthPath& path) const override {
    auto document = document_.lock();
    return document ? document->partPath(composite_, path) : std::nullopt;
  }

 private:
  std::weak_ptr<const SynthEditorDocument> document_;
  SynthPath composite_;
};

}  // namespace

// The saved-state map and the writes. The map holds the newest object of every patch and bank
// path; a write takes the newest state not yet written, one write at a time, so an older state
// never lands over a newer one, whichever thread writes. A failed write leaves the state
// unwritten, and the next attempt is scheduled on the I/O executor.
struct SynthEditorDocument::Saver : std::enable_shared_from_this<SynthEditorDocument::Saver> {
  Saver(std::filesystem::path file, Executor& io, std::function<void(const std::optional<std::string>&)> failureChanged)
      : file(std::move(file)), io(io), failureChanged(std::move(failureChanged)) {}

  const std::filesystem::path file;
  Executor& io;
  const std::function<void(const std::optional<std::string>&)> failureChanged;

  std::mutex mutex;
  SynthPathMap<std::shared_ptr<AnyZevudedov>> state;
  /// Entries kept beside the objects (the parts taken into multi-part objects), by key.
  std::map<std::string, Bytes> marks;
  std::uint64_t revision = 0;
  std::uint64_t savedRevision = 0;
  /// An entry of the file could not be parsed: the file is copied aside before a write drops it.
  bool copyBeforeWrite = false;
  /// Why the file must never be written: it was unreadable and could not be moved aside.
  std::optional<std::string> blocked;

  std::mutex writeMutex;
  /// The file data last written of each entry, with the object it was made of: a save mostly
  /// follows an edit of one patch, and the state holds every bank. Objects are never changed
  /// once they are in `state`. Under `writeMutex`.
  SynthPathMap<std::pair<std::shared_ptr<AnyZevudedov>, Bytes>> written;
  /// The cause of the last write, while it failed. Under `writeMutex`.
  std::optional<std::string> failure;
  /// The next attempt after a failure. Under `writeMutex`.
  Disposable retry;
  /// The folder has gone with its module: a write would fail into nothing or make it again.
  /// Under `writeMutex`.
  bool discarded = false;

  void changed(const SavedPair& pair) {
    std::lock_guard lock(mutex);
    state.insert_or_assign(pair.first, pair.second);
    ++revision;
  }

  /// An empty mark is no entry.
  void marked(const std::string& key, Bytes value) {
    std::lock_guard lock(mutex);
    if (value.empty()) marks.erase(key);
    else marks.insert_or_assign(key, std::move(value));
    ++revision;
  }

  /// `last`: the document goes, and nothing will try again.
  void save(bool last = false) {
    std::lock_guard writing(writeMutex);
    retry.dispose();
    if (discarded) return;
    SynthPathMap<std::shared_ptr<AnyZevudedov>> snapshot;
    std::map<std::string, Bytes> markSnapshot;
    std::uint64_t snapshotRevision = 0;
    {
      std::lock_guard lock(mutex);
      if (revision == savedRevision) return;
      snapshot = state;
      markSnapshot = marks;
      snapshotRevision = revision;
    }
    if (blocked) {
      // Trying again would find it as it is.
      failed(*blocked, last, false);
      return;
    }
    EditorStateEntries entries;
    try {
      for (const auto& [path, object] : snapshot) {
        auto& [madeOf, data] = written[path];
        if (madeOf != object) {
          data = object->fileData();
          madeOf = object;
        }
        entries.emplace(path.layoutKey(), data);
        if (!keepsNameInData(*object)) {
          const std::string name = object->name();
          entries.emplace(path.layoutKey() + nameKeySuffix, Bytes(name.begin(), name.end()));
        }
      }
    } catch (const std::exception& e) {
      failed(causeOf(e), last, false);
      return;
    }
    entries.insert(markSnapshot.begin(), markSnapshot.end());
    if (copyBeforeWrite) {
      std::error_code error;
      if (std::filesystem::exists(file, error)) {
        std::string cause;
        auto copy = setAsideUnreadable(file, true, cause);
        if (!copy) {
          failed("cannot keep a copy of " + file.string() + ", whose unreadable entry this write would drop: " + cause, last, true);
          return;
        }
        print("Editor state: the file with an unreadable entry is kept as " + copy->string());
      }
      copyBeforeWrite = false;
    }
    try {
      writeEditorState(file, entries);
    } catch (const std::exception& e) {
      failed(causeOf(e), last, true);
      return;
    }
    {
      std::lock_guard lock(mutex);
      savedRevision = snapshotRevision;
    }
    if (failure) {
      failure.reset();
      print("Editor state saved again: " + file.string());
      if (failureChanged) failureChanged(std::nullopt);
    }
  }

  /// Why a change is still not written; none when every change is, or nothing may be written.
  std::optional<std::string> unwritten() {
    std::lock_guard writing(writeMutex);
    if (discarded) return std::nullopt;
    {
      std::lock_guard lock(mutex);
      if (revision == savedRevision) return std::nullopt;
    }
    return failure ? failure : blocked;
  }

  void discard() {
    std::lock_guard writing(writeMutex);
    discarded = true;
    retry.dispose();
  }

  // Under `writeMutex`. A cause is printed once, however often it comes back, except when the
  // last chance to write has failed.
  void failed(const std::string& cause, bool last, bool tryAgain) {
    const bool isNew = failure != cause;
    if (isNew || last) print(saveFailed + cause);
    if (isNew) {
      failure = cause;
      if (failureChanged) failureChanged(cause);
    }
    if (last || !tryAgain) return;
    retry = io.schedule(saveRetryInterval, [weak = weak_from_this()] {
      if (auto alive = weak.lock()) alive->save();
    });
  }
};

std::shared_ptr<SynthEditorDocument> SynthEditorDocument::create(const Options& options) {
  std::shared_ptr<SynthEditorDocument> document(new SynthEditorDocument(options));
  document->build();
  return document;
}

SynthEditorDocument::SynthEditorDocument(const Options& options)
    : editorTruss_(options.editorTruss),
      undoManager_(std::make_shared<UndoManager>()),
      mainExecutor_(options.mainExecutor),
      ioExecutor_(options.ioExecutor),
      stateFile_(options.stateFile),
      saver_(std::make_shared<Saver>(options.stateFile, options.ioExecutor, options.saveFailureChanged)) {
  if (!editorTruss_) fatal("SynthEditorDocument: no editor truss");
}

SynthEditorDocument::~SynthEditorDocument() {
  disposeBag_.dispose();
  saver_->save(true);
}

std::optional<std::string> SynthEditorDocument::flush() {
  saver_->save();
  return saver_->unwritten();
}

void SynthEditorDocument::close() {
  disposeBag_.dispose();
  saver_->save(true);
}

void SynthEditorDocument::discard() {
  disposeBag_.dispose();
  saver_->discard();
}

void SynthEditorDocument::build() {
  EditorStateEntries saved;
  try {
    if (auto entries = readEditorState(stateFile_)) saved = std::move(*entries);
  } catch (const std::exception& e) {
    // The file stays whole under another name; the editor starts from initial objects.
    std::string cause;
    if (auto aside = setAsideUnreadable(stateFile_, false, cause)) {
      print("Editor state unreadable (" + causeOf(e) + "), moved aside as " + aside->string());
    } else {
      print("Editor state unreadable (" + causeOf(e) + ") and could not be moved aside (" + cause + "); it will not be written over");
      saver_->blocked = "the unreadable file " + stateFile_.string() + " could not be moved aside";
    }
  }

  // Marks change without a change of an object (a part left out by a click, a bank that
  // has reached the instrument).
  const auto marked = std::make_shared<PublishSubject<SavedPair>>();
  std::vector<Observable<SavedPair>> pairs;
  for (const auto& [path, truss] : editorTruss_->sysexMap()) {
    const bool isPatch = std::dynamic_pointer_cast<const PatchTruss>(truss) != nullptr;
    const bool isBank = std::dynamic_pointer_cast<const BankTruss>(truss) != nullptr;
    if (!isPatch && !isBank) continue;

    const std::string key = path.layoutKey();
    std::shared_ptr<AnyZevudedov> object;
    bool restored = false;
    if (auto entry = saved.find(key); entry != saved.end()) {
      try {
        object = createZevudedov(truss, std::optional<Bytes>(entry->second));
        restored = true;
      } catch (const std::exception& e) {
        print("Editor state entry " + key + " unreadable (" + causeOf(e) + "); it starts from its initial object");
        saver_->copyBeforeWrite = true;
      }
    }
    if (!object) object = createZevudedov(truss);
    if (auto name = saved.find(key + nameKeySuffix); name != saved.end() && !keepsNameInData(*object)) {
      object->setName(std::string(name->second.begin(), name->second.end()));
    }

    if (isPatch) {
      auto patch = std::dynamic_pointer_cast<AnySysexPatch>(object);
      if (!patch) throw ZVError::error("Bad sysex");
      auto manager = PatchStateManager::create(*patch, undoManager_, mainExecutor_);
      pairs.push_back(manager->output().compactMap([path = path](const PatchStateManager::Output& out) -> std::optional<SavedPair> {
        if (out.change.get<PatchChange::Noop>() || out.change.get<PatchChange::Push>()) return std::nullopt;
        return SavedPair{path, out.object};
      }));
      managers_.emplace(path, std::move(manager));
    } else {
      auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(object);
      if (!bank) throw ZVError::error("Bad sysex");
      auto manager = BankStateManager::create(*bank, undoManager_);
      keepInstruments(path, manager, saved, restored, marked);
      pairs.push_back(manager->output().compactMap([path = path](const BankStateManager::Output& out) -> std::optional<SavedPair> {
        if (out.change.get<BankChange::Noop>() || out.change.get<BankChange::Push>()) return std::nullopt;
        return SavedPair{path, out.object};
      }));
      managers_.emplace(path, std::move(manager));
    }
  }

  for (const auto& [path, manager] : managers_) saver_->state.emplace(path, manager->zevudedov());

  // Each change is taken into the saved state at once; the write follows a quiet 500 ms.
  // One subscription for both: each subscriber of a manager's output is handed a copy of the
  // whole patch or bank at every change.
  const auto changes = Observable<SavedPair>::merge(std::move(pairs)).shareReplay(0);
  changes.subscribe([saver = saver_](const SavedPair& pair) { saver->changed(pair); }).disposed(disposeBag_);
  Observable<SavedPair>::merge({changes, marked->asObservable()})
      .debounce(saveDebounce, mainExecutor_)
      .subscribe([saver = std::weak_ptr<Saver>(saver_), io = &ioExecutor_](const SavedPair&) {
        io->post([saver] {
          if (auto alive = saver.lock()) alive->save();
        });
      })
      .disposed(disposeBag_);

  const std::weak_ptr<const SynthEditorDocument> self = shared_from_this();
  for (const auto& [path, multiTruss] : editorTruss_->compositeMap()) {
    if (auto selector = selectorOf(path)) selectors_.insert_or_assign(path, std::move(*selector));
    SysexBodyData::MultiSysex body;
    for (const auto& part : multiTruss->trussPaths()) {
      if (auto manager = partStateManager(path, part)) body.insert_or_assign(part, manager->zevudedov()->anyBodyData());
    }
    std::shared_ptr<AnyMultiZevudedov> object;
    try {
      object = std::dynamic_pointer_cast<AnyMultiZevudedov>(createZevudedov(multiTruss, SysexBodyData::multiSysex(body), std::nullopt));
    } catch (const std::exception& e) {
      fatal("SynthEditorDocument: the multi-part object at " + path.stringPath() + " cannot be made of its parts: " + causeOf(e));
    }
    if (!object) fatal("SynthEditorDocument: the truss at " + path.stringPath() + " makes no multi-part object");
    auto parts = std::make_shared<const CompositeParts>(self, path);
    partViews_.push_back(parts);
    auto manager = CompositeStateManager::create(*object, parts, editorTruss_->compositeSendWaitInterval(), mainExecutor_);
    // Only a full object offers its parts for saving; a backup takes in nothing.
    if (std::dynamic_pointer_cast<const FullRefTruss>(multiTruss)) keepTaken(path, *manager, saved, marked);
    managers_.emplace(path, std::move(manager));
  }
}

void SynthEditorDocument::keepTaken(const SynthPath& composite, CompositeStateManager& manager, const std::map<std::string, Bytes>& saved,
                                    const std::shared_ptr<PublishSubject<std::pair<SynthPath, std::shared_ptr<AnyZevudedov>>>>& marked) {
  const std::string key = composite.layoutKey() + takenKeySuffix;
  // A line that names no path of this editor (one of an older or newer description) is passed
  // over; a file without the entry takes nothing in.
  if (auto entry = saved.find(key); entry != saved.end()) {
    std::map<std::string, SynthPath> byKey;
    for (const auto& [path, held] : managers_) byKey.emplace(path.layoutKey(), path);
    std::vector<SynthPath> paths;
    const std::string text(entry->second.begin(), entry->second.end());
    for (std::size_t from = 0; from <= text.size();) {
      const std::size_t end = std::min(text.find('\n', from), text.size());
      if (auto found = byKey.find(text.substr(from, end - from)); found != byKey.end()) paths.push_back(found->second);
      from = end + 1;
    }
    manager.restoreTaken(paths);
  }
  const auto encode = [](const std::vector<SynthPath>& paths) {
    std::string text;
    for (const auto& path : paths) text += (text.empty() ? "" : "\n") + path.layoutKey();
    return Bytes(text.begin(), text.end());
  };
  {
    std::lock_guard lock(saver_->mutex);
    if (const Bytes value = encode(manager.takenPaths()); !value.empty()) saver_->marks.insert_or_assign(key, value);
  }
  manager.takenChanges()
      .subscribe([saver = saver_, marked, key, composite, encode](const std::vector<SynthPath>& paths) {
        saver->marked(key, encode(paths));
        marked->onNext({composite, nullptr});
      })
      .disposed(disposeBag_);
}

void SynthEditorDocument::keepInstruments(
    const SynthPath& path, const std::shared_ptr<BankStateManager>& manager, const std::map<std::string, Bytes>& saved, bool restored,
    const std::shared_ptr<PublishSubject<std::pair<SynthPath, std::shared_ptr<AnyZevudedov>>>>& marked) {
  using Mark = BankStateManager::Mark;
  const std::string key = path.layoutKey() + instrumentsKeySuffix;
  // An earlier version reads every code but '1' as a bank that may not be the instrument's.
  static constexpr std::pair<Mark, std::uint8_t> codes[] = {
      {Mark::instruments, '1'},    {Mark::changed, '0'},    {Mark::writeCut, '2'},     {Mark::sendCut, '3'},
      {Mark::undoneAfterCut, '4'}, {Mark::olderState, '5'}, {Mark::writeInDoubt, '6'}, {Mark::undoneDuringSend, '7'}};
  // A bank that starts from its initial object is never the instrument's. Nor is one of a file
  // from before the mark: it may have been loaded and never sent, and a save would then put it
  // into every other slot of the instrument's. A fetch or a Send makes it the instrument's again.
  Mark mark = Mark::changed;
  if (restored) {
    mark = Mark::olderState;
    if (auto entry = saved.find(key); entry != saved.end()) {
      // One this version does not know may not be the instrument's, for a reason not known here.
      mark = Mark::changed;
      for (const auto& [known, code] : codes) {
        if (entry->second == Bytes{code}) mark = known;
      }
    }
  }
  manager->restoreMark(mark);
  const auto encode = [](Mark mark) {
    for (const auto& [known, code] : codes) {
      if (known == mark) return Bytes{code};
    }
    return Bytes{'0'};
  };
  {
    std::lock_guard lock(saver_->mutex);
    saver_->marks.insert_or_assign(key, encode(mark));
  }
  // The first value is the one just restored: only a change is written.
  manager->markChanges()
      .subscribe([saver = saver_, marked, key, path, encode, last = std::make_shared<Mark>(mark)](Mark now) {
        if (std::exchange(*last, now) == now) return;
        saver->marked(key, encode(now));
        marked->onNext({path, nullptr});
      })
      .disposed(disposeBag_);
}

std::optional<SynthEditorDocument::Selector> SynthEditorDocument::selectorOf(const SynthPath& composite) const {
  return editorTruss_->selectorOf(composite);
}

std::shared_ptr<SysexStateManager> SynthEditorDocument::partStateManager(const SynthPath& composite, const SynthPath& part) const {
  const auto mapped = partPath(composite, part);
  if (!mapped) return nullptr;
  const auto found = managers_.find(*mapped);
  return found == managers_.end() ? nullptr : found->second;
}

std::optional<SynthPath> SynthEditorDocument::partPath(const SynthPath& composite, const SynthPath& part) const {
  const auto selector = selectors_.find(composite);
  const auto& transforms = editorTruss_->pathTransforms();
  const auto transform = transforms.find(part);
  if (selector == selectors_.end() || transform == transforms.end()) return map(part);
  const auto& rule = transform->second.patchParam;
  if (rule.patch != selector->second.patch || rule.param != selector->second.param) return map(part);
  return rule.fn ? rule.fn(selector->second.value) : std::nullopt;
}

std::optional<SynthPath> SynthEditorDocument::partPath(const SynthPath& composite, const SynthPath& part,
                                                       const AnyMultiZevudedov& object) const {
  const auto& transforms = editorTruss_->pathTransforms();
  const auto transform = transforms.find(part);
  if (transform == transforms.end()) return partPath(composite, part);
  const auto& rule = transform->second.patchParam;
  const auto selector = selectors_.find(composite);
  if (selector != selectors_.end() && rule.patch == selector->second.patch && rule.param == selector->second.param) {
    return partPath(composite, part);
  }
  std::shared_ptr<AnySysexPatch> setting;
  try {
    setting = std::dynamic_pointer_cast<AnySysexPatch>(object.getZevudedov(rule.patch));
  } catch (const std::exception&) {
    setting = nullptr;  // the object does not hold the setting: it stays as it is
  }
  const auto value = setting ? setting->value(rule.param) : std::nullopt;
  if (!value) return partPath(composite, part);
  return rule.fn ? rule.fn(*value) : std::nullopt;
}

std::optional<SynthPath> SynthEditorDocument::map(const SynthPath& path) const {
  const auto& transforms = editorTruss_->pathTransforms();
  auto transform = transforms.find(path);
  if (transform == transforms.end()) return path;
  const auto& rule = transform->second.patchParam;
  auto source = managers_.find(rule.patch);
  if (source == managers_.end()) return path;
  auto patchManager = std::dynamic_pointer_cast<PatchStateManager>(source->second);
  if (!patchManager) return path;
  // Asked for every part at every change of a multi-part object: no copy of the patch.
  const auto value = patchManager->value(rule.param);
  if (!value) return path;
  return rule.fn ? rule.fn(*value) : std::nullopt;
}

std::shared_ptr<SysexStateManager> SynthEditorDocument::sysexStateManager(const SynthPath& path) const {
  const auto mapped = map(path);
  if (!mapped) return nullptr;
  auto found = managers_.find(*mapped);
  return found == managers_.end() ? nullptr : found->second;
}

}  // namespace zv
