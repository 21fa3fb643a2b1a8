// The performance as stored data and MIDI traffic, its bank of 128, and the full performance
// that keeps a performance with the voices and the sequence it plays.

#include <string>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RFx.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Omberly::FS1R {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

constexpr int perfDumpSize = perfBodySize + 11;
constexpr int voiceDumpSize = 608 + 11;
constexpr int shortestFseqDump = 6443;
constexpr int bankCount = 128;
constexpr int coalesce = 8;
constexpr int dumpPause = 100;
constexpr int paramPause = 30;

std::uint8_t byteOf(int v) { return static_cast<std::uint8_t>(v); }

ToMidiFn<Bytes> change(Bytes address, const ByteTransform& data) {
  Bytes head{0x5E};
  head.insert(head.end(), address.begin(), address.end());
  return ToMidiFn<Bytes>::ombParm(deviceByte(), T::const_(std::move(head)) + data);
}

/// 00 and the body byte at b.
ByteTransform oneByte(int b) { return T::const_({0x00}) + T::byte(b); }

// A bank slot is a dump's last address byte; a message too short to hold a whole performance is
// no slot's, rather than a slot read past its end.
const ByteTransform& perfSlotByte() {
  static const ByteTransform t = T::b([](const Bytes& m) { return m.size() >= perfDumpSize ? Bytes{m[8]} : Bytes{}; });
  return t;
}

const ToMidiFn<Bytes>& perfToMidi() {
  static const ToMidiFn<Bytes> fn = bulkToMidi({0x10, 0x00, 0x00});
  return fn;
}

FullRefTruss::Iso partVoiceIso(int n) {
  std::vector<SynthPath> banks{SynthPath{}, {bank, voice}};
  for (int k = 0; k < 11; ++k) banks.push_back({preset, voice, i(k)});
  return FullRefTruss::Iso::basic({part, i(n), bank}, {part, i(n), pgm}, std::move(banks));
}

const FullRefTruss::AnyTrussMap& fullPerfTrussMap() {
  static const FullRefTruss::AnyTrussMap map{{{perf}, perfTruss()},        {{part, i(0)}, voiceTruss()}, {{part, i(1)}, voiceTruss()},
                                             {{part, i(2)}, voiceTruss()}, {{part, i(3)}, voiceTruss()}, {{fseq}, fseqTruss()}};
  return map;
}

MidiMessages fullPerfMessages(const SysexBodyData::MultiSysex& body, const AnySynthEditor* editor) {
  MidiMessages out;
  const auto add = [&out](MidiMessages messages) { out.insert(out.end(), messages.begin(), messages.end()); };
  for (const auto& [path, truss] : fullPerfTrussMap()) {
    const auto it = body.find(path);
    if (it == body.end()) continue;
    const Bytes* sub = it->second.get<Bytes>();
    if (!sub) continue;
    if (path.size() == 2 && path[0] == part) {
      // Each part's voice goes to that part's edit buffer.
      add(bulkToMidi({byteOf(0x40 + static_cast<int>(path[1].index())), 0x00, 0x00}).call(*sub, editor));
    } else if (path == SynthPath{perf}) {
      add(perfToMidi().call(*sub, editor));
    } else {
      add(fseqToMidi().call(*sub, editor));
    }
  }
  return out;
}

}  // namespace

ToMidiFn<Bytes> dumpRequest(const Bytes& address) {
  Bytes payload{0x5E};
  payload.insert(payload.end(), address.begin(), address.end());
  return ToMidiFn<Bytes>::ombFetch(deviceByte(), T::const_(std::move(payload)));
}

/// A value the type's control for a slot shows that the slot's own parameter also holds. A
/// delay's list runs to 1365.0 ms, past the 0-127 the slot's parameter reads; a draw there would
/// make a performance whose slot lies outside its span, so a delay draws among its shorter times.
int drawWithin(const ParmSpan& shown, const ParmSpan& slot) {
  const auto holds = [&slot](int v) {
    const auto options = slot.options();
    return slot.isOptions() ? options.count(v) > 0 : slot.range().contains(v);
  };
  std::vector<int> values;
  if (shown.isOptions()) {
    for (const auto& [v, text] : shown.options()) {
      if (holds(v)) values.push_back(v);
    }
  } else {
    const IntRange r = shown.range();
    for (int v = r.lo; v <= r.hi; ++v) {
      if (holds(v)) values.push_back(v);
    }
  }
  if (values.empty()) return slot.randomize();
  return values[randomUniform(static_cast<std::uint32_t>(values.size()))];
}

// A random effect's slots follow its random type: each slot the type uses draws among what the
// type's control for it shows and the slot holds. The parts' note reserves are dealt out of the
// instrument's 32 notes: each drawn on its own would reserve several times as many.
SynthPathInts perfRandom() {
  SynthPathInts out;
  const struct {
    SynthPathItem block;
    const OptionMap& types;
    const FxTypeTable& table;
  } blocks[] = {{reverb, reverbTypeOptions(), reverbTypeParams()},
                {vary, variationTypeOptions(), variationTypeParams()},
                {insert, insertTypeOptions(), insertTypeParams()}};
  static const SynthPathMap<Parm> parms = perfParms().parms();
  for (const auto& b : blocks) {
    const int t = ParmSpan::options(b.types).randomize();
    out.set({b.block, type}, t);
    if (const FxParamsRef params = typeParams(b.table, t)) {
      for (const auto& [slot, p] : *params) {
        const SynthPath path{b.block, i(slot)};
        const auto own = parms.find(path);
        out.set(path, own != parms.end() ? drawWithin(p.span, own->second.span) : p.span.randomize());
      }
    }
  }
  const auto notes = randomDeal(32, 4);
  for (int n = 0; n < 4; ++n) out.set({part, i(n), note, reserve}, notes[static_cast<std::size_t>(n)]);
  return out;
}

const SingleTrussRef& perfTruss() {
  static const SingleTrussRef truss = std::make_shared<const SinglePatchTruss>(
      "Perf", perfParms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(T::bytes(9, perfBodySize)),
          .toMidi = perfToMidi(),
          .name = NamePackIso::basic({0, 12}),
          .initURL = Rsrc::syx("fs1r-perf"),
          // The edit buffer, or a performance of the memory.
          .valid = validBundleWithShape(
              ValidBundle::size(perfDumpSize),
              {.kinds = {dumpShape({0x03, 0x10, 0x10, 0x00, 0x00}, {perfDumpSize}), dumpShape({0x03, 0x10, 0x11, 0x00}, {perfDumpSize})},
               .messageCounts = {1}}),
          .randomize = Randomizer::all(&perfRandom),
      });
  return truss;
}

std::optional<std::pair<ToMidiFn<Bytes>, int>> perfParamMessage(const SynthPath& path, const Parm* parm) {
  if (!parm || !parm->b) {
    print("FS1R performance: no parameter at " + path.stringPath() + "; nothing sent");
    return std::nullopt;
  }
  const int b = *parm->b;
  if (path.size() >= 2 && path[0] == part && path[1].isIndex()) {
    const auto n = path[1].index();
    // The part is the address byte 30 + n: past 3 it would address other data.
    if (n > 3 || !parm->p) {
      print("FS1R performance: no part message for " + path.stringPath() + "; nothing sent");
      return std::nullopt;
    }
    return std::make_pair(change({byteOf(0x30 + static_cast<int>(n)), 0x00, byteOf(*parm->p)}, oneByte(b)), paramPause);
  }
  // A source switch sends its controller's whole source field.
  const bool sourceField = b >= 48 && b < 64;
  const int first = sourceField ? (b & 0x3E) : b;
  const Bytes address{0x10, byteOf((first >> 7) & 0x7F), byteOf(first & 0x7F)};
  if (sourceField || parm->packIso) return std::make_pair(change(address, T::byte(first) + T::byte(first + 1)), paramPause);
  return std::make_pair(change(address, oneByte(first)), paramPause);
}

const MidiTransform& perfMidiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = [] {
    std::vector<ToMidiFn<Bytes>> name;
    for (int k = 0; k < 12; ++k) name.push_back(change({0x10, 0x00, byteOf(k)}, oneByte(k)));
    return MidiTransform::single(
        paramPause,
        Fn::patch(coalesce, Fn::Param::ppv([](const SynthPath& path, const Parm* parm, int) { return perfParamMessage(path, parm); }),
                  Fn::Whole::patch(perfToMidi(), dumpPause), Fn::Name::nameParms(std::move(name), paramPause)));
  }();
  return transform;
}

ToMidiFn<Bytes> perfBankBulk(int location) { return bulkToMidi({0x11, 0x00, byteOf(location)}); }

const SingleBankRef& perfBankTruss() {
  static const SingleBankRef truss = [] {
    const auto& perfT = perfTruss();
    return std::make_shared<const SingleBankTruss>(
        perfT, bankCount,
        SomeBankTrussOptions<SinglePatchTruss>{
            .toMidi = ToMidiFn<BankBody>::basic(perfBankBulk),
            .fromMidi = FromMidiFn<BankBody>::basic(perfT, bankCount, FromMidiFn<Bytes>::bt(slotOfDumpTo(0x11, perfSlotByte()))),
            // Each performance to the slot its last address byte names; a fetch is whole only
            // with each slot named once.
            .valid = withMemoryDumps(
                validBundleWithSlots(
                    validBundleWithShape(ValidBundle::size(bankCount * perfDumpSize),
                                         {.kinds = {dumpShape({0x03, 0x10, 0x11, 0x00}, {perfDumpSize})}, .messageCounts = {bankCount}}),
                    bankCount, slotInByte(8)),
                0x11),
        });
  }();
  return truss;
}

const MidiTransform& perfBankMidiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = MidiTransform::single(0, Fn::bank(Fn::BankPatch::location(perfBankBulk, dumpPause)));
  return transform;
}

std::optional<SynthPath> fullPerfPath(const Bytes& message) {
  if (message.size() < 7) return std::nullopt;
  const int a1 = message[6];
  // A message too short for its part's body is left out rather than read past its end.
  if (a1 == 0x10) return message.size() >= perfDumpSize ? std::optional<SynthPath>({perf}) : std::nullopt;
  if (a1 >= 0x40 && a1 <= 0x43) {
    return message.size() >= voiceDumpSize ? std::optional<SynthPath>({part, i(a1 - 0x40)}) : std::nullopt;
  }
  if (a1 == 0x60) return message.size() >= shortestFseqDump ? std::optional<SynthPath>({fseq}) : std::nullopt;
  return std::nullopt;
}

const std::shared_ptr<const FullRefTruss>& fullPerfTruss() {
  static const std::shared_ptr<const FullRefTruss> truss = [] {
    SynthPathMap<FullRefTruss::Iso> isos;
    for (int n = 0; n < 4; ++n) isos.emplace(SynthPath{part, i(n)}, partVoiceIso(n));
    isos.emplace(SynthPath{fseq}, FullRefTruss::Iso::basic({fseq, bank}, {fseq, number}, {{bank, fseq}, {preset, fseq}}));
    return std::make_shared<const FullRefTruss>("Perf.full", fullPerfTrussMap(),
                                                FullRefTruss::SortedOptions{
                                                    .refPath = {perf},
                                                    .isos = std::move(isos),
                                                    .sections = {{"Performance", {{perf}}},
                                                                 {"Parts", {{part, i(0)}, {part, i(1)}, {part, i(2)}, {part, i(3)}}},
                                                                 {"Fseq", {{fseq}}}},
                                                    .toMidi = ToMidiFn<SysexBodyData::MultiSysex>::fn(fullPerfMessages),
                                                    .pathForData = fullPerfPath,
                                                });
  }();
  return truss;
}

}  // namespace Omberly::FS1R
