// The module manager's making, its reading of the list at start and its writes afterwards,
// and what it asks of the computer: a device id, fresh uuids, the trash.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QSysInfo>
#include <QUuid>
#include <mutex>
#include <system_error>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/Qt/QtPath.h"
#include "ZVCore/Kernel/Qt/UnreadableFile.h"
#include "ZVCore/Kernel/Qt/UserTrash.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Modules/LazyModuleProvider.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/Modules/UbiquitousDownload.h"

namespace zv {

namespace {

constexpr const char* listSaveFailed = "Module list save failed: ";

std::string timeStamp() { return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toStdString(); }

/// What the start-up reading found: the list, or nothing when the file could not be used, and
/// then whether it may be written over.
struct ReadResult {
  std::optional<std::vector<SynthModuleManager::ModuleItem>> items;
  std::optional<std::string> blocked;
};

ReadResult readAtStart(const std::filesystem::path& url) {
  try {
    return {SynthModuleManager::readItems(url), std::nullopt};
  } catch (const std::exception& e) {
    const std::string cause = e.what();
    std::string moveCause;
    if (auto aside = setAsideUnreadable(url, false, moveCause)) {
      print("Module list unreadable (" + cause + "), moved aside as " + aside->string());
      return {};
    }
    print("Module list unreadable (" + cause + ") and could not be moved aside (" + moveCause + "); it will not be written over");
    return {std::nullopt, "the unreadable file " + url.string() + " could not be moved aside"};
  }
}

}  // namespace

struct SynthModuleManager::Core : std::enable_shared_from_this<SynthModuleManager::Core> {
  Core(const Options& options, std::optional<std::filesystem::path> listFile)
      : services(options.services),
        trash(options.trash),
        listFile(std::move(listFile)),
        output(std::make_shared<BehaviorRelay<Output>>(Output{State(options.deviceId), {Event::initialized()}})) {}

  ~Core() {
    closeModules();
    disposeBag.dispose();
    retry.dispose();
    // A change still waiting for the disk has this last chance.
    if (failureOutput->value() && !blocked && listFile) {
      try {
        writeItems(output->value().state.items, *listFile);
      } catch (const std::exception& e) {
        print(listSaveFailed + std::string(e.what()));
      }
    }
  }

  /// Every module made, until it is closed: the running ones, those still ending, and those
  /// a window or a task still holds after they ended.
  void closeModules() {
    std::vector<std::shared_ptr<SynthModule>> alive;
    {
      std::lock_guard lock(madeMutex);
      for (const auto& weak : made) {
        if (auto module = weak.lock()) alive.push_back(std::move(module));
      }
      made.clear();
    }
    for (const auto& module : alive) module->close();
  }

  void madeModule(const std::shared_ptr<SynthModule>& module) {
    std::lock_guard lock(madeMutex);
    std::erase_if(made, [](const std::weak_ptr<SynthModule>& weak) { return weak.expired(); });
    made.push_back(module);
  }

  const SynthModule::Services services;
  const Trash trash;
  std::mutex madeMutex;
  std::vector<std::weak_ptr<SynthModule>> made;
  const std::optional<std::filesystem::path> listFile;
  const std::shared_ptr<PublishRelay<InternalAction>> actions = std::make_shared<PublishRelay<InternalAction>>();
  const std::shared_ptr<BehaviorRelay<Output>> output;
  DisposeBag disposeBag;

  // On the main executor only.
  bool readEnded = false;
  bool unsavedChanges = false;
  /// Why nothing may be written: an unreadable list that could not be moved out of the way.
  std::optional<std::string> blocked;
  /// The cause of the last write, while it failed; the next attempt.
  const std::shared_ptr<BehaviorRelay<std::optional<std::string>>> failureOutput =
      std::make_shared<BehaviorRelay<std::optional<std::string>>>(std::nullopt);
  Disposable retry;
  const std::shared_ptr<BehaviorRelay<bool>> readOutput = std::make_shared<BehaviorRelay<bool>>(false);

  void persist(const Output& pair) {
    bool listChanged = false;
    for (const auto& event : pair.events) {
      if (const auto* removed = event.as<Event::ModuleRemoved>()) clearScratchFolder(removed->item, pair.state);
      listChanged = listChanged || event.changesList();
    }
    if (!listChanged) return;
    // Until the list on disk has been read, writing would replace it with what is known so far.
    if (!readEnded) {
      unsavedChanges = true;
      return;
    }
    write(pair.state.items);
  }

  void write(const std::vector<ModuleItem>& items) {
    if (!listFile) return;
    retry.dispose();
    if (blocked) {
      // Trying again would find it as it is.
      failed(*blocked, false);
      return;
    }
    try {
      writeItems(items, *listFile);
    } catch (const std::exception& e) {
      failed(e.what(), true);
      return;
    }
    if (failureOutput->value()) {
      print("Module list saved again: " + listFile->string());
      failureOutput->accept(std::nullopt);
    }
  }

  // A cause is printed and shown once, however often it comes back; the newest list is
  // written at the next attempt.
  void failed(const std::string& cause, bool tryAgain) {
    if (failureOutput->value() != cause) {
      print(listSaveFailed + cause);
      failureOutput->accept(cause);
    }
    if (!tryAgain) return;
    retry = services.mainExecutor.schedule(listSaveRetryInterval, [weak = weak_from_this()] {
      if (auto core = weak.lock()) core->write(core->output->value().state.items);
    });
  }

  void endRead(ReadResult result) {
    blocked = std::move(result.blocked);
    if (result.items) actions->accept(InternalAction::loadItems(std::move(*result.items)));
    readEnded = true;
    if (std::exchange(unsavedChanges, false)) write(output->value().state.items);
    actions->accept(InternalAction::iCloudSync(ICloudSync::idle()));
    readOutput->accept(true);
  }

  /// The removed entry's folder under "Temp" of its model's folder. What the trash will not
  /// take is renamed beside itself, out of the way of a new module, and kept.
  void clearScratchFolder(const ModuleItem& item, const State& state) const {
    auto truss = moduleTruss(state.moduleProvider(item.moduleId));
    if (!truss) return;
    // The uuid would name some other path.
    if (!SynthModule::isValidUUID(item.uuid)) return;
    auto base = baseURL(*truss, services.patchManager);
    if (!base) return;
    const auto folder = *base / "Temp" / item.uuid;
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder, error))) return;
    std::string cause;
    if (trash && trash(folder, cause)) return;
    auto kept = folder;
    kept += ".removed-" + timeStamp();
    std::filesystem::rename(folder, kept, error);
    if (error) {
      print("Module folder not moved to the trash (" + cause + ") and not renamed (" + error.message() + "): " + folder.string());
    } else {
      print("Module folder not moved to the trash (" + cause + "), kept as " + kept.string());
    }
  }
};

SynthModuleManager::SynthModuleManager(const Options& options) {
  std::optional<std::filesystem::path> listFile;
  if (auto root = options.services.patchManager.baseURL()) listFile = *root / options.fileName;
  core_ = std::make_shared<Core>(options, std::move(listFile));

  ModuleFactory makeModule = [services = options.services, weak = std::weak_ptr<Core>(core_)](
                                 const std::string& uuid, std::shared_ptr<const BasicModuleTruss> truss) {
    auto module = SynthModule::create(uuid, std::move(truss), services);
    if (auto core = weak.lock()) core->madeModule(module);
    return module;
  };
  // Always a turn later: never inside the reduction that ended the module. The task holds the
  // module weakly: one left on the main executor at the program's end keeps nothing alive.
  EndedHandler ended = [weak = std::weak_ptr<Core>(core_), main = &options.services.mainExecutor](
                           const std::string& uuid, const std::shared_ptr<SynthModule>& module) {
    main->post([weak, uuid, ending = std::weak_ptr<SynthModule>(module)] {
      auto core = weak.lock();
      auto module = ending.lock();
      if (core && module) core->actions->accept(InternalAction::moduleEnded(uuid, module));
    });
  };
  core_->actions->asObservable()
      .scan(core_->output->value(),
            [makeModule, ended](const Output& soFar, const InternalAction& action) {
              Output next{soFar.state, {}};
              next.events = reduce(next.state, action, makeModule, ended);
              return next;
            })
      .subscribe([output = core_->output](const Output& pair) { output->accept(pair); })
      .disposed(core_->disposeBag);
  core_->output->asObservable()
      .subscribe([weak = std::weak_ptr<Core>(core_)](const Output& pair) {
        if (auto core = weak.lock()) core->persist(pair);
      })
      .disposed(core_->disposeBag);

  Executor* main = &options.services.mainExecutor;
  auto finish = [weak = std::weak_ptr<Core>(core_), main](ReadResult result) {
    main->post([weak, result = std::move(result)]() mutable {
      if (auto core = weak.lock()) core->endRead(std::move(result));
    });
  };
  if (!core_->listFile) {
    print("No storage folder: the module list is kept in memory only");
    finish(ReadResult{std::vector<ModuleItem>{}, std::nullopt});
    return;
  }
  const bool synced = options.services.patchManager.useICloud();
  options.background.post([url = *core_->listFile, synced, weak = std::weak_ptr<Core>(core_), main, background = &options.background,
                           finish] {
    if (!synced || !UbiquitousDownload::needsDownload(url)) {
      finish(readAtStart(url));
      return;
    }
    auto pushSync = [weak, main](std::optional<double> fraction) {
      main->post([weak, fraction] {
        if (auto core = weak.lock()) core->actions->accept(InternalAction::iCloudSync(ICloudSync::downloading(fraction)));
      });
    };
    pushSync(std::nullopt);
    (void)UbiquitousDownload::create(url, pushSync, [url, finish] { finish(readAtStart(url)); }, *background);
  });
}

void SynthModuleManager::closeModules() { core_->closeModules(); }

void SynthModuleManager::handle(Action action) { core_->actions->accept(InternalAction::action(std::move(action))); }

Observable<SynthModuleManager::Output> SynthModuleManager::output() const { return core_->output->asObservable(); }

SynthModuleManager::State SynthModuleManager::state() const { return core_->output->value().state; }

const std::optional<std::filesystem::path>& SynthModuleManager::listFileURL() const { return core_->listFile; }

Observable<std::optional<std::string>> SynthModuleManager::listSaveFailure() const { return core_->failureOutput->asObservable(); }

Observable<bool> SynthModuleManager::listRead() const { return core_->readOutput->asObservable(); }

const SynthModule::Services& SynthModuleManager::services() const { return core_->services; }

// ---- The computer ----

std::optional<std::string> SynthModuleManager::computeDeviceId() {
  const QByteArray machine = QSysInfo::machineUniqueId();
  if (machine.isEmpty()) return std::nullopt;
  // Keyed, so that the list file does not carry the machine's own id.
  const QByteArray mac = QMessageAuthenticationCode::hash(machine, QByteArrayLiteral("Zorvane module ports"), QCryptographicHash::Sha256);
  return mac.toHex().left(32).toStdString();
}

std::string SynthModuleManager::newUUID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString(); }

std::optional<std::filesystem::path> SynthModuleManager::moveToTrash(const std::filesystem::path& item, std::string& cause) {
  return moveToUserTrash(item, cause);
}

}  // namespace zv
