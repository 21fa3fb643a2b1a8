#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Modules/MidiMapSetup.h"

namespace zv {

/// The MIDI-learn maps of one module: a setup per editor path, kept in one file.
///
/// The file is read before the constructor returns, so no change can be made before the saved
/// maps are in place, and no write can replace them with empty ones. After that every change
/// event of any setup (an added or removed map, a set flag) writes the whole file at once, on
/// the thread that pushed the action; nothing is written at start or for a load, so a new
/// module has no file until its first change.
///
/// A file that cannot be read or decoded is moved aside as "<name>.unreadable-<date-time>"
/// (with a line on the console) and every setup starts empty; when it cannot be moved, it is
/// never written over.
class MidiMapSetupDocument {
 public:
  static constexpr const char* fileName = "midiMap.json";

  /// `url` is the file; its folder is made at the first write. One setup per path of `paths`.
  MidiMapSetupDocument(std::filesystem::path url, const std::vector<SynthPath>& paths);
  ~MidiMapSetupDocument();
  MidiMapSetupDocument(const MidiMapSetupDocument&) = delete;
  MidiMapSetupDocument& operator=(const MidiMapSetupDocument&) = delete;

  const SynthPathMap<std::shared_ptr<MidiMapSetup>>& setups() const { return setups_; }
  /// The setup of an editor path, or null.
  std::shared_ptr<MidiMapSetup> setup(const SynthPath& path) const;
  const std::filesystem::path& url() const;
  /// The file's folder is going away with its module: nothing is written again, and the
  /// folder is not made again. The setups go on as before.
  void discard();

 private:
  struct Saver;
  std::shared_ptr<Saver> saver_;
  SynthPathMap<std::shared_ptr<MidiMapSetup>> setups_;
  DisposeBag disposeBag_;
};

/// The file's text: a flat array of editor path and state, path and state, … indented, with
/// every object's keys sorted.
std::string encodeMidiMapFile(const SynthPathMap<MidiMapSetup::State>& states);
/// The states of a whole file; throws on anything that is not one (bad JSON, an odd-length
/// array, a missing member, a value out of its range, an unknown path word).
SynthPathMap<MidiMapSetup::State> decodeMidiMapFile(const std::string& text);

}  // namespace zv
