// The voices and voice banks of each four-operator model: which sub-formats a voice holds,
// and the 32-slot bank built from them. The DX100 keeps 24 voices in the same message.

#include "Omberly/OmberlySysex.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;
using MultiFn = MidiTransformFn<MultiPatchTruss>;

namespace {

constexpr int voiceBankFileSize = 4104;
constexpr int bankPause = 100;

TrussMap trussMapOf(const Op4::WerkList& werks) {
  TrussMap map;
  for (const auto& [path, werk] : werks) map.emplace_back(path, werk.truss);
  return map;
}

// A voice's file is its sub-formats' messages, each of its own kind: of the same length, a
// file of another instrument (or of this one's other data) is no voice. The other sizes are
// voices of a model with fewer sub-formats, made of the same kinds.
ValidBundle voiceValidity(const Op4::WerkList& werks, const std::vector<int>& otherSizes) {
  std::vector<int> sizes{0};
  SysexFileShape shape;
  for (const auto& [path, werk] : werks) {
    sizes.front() += werk.truss->fileDataCount();
    shape.kinds.push_back(werk.dump);
    shape.messageCounts.push_back(static_cast<int>(shape.messageCounts.size()) + 1);
  }
  sizes.insert(sizes.end(), otherSizes.begin(), otherSizes.end());
  return validBundleWithShape(ValidBundle::sizes(sizes), shape);
}

Op4::MultiTrussRef voiceTruss(const std::string& model, const Op4::WerkList& werks, const std::string& initFile,
                              const std::vector<int>& otherSizes = {}) {
  return std::make_shared<const MultiPatchTruss>(SynthWerk(model).id("voice"), trussMapOf(werks),
                                                 MultiPatchTrussOptions{
                                                     .namePath = SynthPath{voice},
                                                     .initURL = Rsrc::syx(initFile),
                                                     .valid = voiceValidity(werks, otherSizes),
                                                 });
}

// A DX7 bank is exactly as long as a four-operator one; only its header (format 09 rather than
// 04 20 00) tells it apart. Taken by its size it would open as 32 voices of garbage, and a send
// would write them over the instrument's memory.
bool isOp4VoiceBankDump(const Bytes& data) {
  return isBulkDump(data, 0x04, voiceBankFileSize) && data[4] == 0x20 && data[5] == 0x00 && data.back() == 0xF7;
}

ValidBundle op4VoiceBankValidity() {
  return {ValidSizeFn::size(voiceBankFileSize), ValidDataFn::fn(isOp4VoiceBankDump), ValidDataFn::fn(isOp4VoiceBankDump)};
}

// A bank of fewer than 32 voices still travels in the 32-slot message: it is written with
// initial voices after its own and keeps only its own when read.
Op4::MultiBankRef bankTruss(const Op4::MultiTrussRef& voiceTruss, const Op4::WerkList& werks, int count, const std::string& initFile) {
  return std::make_shared<const MultiBankTruss>(voiceTruss, count,
                                                SomeBankTrussOptions<MultiPatchTruss>{
                                                    .toMidi = Op4::bankToMidi(werks),
                                                    .fromMidi = Op4::bankFromMidi(werks, count),
                                                    .initURL = Rsrc::syx(initFile),
                                                    .fileDataCount = voiceBankFileSize,
                                                    .valid = op4VoiceBankValidity(),
                                                });
}

MidiTransform wholeBankTransform(const Op4::MultiBankRef& bank) {
  return MidiTransform::multi(0, MultiFn::wholeBank(MultiFn::WholeBank::bank(bank->toMidiFn, bankPause)));
}

}  // namespace

// ---- TX81Z ----

namespace TX81Z::Voice {

const Op4::WerkList& werks() {
  static const Op4::WerkList list{{{extra}, Op4::acedWerk()}, {{voice}, Op4::vcedWerk()}};
  return list;
}

const Op4::MultiTrussRef& patchTruss() {
  static const auto truss = voiceTruss("TX81Z", werks(), "tx81z-voice");
  return truss;
}

const Op4::MultiBankRef& bankTruss() {
  static const auto truss = Omberly::bankTruss(patchTruss(), werks(), 32, "tx81z-voice-bank");
  return truss;
}

const MidiTransform& bankTransform() {
  static const auto transform = wholeBankTransform(bankTruss());
  return transform;
}

}  // namespace TX81Z::Voice

// ---- DX100 ----

namespace DX100::Voice {

const Op4::WerkList& werks() {
  static const Op4::WerkList list{{{voice}, Op4::vcedWerk()}};
  return list;
}

const Op4::MultiTrussRef& patchTruss() {
  static const auto truss = voiceTruss("DX100", werks(), "dx100-voice");
  return truss;
}

const Op4::MultiBankRef& bankTruss() {
  static const auto truss = Omberly::bankTruss(patchTruss(), werks(), 24, "dx100-voice-bank");
  return truss;
}

}  // namespace DX100::Voice

// ---- DX21 ----

namespace DX21 {

const Op4::WerkList& voiceWerks() {
  static const Op4::WerkList list{{{voice}, Op4::vcedWerk()}};
  return list;
}

const Op4::MultiTrussRef& voiceTruss() {
  static const auto truss = Omberly::voiceTruss("DX21", voiceWerks(), "dx21-voice");
  return truss;
}

const Op4::MultiBankRef& voiceBankTruss() {
  static const auto truss = Omberly::bankTruss(voiceTruss(), voiceWerks(), 32, "dx21-voice-bank");
  return truss;
}

}  // namespace DX21

// ---- DX11 ----

namespace DX11 {

const SynthWerk& werk() {
  static const SynthWerk w("DX11");
  return w;
}

const SysexMessageShape& aced2Dump() {
  static const auto shape = namedDumpShape(0x7E, 20, "8023AE", {28});
  return shape;
}

const ToMidiFn<Bytes>& aced2ToMidi() {
  static const auto fn = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x7E, 0x00, 0x14}), T::enc("LM  8023AE") + T::ident());
  return fn;
}

const Op4::PatchWerk& aced2Werk() {
  static const Op4::PatchWerk w = [] {
    auto truss = std::make_shared<const SinglePatchTruss>(werk().id("aced2"), aced2Parms(),
                                                          SinglePatchTrussOptions{
                                                              .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(16, 25)),
                                                              .toMidi = aced2ToMidi(),
                                                              .initURL = Rsrc::syx("dx11-aced2"),
                                                              .valid = oneMessageValidity(aced2Dump()),
                                                              .randomize = Randomizer::all([] { return SynthPathInts{}; }),
                                                              .checksum = ChecksumCheck::omb(6),
                                                          });
    auto compact = std::make_shared<const SinglePatchTruss>(
        SinglePatchTruss::compact(truss->displayId() + " (compact)", aced2CompactParms(), std::nullopt, 128));
    return Op4::PatchWerk{
        .cmdByte = 0x13,
        .toMidi = aced2ToMidi(),
        .dump = aced2Dump(),
        .truss = std::move(truss),
        .compactTruss = std::move(compact),
        .patchTransform = Op4::SingleFn::Whole::patch(aced2ToMidi(), bankPause),
        .nameTransform = std::nullopt,
    };
  }();
  return w;
}

const Op4::WerkList& voiceWerks() {
  static const Op4::WerkList list{{{aftertouch}, aced2Werk()}, {{extra}, Op4::acedWerk()}, {{voice}, Op4::vcedWerk()}};
  return list;
}

// A TX81Z voice opens as a DX11 voice with the initial aftertouch data.
const Op4::MultiTrussRef& voiceTruss() {
  static const auto truss =
      Omberly::voiceTruss("DX11", voiceWerks(), "dx11-voice", std::vector<int>{TX81Z::Voice::patchTruss()->fileDataCount()});
  return truss;
}

const Op4::MultiBankRef& voiceBankTruss() {
  static const auto truss = Omberly::bankTruss(voiceTruss(), voiceWerks(), 32, "dx11-voice-bank");
  return truss;
}

const MidiTransform& voiceBankTransform() {
  static const auto transform = wholeBankTransform(voiceBankTruss());
  return transform;
}

}  // namespace DX11
}  // namespace Omberly
