#pragma once

// The pattern: the DX200's main patch, made of the DX7 voice (in two dumps) and fourteen
// address-mapped blocks, and how its edits travel. Every value is built once, on first use,
// and shared; any thread may read it.

#include <optional>
#include <utility>
#include <vector>

#include "Omberly/DX200/DX200.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"

namespace Omberly::DX200 {

using MultiTrussRef = std::shared_ptr<const zv::MultiPatchTruss>;
using TimedList = std::vector<std::pair<zv::MidiMessage, int>>;

/// Where the DX7 voice's two dumps sit in a pattern.
const zv::SynthPath& patternVcedPath();
const zv::SynthPath& patternAcedPath();

/// The 16 blocks in the order of every whole-pattern transfer.
const zv::TrussMap& patternTrussMap();
const zv::SynthPathMap<SingleTrussRef>& patternTrussDict();
/// The 14 address-mapped blocks in fetch order, with their edit-buffer and memory addresses.
const std::vector<WerkMapItem>& patternWerkMap();
const zv::SynthPathMap<const WerkMapItem*>& patternWerkDict();
/// The address-mapped blocks in the order the bank transfers walk them.
const std::vector<zv::SynthPath>& patternBankPaths();
/// [high, n]: a block's place in the memory of pattern n.
Bytes bankAddress(std::uint8_t n, std::uint8_t high);

/// A block's bulk dump: F0 43 0n, its model byte and byte count, then the high and middle
/// bytes of the address when one is given.
zv::SysexMessageShape blockDumpShape(const Werk& werk, const std::optional<zv::VelkorAddress>& address = std::nullopt);
/// Each block's builder; the address-mapped ones at their own edit-buffer address.
const zv::SynthPathMap<zv::ToMidiFn<Bytes>>& patternBlockToMidi();
const zv::ToMidiFn<zv::MultiBody>& patternToMidi();
const zv::FromMidiFn<zv::MultiBody>& patternFromMidi();
/// The block a received message belongs to; none for anything else.
std::optional<zv::SynthPath> patternBlockPath(const Bytes& message);
const zv::FetchTransform& patternFetch();
const MultiTrussRef& patternTruss();

// ---- Edits ----

/// Every message this module sends while editing is followed by this pause (ms).
inline constexpr int patternPause = 10;

const zv::MidiTransform& patternMidiTransform();
TimedList patternParamsToMidi(const zv::AnySynthEditor& editor, const zv::MultiBody& body, const zv::SynthPathInts& changes);
TimedList patternBlockMessages(const zv::SynthPath& path, const zv::MultiBody& body, const zv::AnySynthEditor& editor);
void patternParamMessages(TimedList& into, const zv::SynthPath& path, int value, const zv::AnySynthEditor& editor,
                          const zv::MultiBody& body);
std::optional<TimedList> patternNameToMidi(const zv::AnySynthEditor& editor, const zv::MultiBody& body, const zv::SynthPath& path,
                                           const std::string& name);

}  // namespace Omberly::DX200

namespace Omberly::DX200 {

using MultiBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::MultiPatchTruss>>;

/// Each block at its truss's initial body: what a bank slot holds until data arrives.
const zv::MultiBody& initPatternBody();
/// The four voice groups (flag, select, ACED bank, DX7 bank), flag and select 0 again, then
/// every block of every pattern at its memory address, kind by kind. A block or voice bank
/// that cannot be built fails the whole bank rather than leave a bank file short.
const zv::ToMidiFn<zv::MultiBankBody>& patternBankToMidi();
const zv::FromMidiFn<zv::MultiBankBody>& patternBankFromMidi();
/// The four voice groups' fetch commands, then one request per block of every pattern.
std::vector<zv::RxMidi::FetchCommand> patternBankFetchCommands(const zv::EditorValueMap& values);
const zv::FetchTransform& patternBankFetch();
const zv::MidiTransform& patternBankMidiTransform();
const MultiBankRef& patternBankTruss();

}  // namespace Omberly::DX200
