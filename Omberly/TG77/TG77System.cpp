// The SY77/TG77 system settings as data: tuning, velocity, controllers, MIDI channels, the
// device number every message carries, and the two greeting lines.

#include <string>
#include <utility>

#include "Omberly/Rsrc.h"
#include "Omberly/TG77/TG77BulkFile.h"
#include "Omberly/TG77/TG77Multi.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Omberly::TG77::System {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;
using Fn = MidiTransformFn<SinglePatchTruss>;

namespace {

// Bytes 0 to 39 are the two greeting lines and 40 to 53 the settings in parms(). The remaining
// bytes up to 63 have no parameter, but they are part of the body and travel with every dump.
constexpr int bodyCount = 64;
constexpr int number = 0xF00;
constexpr int pause = 10;
constexpr int throttle = 100;
constexpr int coalesce = 8;

/// One byte; the element of its parameter change is that byte.
Parm setting(SynthPath path, int b, ParmSpan span) {
  // The byte offset b is used twice, as the place in the body and as extra key 0. Fine tuning, for
  // one, is byte 41 and element 41.
  return Parm::make(std::nullopt, std::move(path), b, number, std::nullopt, {{0, b}}, std::nullopt, std::move(span));
}

OptionMap numbered(int first, int last, int offset) {
  OptionMap out;
  // Both ends are included and only the label is shifted: numbered(0, 15, 1) labels stored 0 as
  // "1" and stored 15 as "16".
  for (int k = first; k <= last; ++k) out.emplace(k, std::to_string(k + offset));
  return out;
}

/// The system block of a whole-memory dump: one dump, of the system's length.
bool bulkFileHoldsSystem(const Bytes& bytes) {
  // The dump is 64 + 34 = 98 bytes. No slots are given, since the system block exists once.
  static const BulkPart system{.header = header, .dumpSizes = {bodyCount + 34}};
  return bulkFileHolds(bytes, system);
}

}  // namespace

const Parms& parms() {
  static const Parms list = [] {
    // The special entries have to lie outside the numbered range, because emplace leaves an
    // existing key as it is. So "Off" takes 0 here, "Omni" takes 16 among the channels, and the
    // devices use 0 and 17.
    OptionMap velocities = numbered(1, 127, 0);
    velocities.emplace(0, "Off");
    OptionMap channels = numbered(0, 15, 1);
    channels.emplace(16, "Omni");
    OptionMap devices = numbered(1, 16, 0);
    devices.emplace(0, "Off");
    devices.emplace(17, "All");
    const ParmSpan onOff = ParmSpan::max(1);
    return Parms{
        setting({note, shift}, 40, ParmSpan::rng(std::nullopt, -64)),
        setting({fine}, 41, ParmSpan::rng(std::nullopt, -64)),
        setting({fixed, velo}, 42, ParmSpan::options(std::move(velocities))),
        setting({velo, curve}, 43, ParmSpan::max(7)),
        setting({modWheel}, 44, ParmSpan::max(120)),
        setting({foot}, 45, ParmSpan::max(120)),
        setting({edit}, 46, onOff),
        setting({sp::send, channel}, 47, ParmSpan::max(15, 1)),
        setting({rcv, channel}, 48, ParmSpan::options(std::move(channels))),
        setting({local}, 49, onOff),
        setting({deviceId}, 50, ParmSpan::options(std::move(devices))),
        setting({note, sp::select}, 51, ParmSpan::opts({"All", "Odd", "Even"})),
        setting({protect}, 52, onOff),
        setting({pgm, mode}, 53, ParmSpan::opts({"Off", "Normal", "Direct", "Table"})),
    };
  }();
  return list;
}

const SingleTrussRef& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "System", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
            // The system's own messages are picked out by header before the body is cut, so bytes
            // 32 to 95 are counted from the start of the system dump even when the file holds
            // other dumps ahead of it.
            static const T body = T::bytesRange(32, 32 + bodyCount - 1);
            return body.call(joinedBytes(bulkPartMessages(messages, header)), nullptr);
          }),
          .toMidi = editBufferDump(header),
          // Two greeting lines and no name of the data's own.
          .names = SynthPathMap<NamePackIso>{{SynthPath{hi}, NamePackIso::basic({0, 20})}, {SynthPath{lo}, NamePackIso::basic({20, 40})}},
          .initURL = Rsrc::syx("tg77-system"),
          .valid = withBulkFiles(oneDumpValidity(header, bodyCount), bodyCount + 34, &bulkFileHoldsSystem),
      });
  return truss;
}

const MidiTransform& patchTransform() {
  // A setting goes out as a single parameter change. The greeting lines have none, so an edit to
  // either line sends the whole dump, just as loading the settings does.
  static const MidiTransform transform = MidiTransform::single(
      throttle, Fn::patch(coalesce, paramOut(), Fn::Whole::patch(patchTruss()->toMidiFn, pause), Fn::Name::patch(patchTruss()->toMidiFn, pause)));
  return transform;
}

}  // namespace Omberly::TG77::System
