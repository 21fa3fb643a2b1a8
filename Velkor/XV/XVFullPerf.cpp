// The XV full performance: the dynamic map from each part's bank select to the description of
// its voice or rhythm set, the parse and write of the whole message list, and the memory-slot
// mapping of a part.

#include "Velkor/XV/XVFullPerf.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Velkor/XV/XVPerf.h"
#include "ZVAPI/AddressMap/VelkorMultiSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::XV {
namespace {

using namespace zv;
using namespace zv::sp;

const SynthPath& bankHiPath() {
  static const SynthPath path{bank, hi};
  return path;
}

const std::vector<SynthPath>& partParamPaths() {
  static const std::vector<SynthPath> paths{{bank, hi}, {bank, lo}, {pgm, number}};
  return paths;
}

constexpr VelkorAddress performanceStart(0x10000000);
constexpr VelkorAddress firstPart(0x01000000);
constexpr VelkorAddress partStride(0x00200000);
constexpr VelkorAddress rhythmOffset(0x00100000);

}  // namespace

const SynthPath& xvFullPerfHeadPath() {
  static const SynthPath path{perf};
  return path;
}

SynthPath xvFullPerfPartPath(int n) { return {part, i(n)}; }

bool xvRhythmBankSelect(int msb) {
  switch (msb) {
    case 86:
    case 88:
    case 92:
    case 120:
      return true;
    default:
      return false;
  }
}

std::optional<SynthPathItem> xvPartKind(int n, const MultiBody& perfBody, const VelkorMultiPatchTrussWerk& perfWerk) {
  const auto v = perfWerk.truss()->getValue(perfBody, xvFullPerfPartPath(n) + bankHiPath());
  if (!v) return std::nullopt;
  return xvRhythmBankSelect(*v) ? rhythm : patch;
}

VelkorEditorAddressMap xvFullPerfPartEntries(int n, const MultiWerkRef& voice, const MultiWerkRef& rhythmWerk) {
  const VelkorAddress address = performanceStart + firstPart + partStride * n;
  return {{{part, patch, i(n)}, address, voice}, {{part, rhythm, i(n)}, address + rhythmOffset, rhythmWerk}};
}

VelkorEditorAddressMap xvFullPerfMap(const SysexBodyData& head, const FullPerfWerks& werks) {
  const auto* perfBody = head.get<MultiBody>();
  if (!perfBody) return {};
  VelkorEditorAddressMap map{{xvFullPerfHeadPath(), VelkorAddress(0), werks.perf}};
  // A part without a kind leaves a gap: the parts after it keep their own paths and device
  // addresses, so each still meets its own temporary patch and its own slot mapping.
  for (int n = 0; n < werks.count; ++n) {
    const auto kind = xvPartKind(n, *perfBody, *werks.perf);
    if (!kind) continue;
    const VelkorAddress address = firstPart + partStride * n;
    if (*kind == rhythm) {
      map.push_back({xvFullPerfPartPath(n), address + rhythmOffset, werks.rhythm});
    } else {
      map.push_back({xvFullPerfPartPath(n), address, werks.voice});
    }
  }
  return map;
}

std::optional<SysexBodyData> xvFullPerfHeadData(const MidiMessages& messages, const FullPerfWerks& werks) {
  const auto& framing = sysexWerk();
  const auto headerAndAddress = static_cast<std::size_t>(framing.dataSetHeaderCount + framing.addressCount);
  std::vector<std::pair<VelkorAddress, const MidiMessage*>> addressed;
  addressed.reserve(messages.size());
  for (const auto& message : messages) {
    const Bytes bytes = message.bytes();
    // Too short to hold an address: taken as address 0 it would shift every real message.
    if (bytes.size() >= headerAndAddress) addressed.emplace_back(framing.address(bytes), &message);
  }
  // No messages at all: the initial performance, the very body the initial full performance
  // holds at `perf`. Its parts must follow that body's bank selects, or a part whose initial
  // bank select names a rhythm set would be kept as a voice and written where no reader finds it.
  if (messages.empty()) return werks.perf->truss()->initSysexBodyData();
  if (addressed.empty()) return std::nullopt;
  VelkorAddress lowest = addressed.front().first;
  for (const auto& [address, message] : addressed) lowest = std::min(lowest, address);
  MidiMessages kept;
  bool hasCommon = false;
  for (const auto& [address, message] : addressed) {
    const auto index = werks.perf->mapIndex(address - lowest, message->bytes());
    if (!index) continue;
    kept.push_back(*message);
    hasCommon = hasCommon || werks.perf->map()[*index].path == SynthPath{common};
  }
  // The common block is what makes a dump a performance: the effect blocks of a voice or
  // rhythm set sit at the same offsets with the same sizes, and the performance's parse would
  // fill everything else with its initial blocks.
  if (!hasCommon) return std::nullopt;
  try {
    return SysexBodyData::multi(werks.perf->truss()->fromMidiFn.call(kept));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

SysexBodyData::MultiSysex xvFullPerfParseBodyData(const MidiMessages& messages, const FullPerfWerks& werks) {
  const auto head = xvFullPerfHeadData(messages, werks);
  if (!head) throw SysexTrussError::incorrectSysexType("Unable to parse headData: XV Full Perf");
  return VelkorMultiSysexTrussWerk::defaultParseBodyData(messages, sysexWerk(), xvFullPerfMap(*head, werks));
}

std::optional<MidiMessages> xvFullPerfEntryMessages(const VelkorEditorAddressMap::value_type& entry, const SysexBodyData::MultiSysex& body,
                                                    VelkorAddress base, int deviceId) {
  const auto it = body.find(entry.path);
  if (it == body.end()) return std::nullopt;
  return entry.werk->anySysexData(it->second, deviceId, base + entry.address);
}

MidiMessages xvFullPerfSysexData(const SysexBodyData::MultiSysex& body, const AnySynthEditor* editor, const FullPerfWerks& werks) {
  const auto head = body.find(xvFullPerfHeadPath());
  if (head == body.end()) throw SysexTrussError::incorrectSysexType("Missing head data in XV Full Perf");
  // The device answers only to its own ID; stored data, with no editor, keeps the default.
  const int deviceId = velkorDeviceId(std::nullopt, editor);
  MidiMessages out;
  for (const auto& entry : xvFullPerfMap(head->second, werks)) {
    auto messages = xvFullPerfEntryMessages(entry, body, werks.base, deviceId);
    if (messages) out.insert(out.end(), std::make_move_iterator(messages->begin()), std::make_move_iterator(messages->end()));
  }
  return out;
}

FullRefTruss::AnyTrussMap xvFullPerfTrussMap(const SysexBodyData& head, const FullPerfWerks& werks) {
  FullRefTruss::AnyTrussMap out;
  for (const auto& entry : xvFullPerfMap(head, werks)) out.emplace_back(entry.path, entry.werk->anyTruss());
  return out;
}

SynthPathInts xvPartSlotValues(const MemSlot& slot) {
  SynthPathInts out;
  if (slot.path.empty() || slot.path[0] != bank) return out;
  const bool voice = slot.path.size() > 1 && slot.path[1] == patch;
  out.set({bank, hi}, voice ? 87 : 86);
  out.set({bank, lo}, 0);
  out.set({pgm, number}, slot.location);
  return out;
}

std::optional<MemSlot> xvPartSlot(const SynthPathInts& values) {
  const auto msb = values[SynthPath{bank, hi}];
  const auto lsb = values[SynthPath{bank, lo}];
  const auto program = values[SynthPath{pgm, number}];
  if (!msb || !lsb || !program) return std::nullopt;
  return MemSlot{xvPartGroupPath(*msb, *lsb), *program};
}

std::pair<SynthPath, FullRefTruss::Iso> xvFullPerfPartIso(int n) {
  const SynthPath partPath = xvFullPerfPartPath(n);
  FullRefTruss::Iso iso;
  // The values live under the part in the performance, which is what they are read from and
  // written into.
  iso.values = [partPath](const MemSlot& slot) {
    SynthPathInts out;
    for (const auto& [path, value] : xvPartSlotValues(slot)) out.set(partPath + path, value);
    return out;
  };
  iso.memSlot = [partPath](const SynthPathInts& values, const MemSlot&) -> std::optional<MemSlot> {
    SynthPathInts own;
    for (const auto& path : partParamPaths()) {
      if (const auto v = values[partPath + path]) own.set(path, *v);
    }
    auto slot = xvPartSlot(own);
    if (!slot) return slot;
    // The user patches and rhythm sets are the module's own banks, the ones a save writes into.
    const int msb = *own[SynthPath{bank, hi}];
    if (*own[SynthPath{bank, lo}] == 0 && (msb == 86 || msb == 87)) slot->path = {bank, msb == 86 ? rhythm : patch, i(0)};
    return slot;
  };
  for (const auto& path : partParamPaths()) iso.paramPaths.push_back(partPath + path);
  return {partPath, std::move(iso)};
}

std::shared_ptr<const FullRefTruss> xvFullPerfTruss(const FullPerfWerks& werks) {
  SynthPathMap<FullRefTruss::Iso> isos;
  std::vector<SynthPath> paths{xvFullPerfHeadPath()};
  for (int n = 0; n < werks.count; ++n) {
    auto [path, iso] = xvFullPerfPartIso(n);
    paths.push_back(path);
    isos.emplace(std::move(path), std::move(iso));
  }
  FullRefTruss::Options options{
      .trussMapFn = [werks](const SysexBodyData& head) { return xvFullPerfTrussMap(head, werks); },
      .trussPaths = std::move(paths),
      .parseMapHeadData = [werks](const MidiMessages& messages) { return xvFullPerfHeadData(messages, werks); },
      .refPath = xvFullPerfHeadPath(),
      .refTruss = werks.perf->truss(),
      .isos = std::move(isos),
      .sections = FullRefTruss::defaultPerfSections(werks.count, xvFullPerfHeadPath()),
      .fromMidi = FromMidiFn<SysexBodyData::MultiSysex>::fn(
          [werks](const MidiMessages& messages) { return xvFullPerfParseBodyData(messages, werks); }),
      .toMidi = ToMidiFn<SysexBodyData::MultiSysex>::fn([werks](const SysexBodyData::MultiSysex& body, const AnySynthEditor* editor) {
        return xvFullPerfSysexData(body, editor, werks);
      }),
      // Every part counted as a voice: a part's kind is known only from its performance.
      .fileDataCount = werks.perf->truss()->fileDataCount() + werks.count * werks.voice->truss()->fileDataCount(),
      // Sorted as the parse sorts them, from the lowest address, over the parts the
      // performance's own bank selects name.
      .partsOfMessages =
          [werks](const MidiMessages& messages, const SysexBodyData& head) {
            return VelkorMultiSysexTrussWerk::partsOfMessages(messages, std::nullopt, sysexWerk(), xvFullPerfMap(head, werks));
          },
  };
  return std::make_shared<const FullRefTruss>("Full Perf", std::move(options));
}

}  // namespace Velkor::XV
