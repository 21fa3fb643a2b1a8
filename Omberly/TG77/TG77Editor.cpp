// What an SY77 or TG77 module edits: the system, the voice and its bank, the multi and its
// bank, the pans; how each is fetched and sent, the channels they play on, the names other
// pages offer, and the edits that follow an algorithm, an effect type or a voice mode change.

#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Omberly/TG77/TG77.h"
#include "Omberly/TG77/TG77Algorithms.h"
#include "Omberly/TG77/TG77Module.h"
#include "Omberly/TG77/TG77Multi.h"
#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::TG77 {

using namespace zv;
using namespace zv::sp;

namespace {

// How many elements of each kind are remembered, so there are eight maps in all: four for AFM and
// four for AWM.
constexpr int elementSlots = 4;
constexpr int panCount = 32;
constexpr int panFetchWait = 200;
/// The smallest voice dump: one AWM element.
constexpr int shortestVoiceDump = 221;
/// A change of more values than this is a whole voice coming in, not an algorithm chosen.
constexpr int maxAlgorithmChangeValues = 9;

const std::string voiceHeader = "LM  8101VC";
const std::string systemHeader(System::header);
const std::string multiHeader(Multi::commonHeader);
const std::string panHeader(Pan::header);

const std::vector<SynthPath>& keysOfKind(bool fmKind) { return fmKind ? fmElementParmPaths() : wavElementParmPaths(); }

// The key under which an element's values are kept between mode changes. k counts within the kind
// and is not the element's number: in a voice whose elements are AWM, AFM, AWM, the last one is
// wave/1.
SynthPath remembered(bool fmKind, int k) { return {fmKind ? fm : wave, i(k)}; }

/// The starting values of a new effect type, or nothing past the type's table.
std::optional<EditorCommand> fxTypeDefaults(const SynthPath& path, int type) {
  // Only a path of the form fx/block/index/type passes, and the size test has to precede the look
  // at path[2]. A negative type is turned away here because the checks below test only the upper
  // end of the tables.
  if (path.size() != 4 || !path[2].isIndex() || type < 0) return std::nullopt;
  const SynthPath block{fx, path[1], path[2]};
  SynthPathInts values;
  if (path[1] == SynthPathItem(chorus)) {
    if (type >= static_cast<int>(std::size(chorusTypeDefaults))) return std::nullopt;
    for (int j = 0; j < 4; ++j) values.set(block + SynthPath{param, i(j)}, chorusTypeDefaults[type][j]);
  } else if (path[1] == SynthPathItem(reverb)) {
    if (type >= static_cast<int>(std::size(reverbTypeDefaults))) return std::nullopt;
    for (int j = 0; j < 3; ++j) values.set(block + SynthPath{param, i(j)}, reverbTypeDefaults[type][j]);
  } else {
    return std::nullopt;
  }
  return EditorCommand::changePatch({patch}, PatchChange::paramsChange(std::move(values)), false);
}

}  // namespace

// The keys come back without the element prefix, so values read from one element can be written to
// another. A key the voice gives no value for is left out rather than set to zero.
SynthPathMap<int> elementValues(const std::vector<SynthPath>& keys, const Bytes& body, int element) {
  const auto& truss = *voicePatchTruss();
  const SynthPath prefix{sp::element, i(element)};
  SynthPathMap<int> out;
  for (const auto& key : keys) {
    if (const auto v = truss.getValue(body, prefix + key)) out.insert_or_assign(key, *v);
  }
  return out;
}

// Seeds the memory that structureEffect() falls back on when a new mode has more elements of a
// kind than the voice had.
SynthPathMap<SynthPathMap<int>> initialElementMaps(const Bytes& body) {
  SynthPathMap<int> fmValues, waveValues;
  if (!body.empty()) {
    // The first byte of the body is the voice mode, which decides the number of elements and the
    // kind of each; hence the test for an empty body before it.
    const int mode = body[0];
    bool fmFound = false, waveFound = false;
    // Each kind from an element of that kind: an element of the other kind has other keys,
    // and a later voice mode change would write them into the wrong kind of element.
    for (int n = 0; n < elementCount(mode); ++n) {
      const bool isFM = isFMElement(n, mode);
      if (isFM && !fmFound) {
        fmValues = elementValues(keysOfKind(true), body, n);
        fmFound = true;
      } else if (!isFM && !waveFound) {
        waveValues = elementValues(keysOfKind(false), body, n);
        waveFound = true;
      }
    }
  }
  SynthPathMap<SynthPathMap<int>> out;
  // All four slots of a kind start from the same values. A kind that the body lacks still gets its
  // slots, with empty maps.
  for (int k = 0; k < elementSlots; ++k) {
    out.emplace(remembered(true, k), fmValues);
    out.emplace(remembered(false, k), waveValues);
  }
  return out;
}

// Sixteen slots to a bank letter: 0 is A1, 15 is A16, 16 is B1 and 63 is D16.
std::string voiceSlotName(int slot) { return std::string(1, static_cast<char>('A' + slot / 16)) + std::to_string(slot % 16 + 1); }

// Makes one option for each pan, labelled from 1 but valued from 0. While the pans have not been
// loaded, or one has no name, the label shows a question mark, as in "I3. ?", so the list keeps
// its length and order.
SynthPathMap<Parm> panNameParms(const PatchChange&, const std::shared_ptr<AnySysexPatch>& pans) {
  OptionMap options;
  for (int k = 0; k < panCount; ++k) {
    const std::optional<std::string> name = pans ? pans->name(SynthPath{i(k)}) : std::nullopt;
    options.emplace(k, "I" + std::to_string(k + 1) + ". " + name.value_or("?"));
  }
  Parm parm;
  parm.span = ParmSpan::options(std::move(options));
  return {{{pan, sp::name}, std::move(parm)}};
}

std::pair<SynthPath, ToMidiFn<Bytes>> panFetchItem(int k) { return {{i(k)}, fetchRequest(panHeader, k, false)}; }

// Answers edits of the current voice with the follow-up edits they call for. Anything but a
// parameter change on that voice yields no commands, and one change that touches several elements
// or effect blocks can yield several.
EditorCommands multiEdEffect(const EditorCommand& command) {
  const auto* change = command.get<EditorCommand::ChangePatch>();
  if (!change || change->path != SynthPath{patch}) return {};
  const auto* params = change->change.get<PatchChange::ParamsChange>();
  if (!params) return {};
  // Sending a whole voice also sets its algorithms, and loading the defaults then would overwrite
  // the routing that came with them.
  const bool fewValues = params->values.count() <= static_cast<std::size_t>(maxAlgorithmChangeValues);
  EditorCommands out;
  for (const auto& [path, value] : params->values) {
    if (path.empty()) continue;
    if (path.back() == SynthPathItem(algo)) {
      // The item after the first is the element's number. Setting the algorithm of element 2 to 4
      // loads the default routing of algorithm 5 into element 2; a value outside the table adds
      // nothing.
      if (!fewValues || path.size() < 2 || !path[1].isIndex()) continue;
      if (auto defaults = algorithmDefaultsChange(static_cast<int>(path[1].index()), value)) {
        out.push_back(EditorCommand::changePatch({patch}, std::move(*defaults), false));
      }
    } else if (path.back() == SynthPathItem(type)) {
      if (auto defaults = fxTypeDefaults(path, value)) out.push_back(std::move(*defaults));
    }
  }
  return out;
}

// Carries element data over to a new voice mode: elements are matched by kind and by their order
// within it, not by position. It needs the editor to still return the voice as it stood under the
// old mode, because the layout of the old elements is read from that body.
EditorCommands structureEffect(int voiceMode, const AnySynthEditor& editor) {
  const auto voice = editor.patch({patch});
  if (!voice) return {};
  const SysexBodyData data = voice->anyBodyData();
  const Bytes* body = data.get<Bytes>();
  if (!body || body->empty()) return {};

  const int oldMode = (*body)[0];
  std::vector<SynthPathMap<int>> oldElements[2];  // [0] AWM, [1] AFM
  EditorCommands remember;
  for (int n = 0; n < elementCount(oldMode); ++n) {
    const bool isFM = isFMElement(n, oldMode);
    auto values = elementValues(keysOfKind(isFM), *body, n);
    if (values.empty()) continue;
    auto& list = oldElements[isFM ? 1 : 0];
    // The list's size before the push is this element's rank within its kind, so this line must
    // come before the next one, which also moves the values away.
    remember.push_back(EditorCommand::setExtraMulti(remembered(isFM, static_cast<int>(list.size())), values));
    list.push_back(std::move(values));
  }

  SynthPathInts values;
  // Counts the elements already placed for each kind, indexed like oldElements.
  int taken[2] = {0, 0};
  for (int n = 0; n < elementCount(voiceMode); ++n) {
    const bool isFM = isFMElement(n, voiceMode);
    const int kind = isFM ? 1 : 0;
    const int k = taken[kind]++;
    std::optional<SynthPathMap<int>> element;
    // From one AFM element to two, the first takes the old element's values and the second, with k
    // = 1, takes what is remembered under fm/1. Only slots past the old elements are read from
    // memory, and the remember commands write only slots below that, so the two never overlap.
    if (k < static_cast<int>(oldElements[kind].size())) element = oldElements[kind][static_cast<std::size_t>(k)];
    else element = editor.getExtra(remembered(isFM, k));
    // With nothing remembered either, the new element is left out of the change.
    if (!element) continue;
    const SynthPath prefix{sp::element, i(n)};
    for (const auto& [key, v] : *element) values.set(prefix + key, v);
  }

  // One change covers all the new elements. The commands that store the old ones follow it;
  // storing matters when the new mode has fewer elements of a kind, since a later change back can
  // then restore them.
  EditorCommands out{EditorCommand::changePatch({patch}, PatchChange::paramsChange(std::move(values)), true)};
  out.insert(out.end(), remember.begin(), remember.end());
  return out;
}

std::shared_ptr<const BasicEditorTruss> editorTruss(const std::string& name, bool isSY77) {
  const SynthPath multiBank{multi, bank};
  const SynthPath panOneShot{pan, oneShot};
  // The SY77 edits the common part of a multi alone, while the TG77 takes the whole of it. The
  // casts give both branches of each choice one type, which the conditional operator requires.
  const std::shared_ptr<const SysexTruss> multiTruss =
      isSY77 ? std::static_pointer_cast<const SysexTruss>(Multi::Common::patchTruss()) : Multi::patchTruss();
  const std::shared_ptr<const SysexTruss> multiBankTruss =
      isSY77 ? std::static_pointer_cast<const SysexTruss>(Multi::Common::bankTruss()) : Multi::bankTruss();
  auto t = std::make_shared<BasicEditorTruss>(name, TrussList{{{global}, System::patchTruss()},
                                                              {{patch}, voicePatchTruss()},
                                                              {{bank}, voiceBankTruss()},
                                                              {{multi}, multiTruss},
                                                              {multiBank, multiBankTruss},
                                                              {{pan}, Pan::bankTruss()},
                                                              {panOneShot, Pan::patchTruss()}});

  auto& fetches = t->fetchTransforms();
  fetches[{global}] = FetchTransform::singleFetch(fetchRequest(systemHeader, 0, false));
  fetches[{patch}] = FetchTransform::singleFetch(fetchRequest(voiceHeader, 0, true));
  // A voice's dump grows with its elements, so the bank fetch accepts a length from the shortest
  // one upward instead of one fixed size.
  fetches[{bank}] = bankFetch(voiceHeader, RxMidi::FetchIntent::gtEq(shortestVoiceDump));
  fetches[{multi}] = FetchTransform::singleFetch(fetchRequest(multiHeader, 0, true));
  fetches[multiBank] = bankFetch(multiHeader, std::nullopt);
  // The pans are asked for one at a time, each under its own index, and the number comes from the
  // bank truss so that requests and bank slots agree.
  std::vector<std::pair<SynthPath, ToMidiFn<Bytes>>> panItems;
  const int pans = static_cast<int>(Pan::someBankTruss()->patchCount());
  for (int k = 0; k < pans; ++k) panItems.push_back(panFetchItem(k));
  fetches[{pan}] = FetchTransform::multiFetch(std::move(panItems), panFetchWait);

  // Each transform has to fit the truss registered under the same path, so the two multi entries
  // choose by isSY77 exactly as the trusses above do.
  t->midiOuts() = {
      {{global}, System::patchTransform()},
      {{patch}, voiceMidiTransform()},
      {{bank}, voiceBankMidiTransform()},
      {{multi}, isSY77 ? Multi::Common::patchTransform() : Multi::patchTransform()},
      {multiBank, isSY77 ? Multi::Common::bankTransform() : Multi::bankTransform()},
      {{pan}, Pan::bankTransform()},
  };

  // "Omni" (16) plays on the first channel.
  t->midiChannels()[{patch}] = MidiChannelTransform::patch({global}, {rcv, channel}, [](int v) { return ((v % 16) + 16) % 16; });
  t->midiChannels()[{multi}] = MidiChannelTransform::perf();

  // The voice pages get their pan choices from the loaded pans, and the multi pages get voice
  // names from the voice bank.
  t->extraParamOuts() = {{{patch}, ParamOutTransform::patchOut({pan}, &panNameParms)},
                         {{multi}, ParamOutTransform::bankNames({bank}, {patch, sp::name})}};
  t->slotTransforms()[{bank}] = MemSlot::Transform::user(&voiceSlotName);

  // Filled in advance so that the first voice mode change already finds values for elements the
  // current voice does not have.
  t->extraValues() = initialElementMaps(voicePatchTruss()->core.initBodyData);

  // The first effect examines the commands and picks out algorithm and effect type edits itself;
  // the second is bound to the voice mode parameter alone.
  t->commandEffects() = {
      EditorCommandEffect::multiEd([](const EditorCommand& command, const AnySynthEditor&) { return multiEdEffect(command); }),
      EditorCommandEffect::patchParamChange({patch}, {structure}, [](int mode, bool, const AnySynthEditor& editor) {
        return structureEffect(mode, editor);
      }),
  };

  // The instrument refuses bulk data while its protection is on.
  t->setupCommands() = {EditorCommand::changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{protect}, 0}}), true)};
  return t;
}

}  // namespace Omberly::TG77
