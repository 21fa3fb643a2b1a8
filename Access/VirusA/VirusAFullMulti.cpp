// The Full Multi: a multi with the singles its 16 parts play, kept, stored and sent as one, each
// part's bank and program tied to the memory slot they select.

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Access::VirusA {

using namespace zv;
using namespace zv::sp;
using FullBody = FullRefTruss::Body;

namespace {

constexpr int vfPartCount = 16;
constexpr std::uint8_t vfSingleDump = 0x10;
constexpr std::uint8_t vfMultiDump = 0x11;

std::vector<SynthPath> vfPartPaths() {
  std::vector<SynthPath> out;
  for (int n = 0; n < vfPartCount; ++n) out.push_back(virusPartPath(n));
  return out;
}

// The two user banks, then the preset banks the model has; a bank it lacks keeps its place in
// the bank numbers but names no store.
std::vector<std::optional<SynthPath>> vfBankPaths(const std::vector<bool>& presetFlags) {
  std::vector<std::optional<SynthPath>> out{SynthPath{bank, i(0)}, SynthPath{bank, i(1)}};
  for (std::size_t k = 0; k < presetFlags.size(); ++k) {
    out.push_back(presetFlags[k] ? std::optional<SynthPath>(SynthPath{preset, i(static_cast<std::int64_t>(k))}) : std::nullopt);
  }
  return out;
}

}  // namespace

std::optional<SynthPath> virusFullMultiPathForData(const Bytes& message) {
  if (message.size() <= 8) return std::nullopt;
  if (message[6] == vfMultiDump) return SynthPath{multi};
  // Only singles in the edit buffers of the 16 parts belong to the multi; a bank single does not.
  if (message[6] == vfSingleDump && message[7] == 0 && message[8] < vfPartCount) return virusPartPath(message[8]);
  return std::nullopt;
}

const ToMidiFn<FullBody>& virusFullMultiToMidi() {
  // Each dump carries the device id of the editor it is written for, as its parts' own dumps
  // do: with several Viruses on one cable only that one takes it. A file is "Omni" (16).
  static const ToMidiFn<FullBody> fn = ToMidiFn<FullBody>::fn([](const FullBody& body, const AnySynthEditor* editor) {
    MidiMessages out;
    const auto add = [&](const SynthPath& path, const ToMidiFn<Bytes>& builder) {
      const auto entry = body.find(path);
      if (entry == body.end()) return;
      const auto* bytes = entry->second.get<SysexBodyData::Single>();
      if (!bytes) return;
      auto messages = builder.call(*bytes, editor);
      out.insert(out.end(), std::make_move_iterator(messages.begin()), std::make_move_iterator(messages.end()));
    };
    add({multi}, virusMultiToMidi());
    for (const auto& path : vfPartPaths()) {
      add(path, virusSyx(ByteTransform::const_({vfSingleDump, 0x00, static_cast<std::uint8_t>(path.endex())})));
    }
    return out;
  });
  return fn;
}

FullRefTruss::Iso virusFullMultiPartIso(int part, const std::vector<std::optional<SynthPath>>& banks) {
  const SynthPath bankPath{sp::part, i(part), bank};
  const SynthPath pgmPath{sp::part, i(part), pgm};
  FullRefTruss::Iso iso;
  iso.paramPaths = {bankPath, pgmPath};
  iso.values = [=](const MemSlot& slot) {
    int position = 0;
    for (std::size_t k = 0; k < banks.size(); ++k) {
      if (banks[k] == slot.path) {
        position = static_cast<int>(k);
        break;
      }
    }
    SynthPathInts out;
    out.set(bankPath, position);
    out.set(pgmPath, slot.location);
    return out;
  };
  iso.memSlot = [=](const SynthPathInts& values, const MemSlot&) -> std::optional<MemSlot> {
    const int position = values[bankPath].value_or(0);
    if (position < 0 || position >= static_cast<int>(banks.size())) return std::nullopt;
    const auto& store = banks[static_cast<std::size_t>(position)];
    if (!store) return std::nullopt;
    return MemSlot{*store, values[pgmPath].value_or(0)};
  };
  return iso;
}

std::shared_ptr<const FullRefTruss> virusFullMultiTruss(const MultiTrussRef& multi, const VoiceTrussRef& voice,
                                                        const std::vector<bool>& presetFlags) {
  FullRefTruss::AnyTrussMap trussMap{{SynthPath{sp::multi}, multi}};
  SynthPathMap<FullRefTruss::Iso> isos;
  const auto banks = vfBankPaths(presetFlags);
  const auto parts = vfPartPaths();
  for (int n = 0; n < vfPartCount; ++n) {
    trussMap.emplace_back(parts[static_cast<std::size_t>(n)], voice);
    isos.emplace(parts[static_cast<std::size_t>(n)], virusFullMultiPartIso(n, banks));
  }
  return std::make_shared<const FullRefTruss>("Full Multi", std::move(trussMap),
                                              FullRefTruss::SortedOptions{
                                                  .refPath = {sp::multi},
                                                  .isos = std::move(isos),
                                                  .sections = {{"Multi", {{sp::multi}}}, {"Parts", parts}},
                                                  .toMidi = virusFullMultiToMidi(),
                                                  .pathForData = &virusFullMultiPathForData,
                                              });
}

}  // namespace Access::VirusA
