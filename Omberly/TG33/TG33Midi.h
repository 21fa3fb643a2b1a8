#pragma once

// The TG33 voice's and multi's message builders and parsers, for the editor and the tests.

#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"

namespace Omberly::TG33::Voice {

using Param = zv::MidiTransformFn<zv::SinglePatchTruss>::Param;

/// F0 43 0n 7E, the count, "LM  0012VE", the body, the checksum of text and body, F7.
const zv::ToMidiFn<zv::Bytes>& sysexData();
/// One parameter change of 14 bytes with 10 ms after it; the whole voice for a parameter
/// without a number or mask; nothing outside the common, vector and element paths.
const Param& paramData();
/// The 64 voices in 16 chunks of four, each with its count and checksum. A bank holding
/// fewer voices is completed with the initial voice.
const zv::ToMidiFn<zv::BankBody>& bankSysexData();
/// Four voices per chunk that has begun; missing bytes read as zeros.
const zv::FromMidiFn<zv::BankBody>& bankFromMidi();

}  // namespace Omberly::TG33::Voice

namespace Omberly::TG33::Multi {

using Param = zv::MidiTransformFn<zv::SinglePatchTruss>::Param;

/// F0 43 0n 7E, the count, "LM  0012ME", the body, the checksum of text and body, F7.
const zv::ToMidiFn<zv::Bytes>& sysexData();
/// One parameter change of 14 bytes with 10 ms after it; the whole multi for a parameter
/// without a number or mask; nothing for a part's setting that names no part.
const Param& paramData();
/// The 16 multis in one message. A bank holding fewer is completed with the initial multi.
const zv::ToMidiFn<zv::BankBody>& bankSysexData();
/// Up to 16 bodies, as far as the data reach; missing bytes read as zeros.
const zv::FromMidiFn<zv::BankBody>& bankFromMidi();

}  // namespace Omberly::TG33::Multi
