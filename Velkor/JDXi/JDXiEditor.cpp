// The JD-Xi's editor: its address map, how each place is fetched and sent, the channels its parts
// play on, the names of memory slots and of user tones, and the backup of the whole instrument.

#include "Velkor/JDXi/JDXiEditor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Velkor/JDXi/JDXi.h"
#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiGlobal.h"
#include "Velkor/JDXi/JDXiProgram.h"
#include "Velkor/JDXi/JDXiProgramBlocks.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"

namespace Velkor::JDXi {
namespace {

using namespace zv;
using namespace zv::sp;

/// A whole backup of the instrument's programs and of tones that carry their blocks at 02 00:
/// global, two program banks of 55-message programs, four digital, two analog and two drum kit
/// banks.
constexpr int editorInstrumentBackupSize = 3110713;
constexpr int editorFirstUserTone = 301;
constexpr int editorSlotsInBank = 128;

/// `count` banks of one kind, bank n at first digit `base` + n × `step`.
void editorAppendBanks(VelkorEditorAddressMap& map, SynthPathItem kind, int base, int step, int count,
                       const std::shared_ptr<const AnyVelkorSysexTrussWerk>& werk) {
  for (int n = 0; n < count; ++n) {
    const int first = base + n * step;
    if (first > 0x7F) fatal("JD-Xi bank address beyond one digit: " + std::to_string(first));
    map.push_back({{bank, kind, i(n)}, VelkorAddress(Bytes{static_cast<std::uint8_t>(first), 0x00, 0x00, 0x00}), werk});
  }
}

/// Every user tone bank of a kind: how many the instrument has.
struct EditorToneBanks {
  SynthPathItem kind;
  int count;
};
constexpr EditorToneBanks editorToneBanks[] = {{digital, 4}, {analog, 2}, {rhythm, 2}};

std::vector<std::string> editorNames(std::span<const std::string_view> names) { return {names.begin(), names.end()}; }

MemSlot::Transform editorPresetSlots(int first, std::span<const std::string_view> names) {
  return MemSlot::Transform::preset([first](int location) { return std::to_string(location + first); }, editorNames(names));
}

/// One read request of the instrument's: `size` bytes from `address`.
struct EditorExtent {
  VelkorAddress address;
  VelkorAddress size;
};

/// The extents asked for in order, only the last one's reply awaited: what the others bring
/// comes before it and is taken in with it. The reply ends when the path's truss finds the data
/// complete; the sheet counts towards `floor`, the least the instrument sends.
FetchTransform editorFetch(const VelkorEditorTrussWerk& werk, const std::vector<EditorExtent>& extents, int floor,
                           std::shared_ptr<const SysexTruss> truss) {
  std::vector<std::function<Bytes(int)>> requests;
  for (const auto& e : extents) requests.push_back(werk.fetchBytes(e.address, e.size, werk.sysexWerk().addressCount));
  const auto intent = RxMidi::FetchIntent::dynamic(floor,
                                                   [truss = std::move(truss)](const Bytes& data) { return truss->isCompleteFetch(data); });
  return FetchTransform::custom({werk.deviceId()},
                                [deviceId = werk.deviceId(), requests = std::move(requests), intent](
                                    const EditorValueMap& values, const SynthPath&) -> std::optional<FetchSteps> {
                                  const auto found = values.find(deviceId);
                                  const int* d = found == values.end() ? nullptr : std::get_if<int>(&found->second);
                                  if (!d) return FetchSteps{};
                                  FetchSteps steps;
                                  for (std::size_t k = 0; k + 1 < requests.size(); ++k)
                                    steps.push_back(RxMidi::FetchCommand::sendMsg(MidiMessage::sysex(requests[k](*d))));
                                  steps.push_back(RxMidi::FetchCommand::requestMsg(MidiMessage::sysex(requests.back()(*d)), intent));
                                  return steps;
                                });
}

/// The path's whole extent in one request, ended as its truss says, counted towards `floor`.
FetchTransform editorWholeFetch(const VelkorEditorTrussWerk& werk, const SynthPath& path, int floor) {
  const auto& entry = werk.dict().at(path);
  return editorFetch(werk, {{entry.address, entry.werk->size()}}, floor, entry.werk->anyTruss());
}

/// The instrument holds no block at 02 00 of a synth tone and sends a tone or a bank without it;
/// one of ours carries it. Each fetch ends on the instrument's own answer and reads that block
/// when it comes.
void editorDumpFetches(const VelkorEditorTrussWerk& werk, SynthPathMap<FetchTransform>& fetches) {
  constexpr int slots = 128;
  for (int n = 0; n < 2; ++n)
    fetches.insert_or_assign(SynthPath{digital, i(n)}, editorWholeFetch(werk, {digital, i(n)}, jdxiDigitalDumpSize));
  for (int n = 0; n < 4; ++n) {
    fetches.insert_or_assign(SynthPath{bank, digital, i(n)}, editorWholeFetch(werk, {bank, digital, i(n)}, slots * jdxiDigitalDumpSize));
  }
  // The block at 02 00 lies after the analog common block: a reply that ends with the common
  // cannot tell whether it is still to come. Asked for first, it comes before the common, which
  // the instrument always sends, and the fetch ends on that.
  const auto& tone = werk.dict().at({analog});
  const auto& blocks = jdxiAnalogWerk()->dict();
  const auto& extraBlock = blocks.at({extra});
  const auto& commonBlock = blocks.at({common});
  fetches.insert_or_assign(SynthPath{analog}, editorFetch(werk,
                                                          {{tone.address + extraBlock.address, extraBlock.werk.size()},
                                                           {tone.address + commonBlock.address, commonBlock.werk.size()}},
                                                          jdxiAnalogDumpSize, tone.werk->anyTruss()));
  // A bank comes in one reply, each tone's block at 02 00 before the next tone's common block:
  // the bank's truss, which tells the two forms apart by their messages, finds a bank without
  // those blocks complete at its 128th common block and one with them at its last tone's.
  for (int n = 0; n < 2; ++n) {
    fetches.insert_or_assign(SynthPath{bank, analog, i(n)}, editorWholeFetch(werk, {bank, analog, i(n)}, slots * jdxiAnalogDumpSize));
  }
  // Our program files are longer than the instrument's dump; the sheet counts towards the dump.
  fetches.insert_or_assign(SynthPath{perf}, editorWholeFetch(werk, {perf}, jdxiProgramDumpSize));
  for (int n = 0; n < 2; ++n) {
    fetches.insert_or_assign(SynthPath{bank, perf, i(n)}, editorWholeFetch(werk, {bank, perf, i(n)}, slots * jdxiProgramDumpSize));
  }
}

std::shared_ptr<const EditorTruss> makeJDXiEditorTruss() {
  const auto& werk = jdxiEditorWerk();
  TrussList trusses = werk.sysexMap();
  trusses.emplace_back(SynthPath{extra, perf}, jdxiFullProgramTruss());
  trusses.emplace_back(SynthPath{backup}, jdxiBackupTruss());
  auto t = std::make_shared<BasicEditorTruss>(werk.displayId(), trusses);

  // A drum kit (alone or in a bank) is asked for one block at a time, each request once the last
  // block has come in, rather than as 7,765 bytes in one request.
  auto fetches = werk.defaultFetchTransforms();
  for (const SynthPath& path : {SynthPath{rhythm}, SynthPath{bank, rhythm, i(0)}, SynthPath{bank, rhythm, i(1)}}) {
    auto byBlock = werk.multiFetchTransform(path);
    if (!byBlock) fatal("JD-Xi editor: no block-by-block fetch for " + path.stringPath());
    fetches.insert_or_assign(path, std::move(*byBlock));
  }
  // A drum partial on its own has no address on the instrument: its werk's start is the first
  // partial's offset inside a kit, and a request or data set there reaches no data of the
  // instrument. Partials travel in their kit, each at its own place; this path keeps files.
  const SynthPath drumPartial{rhythm, partial};
  fetches.erase(drumPartial);
  editorDumpFetches(werk, fetches);
  t->fetchTransforms() = std::move(fetches);

  for (const auto& [kind, count] : editorToneBanks) {
    for (int n = 0; n < count; ++n) {
      t->extraParamOuts().emplace_back(SynthPath{perf}, ParamOutTransform::bankNames({bank, kind, i(n)}, {kind, i(n), name},
                                                                                     [n](int location, const std::string& toneName) {
                                                                                       return jdxiUserToneLabel(n, location, toneName);
                                                                                     }));
    }
  }

  for (auto& [path, transform] : werk.midiOuts()) {
    if (path != drumPartial) t->midiOuts().emplace_back(path, std::move(transform));
  }

  t->midiChannels() = {
      {{perf}, MidiChannelTransform::perf()},
      {{digital, i(0)}, MidiChannelTransform::patch({perf}, {digital, i(0), channel})},
      {{digital, i(1)}, MidiChannelTransform::patch({perf}, {digital, i(1), channel})},
      {{analog}, MidiChannelTransform::patch({perf}, {analog, channel})},
      {{rhythm}, MidiChannelTransform::patch({perf}, {rhythm, channel})},
  };

  auto& slots = t->slotTransforms();
  for (int b = 0; b < 2; ++b) {
    slots.insert_or_assign(SynthPath{bank, perf, i(b)},
                           MemSlot::Transform::user([b](int location) { return jdxiProgramSlotName(b, location); }));
  }
  for (const auto& [kind, count] : editorToneBanks) {
    for (int n = 0; n < count; ++n) {
      slots.insert_or_assign(SynthPath{bank, kind, i(n)},
                             MemSlot::Transform::user([n](int location) { return std::to_string(jdxiUserToneNumber(n, location)); }));
    }
  }
  slots.insert_or_assign(SynthPath{preset, digital, i(0)}, editorPresetSlots(1, Program::Digital1Part::presetNames()));
  slots.insert_or_assign(SynthPath{preset, digital, i(1)}, editorPresetSlots(1 + editorSlotsInBank, Program::Digital2Part::presetNames()));
  slots.insert_or_assign(SynthPath{preset, analog}, editorPresetSlots(1, Program::AnalogPart::presetNames()));
  slots.insert_or_assign(SynthPath{preset, rhythm}, editorPresetSlots(1, Program::DrumPart::presetNames()));
  // The tones stored with the program itself, as the full program's parts refer to them.
  slots.insert_or_assign(SynthPath{pgm}, MemSlot::Transform::preset([](int) { return std::string("Program"); }, {"--"}));
  return t;
}

}  // namespace

std::string jdxiProgramSlotName(int bank, int location) {
  const int inBank = ((location % editorSlotsInBank) + editorSlotsInBank) % editorSlotsInBank;
  const char letter = static_cast<char>('E' + 2 * bank + inBank / 64);
  return std::string(1, letter) + std::to_string(inBank % 64 + 1);
}

int jdxiUserToneNumber(int bank, int location) { return editorFirstUserTone + editorSlotsInBank * bank + location; }

std::string jdxiUserToneLabel(int bank, int location, const std::string& name) {
  return std::to_string(jdxiUserToneNumber(bank, location)) + ": " + name;
}

const VelkorEditorAddressMap& jdxiAddressMap() {
  static const VelkorEditorAddressMap map = [] {
    VelkorEditorAddressMap out{
        {{global}, jdxiGlobalWerk()->start(), jdxiGlobalWerk()},
        {{perf}, jdxiProgramWerk()->start(), jdxiProgramWerk()},
        {{digital, i(0)}, jdxiDigitalWerk()->start(), jdxiDigitalWerk()},
        {{digital, i(1)}, VelkorAddress(0x19210000), jdxiDigitalWerk()},
        {{analog}, jdxiAnalogWerk()->start(), jdxiAnalogWerk()},
        {{rhythm}, jdxiDrumKitWerk()->start(), jdxiDrumKitWerk()},
        {{rhythm, partial}, jdxiDrumPartialWerk()->start(), jdxiDrumPartialWerk()},
    };
    editorAppendBanks(out, perf, 0x30, 1, 2, jdxiProgramBankWerk());
    editorAppendBanks(out, digital, 0x60, 1, 4, jdxiDigitalBankWerk());
    editorAppendBanks(out, analog, 0x70, 1, 2, jdxiAnalogBankWerk());
    // A kit bank spans four first digits.
    editorAppendBanks(out, rhythm, 0x50, 4, 2, jdxiDrumKitBankWerk());
    return out;
  }();
  return map;
}

const VelkorEditorTrussWerk& jdxiEditorWerk() {
  // The instrument answers to device byte 10 alone, so no setting may change it.
  static const VelkorEditorTrussWerk werk = jdxiSysexWerk().editorWerk("JD-Xi", EditorValueTransform::constant(16), jdxiAddressMap());
  return werk;
}

const std::shared_ptr<const BackupTruss>& jdxiBackupTruss() {
  static const std::shared_ptr<const BackupTruss> truss = [] {
    // What the instrument sends of all its memory: the global settings, its programs' dumps, its
    // synth tones without the blocks at 02 00, and the kits block by block.
    const int slots = editorSlotsInBank;
    const int instrumentsOwn = jdxiGlobalWerk()->truss()->fileDataCount() + 2 * slots * jdxiProgramDumpSize +
                               4 * slots * jdxiDigitalDumpSize + 2 * slots * jdxiAnalogDumpSize +
                               2 * jdxiDrumKitBankWerk()->truss()->fileDataCount();
    return jdxiEditorWerk().backupTruss(jdxiSysexWerk(), VelkorAddress(0),
                                        {{global},
                                         {bank, perf, i(0)},
                                         {bank, perf, i(1)},
                                         {bank, digital, i(0)},
                                         {bank, digital, i(1)},
                                         {bank, digital, i(2)},
                                         {bank, digital, i(3)},
                                         {bank, analog, i(0)},
                                         {bank, analog, i(1)},
                                         {bank, rhythm, i(0)},
                                         {bank, rhythm, i(1)}},
                                        std::vector<int>{editorInstrumentBackupSize, instrumentsOwn});
  }();
  return truss;
}

const std::shared_ptr<const EditorTruss>& jdxiEditorTruss() {
  static const std::shared_ptr<const EditorTruss> truss = makeJDXiEditorTruss();
  return truss;
}

}  // namespace Velkor::JDXi
