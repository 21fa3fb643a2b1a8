#pragma once

// Editor trusses for the tests of state managers and the editor document: a voice, a bank of
// voices at [bank, 1] and a backup of both; a small settings patch whose parser refuses what
// is not its own message; and the managers' outputs recorded with the virtual time.

#include <memory>
#include <vector>

#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/VirtualScheduler.h"

namespace zv::testing {

/// Five bytes carried as F0 7D 01 <five bytes> F7, a level in byte 0 and the MIDI channel in
/// byte 1. Its parser throws for anything but one such message (no message at all gives
/// zeros, the initial body).
inline std::shared_ptr<const SinglePatchTruss> strictSettingsTruss() {
  using T = ByteTransform;
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "strict-settings",
      Parms{Parm::make(std::nullopt, {sp::level}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(127)),
            Parm::make(std::nullopt, {sp::channel}, 1, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(15))},
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
            if (messages.empty()) return Bytes(5, 0);
            const Bytes bytes = messages.front().bytes();
            if (messages.size() != 1 || bytes.size() != 9 || bytes[2] != 0x01) throw ZVError::error("not a settings message");
            return Bytes(bytes.begin() + 3, bytes.begin() + 8);
          }),
          .toMidi = ToMidiFn<Bytes>::bt(T::const_({0xF0, 0x7D, 0x01}) + T::ident() + T::const_({0xF7}))});
  return truss;
}

/// The voice and the bank, told apart by their sizes.
inline std::shared_ptr<const BackupTruss> voiceAndBankBackupTruss() {
  static const auto truss = std::make_shared<const BackupTruss>(
      "fixture-backup", BackupTruss::AnyTrussMap{{{sp::voice}, fixtureVoiceTruss()}, {{sp::bank, sp::i(1)}, fixtureVoiceBankTruss()}},
      [](const Bytes& bytes) -> std::optional<SynthPath> {
        if (bytes.size() == 163) return SynthPath{sp::voice};
        if (bytes.size() == 4104) return SynthPath{sp::bank, sp::i(1)};
        return std::nullopt;
      });
  return truss;
}

/// [voice], [bank, 1], [global] (strict settings) and [backup] of the voice and the bank.
/// The slots of [bank, 1] are labelled "I-1" to "I-32". [patch] addresses what the global
/// level selects: [voice] at 0, [bank, 1] at 1, nothing above; [edit] follows the global [mode],
/// which the settings do not have.
inline std::shared_ptr<BasicEditorTruss> documentEditorTruss() {
  auto truss = std::make_shared<BasicEditorTruss>("fixture-editor", TrussList{{{sp::voice}, fixtureVoiceTruss()},
                                                                               {{sp::bank, sp::i(1)}, fixtureVoiceBankTruss()},
                                                                               {{sp::global}, strictSettingsTruss()},
                                                                               {{sp::backup}, voiceAndBankBackupTruss()}});
  truss->compositeSendWaitInterval() = 300;
  truss->slotTransforms().insert_or_assign(SynthPath{sp::bank, sp::i(1)},
                                           MemSlot::Transform::user([](int location) { return "I-" + std::to_string(location + 1); }));
  truss->pathTransforms().insert_or_assign(SynthPath{sp::patch},
                                           EditorPathTransform::make({sp::global}, {sp::level}, [](int level) -> std::optional<SynthPath> {
                                             if (level == 0) return SynthPath{sp::voice};
                                             if (level == 1) return SynthPath{sp::bank, sp::i(1)};
                                             return std::nullopt;
                                           }));
  truss->pathTransforms().insert_or_assign(
      SynthPath{sp::edit}, EditorPathTransform::make({sp::global}, {sp::mode}, [](int) -> std::optional<SynthPath> { return std::nullopt; }));
  return truss;
}

/// Four parts: the voice, two banks of voices and the settings. It parses nothing: composite
/// tests build its objects from bodies.
inline std::shared_ptr<const BackupTruss> fourPartBackupTruss() {
  static const auto truss = std::make_shared<const BackupTruss>(
      "four-parts",
      BackupTruss::AnyTrussMap{{{sp::voice}, fixtureVoiceTruss()},
                               {{sp::bank, sp::i(1)}, fixtureVoiceBankTruss()},
                               {{sp::bank, sp::i(2)}, fixtureVoiceBankTruss()},
                               {{sp::global}, strictSettingsTruss()}},
      FromMidiFn<BackupTruss::Body>::const_({}), ToMidiFn<BackupTruss::Body>::const_({}));
  return truss;
}

/// A fixture voice of that name.
inline std::shared_ptr<AnySysexPatch> voiceNamed(const std::string& name) {
  auto patch = createPatch(fixtureVoiceTruss());
  patch->setName(name);
  return patch;
}

/// What a stream delivered, with the virtual time of each element.
template <class T>
class Recorder {
 public:
  Recorder(const Observable<T>& source, const VirtualScheduler& clock)
      : elements_(std::make_shared<std::vector<std::pair<Duration, T>>>()) {
    subscription_ = source.subscribe([elements = elements_, clock = &clock](const T& value) { elements->emplace_back(clock->elapsed(), value); });
  }
  const std::vector<std::pair<Duration, T>>& elements() const { return *elements_; }
  std::size_t size() const { return elements_->size(); }
  const T& last() const { return elements_->back().second; }
  void clear() { elements_->clear(); }

 private:
  std::shared_ptr<std::vector<std::pair<Duration, T>>> elements_;
  Disposable subscription_;
};

}  // namespace zv::testing
