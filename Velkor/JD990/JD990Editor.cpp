// The JD-990 editor: where each record lies in the instrument, how it is fetched and sent with
// the device ID of the settings, which channel each path plays on and which wave and bank names
// the pages are offered.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace Velkor::JD990 {
namespace {

using namespace zv;
using namespace zv::sp;

using MapEntry = VelkorAddressMapEntry<std::shared_ptr<const AnyVelkorSysexTrussWerk>>;

/// The seven part voices; part 8 plays the rhythm set.
constexpr int partVoiceCount = 7;

/// A channel outside 0-15 ("Part", "Off") cannot be played on: such a path plays on 0.
int playable(int channel) { return channel >= 0 && channel <= 15 ? channel : 0; }

// Parts lie 0x010000 apart, so index 0 is at 0x02000000 and index 6 at 0x02060000. They use the
// same werk as the single voice, so a part's record has the voice's layout.
MapEntry jd990PartMapEntry(int n) {
  return {{part, i(n)}, VelkorAddress(0x02000000) + VelkorAddress(0x010000) * n, jd990VoiceWerk()};
}

// Both entries carry the same path on purpose: one supplies the card's waves and the other the
// board's. deviceId is the path of the settings record in the editor, which is where the
// plugged-in card and board are read from.
std::vector<std::pair<SynthPath, ParamOutTransform>> jd990PartParamOuts(int n) {
  return {{{part, i(n)}, ParamOutTransform::patchOut({deviceId}, &jd990PcmCardParms)},
          {{part, i(n)}, ParamOutTransform::patchOut({deviceId}, &jd990BoardWaveParms)}};
}

// The letter is moved into the lambda, which keeps its own copy, because the names are formed
// after this function has returned.
ParamOutTransform bankNamesOut(SynthPath bankPath, SynthPath param, std::string letter, bool numbered) {
  return ParamOutTransform::bankNames(std::move(bankPath), std::move(param),
                                      [letter = std::move(letter), numbered](int slot, const std::string& name) {
                                        return jd990BankSlotName(letter, numbered, slot, name);
                                      });
}

/// The settings' value at `path`, 0 without settings or value.
int settingsValue(const std::shared_ptr<AnySysexPatch>& settings, const SynthPath& path) {
  return settings ? settings->value(path).value_or(0) : 0;
}

// Keeps a missing value apart from a stored 0 and leaves the choice of a fallback to
// jd990RhythmChannel.
std::optional<int> lookUp(const std::unordered_map<EditorValueTransform, int>& values, const EditorValueTransform& key) {
  const auto it = values.find(key);
  return it == values.end() ? std::nullopt : std::optional<int>(it->second);
}

// Starts from the records and default transforms of jd990EditorWerk, then adds the settings, the
// bank fetches, the channels, the option lists and the slot names, and takes out the single rhythm
// tone's own traffic.
std::shared_ptr<const EditorTruss> makeEditorTruss() {
  const auto& werk = jd990EditorWerk();
  TrussList trusses{{{deviceId}, jd990SettingsTruss()}};
  for (auto& entry : werk.sysexMap()) trusses.push_back(std::move(entry));
  auto t = std::make_shared<BasicEditorTruss>(werk.displayId(), trusses);

  // A single rhythm tone lies at no address of its own: its werk's start is the first key's
  // offset inside a set, so a request or a data set there would read or write the system area.
  const SynthPath rhythmTone{rhythm, partial};

  // The tone is removed from the defaults here and skipped again among the MIDI outs below. Both
  // are needed: the first stops requests and the second stops data sets.
  auto fetches = werk.defaultFetchTransforms();
  fetches.erase(rhythmTone);
  for (const SynthPath& path : {SynthPath{bank, patch, i(0)}, SynthPath{bank, patch, i(1)}, SynthPath{bank, perf, i(0)},
                                SynthPath{bank, perf, i(1)}, SynthPath{bank, rhythm, i(0)}, SynthPath{bank, rhythm, i(1)}}) {
    // Where the werk offers a multi-fetch for a bank, it replaces the default one; otherwise the
    // default stays.
    if (auto slots = werk.multiFetchTransform(path)) fetches.insert_or_assign(path, std::move(*slots));
  }
  t->fetchTransforms() = std::move(fetches);

  // The voice takes its channel from the system record and the rhythm set works it out from four
  // values. The seven parts are added after this map.
  SynthPathMap<MidiChannelTransform> channels{
      {{patch}, MidiChannelTransform::patch({global}, {patch, channel}, &playable)},
      {{perf}, MidiChannelTransform::perf()},
      {{rhythm}, MidiChannelTransform::custom(jd990RhythmChannelValues(),
                                              [](const std::unordered_map<EditorValueTransform, int>& values) {
                                                // The values are looked up by the same list that was
                                                // registered, and its order must match the
                                                // arguments: mode, part 8, rhythm channel, patch
                                                // channel. Swapping two keys would still compile and
                                                // give the wrong channel.
                                                const auto& keys = jd990RhythmChannelValues();
                                                return jd990RhythmChannel(lookUp(values, keys[0]), lookUp(values, keys[1]),
                                                                          lookUp(values, keys[2]), lookUp(values, keys[3]));
                                              })},
  };
  for (int n = 0; n < partVoiceCount; ++n) {
    auto [path, rule] = velkorPartChannelEntry(n);
    channels.insert_or_assign(std::move(path), std::move(rule));
  }
  t->midiChannels() = std::move(channels);

  // The list allows several outputs per path, so the voice and the rhythm set each get the card's
  // waves and the board's, as the parts do below.
  auto& outs = t->extraParamOuts();
  for (const SynthPath& path : {SynthPath{patch}, SynthPath{rhythm}}) {
    outs.emplace_back(path, ParamOutTransform::patchOut({deviceId}, &jd990PcmCardParms));
    outs.emplace_back(path, ParamOutTransform::patchOut({deviceId}, &jd990BoardWaveParms));
  }
  outs.emplace_back(SynthPath{perf}, bankNamesOut({bank, patch, i(0)}, {patch, name, i(0)}, "I", true));
  outs.emplace_back(SynthPath{perf}, bankNamesOut({bank, patch, i(1)}, {patch, name, i(1)}, "C", true));
  outs.emplace_back(SynthPath{perf}, bankNamesOut({bank, rhythm, i(0)}, {rhythm, name, i(0)}, "I", false));
  outs.emplace_back(SynthPath{perf}, bankNamesOut({bank, rhythm, i(1)}, {rhythm, name, i(1)}, "C", false));
  for (int n = 0; n < partVoiceCount; ++n) {
    for (auto& out : jd990PartParamOuts(n)) outs.push_back(std::move(out));
  }

  for (auto& [path, transform] : werk.midiOuts()) {
    if (path != rhythmTone) t->midiOuts().emplace_back(path, std::move(transform));
  }

  // Voice slots are named in the 11 to 88 style by the function that also numbers the names
  // offered to the performance, so both show a slot the same way.
  for (const SynthPath& path : {SynthPath{bank, patch, i(0)}, SynthPath{bank, patch, i(1)}}) {
    t->slotTransforms()[path] = MemSlot::Transform::user(&jd990SlotName);
  }

  // The single tone is reached as a part of the whole rhythm set instead, under the set's tone
  // path, since its own fetch and MIDI out are left out above.
  t->patchParts().emplace_back(rhythmTone, PatchPartTransform::basic(jd990RhythmWerk()->truss(), {tone}, 61));
  return t;
}

}  // namespace

const VelkorEditorTrussWerk& jd990EditorWerk() {
  static const VelkorEditorTrussWerk werk = [] {
    // Each record's path, address and layout. The second bank of a kind lies 0x04000000 above the
    // first: performances at 05 and 09, voices at 06 and 0A, rhythm sets at 07 and 0B in the top
    // byte.
    std::vector<MapEntry> map{
        {{global}, jd990SystemWerk()->start(), jd990SystemWerk()},
        {{patch}, jd990VoiceWerk()->start(), jd990VoiceWerk()},
        {{rhythm}, jd990RhythmWerk()->start(), jd990RhythmWerk()},
        {{rhythm, partial}, jd990RhythmToneWerk()->start(), jd990RhythmToneWerk()},
        {{perf}, jd990PerfWerk()->start(), jd990PerfWerk()},
        {{bank, perf, i(0)}, VelkorAddress(0x05000000), jd990PerfBankWerk()},
        {{bank, perf, i(1)}, VelkorAddress(0x09000000), jd990PerfBankWerk()},
        {{bank, patch, i(0)}, VelkorAddress(0x06000000), jd990VoiceBankWerk()},
        {{bank, patch, i(1)}, VelkorAddress(0x0A000000), jd990VoiceBankWerk()},
        {{bank, rhythm, i(0)}, VelkorAddress(0x07000000), jd990RhythmBankWerk()},
        {{bank, rhythm, i(1)}, VelkorAddress(0x0B000000), jd990RhythmBankWerk()},
    };
    for (int n = 0; n < partVoiceCount; ++n) map.push_back(jd990PartMapEntry(n));
    return jd990SysexWerk().editorWerk("JD-990", std::nullopt, std::move(map));
  }();
  return werk;
}

// Built once and shared, so each caller gets the same truss.
const std::shared_ptr<const EditorTruss>& jd990EditorTruss() {
  static const std::shared_ptr<const EditorTruss> truss = makeEditorTruss();
  return truss;
}

// The order is a contract with the rhythm rule in makeEditorTruss, which picks the values out by
// position. Part index 7 is part 8, the one that plays the rhythm set.
const std::vector<EditorValueTransform>& jd990RhythmChannelValues() {
  static const std::vector<EditorValueTransform> values{
      EditorValueTransform::value({global}, {mode}, 0),
      EditorValueTransform::value({perf}, {part, i(7), channel}, 0),
      EditorValueTransform::value({global}, {rhythm, channel}, 0),
      EditorValueTransform::value({global}, {patch, channel}, 0),
  };
  return values;
}

// Settles the rhythm channel from the mode first and the system's setting second. In mode 1 a part
// 8 channel of 9 gives 9, and a missing one gives 0.
int jd990RhythmChannel(std::optional<int> mode, std::optional<int> part8, std::optional<int> rhythmChannel, std::optional<int> patchChannel) {
  // In performance mode the rhythm set is part 8 of the performance, whatever the system says.
  if (mode == 1) return playable(part8.value_or(0));
  if (!rhythmChannel) return 0;
  // Outside performance mode 0 to 15 are channels and the next three are special: 16 follows the
  // patch channel, 17 follows part 8 and 18 plays on 0. So 16 with a patch channel of 3 gives 3,
  // while 5 gives 5.
  switch (*rhythmChannel) {
    case 18: return 0;
    case 17: return playable(part8.value_or(0));
    case 16: return playable(patchChannel.value_or(0));
    default: return playable(*rhythmChannel);
  }
}

// Looks up the card chosen in the settings and offers its waves for pcm. An unknown card number
// still returns an entry for pcm, with no options in it. The patch change is ignored, because only
// the settings matter here.
SynthPathMap<Parm> jd990PcmCardParms(const PatchChange&, const std::shared_ptr<AnySysexPatch>& settings) {
  const auto& cards = SOJD80Card::cards();
  const auto card = cards.find(settingsValue(settings, {pcm}));
  OptionMap waves = card == cards.end() ? OptionMap{} : card->second->waveOptions;
  return {{{pcm}, Parm::makeNumbered(std::nullopt, {pcm}, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::options(std::move(waves)))}};
}

// The same for the expansion board, under extra. Without settings the number looked up is 0, and a
// number that names no board gives an empty list.
SynthPathMap<Parm> jd990BoardWaveParms(const PatchChange&, const std::shared_ptr<AnySysexPatch>& settings) {
  const auto& boards = SRJVBoard::boards();
  const auto board = boards.find(settingsValue(settings, {extra}));
  const std::vector<std::string> waves = board == boards.end() ? std::vector<std::string>{} : board->second.waves();
  return {{{extra}, Parm::makeNumbered(std::nullopt, {extra}, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::opts(waves))}};
}

// With letter I, slot 10 and the name Pad, this gives "I23: Pad" when numbered and "I: Pad" when
// not.
std::string jd990BankSlotName(std::string_view letter, bool numbered, int slot, const std::string& name) {
  std::string out(letter);
  if (numbered) out += jd990SlotName(slot);
  return out + ": " + name;
}

// Two digits, bank then place, each counted from 1 in groups of eight: slot 0 is 11, 7 is 18, 8 is
// 21 and 63 is 88.
std::string jd990SlotName(int slot) { return std::to_string(slot / 8 + 1) + std::to_string(slot % 8 + 1); }

}  // namespace Velkor::JD990

namespace Velkor {

// Ties a part to the channel stored for it in the performance; n counts from 0 and is the same
// index in both paths.
std::pair<zv::SynthPath, zv::MidiChannelTransform> velkorPartChannelEntry(int n) {
  using namespace zv::sp;
  return {zv::SynthPath{part, i(n)}, zv::MidiChannelTransform::patch({perf}, {part, i(n), channel})};
}

}  // namespace Velkor
