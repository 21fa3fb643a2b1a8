// The editor the K1, K1m and K1r share: which data lies at which path, how each is fetched and
// sent, which channel it plays on, the names the multi page picks singles by, and the backup of
// the three banks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Pellan/K1/K1.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Pellan::K1 {

using namespace zv;
using namespace zv::sp;

namespace {

// Assembles one BasicEditorTruss from tables keyed by path: the truss that holds the data, the
// request that fetches it, the transform that sends it and, for the single and the multi being
// edited, a channel. The path is what links an entry in one table to its truss in another, so the
// same path has to be used in each. The backup reuses three of those paths: backupMap lists them,
// backupPath sorts an incoming block dump to one of them by its block byte, and backupMessages
// turns the stored banks back into block dumps.
constexpr int k1BankSlotPause = 150;

/// The request for one patch (function 00) or a whole block (01) at the byte `location`.
ToMidiFn<Bytes> k1Request(std::uint8_t function, ByteTransform location) {
  // The 0x00 comes first in the body, then the location byte, and sysex frames both under the
  // function number. The location is a transform rather than a number, so a request can use a
  // constant block byte or the scratch memory chosen in the global settings.
  return ByteTransform::concat({ByteTransform::const_({0x00}), std::move(location)}) >> sysex(function);
}

FetchTransform k1BlockFetch(std::uint8_t block) {
  return FetchTransform::singleFetch(k1Request(blockRequestFunction, ByteTransform::const_({block})));
}

// Writes a bank slot by slot, each as its own dump followed by the pause. The block is captured
// because both banks share one truss: slot 3 of block 1 goes to location 3 + 32 = 35.
MidiTransform k1SingleBankOutput(int block) {
  return MidiTransform::single(0, MidiTransformFn<SinglePatchTruss>::bank(MidiTransformFn<SinglePatchTruss>::BankPatch::location(
                                      [block](int slot) { return singleSlotDump(slot, block); }, k1BankSlotPause)));
}

// There is one function for each block because the slot transform takes a function of the slot
// alone and has nowhere to pass the block.
std::string k1BlockISlot(int slot) { return std::string(blockNames[0]) + slotName(slot); }
std::string k1BlockiSlot(int slot) { return std::string(blockNames[1]) + slotName(slot); }

/// The single bodies of a bank, in order; anything else it holds is skipped.
BankBody k1BankBodies(const SysexBodyData& bank) {
  BankBody out;
  // A value that is not a bank gives an empty list, not a failure.
  if (const auto* slots = bank.get<SysexBodyData::Bank>()) {
    for (const auto& slot : *slots) {
      if (const auto* body = slot.get<Bytes>()) out.push_back(*body);
    }
  }
  return out;
}

}  // namespace

const SynthPath& multiBankPath() {
  static const SynthPath path{sp::perf, bank};
  return path;
}

// Both single banks use the same truss, so only the path tells them apart.
const std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>>& backupMap() {
  static const std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>> map{
      {{bank, i(0)}, singleBankTruss()}, {{bank, i(1)}, singleBankTruss()}, {multiBankPath(), multiBankTruss()}};
  return map;
}

std::optional<SynthPath> backupPath(const Bytes& message) {
  // The length test has to come first, since byte 7 is read below. The function is at byte 3 and
  // the block at byte 7; the body starts at byte 8.
  if (message.size() < 8 || message[3] != blockDumpFunction) return std::nullopt;
  if (message[7] == blockLocations[0]) return SynthPath{bank, i(0)};
  if (message[7] == blockLocations[1]) return SynthPath{bank, i(1)};
  if (message[7] == multiBlock) return multiBankPath();
  return std::nullopt;
}

MidiMessages backupMessages(const SysexBodyData::MultiSysex& backup) {
  MidiMessages out;
  // The block is passed in and not taken from the bank's truss: singleBankTruss always dumps to
  // blockLocations[0], so block i sent through it would land on block I.
  const auto append = [&](const SynthPath& path, std::uint8_t block) {
    const auto found = backup.find(path);
    // A bank the backup does not hold adds no message, and the others are still sent.
    if (found == backup.end()) return;
    for (auto& m : blockDump(block).call(k1BankBodies(found->second), nullptr)) out.push_back(std::move(m));
  };
  append({bank, i(0)}, blockLocations[0]);
  append({bank, i(1)}, blockLocations[1]);
  append(multiBankPath(), multiBlock);
  return out;
}

const std::shared_ptr<const BackupTruss>& backupTruss() {
  static const std::shared_ptr<const BackupTruss> truss = [] {
    // Stays mutable until its validity test has been replaced: the new test wraps the one the
    // constructor installed, and only then is the truss handed out as const.
    auto made = std::make_shared<BackupTruss>(
        "K1", backupMap(), &backupPath,
        ToMidiFn<SysexBodyData::MultiSysex>::fn(
            [](const SysexBodyData::MultiSysex& body, const AnySynthEditor*) { return backupMessages(body); }));
    // A file of the three blocks' length is a backup only when each block is the K1's own dump.
    made->core.valid = BackupTruss::validByParts(made->core.valid, made->trussMap(), &backupPath);
    return std::shared_ptr<const BackupTruss>(std::move(made));
  }();
  return truss;
}

std::shared_ptr<const BasicEditorTruss> editorTruss(const std::string& name) {
  TrussList trusses{{{global}, globalTruss()},         {{sp::patch}, singleTruss()},      {{sp::perf}, multiTruss()},
                    {{bank, i(0)}, singleBankTruss()}, {{bank, i(1)}, singleBankTruss()}, {multiBankPath(), multiBankTruss()},
                    {{backup}, backupTruss()}};
  auto t = std::make_shared<BasicEditorTruss>(name, trusses);

  // The single and the multi are fetched in two steps: a request for the scratch memory, then a
  // program change to that same memory, so the instrument plays what the editor shows. Each bank
  // needs one block request. The global settings have no entry, as they live only in the editor.
  t->fetchTransforms() = {
      {{sp::patch},
       FetchTransform::sequence({FetchTransform::singleFetch(k1Request(oneRequestFunction, scratchLocation(scratchSingle(), 0))),
                                 FetchTransform::send(singleProgramChange())})},
      {{sp::perf},
       FetchTransform::sequence(
           {FetchTransform::singleFetch(k1Request(oneRequestFunction, multiLocation())), FetchTransform::send(multiProgramChange())})},
      {{bank, i(0)}, k1BlockFetch(blockLocations[0])},
      {{bank, i(1)}, k1BlockFetch(blockLocations[1])},
      {multiBankPath(), k1BlockFetch(multiBlock)},
  };
  t->midiOuts() = {{{sp::patch}, singleMidiTransform()},
                   {{sp::perf}, multiMidiTransform()},
                   {{bank, i(0)}, k1SingleBankOutput(0)},
                   {{bank, i(1)}, k1SingleBankOutput(1)},
                   {multiBankPath(), multiBankMidiTransform()}};
  t->midiChannels() = {{{sp::patch}, MidiChannelTransform::basic()}, {{sp::perf}, MidiChannelTransform::perf()}};
  // The multi page picks its parts' singles from both blocks by name, "A-1: ..." to "D-8: ...".
  for (int block = 0; block < 2; ++block) {
    // The names are published under patch, name and block, the very path partNameParam builds for
    // the multi page. Change one and the other must follow, or the page finds no names.
    t->extraParamOuts().emplace_back(SynthPath{sp::perf}, ParamOutTransform::bankNames({bank, i(block)}, {sp::patch, sp::name, i(block)},
                                                                                       [](int slot, const std::string& patchName) {
                                                                                         return slotName(slot) + ": " + patchName;
                                                                                       }));
  }
  t->slotTransforms()[{bank, i(0)}] = MemSlot::Transform::user(&k1BlockISlot);
  t->slotTransforms()[{bank, i(1)}] = MemSlot::Transform::user(&k1BlockiSlot);
  // There is only one multi bank, so its slot names carry no block prefix.
  t->slotTransforms()[multiBankPath()] = MemSlot::Transform::user(&slotName);
  return t;
}

}  // namespace Pellan::K1
