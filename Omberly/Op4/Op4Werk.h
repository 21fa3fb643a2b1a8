#pragma once

// What the four-operator formats are made of: one record per sub-format of a voice (and per
// performance or tuning table), the message builders the family shares, the multi-part voice
// transform and the voice-bank codec, and the shared editor values.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/Op4/Op4.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/SynthWerk.h"

namespace zv {
class BackupTruss;
}

namespace Omberly::Op4 {

using SingleTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using SingleBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;
using MultiTrussRef = std::shared_ptr<const zv::MultiPatchTruss>;
using MultiBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::MultiPatchTruss>>;
using SingleFn = zv::MidiTransformFn<zv::SinglePatchTruss>;

/// One sub-format: how its body is framed and sent, its full and its packed description.
struct PatchWerk {
  /// The group byte of its parameter changes.
  std::uint8_t cmdByte = 0;
  /// The one bulk message of a body.
  zv::ToMidiFn<zv::Bytes> toMidi;
  /// What that message looks like: all its truss takes, and a voice's share of its file.
  zv::SysexMessageShape dump;
  SingleTrussRef truss;
  /// Its share of the 128-byte bank form (or its packed bank slot); null when it has none.
  SingleTrussRef compactTruss;
  SingleFn::Whole patchTransform;
  std::optional<SingleFn::Name> nameTransform;
};

/// The sub-formats of a model's voice, in the order they are sent and packed.
using WerkList = std::vector<std::pair<zv::SynthPath, PatchWerk>>;

const zv::SynthWerk& synthWerk();

/// F0 43 (0x10 + channel), the group byte, t's bytes, F7.
zv::ToMidiFn<zv::Bytes> paramToMidi(std::uint8_t cmdByte, zv::ByteTransform t);
/// The request of a header-addressed format on the channel of `channelValue`:
/// F0 43 (0x20 + n) 7E "LM  " name F7.
zv::FetchTransform fetchTransform(const std::string& name);
/// The request bytes themselves.
zv::Bytes headerRequest(int channel, const std::string& name);

/// The MIDI channel kept in the module's global settings, 0 when unset.
const zv::EditorValueTransform& channelValue();
const zv::SynthPathMap<zv::MidiChannelTransform>& midiChannels();
/// Every operator switched on, under [patch].
const zv::SynthPathMap<zv::SynthPathMap<int>>& extraValues();
/// A voice pushed or replaced whole sounds with all four operators.
const std::vector<zv::EditorCommandEffect>& commandEffects();
/// The voice bank's names offered for the performance's voice choices.
const std::vector<std::pair<zv::SynthPath, zv::ParamOutTransform>>& extraParamOuts();
/// "I" + (index + 1) + ". " + name.
std::string bankNameLabel(int index, const std::string& name);

/// The 101-byte VCED message of a body.
const zv::ToMidiFn<zv::Bytes>& vcedToMidi();
/// The 41-byte ACED message of a body.
const zv::ToMidiFn<zv::Bytes>& acedToMidi();
/// The VCED message: F0 43 0n 03 00 5D ..., 101 bytes.
const zv::SysexMessageShape& vcedDump();
/// The ACED message: F0 43 0n 7E 00 21 "LM  8976AE" ..., 41 bytes.
const zv::SysexMessageShape& acedDump();
/// What a random voice gets over random values, for an algorithm table.
zv::SynthPathInts vcedRandomOverlay(const std::vector<zv::DXAlgorithm>& algorithms);
zv::SynthPathInts vcedRandomize();

// ---- Multi-part voices and voice banks ----

/// Parameter changes, whole voices and names of a multi-part voice.
zv::MidiTransform voiceTransform(const WerkList& werks);
/// The byte of the operator switches after operator `op` (0-3) was set to `value`.
int opOnOffByte(const zv::AnySynthEditor& editor, int op, int value);
/// One 4104-byte message F0 43 0n 04 20 00, 32 packed voices, checksum, F7. A shorter list is
/// filled up with initial voices, so that the message always holds the 32 slots it announces.
zv::ToMidiFn<zv::MultiBankBody> bankToMidi(const WerkList& werks);
/// A voice per 128-byte slot from byte 6 on, at most `patchCount` of them.
zv::FromMidiFn<zv::MultiBankBody> bankFromMidi(const WerkList& werks, std::optional<int> patchCount = std::nullopt);
/// Packed bodies of one format behind a text header, padded with zeros to 32 slots.
zv::ToMidiFn<zv::BankBody> compactBankToMidi(const PatchWerk& werk, int patchCount, zv::Bytes cmdBytes, const std::string& header);

// ---- Micro tuning ----

namespace Micro {

struct Werk {
  /// The digit after "MCRTE" in the header.
  int sysexIndex = 0;
  /// The first byte after the group byte in a parameter change.
  std::uint8_t subCmdByte = 0;
  PatchWerk patchWerk;

  static Werk make(const std::string& id, int bodyCount, const zv::Parms& parms, std::optional<zv::InitURL> initURL,
                   std::uint8_t subCmdByte, int sysexIndex);
  /// Both bytes of the changed key: F0 43 1n 10 sub k note fine F7.
  SingleFn::Param paramMsg() const;
};

}  // namespace Micro

/// [micro, octave] and [micro, key].
const zv::TrussMap& microTrussMap();

}  // namespace Omberly::Op4

namespace Omberly::TX81Z {

/// Where every model's editor starts: [global] the channel settings, [patch] the model's voice,
/// [bank] its voice bank.
struct EditorWerk {
  Op4::MultiTrussRef voiceTruss;
  Op4::MultiBankRef voiceBankTruss;
  std::vector<std::pair<zv::SynthPath, std::shared_ptr<const zv::SysexTruss>>> coreSysexMap;

  EditorWerk(Op4::MultiTrussRef voiceTruss, Op4::MultiBankRef voiceBankTruss);
};
const EditorWerk& editorWerk();

/// The backup part of a message, by its length: the tuning tables, the voice bank and the
/// performance bank each have a length of their own.
std::optional<zv::SynthPath> backupPath(const zv::Bytes& message);
/// The backup of a model's tuning tables and banks, taking only files made of their messages.
std::shared_ptr<const zv::BackupTruss> makeBackup(const std::string& name, const Op4::MultiBankRef& voiceBank,
                                                  const Op4::SingleBankRef& perfBank);

/// How the tuning tables reach the instrument: a key's two bytes, or the whole table.
zv::MidiTransform microTransform(const Op4::Micro::Werk& werk);

/// The shared editor values every model sets, in the order they are set.
void setSharedValues(zv::BasicEditorTruss& truss);

namespace Module {
/// The folders of saved banks and tuning tables, which every four-operator module shares.
const zv::SynthPathMap<std::string>& dirMap();
}  // namespace Module

namespace Voice {
const Op4::WerkList& werks();
const Op4::MultiTrussRef& patchTruss();
const Op4::MultiBankRef& bankTruss();
const zv::MidiTransform& bankTransform();
}  // namespace Voice

/// The values a random performance holds to what the instrument plays: the eight notes shared
/// out among the eight instruments by their max notes, and each instrument's low note at or
/// below its high note.
zv::SynthPathInts randomPerfLimits();
/// The performance format over two parameter lists.
Op4::PatchWerk makePerfWerk(const zv::Parms& parms, const zv::Parms& compactParms);
const Op4::PatchWerk& perfWerk();
const zv::ToMidiFn<zv::Bytes>& perfToMidi();
const Op4::SingleBankRef& perfBankTruss();
const Op4::SingleFn::Param& perfParamMsg();
const zv::MidiTransform& perfMidiTransform();

}  // namespace Omberly::TX81Z

namespace Omberly::DX100::Voice {
const Op4::WerkList& werks();
const Op4::MultiTrussRef& patchTruss();
const Op4::MultiBankRef& bankTruss();
}  // namespace Omberly::DX100::Voice

namespace Omberly::DX100 {
const TX81Z::EditorWerk& editorWerk();
}  // namespace Omberly::DX100

namespace Omberly::DX21 {
const TX81Z::EditorWerk& editorWerk();
const Op4::WerkList& voiceWerks();
const Op4::MultiTrussRef& voiceTruss();
const Op4::MultiBankRef& voiceBankTruss();
}  // namespace Omberly::DX21

namespace Omberly::DX11 {
const zv::SynthWerk& werk();
const zv::ToMidiFn<zv::Bytes>& aced2ToMidi();
const Op4::PatchWerk& aced2Werk();
const Op4::WerkList& voiceWerks();
const Op4::MultiTrussRef& voiceTruss();
const Op4::MultiBankRef& voiceBankTruss();
const zv::MidiTransform& voiceBankTransform();

const Op4::PatchWerk& perfWerk();
const Op4::SingleBankRef& perfBankTruss();
const zv::MidiTransform& perfMidiTransform();

const TX81Z::EditorWerk& editorWerk();
}  // namespace Omberly::DX11
