#pragma once

// The reface DX: a four-operator instrument whose bulk messages each address a block of its
// memory. A voice travels as a header, the common block, four operator blocks and a footer;
// a bank is 32 such voices. Every value is built once, on first use, and only read after.
//
// The page descriptions are declared in RefaceDXPages.h.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace zv {
struct Parm;
struct Parms;
struct MidiTransform;
class BasicEditorTruss;
class BasicModuleTruss;
class SinglePatchTruss;
class MultiPatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Omberly::RefaceDX {

/// A bulk block: F0 43 0n 7F 1C 00 count 05 address body checksum F7, the checksum over the
/// model byte, the address and the body.
zv::ToMidiFn<zv::Bytes> bulkToMidi(std::uint8_t count, const zv::Bytes& address);
/// A parameter change: F0 43 1n 7F 1C 05 address value F7.
zv::ToMidiFn<zv::Bytes> paramToMidi(const zv::Bytes& address, zv::ByteTransform value);
/// F0 43 2n 7F 1C 05 0E 0F 00 F7: the voice in the edit buffer.
zv::ToMidiFn<zv::Bytes> editBufferRequest();
/// F0 43 2n 7F 1C 05 0E 00 k F7, k the request's body byte (the bank slot).
zv::ToMidiFn<zv::Bytes> bankVoiceRequest();

/// "1-1" … "4-8": the instrument's four banks of eight voices.
std::string slotName(int slot);

/// Channel settings, the edit-buffer voice at [patch], the 32 memories at [bank, voice].
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

namespace Voice {

using SingleTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using PatchTrussRef = std::shared_ptr<const zv::MultiPatchTruss>;
using BankTrussRef = std::shared_ptr<const zv::SomeBankTruss<zv::MultiPatchTruss>>;
using PartTrusses = std::vector<std::pair<zv::SynthPath, SingleTrussRef>>;

/// The common block's 23 parameters, relative to [common].
const zv::Parms& commonParms();
/// An operator block's 25 parameters, relative to [op, i(n)].
const zv::Parms& opParms();

/// 38 bytes: the name in bytes 0-9 and the voice-wide parameters.
const SingleTrussRef& commonTruss();
/// 28 bytes of one operator.
const SingleTrussRef& opTruss();
/// [common], then [op, i(0)] … [op, i(3)].
const PartTrusses& trussMap();
/// The voice (241 bytes as a file).
const PatchTrussRef& patchTruss();
/// 32 voices (7712 bytes as a file).
const BankTrussRef& bankTruss();

/// The header, common block, four operator blocks and footer of a voice at a location:
/// 0F 00 the edit buffer, 00 k memory k.
zv::ToMidiFn<zv::MultiBody> toMidi(std::uint8_t location1, std::uint8_t location2);
/// The blocks of a voice wherever they stand; parts that do not arrive hold zeros.
zv::MultiBody fromMidi(const zv::MidiMessages& messages);
/// The voices between each header and its footer, in the order they arrive, made up to 32.
zv::MultiBankBody bankFromMidi(const zv::MidiMessages& messages);

/// The parameter change of one edited value, with the pause after it; none for a path that
/// is neither a common nor an operator parameter.
std::optional<std::pair<zv::ToMidiFn<zv::MultiBody>, int>> paramMessage(const zv::SynthPath& path, const zv::Parm* parm, int value);
/// Every voice into its memory, then program changes 0, 1, 0 and the first voice's own
/// pitch-bend range into the edit buffer.
zv::MidiMessages bankSendMessages(const zv::MultiBankBody& bank, const zv::AnySynthEditor* editor);

const zv::MidiTransform& patchTransform();
const zv::MidiTransform& bankTransform();

}  // namespace Voice

}  // namespace Omberly::RefaceDX
