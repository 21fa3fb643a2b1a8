// The editor both Nord Lead 2 models share: the performance, each slot as a program or a kit,
// the program banks and the percussion banks, with how each is fetched, sent, played and named.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Mistrel::NordLead2 {

using namespace zv;
using namespace zv::sp;

namespace {

using NL2Fn = MidiTransformFn<SinglePatchTruss>;

constexpr int nl2Slots = 4;
constexpr int nl2Banks = 4;
constexpr int nl2EditSendPause = 10;

MidiTransform nl2BankTransform(std::function<ToMidiFn<Bytes>(int)> location) {
  return MidiTransform::single(100, NL2Fn::bank(NL2Fn::BankPatch::location(std::move(location), nl2EditSendPause)));
}

FetchTransform nl2VoiceBankFetch(int bank) {
  const ByteTransform request = (ByteTransform::const_({static_cast<std::uint8_t>(0x0B + bank)}) + ByteTransform::ident()) >>
                                sysexWrapper();
  return FetchTransform::bankFetch(ToMidiFn<Bytes>::bt(request), 0);
}

/// "" for bank 0, else "1.", "2.", "3.".
std::string nl2BankPrefix(int bank) { return bank == 0 ? "" : std::to_string(bank) + "."; }

}  // namespace

int firstPercBank(bool isX) { return isX ? 0 : 1; }

void slotTransforms(SynthPathMap<MemSlot::Transform>& transforms, int bank) {
  const std::string prefix = nl2BankPrefix(bank);
  transforms.insert_or_assign(SynthPath{sp::bank, voice, i(bank)},
                              MemSlot::Transform::user([prefix](int location) { return prefix + zPad(location + 1, 2); }));
  transforms.insert_or_assign(SynthPath{sp::bank, rhythm, i(bank)},
                              MemSlot::Transform::user([prefix](int location) { return prefix + "P" + std::to_string(location); }));
}

std::shared_ptr<const BasicEditorTruss> editorTruss(const std::string& displayId, const std::shared_ptr<const SinglePatchTruss>& perfTruss,
                                                    int slotRequest, bool isX) {
  TrussList trusses{{{perf}, perfTruss}};
  for (int slot = 0; slot < nl2Slots; ++slot) {
    trusses.emplace_back(SynthPath{patch, i(slot)}, Voice::patchTruss());
    trusses.emplace_back(SynthPath{rhythm, i(slot)}, PercKit::patchTruss());
    trusses.emplace_back(SynthPath{bank, voice, i(slot)}, Voice::bankTruss());
  }
  for (int k = firstPercBank(isX); k < nl2Banks; ++k) trusses.emplace_back(SynthPath{bank, rhythm, i(k)}, PercKit::bankTruss());
  auto t = std::make_shared<BasicEditorTruss>(displayId, trusses);

  auto& fetches = t->fetchTransforms();
  fetches.insert_or_assign(SynthPath{perf}, fetch({0x28, 0x00}));
  for (int slot = 0; slot < nl2Slots; ++slot) {
    // A slot holds a program or a kit; the instrument answers the one request with whichever it
    // has, and the truss of the path asked for decides whether the reply fits.
    const Bytes request{static_cast<std::uint8_t>(slotRequest), static_cast<std::uint8_t>(slot)};
    fetches.insert_or_assign(SynthPath{patch, i(slot)}, fetch(request));
    fetches.insert_or_assign(SynthPath{rhythm, i(slot)}, fetch(request));
    fetches.insert_or_assign(SynthPath{bank, voice, i(slot)}, nl2VoiceBankFetch(slot));
  }
  for (int k = firstPercBank(isX); k < nl2Banks; ++k) fetches.insert_or_assign(SynthPath{bank, rhythm, i(k)}, PercKit::bankFetch(k));

  auto& outs = t->midiOuts();
  outs.emplace_back(SynthPath{perf}, Perf::midiTransform());
  for (int slot = 0; slot < nl2Slots; ++slot) outs.emplace_back(SynthPath{patch, i(slot)}, Voice::patchTransform(slot));
  for (int b = 0; b < nl2Banks; ++b) {
    outs.emplace_back(SynthPath{bank, voice, i(b)}, nl2BankTransform([b](int location) { return Voice::bankLocationToMidi(location, b); }));
  }
  for (int slot = 0; slot < nl2Slots; ++slot) outs.emplace_back(SynthPath{rhythm, i(slot)}, PercKit::slotTransform(slot));
  for (int k = firstPercBank(isX); k < nl2Banks; ++k) {
    outs.emplace_back(SynthPath{bank, rhythm, i(k)},
                      nl2BankTransform([k](int location) { return PercKit::bankLocationToMidi(location, k); }));
  }

  t->midiChannels().insert_or_assign(SynthPath{perf}, MidiChannelTransform::perf());
  for (int slot = 0; slot < nl2Slots; ++slot) {
    const auto channel = MidiChannelTransform::e(EditorValueTransform::value(SynthPath{perf}, SynthPath{part, i(slot), sp::channel}, 0));
    t->midiChannels().insert_or_assign(SynthPath{patch, i(slot)}, channel);
    t->midiChannels().insert_or_assign(SynthPath{rhythm, i(slot)}, channel);
  }
  for (int b = 0; b < nl2Banks; ++b) slotTransforms(t->slotTransforms(), b);

  // The voice pages' Morph/Velocity Edit mode is theirs alone, in no data: kept beside each path
  // a voice page edits, from "off", so that it lasts while the module is open.
  const SynthPathMap<int> editMode{{Voice::morphModePath(), 0}};
  t->extraValues().insert_or_assign(SynthPath{perf}, editMode);
  for (int slot = 0; slot < nl2Slots; ++slot) {
    t->extraValues().insert_or_assign(SynthPath{patch, i(slot)}, editMode);
    t->extraValues().insert_or_assign(SynthPath{rhythm, i(slot)}, editMode);
  }
  return t;
}

}  // namespace Mistrel::NordLead2
