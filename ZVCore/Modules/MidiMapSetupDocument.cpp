#include "ZVCore/Modules/MidiMapSetupDocument.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/Qt/AtomicFile.h"
#include "ZVCore/Kernel/Qt/UnreadableFile.h"

namespace zv {

namespace {

using nlohmann::json;

constexpr const char* saveFailed = "MIDI map save failed: ";

bool reportsChange(const MidiMapSetup::Event& event) {
  return !std::holds_alternative<MidiMapSetup::Event::Initialized>(event.value) &&
         !std::holds_alternative<MidiMapSetup::Event::Loaded>(event.value);
}

}  // namespace

std::string encodeMidiMapFile(const SynthPathMap<MidiMapSetup::State>& states) {
  json file = json::array();
  for (const auto& [path, state] : states) {
    file.push_back(path);
    file.push_back(state);
  }
  return file.dump(2);
}

SynthPathMap<MidiMapSetup::State> decodeMidiMapFile(const std::string& text) {
  const json file = json::parse(text);
  if (!file.is_array() || file.size() % 2 != 0) throw ZVError::error("A MIDI map file is an array of path and state pairs");
  SynthPathMap<MidiMapSetup::State> states;
  for (std::size_t k = 0; k < file.size(); k += 2) {
    states.insert_or_assign(file[k].get<SynthPath>(), file[k + 1].get<MidiMapSetup::State>());
  }
  return states;
}

// The latest state of every editor path and the file they are written to. Changes may be
// pushed on more than one thread; each write takes the whole record under the lock.
struct MidiMapSetupDocument::Saver {
  explicit Saver(std::filesystem::path url) : url(std::move(url)) {}

  const std::filesystem::path url;
  std::mutex mutex;
  SynthPathMap<MidiMapSetup::State> record;
  /// Why nothing may be written: an unreadable file that could not be moved out of the way.
  std::optional<std::string> blocked;
  /// The folder has gone with its module; a write would make it again.
  bool discarded = false;

  void take(const SynthPath& path, const MidiMapSetup::Output& output) {
    std::lock_guard lock(mutex);
    record.insert_or_assign(path, output.state);
    for (const auto& event : output.events) {
      if (reportsChange(event)) write();
    }
  }

  // Called with the lock held.
  void write() {
    if (discarded) return;
    if (blocked) {
      print(saveFailed + *blocked);
      return;
    }
    std::error_code error;
    std::filesystem::create_directories(url.parent_path(), error);
    if (error) {
      print(saveFailed + error.message());
      return;
    }
    std::string text;
    try {
      text = encodeMidiMapFile(record);
    } catch (const std::exception& e) {
      print(saveFailed + std::string(e.what()));
      return;
    }
    if (auto failure = replaceFileAtomically(url, text)) print(saveFailed + *failure);
  }

  /// The saved states, or nothing when there is no file. A file that cannot be used is set
  /// aside so that the next write cannot destroy what it held.
  std::optional<SynthPathMap<MidiMapSetup::State>> load() {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(url, error);
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    std::string cause;
    try {
      if (error) throw std::system_error(error);
      std::ifstream in(url, std::ios::binary);
      if (!in) throw ZVError::error("cannot be opened");
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (in.bad()) throw ZVError::error("cannot be read");
      return decodeMidiMapFile(text);
    } catch (const std::exception& e) {
      cause = e.what();
    }
    std::string moveCause;
    if (auto aside = setAsideUnreadable(url, false, moveCause)) {
      print("MIDI map file unreadable (" + cause + "), moved aside as " + aside->string());
    } else {
      print("MIDI map file unreadable (" + cause + ") and could not be moved aside (" + moveCause + "); it will not be written over");
      blocked = "the unreadable file " + url.string() + " could not be moved aside";
    }
    return std::nullopt;
  }
};

MidiMapSetupDocument::MidiMapSetupDocument(std::filesystem::path url, const std::vector<SynthPath>& paths)
    : saver_(std::make_shared<Saver>(std::move(url))) {
  for (const auto& path : paths) {
    if (!setups_.contains(path)) setups_.emplace(path, std::make_shared<MidiMapSetup>());
  }
  auto saved = saver_->load();
  // Each setup hands over its current pair at once: the record then holds every path.
  for (const auto& [path, setup] : setups_) {
    setup->output().subscribe([saver = saver_, path = path](const MidiMapSetup::Output& output) { saver->take(path, output); }).disposed(disposeBag_);
  }
  if (!saved) return;
  // States of paths this module does not have are left out.
  for (auto& [path, state] : *saved) {
    if (auto setup = this->setup(path)) setup->handle(MidiMapSetup::Action::load(std::move(state)));
  }
}

MidiMapSetupDocument::~MidiMapSetupDocument() { disposeBag_.dispose(); }

std::shared_ptr<MidiMapSetup> MidiMapSetupDocument::setup(const SynthPath& path) const {
  auto found = setups_.find(path);
  return found == setups_.end() ? nullptr : found->second;
}

const std::filesystem::path& MidiMapSetupDocument::url() const { return saver_->url; }

void MidiMapSetupDocument::discard() {
  std::lock_guard lock(saver_->mutex);
  saver_->discarded = true;
}

}  // namespace zv
