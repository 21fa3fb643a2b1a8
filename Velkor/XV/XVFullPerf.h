#pragma once

// The XV full performance: the temporary performance together with the temporary voice or
// rhythm set of each part, kept, sent and received as one object. A part's kind, and so which
// description reads its data, follows from its bank select in the performance. Every model
// binds its own part count and werks; the functions take them as arguments.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Velkor/XV/XV.h"
#include "ZVAPI/AddressMap/AnyVelkorSysexTrussWerk.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/FullRefTruss.h"

namespace zv {
class AnySynthEditor;
}  // namespace zv

namespace Velkor::XV {

/// What a model binds into its full performance.
struct FullPerfWerks {
  int count = 16;
  MultiWerkRef perf;
  MultiWerkRef voice;
  MultiWerkRef rhythm;
  /// Where the temporary performance lies; the parts follow it.
  zv::VelkorAddress base;
};

/// `perf`.
const zv::SynthPath& xvFullPerfHeadPath();
/// `part/n`.
zv::SynthPath xvFullPerfPartPath(int n);

/// Whether a part with this bank select MSB plays a rhythm set (86, 88, 92, 120) rather than a
/// voice. The editor's part paths, the part pages and the full performance all follow it.
bool xvRhythmBankSelect(int msb);

/// `rhythm` for a part whose bank select MSB is a rhythm set's, `patch` for any other MSB, none
/// when the performance holds no MSB for the part.
std::optional<zv::SynthPathItem> xvPartKind(int n, const zv::MultiBody& perf, const zv::VelkorMultiPatchTrussWerk& perfWerk);

/// The two places of part n's temporary patches in the editor: `part/patch/n` at
/// 11 00 00 00 + n × 00 20 00 00 and `part/rhythm/n` 00 10 00 00 above it.
zv::VelkorEditorAddressMap xvFullPerfPartEntries(int n, const MultiWerkRef& voice, const MultiWerkRef& rhythm);

/// The performance at 0, then each part that has a kind at `part/n`: its voice at
/// 01 00 00 00 + n × 00 20 00 00, or its rhythm set 00 10 00 00 higher. Empty for a head that
/// is not a multi body.
zv::VelkorEditorAddressMap xvFullPerfMap(const zv::SysexBodyData& head, const FullPerfWerks& werks);

/// The performance out of a dump: the messages at its own block addresses measured from the
/// lowest address, parsed; none when they do not parse.
std::optional<zv::SysexBodyData> xvFullPerfHeadData(const zv::MidiMessages& messages, const FullPerfWerks& werks);
/// Throws "Unable to parse headData: XV Full Perf" without a performance; a block's own error
/// passes through.
zv::SysexBodyData::MultiSysex xvFullPerfParseBodyData(const zv::MidiMessages& messages, const FullPerfWerks& werks);
/// The messages of one map entry at the base address, none without a body at its path.
std::optional<zv::MidiMessages> xvFullPerfEntryMessages(const zv::VelkorEditorAddressMap::value_type& entry,
                                                        const zv::SysexBodyData::MultiSysex& body, zv::VelkorAddress base,
                                                        int deviceId);
/// The performance, then the parts in order, for the editor's device ID (16 without an
/// editor). Throws "Missing head data in XV Full Perf" without a performance.
zv::MidiMessages xvFullPerfSysexData(const zv::SysexBodyData::MultiSysex& body, const zv::AnySynthEditor* editor,
                                     const FullPerfWerks& werks);
/// The performance truss, then each part's voice or rhythm-set truss; empty for a head that is
/// not a multi body.
zv::FullRefTruss::AnyTrussMap xvFullPerfTrussMap(const zv::SysexBodyData& head, const FullPerfWerks& werks);

/// A slot of a user bank as a part's bank select and program.
SynthPathInts xvPartSlotValues(const zv::MemSlot& slot);
/// The slot a part's bank select and program name; none while one of them is missing.
std::optional<zv::MemSlot> xvPartSlot(const SynthPathInts& values);
std::pair<zv::SynthPath, zv::FullRefTruss::Iso> xvFullPerfPartIso(int n);

/// "Full Perf" over a model's werks: head `perf`, sections "Performance" and "Parts".
std::shared_ptr<const zv::FullRefTruss> xvFullPerfTruss(const FullPerfWerks& werks);

}  // namespace Velkor::XV
