// The JV-80 and JV-880 editors: the address map of everything they edit, the card settings
// that tell the voice pages which expansion board is installed, slot names and the channel
// each path plays on. The two models differ only in the werks of the map.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Velkor/JV80/JV80.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace Velkor::JV80 {
namespace {

using namespace zv;
using namespace zv::sp;

using MapEntry = VelkorAddressMapEntry<std::shared_ptr<const AnyVelkorSysexTrussWerk>>;

// The fields are filled by position, and neighbours share a type: perf, patch and rhythm could be
// swapped, as could the three banks, and the code would still compile. The references point at
// statics inside the getter functions, so they outlive this struct.
struct ModelWerks {
  const char* displayId;
  const SingleWerkRef& global;
  const MultiWerkRef& perf;
  const MultiWerkRef& patch;
  const MultiWerkRef& rhythm;
  const MultiBankWerkRef& patchBank;
  const MultiBankWerkRef& perfBank;
  const MultiBankWerkRef& rhythmBank;
};

// Builds the address map first, since the sysex trusses, fetch transforms and MIDI outputs are all
// taken from the werk made of it. What has no address, such as the card settings, is then added to
// the truss directly.
std::shared_ptr<const EditorTruss> editorTruss(const ModelWerks& m) {
  std::vector<MapEntry> map{
      {{global}, m.global->start(), m.global},
      {{perf}, m.perf->start(), m.perf},
      {{patch}, m.patch->start(), m.patch},
      {{rhythm}, m.rhythm->start(), m.rhythm},
      {{bank, patch, i(0)}, m.patchBank->start(), m.patchBank},
      {{bank, perf, i(0)}, m.perfBank->start(), m.perfBank},
      {{bank, rhythm, i(0)}, m.rhythmBank->start(), m.rhythmBank},
  };
  // Seven parts, not eight: the performance's eighth part is the rhythm part, which the {rhythm}
  // entry covers. The same count returns in both loops below, and the three have to agree.
  for (int n = 0; n < 7; ++n) map.push_back(jv80PartEntry(n, m.patch));
  const VelkorEditorTrussWerk werk = jv80SysexWerk().editorWerk(m.displayId, std::nullopt, std::move(map));

  TrussList trusses{{{deviceId}, VelkorDeviceIdSettingsTruss()}};
  for (auto& entry : werk.sysexMap()) trusses.push_back(std::move(entry));
  // The card settings are kept locally and not exchanged with the synth, so they join the trusses
  // here and stay out of the address map.
  trusses.emplace_back(SynthPath{pcm}, jv880CardTruss());
  auto t = std::make_shared<BasicEditorTruss>(werk.displayId(), trusses);

  // One transform serves the patch, the rhythm set and the seven parts, so a change of the card
  // settings reaches each page that shows waves.
  const auto cards = ParamOutTransform::patchOut({pcm}, &jv80CardParmOut);
  t->extraParamOuts() = {{{perf}, ParamOutTransform::bankNames({bank, patch, i(0)}, {patch, name})},
                         {{patch}, cards},
                         {{rhythm}, cards}};
  for (int n = 0; n < 7; ++n) t->extraParamOuts().emplace_back(SynthPath{part, i(n)}, cards);

  t->fetchTransforms() = werk.defaultFetchTransforms();
  t->midiOuts() = werk.midiOuts();

  // Only the three banks have slots to name. Their paths must match the bank paths in the map
  // above.
  for (const SynthPath& path : {SynthPath{bank, patch, i(0)}, SynthPath{bank, perf, i(0)}, SynthPath{bank, rhythm, i(0)}}) {
    t->slotTransforms()[path] = MemSlot::Transform::user(&jv80SlotName);
  }

  SynthPathMap<MidiChannelTransform> channels{
      {{patch}, MidiChannelTransform::patch({global}, {patch, channel})},
      // The rhythm set plays on the channel of the performance's eighth part.
      {{rhythm}, MidiChannelTransform::patch({perf}, {part, i(7), channel})},
      {{perf}, MidiChannelTransform::perf()},
  };
  // Each part plays on its own channel from the performance, while the single patch takes its
  // channel from the global settings.
  for (int n = 0; n < 7; ++n) channels.emplace(SynthPath{part, i(n)}, MidiChannelTransform::patch({perf}, {part, i(n), channel}));
  t->midiChannels() = std::move(channels);
  return t;
}

}  // namespace

// Part 2, for example, sits at 00 02 20 00. n must stay within 0 to 6: 8 would give 00 08 20 00,
// the address of the single patch. The cast is needed because braces do not allow narrowing an int
// to a byte.
MapEntry jv80PartEntry(int n, const MultiWerkRef& patchWerk) {
  return {{part, i(n)}, VelkorAddress(Bytes{0x00, static_cast<std::uint8_t>(n), 0x20, 0x00}), patchWerk};
}

const Parms& jv880CardParms() {
  static const Parms list{
      Parm::make(std::nullopt, {int_}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::options(SRJVBoard::boardNameOptions())),
      Parm::make(std::nullopt, {pcm}, 1, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::options(SOPCMCard::cardNameOptions())),
  };
  return list;
}

// Both editors use this one truss, whatever its display name says, because editorTruss() adds it
// for either model.
const std::shared_ptr<const JSONPatchTruss>& jv880CardTruss() {
  static const std::shared_ptr<const JSONPatchTruss> truss =
      std::make_shared<const JSONPatchTruss>("JV-880 Card", jv880CardParms().parms(), Rsrc::syx("jv880-cards"));
  return truss;
}

SynthPathMap<Parm> jv80CardParmOut(const PatchChange&, const std::shared_ptr<AnySysexPatch>& cards) {
  // Only the expansion board reaches the pages: it decides which wave names they show.
  const int board = cards ? cards->value({int_}).value_or(0) : 0;
  // The value is read from {int_} but sent out under {pcm}: with board 5 installed, the pages
  // receive a {pcm} parameter numbered 5. The card stored under {pcm} is not read here.
  return {{{pcm}, Parm::makeNumbered(std::nullopt, {pcm}, board, std::nullopt, {}, std::nullopt, ParmSpan::rng())}};
}

std::string jv80SlotName(int location) {
  char text[16];
  // Locations count from 0 and names from 1: 0 gives "I01" and 63 gives "I64". Two digits are a
  // minimum width, so 99 gives "I100", which still fits the buffer.
  std::snprintf(text, sizeof text, "I%02d", location + 1);
  return text;
}

const std::shared_ptr<const EditorTruss>& jv80EditorTruss() {
  // The arguments follow the field order of ModelWerks, where the patch bank comes before the
  // performance bank.
  static const std::shared_ptr<const EditorTruss> truss = editorTruss({"JV-80", jv80GlobalWerk(), jv80PerfWerk(), jv80VoiceWerk(),
                                                                       jv80RhythmSetWerk(), jv80VoiceBankWerk(), jv80PerfBankWerk(),
                                                                       jv80RhythmBankWerk()});
  return truss;
}

const std::shared_ptr<const EditorTruss>& jv880EditorTruss() {
  static const std::shared_ptr<const EditorTruss> truss =
      editorTruss({"JV-880", jv880GlobalWerk(), jv880PerfWerk(), jv880VoiceWerk(), jv880RhythmSetWerk(), jv880VoiceBankWerk(),
                   jv880PerfBankWerk(), jv880RhythmBankWerk()});
  return truss;
}

}  // namespace Velkor::JV80
