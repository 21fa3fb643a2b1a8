// The JD-800 editor: where each kind of data lies in the instrument, how it is fetched and
// sent, the channel each path plays on, and the installed card's waves for the voice pages.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800Shared.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace Velkor::JD800 {

using namespace zv;
using namespace zv::sp;

namespace {

/// One part voice's bytes: the stride between part voices in the instrument.
constexpr int partVoiceSize = 338;

}  // namespace

// The werk's own start is the base, so moving the part voices means changing voicePartWerk alone.
// The step is a byte count turned into an address before it is multiplied. As MIDI data bytes hold
// seven bits, 338 is 00 02 52, and part voice 1 therefore starts at 00 12 52.
VelkorAddressMapEntry<std::shared_ptr<const AnyVelkorSysexTrussWerk>> partVoiceMapEntry(int n) {
  const auto& werk = voicePartWerk();
  return {{part, i(n)}, werk->start() + VelkorAddress::fromInt(partVoiceSize) * n, werk};
}

// The channel is read from the Parts under perf, not from the part voice, which stores no channel.
// A part set to "Off" holds 16, which channelClamp lowers to 15.
std::pair<SynthPath, MidiChannelTransform> partChannelEntry(int n) {
  return {{part, i(n)}, MidiChannelTransform::patch({perf}, {part, i(n), channel}, &channelClamp)};
}

std::pair<SynthPath, ParamOutTransform> partParamOutEntry(int n) {
  return {{part, i(n)}, ParamOutTransform::patchOut({deviceId}, &pcmParamOut)};
}

const VelkorEditorTrussWerk& editorWerk() {
  static const VelkorEditorTrussWerk werk = [] {
    // Each entry takes its address from the werk it names, so this list repeats no numbers. The
    // edited voice and the voice bank are separate entries because they lie at different
    // addresses.
    VelkorEditorAddressMap map{
        {{global}, systemWerk()->start(), systemWerk()},
        {{patch}, voiceWerk()->start(), voiceWerk()},
        {{rhythm}, specialSetupWerk()->start(), specialSetupWerk()},
        {{perf}, partsWerk()->start(), partsWerk()},
        {{bank, patch}, voiceBankWerk()->start(), voiceBankWerk()},
        {{bank, rhythm}, specialSetupBankWerk()->start(), specialSetupBankWerk()},
    };
    // Only parts 0-4 have a voice. Part 5, the special part, plays the special setup, which is
    // already in the map under rhythm.
    for (int n = 0; n < 5; ++n) map.push_back(partVoiceMapEntry(n));
    // No device-ID transform: the settings' [deviceId], 16 while they hold none.
    return sysexWerk().editorWerk("JD-800", std::nullopt, std::move(map));
  }();
  return werk;
}

const std::shared_ptr<const EditorTruss>& editorTruss() {
  static const std::shared_ptr<const EditorTruss> truss = [] {
    const auto& werk = editorWerk();
    // The settings are added by hand because they are never sent and so have no place in the
    // address map. The card lookup and the patch channel below both read them under deviceId.
    TrussList trusses{{{deviceId}, settingsTruss()}};
    for (auto& entry : werk.sysexMap()) trusses.push_back(std::move(entry));
    auto t = std::make_shared<BasicEditorTruss>(werk.displayId(), trusses);

    t->fetchTransforms() = werk.defaultFetchTransforms();
    const auto cards = ParamOutTransform::patchOut({deviceId}, &pcmParamOut);
    // This assignment replaces the list, so it has to come before the loop that appends the part
    // voices.
    t->extraParamOuts() = {{{patch}, cards}, {{rhythm}, cards}};
    for (int n = 0; n < 5; ++n) t->extraParamOuts().push_back(partParamOutEntry(n));
    t->midiOuts() = werk.midiOuts();

    // The patch channel needs no clamp, since the settings hold 0-15 only. The special setup
    // follows part 5 of the Parts, where "Off" is possible.
    SynthPathMap<MidiChannelTransform> channels{
        {{patch}, MidiChannelTransform::patch({deviceId}, {channel})},
        {{perf}, MidiChannelTransform::perf()},
        {{rhythm}, MidiChannelTransform::patch({perf}, {part, i(5), channel}, &channelClamp)},
    };
    for (int n = 0; n < 5; ++n) channels.insert(partChannelEntry(n));
    t->midiChannels() = std::move(channels);

    t->slotTransforms()[{bank, patch}] = MemSlot::Transform::user(&userSlotName);
    return std::shared_ptr<const EditorTruss>(std::move(t));
  }();
  return truss;
}

SynthPathMap<Parm> pcmParamOut(const PatchChange&, const std::shared_ptr<AnySysexPatch>& settings) {
  OptionMap waves;
  // Missing settings and a missing value both become 0. Cards are numbered from 1, so 0 finds none
  // and the option list stays empty.
  const int number = settings ? settings->value({pcm}).value_or(0) : 0;
  if (const auto card = SOJD80Card::cards().find(number); card != SOJD80Card::cards().end()) waves = card->second->waveOptions;
  return {{{pcm}, Parm::makeNumbered(std::nullopt, {pcm}, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::options(std::move(waves)))}};
}

// Both digits count from 1 in groups of eight: slot 10 gives 10 / 8 + 1 = 2 and 10 % 8 + 1 = 3, so
// "23".
std::string userSlotName(int slot) { return std::to_string(slot / 8 + 1) + std::to_string(slot % 8 + 1); }

int channelClamp(int channel) { return std::min(channel, 15); }

}  // namespace Velkor::JD800
