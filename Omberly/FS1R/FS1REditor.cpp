// What an FS1R module edits: every stored object at its path, how each is fetched and sent,
// the parts' channels, slot names, and the edits that follow others.

#include <string>

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::FS1R {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

// Builds the one shared description of how an editor reaches the instrument's data. sysexMap()
// registers each stored object under a path, and editorTruss() starts from that list and attaches
// fetches, outgoing messages, channels, slot names and follow-up edits to paths, so the same path
// must be spelled alike in each table. The small functions before them supply the rules, several
// of them as callbacks that run long after the tables are built. Both tables are made on first use
// and are constant from then on.
constexpr int bankRequestWait = 100;
constexpr int compositeFetchWait = 10;
constexpr int compositeSendWait = 300;

std::uint8_t byteOf(int v) { return static_cast<std::uint8_t>(v); }

/// A request for each location of a bank: 5E, a1, a2 and the location.
FetchTransform bankRequests(std::uint8_t a1, std::optional<RxMidi::FetchIntent> intent = std::nullopt) {
  // The location is the last address byte: a request for location 5 of the voice bank carries 5E
  // 51 00 05. The middle address byte is 00 for each bank.
  return FetchTransform::bankFetch(ToMidiFn<Bytes>::ombFetch(deviceByte(), T::const_({0x5E, a1, 0x00}) + T::ident()), bankRequestWait,
                                   std::move(intent));
}

FetchTransform request(const Bytes& address) { return FetchTransform::singleFetch(dumpRequest(address)); }

// A sequence is 6443 bytes or longer: a fetch that waited for the shortest would end inside a
// longer one and keep it cut.
RxMidi::FetchIntent wholeSequence() { return RxMidi::FetchIntent::dynamic(6443, isFseqDump); }

// Reads [memory] from the [global] patch to choose the path. `base` is captured by value because
// the callback outlives this call.
EditorPathTransform byMemoryMode(const SynthPath& base) {
  return EditorPathTransform::make({global}, {memory}, [base](int mode) -> std::optional<SynthPath> { return memoryPath(base, mode); });
}

}  // namespace

// The fallback 0 is itself a valid channel, so the result alone can't tell a part that is off from
// one on the first channel.
int partChannel(int value) { return value >= 0 && value < 16 ? value : 0; }

// User slots are shown counting from 1, whereas both preset name functions show the location as it
// is, from 0.
std::string userSlotName(int location) { return "Int-" + std::to_string(location + 1); }

std::string presetVoiceSlotName(int bank, int location) {
  // Starting from a std::string makes + join text; a bare literal plus a char would be pointer
  // arithmetic. Bank 0 gives 'A', and the eleven preset banks end at 'K'.
  return std::string("Pr") + static_cast<char>('A' + bank) + "-" + std::to_string(location);
}

std::string presetFseqSlotName(int location) { return "Pre-" + std::to_string(location); }

// Any mode other than 0 selects the [extra] path. It goes at the end to match [bank, voice, extra]
// and [backup, extra] in sysexMap().
SynthPath memoryPath(const SynthPath& base, int memory) { return memory != 0 ? base + extra : base; }

// `n` counts parts from 0. A path missing from the result means the change did not touch that
// setting, which differs from a value of 0.
std::map<SynthPath, Parm> partExtraParams(int n, const PatchChange& change) {
  std::map<SynthPath, Parm> out;
  const auto numbered = [](int p) {
    Parm parm;
    parm.p = p;
    return parm;
  };
  if (const auto v = change.value({part, i(n), filter, on})) out.emplace(SynthPath{filter, on}, numbered(*v));
  // The sequence's part setting counts from 1: a value of 3 gives 1 for n = 2 and 0 for the other
  // parts, and a value of 0 gives 0 for all four.
  if (const auto f = change.value({fseq, part})) out.emplace(SynthPath{fseq, on}, numbered(*f == n + 1 ? 1 : 0));
  return out;
}

const std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>>& sysexMap() {
  static const std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>> map = [] {
    std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>> out{
        {{global}, globalTruss()},
        {{perf}, perfTruss()},
        {{fseq}, fseqTruss()},
        {{bank, voice}, voiceBankTruss()},
        {{bank, perf}, perfBankTruss()},
        {{bank, fseq}, fseqBankTruss()},
        {{bank, voice, extra}, voiceBank64Truss()},
        {{backup}, backupTruss()},
        {{backup, extra}, fseqBackupTruss()},
        {{extra, perf}, fullPerfTruss()},
    };
    // The four parts share one truss; what sets them apart is their path, and through it their
    // addresses and channels in editorTruss().
    for (int n = 0; n < 4; ++n) out.emplace_back(SynthPath{part, i(n)}, voiceTruss());
    return out;
  }();
  return map;
}

const std::shared_ptr<const EditorTruss>& editorTruss() {
  static const std::shared_ptr<const EditorTruss> truss = [] {
    auto t = std::make_shared<BasicEditorTruss>("FS1R", sysexMap());

    auto& fetches = t->fetchTransforms();
    fetches[{global}] = request({0x00, 0x00, 0x00});
    fetches[{perf}] = request({0x10, 0x00, 0x00});
    // The default single fetch is not enough here because the length varies: the shortest dump is
    // 32 + 128 * 50 body bytes plus 11 of framing, 6443 in all.
    fetches[{fseq}] = FetchTransform::singleFetch(dumpRequest({0x60, 0x00, 0x00}), wholeSequence());
    fetches[{bank, voice}] = bankRequests(0x51);
    fetches[{bank, perf}] = bankRequests(0x11);
    fetches[{bank, fseq}] = bankRequests(0x61, wholeSequence());
    // Both voice banks are requested at the same address; they differ in the truss registered for
    // their path.
    fetches[{bank, voice, extra}] = bankRequests(0x51);
    // The part voices sit at consecutive first address bytes, 40 to 43, so part 2 is requested
    // from 42 00 00.
    for (int n = 0; n < 4; ++n) fetches[{part, i(n)}] = request({byteOf(0x40 + n), 0x00, 0x00});
    t->compositeFetchWaitInterval() = compositeFetchWait;

    // This assignment replaces the whole list, so it has to come before the loop that appends the
    // parts' entries.
    t->extraParamOuts() = {{{perf}, ParamOutTransform::bankNames({bank, voice}, {patch, name})},
                           {{perf}, ParamOutTransform::bankNames({bank, fseq}, {fseq, name})}};
    for (int n = 0; n < 4; ++n) {
      // Each part's voice listens to changes of [perf]. `n` is captured by value, since the loop
      // has ended by the time the callback runs.
      t->extraParamOuts().emplace_back(
          SynthPath{part, i(n)}, ParamOutTransform::patchOut({perf}, [n](const PatchChange& change, const std::shared_ptr<AnySysexPatch>&) {
            SynthPathMap<Parm> out;
            for (auto& [path, parm] : partExtraParams(n, change)) out.emplace(path, std::move(parm));
            return out;
          }));
    }

    t->midiOuts() = {{{global}, globalMidiTransform()},
                     {{perf}, perfMidiTransform()},
                     {{fseq}, fseqMidiTransform()},
                     {{bank, voice}, voiceBankMidiTransform()},
                     {{bank, perf}, perfBankMidiTransform()},
                     {{bank, fseq}, fseqBankMidiTransform()},
                     {{bank, voice, extra}, voiceBankMidiTransform()}};
    // Each part needs its own transform because the part number is built into the address of its
    // messages.
    for (int n = 0; n < 4; ++n) t->midiOuts().emplace_back(SynthPath{part, i(n)}, voiceMidiTransform(n));

    t->midiChannels()[{perf}] = MidiChannelTransform::perf();
    // A part's channel is read from the performance, not from its voice, and partChannel() brings
    // it into 0-15.
    for (int n = 0; n < 4; ++n) t->midiChannels()[{part, i(n)}] = MidiChannelTransform::patch({perf}, {part, i(n), channel}, partChannel);

    const auto& voiceNames = presetVoiceNames();
    for (int k = 0; k < static_cast<int>(voiceNames.size()); ++k) {
      t->slotTransforms()[{preset, voice, i(k)}] = MemSlot::Transform::preset(
          [k](int location) { return presetVoiceSlotName(k, location); }, voiceNames[static_cast<std::size_t>(k)]);
    }
    t->slotTransforms()[{preset, fseq}] = MemSlot::Transform::preset(presetFseqSlotName, presetFseqNames());
    for (const SynthPath& path : {SynthPath{bank, voice}, SynthPath{bank, perf}, SynthPath{bank, fseq}, SynthPath{bank, voice, extra}}) {
      t->slotTransforms()[path] = MemSlot::Transform::user(userSlotName);
    }

    // The upper receive channel follows the part's channel; the instrument sets it itself, so
    // nothing is sent.
    for (int n = 0; n < 4; ++n) {
      t->commandEffects().push_back(EditorCommandEffect::patchParamChange({perf}, {part, i(n), channel}, [n](int v, bool) {
        // Channels 0-15 are copied to [hi] and anything else becomes 127: 9 gives 9, while 16
        // gives 127.
        SynthPathInts values;
        values.set({part, i(n), channel, hi}, v >= 0 && v < 16 ? v : 127);
        return std::make_pair(values, false);
      }));
    }
    // A new algorithm starts with every operator at its own level.
    for (int n = 0; n < 4; ++n) {
      t->commandEffects().push_back(EditorCommandEffect::patchParamChange({part, i(n)}, {algo}, [](int, bool) {
        // Both arguments are ignored: any algorithm change resets the adjustment of all eight
        // operators to 0.
        SynthPathInts values;
        for (int o = 0; o < 8; ++o) values.set({adjust, op, i(o), level}, 0);
        return std::make_pair(values, false);
      }));
    }

    // Only these two paths have an [extra] counterpart to switch to; the performance and sequence
    // banks keep one path in both modes.
    t->pathTransforms()[{backup}] = byMemoryMode({backup});
    t->pathTransforms()[{bank, voice}] = byMemoryMode({bank, voice});
    t->compositeSendWaitInterval() = compositeSendWait;
    return std::shared_ptr<const EditorTruss>(std::move(t));
  }();
  return truss;
}

}  // namespace Omberly::FS1R
