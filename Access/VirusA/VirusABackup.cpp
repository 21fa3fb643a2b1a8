// The Virus A and B backup: the global settings, both RAM banks of singles and the bank of multis,
// each dump addressed to where it belongs on the instrument.

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Access::VirusA {

using namespace zv;
using namespace zv::sp;
using BackupBody = BackupTruss::Body;

namespace {

constexpr std::uint8_t vbkSingleDump = 0x10;
constexpr std::uint8_t vbkMultiDump = 0x11;
constexpr std::uint8_t vbkGlobalDump = 0x12;
constexpr std::uint8_t vbkMultiBank = 0x01;

void vbkAppend(MidiMessages& out, MidiMessages more) {
  out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// Each single body of a bank as the dump the command bytes of its position name.
void vbkBank(MidiMessages& out, const BackupBody& body, const SynthPath& path, const std::function<ToMidiFn<Bytes>(int)>& dump) {
  const auto entry = body.find(path);
  if (entry == body.end()) return;
  const auto* bank = entry->second.get<SysexBodyData::Bank>();
  if (!bank) return;
  for (std::size_t k = 0; k < bank->size(); ++k) {
    if (const auto* bytes = (*bank)[k].get<SysexBodyData::Single>()) vbkAppend(out, dump(static_cast<int>(k)).call(*bytes, nullptr));
  }
}

}  // namespace

const std::vector<std::uint8_t>& virusABRamBanks() {
  static const std::vector<std::uint8_t> banks{1, 2};
  return banks;
}

MidiMessages virusABBackupToMidi(const BackupBody& body) {
  MidiMessages out;
  if (const auto global = body.find(SynthPath{sp::global}); global != body.end()) {
    if (const auto* bytes = global->second.get<SysexBodyData::Single>()) vbkAppend(out, virusGlobalToMidi().call(*bytes, nullptr));
  }
  const auto& ram = virusABRamBanks();
  for (std::size_t n = 0; n < ram.size(); ++n) {
    vbkBank(out, body, SynthPath{bank, i(static_cast<std::int64_t>(n))}, [b = ram[n]](int location) { return virusSlotSyx(b, location); });
  }
  vbkBank(out, body, SynthPath{multi, bank}, &virusMultiSlotSyx);
  return out;
}

std::optional<SynthPath> virusABBackupPathForData(const Bytes& message) {
  if (message.size() <= 8) return std::nullopt;
  const auto& ram = virusABRamBanks();
  switch (message[6]) {
    case vbkSingleDump:
      for (std::size_t n = 0; n < ram.size(); ++n) {
        if (message[7] == ram[n]) return SynthPath{bank, i(static_cast<std::int64_t>(n))};
      }
      return std::nullopt;
    case vbkMultiDump: return message[7] == vbkMultiBank ? std::optional<SynthPath>(SynthPath{multi, bank}) : std::nullopt;
    case vbkGlobalDump: return SynthPath{global};
    default: return std::nullopt;
  }
}

std::shared_ptr<const BackupTruss> virusABBackupTruss(const std::string& name, const GlobalTrussRef& global, const VoiceBankRef& voiceBank,
                                                      const MultiBankRef& multiBank) {
  auto truss = std::make_shared<BackupTruss>(
      name,
      BackupTruss::AnyTrussMap{{{sp::global}, global}, {{bank, i(0)}, voiceBank}, {{bank, i(1)}, voiceBank}, {{multi, bank}, multiBank}},
      &virusABBackupPathForData, ToMidiFn<BackupBody>::b(&virusABBackupToMidi));
  // The global dump, both banks of singles and the bank of multis, and nothing else.
  const int dumps = 1 + 3 * voiceBankCount;
  ValidBundle shaped = validBundleWithShape(
      truss->core.valid, {.kinds = {virusDumpShape(vbkGlobalDump, voiceFileCount), virusDumpShape(vbkSingleDump, voiceFileCount),
                                    virusDumpShape(vbkMultiDump, voiceFileCount)},
                          .messageCounts = {dumps}});
  // A fetch is whole only when each member's dumps are a whole fetch of that member: a bank's
  // name each of its slots once. A file is read member by member as the members read it.
  shaped.completeFetch = BackupTruss::validByParts(shaped, truss->trussMap(), &virusABBackupPathForData).completeFetch;
  truss->core.valid = std::move(shaped);
  return truss;
}

}  // namespace Access::VirusA
