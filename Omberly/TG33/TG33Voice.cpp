/*
 * Defines how one voice is stored, dumped and edited over MIDI. Small edits go out as single
 * parameter messages, while larger ones, name changes and whole voices go out as the full dump.
 * The truss reads back the same layout that the dump writes, so the offsets, counts and text of
 * the two must change together.
 */
#include <cstdint>

#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "Omberly/TG33/TG33.h"
#include "Omberly/TG33/TG33Midi.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace Omberly::TG33::Voice {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;
using Fn = MidiTransformFn<SinglePatchTruss>;

namespace {

constexpr int bodyCount = 587;
// The instrument takes one message no faster than this.
constexpr int pause = 10;
// Edits within this interval go out together.
constexpr int throttle = 100;
// This many changed values or more go out as the whole voice.
constexpr int coalesce = 8;

// A parameter without a bit field counts as starting at bit 0, so shifting by this leaves its
// value alone.
int lowBit(const Parm& parm) { return parm.bits ? parm.bits->lo : 0; }

/// F0 43 1n 26, the ten bytes, F7.
ToMidiFn<Bytes> change(Bytes data) { return ToMidiFn<Bytes>::ombParm(T::chan(0), T::const_({0x26}) + T::const_(std::move(data))); }

}  // namespace

const ToMidiFn<Bytes>& sysexData() {
  static const auto fn = [] {
    // The count covers the ten characters as well as the body: 10 + 587 = 597, the figure
    // patchTruss() checks.
    const auto text = T::enc("LM  0012VE") + T::ident();
    return ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x7E}) + (text >> T::countDecomp(2)), text);
  }();
  return fn;
}

const Param& paramData() {
  static const Param fn = Param::ppv([](const SynthPath& path, const Parm* parm,
                                        int v) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    // Without an address or a mask no single change can be built, so the whole voice goes out
    // instead.
    if (!parm || !parm->p || !parm->extra.contains(0)) return std::make_pair(sysexData(), pause);
    if (path.empty()) return std::nullopt;
    const Bytes address = VelkorAddress(*parm->p).sysexBytes(3);
    const Bytes maskBytes = VelkorAddress(parm->extra.at(0)).sysexBytes(2);
    // Values travel as two seven-bit halves: 200 becomes 1 and 72. The branches below adjust these
    // halves for particular parameters.
    int high = (v >> 7) & 0x7F;
    int low = v & 0x7F;
    int group = 0;
    int elementNumber = 0;
    if (path[0] == common) {
      // The controller switches of one byte go out at their own bit.
      if (path.back() == mod) low = (low << lowBit(*parm)) & 0xFF;
    } else if (path[0] == vector) {
      group = 1;
    } else if (path[0] == element && path.size() >= 3) {
      elementNumber = path[1].isIndex() ? static_cast<int>(path[1].index()) : 0;
      group = path[2] == env ? 3 : 2;
      const auto last = path.back();
      if (last == aftertouch || last == env) {
        // Fields that do not start at bit 0 go out where they lie in the byte.
        if (v < 0) {
          high = 0;
          // For a field starting at bit 4, -1 becomes 0xFF0, of which 0x70 is kept.
          low = ((v & 0xFF) << lowBit(*parm)) & 0x7F;
        } else {
          low = (low << lowBit(*parm)) & 0xFF;
        }
      } else if (last == delay && group == 3) {
        // The switch goes out as bit 7 of the value, which is the lowest bit of the high half.
        high = v != 0 ? 1 : 0;
        low = 0;
      } else if (last == velo && v < 0) {
        // Negative values follow on from the positive ones: -5 becomes 6 and -1 becomes 10.
        low = v + 11;
      }
    } else {
      return std::nullopt;
    }
    return std::make_pair(change({static_cast<std::uint8_t>(group), address[0], static_cast<std::uint8_t>(elementNumber), address[1],
                                  address[2], maskBytes[0], maskBytes[1], static_cast<std::uint8_t>(high & 0xFF),
                                  static_cast<std::uint8_t>(low & 0xFF)}),
                          pause);
  });
  return fn;
}

// Six header bytes and ten characters put the body at 16 to 602; the checksum and F7 bring the
// message to 605 bytes.
const SingleTrussRef& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Voice", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(16, 15 + bodyCount)),
          .toMidi = sysexData(),
          .name = NamePackIso::basic({12, 20}),
          .initURL = Rsrc::syx("tg33-voice"),
          .pack = voicePack(),
          .unpack = voiceUnpack(),
          .valid = oneMessageValidity(namedDumpShape(0x7E, 597, "0012VE", {605})),
      });
  return truss;
}

const MidiTransform& midiTransform() {
  static const MidiTransform transform = MidiTransform::single(
      throttle, Fn::patch(coalesce, paramData(), Fn::Whole::patch(sysexData(), pause), Fn::Name::patch(sysexData(), pause)));
  return transform;
}

}  // namespace Omberly::TG33::Voice
