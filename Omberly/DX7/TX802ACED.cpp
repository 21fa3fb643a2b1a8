/*
 * Builds the trusses that read, write and randomise the ACED, alone and as a bank of 32, and the
 * message that changes one of its parameters. The two create functions take what differs between
 * the models, so the DX7II accessors at the end reuse them with their own parameter list. The
 * accessors keep their result in a function-local static, which is built on the first call, so one
 * can rely on another whatever the order of static initialisation. Both models share one packed
 * layout.
 */
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::TX802::ACED {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

// The instrument drops what comes faster.
constexpr int pause = 10;

// A random voice brings no controller modulation and no glide, with its pitch biases centred.
SynthPathInts randomOverlay() {
  SynthPathInts v;
  for (const SynthPath& path : std::initializer_list<SynthPath>{
           {modWheel, pitch}, {modWheel, amp}, {modWheel, env, bias}, {foot, pitch}, {foot, amp}, {foot, env, bias},
           {foot, volume}, {breath, pitch}, {breath, amp}, {breath, env, bias}, {aftertouch, pitch}, {aftertouch, amp},
           {aftertouch, env, bias}, {porta, step}, {porta, sp::time}}) {
    v.set(path, 0);
  }
  v.set({breath, pitch, bias}, 50);
  v.set({aftertouch, pitch, bias}, 50);
  return v;
}

}  // namespace

// The dump is 6 header bytes, the 49 data bytes 6 to 54, a checksum and F7: 57 in all. The
// header's 0x00 0x31 is that data length in 7-bit halves, 0 * 128 + 49.
SingleTrussRef createPatchTruss(const Parms& list) {
  return std::make_shared<const SinglePatchTruss>(
      "Voice.aced", list,
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(6, 54)),
          .toMidi = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x05, 0x00, 0x31})),
          .initURL = Rsrc::syx("tx802-aced"),
          .valid = bulkDumpValidity(0x05, 57),
          .randomize = Randomizer::all(randomOverlay),
          .checksum = ChecksumCheck::omb(6),
      });
}

const SingleTrussRef& patchTruss() {
  static const SingleTrussRef truss = createPatchTruss(parms());
  return truss;
}

const SingleTrussRef& compactTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(SinglePatchTruss::compact("Voice.aced compact", compactParms(), std::nullopt, 35));
  return truss;
}

// Voice n starts at byte 6 + 35 * n, so the last one ends at 6 + 1120, and the checksum and F7
// make 1128. The header's 0x08 0x60 is the same 1120: 8 * 128 + 96.
SingleBankRef createBankTruss(const SingleTrussRef& aced) {
  return std::make_shared<const SingleBankTruss>(SingleBankTruss::compact(CompactBankOptions{
      .patch = aced,
      .compact = compactTruss(),
      .patchCount = 32,
      .initURL = Rsrc::syx("tx802-aced-bank"),
      .fileDataCount = 1128,
      .toMidiWrapper = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x06, 0x08, 0x60})),
      .fromMidiOffset = 6,
      .compactChunkSize = 35,
      .valid = bulkDumpValidity(0x06, 1128),
      .checksum = ChecksumCheck::omb(6),
  }));
}

const SingleBankRef& bankTruss() {
  static const SingleBankRef truss = createBankTruss(patchTruss());
  return truss;
}

const MidiTransformFn<SinglePatchTruss>::Param& paramTransform() {
  using Param = MidiTransformFn<SinglePatchTruss>::Param;
  static const Param fn = Param::ppv([](const SynthPath&, const Parm* parm, int) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    // Parameters without a number of their own are addressed by their byte.
    const int b = parm && parm->b ? *parm->b : 0;
    // A parameter with b 12 and no p goes out as number 12; with a p, that number is sent while
    // the value still comes from byte 12.
    const int number = parm && parm->p ? *parm->p : b;
    return std::make_pair(ToMidiFn<Bytes>::ombParm(T::chan(0), T::const_({0x18, static_cast<std::uint8_t>(number)}) + T::byte(b)), pause);
  });
  return fn;
}

}  // namespace Omberly::TX802::ACED

namespace Omberly::DX7ii {

const TX802::SingleTrussRef& acedTruss() {
  static const TX802::SingleTrussRef truss = TX802::ACED::createPatchTruss(acedParms());
  return truss;
}

const TX802::SingleBankRef& acedBankTruss() {
  static const TX802::SingleBankRef truss = TX802::ACED::createBankTruss(acedTruss());
  return truss;
}

}  // namespace Omberly::DX7ii
