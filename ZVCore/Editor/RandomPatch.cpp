#include "ZVCore/Editor/RandomPatch.h"

#include <algorithm>
#include <optional>
#include <set>
#include <variant>

#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/TrussExtensions.h"

namespace zv {

namespace {

using Source = std::pair<SynthPath, SynthPath>;

const Source basicChannelSource{SynthPath{sp::global}, SynthPath{sp::channel}};

void addSource(const EditorValueTransform& value, std::set<Source>& out) {
  if (const auto* v = std::get_if<EditorValueTransform::Value>(&value.kind)) out.insert({v->patch, v->param});
  else if (std::holds_alternative<EditorValueTransform::BasicChannel>(value.kind)) out.insert(basicChannelSource);
}

/// The patch values the editor's channel rules read: what moves the channel of every message.
std::set<Source> channelSources(const EditorTruss& editor) {
  std::set<Source> out;
  for (const auto& [path, rule] : editor.midiChannels()) {
    std::visit(Overloaded{
                   [&](const MidiChannelTransform::Basic&) { out.insert(basicChannelSource); },
                   [&](const MidiChannelTransform::Patch& p) {
                     out.insert({p.patch, p.param});
                   },
                   [&](const MidiChannelTransform::E& e) { addSource(e.value, out); },
                   [&](const MidiChannelTransform::Custom& c) {
                     for (const auto& value : c.values) addSource(value, out);
                   },
                   [](const MidiChannelTransform::Perf&) {},
               },
               rule.kind);
  }
  return out;
}

bool hasWord(const SynthPath& path, SynthPathItem word) { return std::find(path.begin(), path.end(), word) != path.end(); }

/// Whether a parameter's path names a MIDI channel, a device number or how the instrument takes
/// MIDI from the program: its sysex and dump switches, omni, its MIDI mode and the channels it
/// listens on, and the memory protection that decides whether it stores what is sent.
bool namesALink(const SynthPath& path) {
  const auto n = path.size();
  if (n == 0) return false;
  const SynthPathItem& last = path[n - 1];
  if (last == SynthPathItem(sp::channel) || last == SynthPathItem(sp::deviceId)) return true;
  if (n >= 2 && last.isIndex() && path[n - 2] == SynthPathItem(sp::channel)) return true;
  if (n >= 2 && path[n - 2] == SynthPathItem(sp::midi) && (last == SynthPathItem(sp::mode) || last == SynthPathItem(sp::on))) return true;
  for (const SynthPathItem word :
       {SynthPathItem(sp::sysex), SynthPathItem(sp::dump), SynthPathItem(sp::omni), SynthPathItem(sp::protect)}) {
    if (hasWord(path, word)) return true;
  }
  return false;
}

/// A settings object the program keeps and never sends: its message builders read every value
/// of it (a channel, a device number, the memory slot edits go to), and none is a sound.
bool programSettings(const EditorTruss& editor, const SynthPath& path, const PatchTruss& truss) {
  if (!dynamic_cast<const JSONPatchTruss*>(&truss)) return false;
  const auto& outs = editor.midiOuts();
  return std::none_of(outs.begin(), outs.end(), [&](const auto& out) { return out.first == path; });
}

std::vector<SynthPath> linksAmong(const EditorTruss& editor, const SynthPath& path, const PatchTruss& truss, std::vector<SynthPath> keys) {
  if (programSettings(editor, path, truss)) return keys;
  std::set<SynthPath> read;
  for (const auto& [patch, param] : channelSources(editor)) {
    if (patch == path) read.insert(param);
  }
  keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const SynthPath& key) { return !read.count(key) && !namesALink(key); }),
             keys.end());
  return keys;
}

}  // namespace

std::vector<SynthPath> linkPaths(const EditorTruss& editor, const SynthPath& path, const PatchTruss& truss) {
  return linksAmong(editor, path, truss, truss.allParmKeys());
}

bool offersRandom(const EditorTruss& editor, const SynthPath& path, const PatchTruss& truss) {
  if (!truss.drawsRandomValues()) return false;
  const auto keys = truss.allParmKeys();
  const auto count = keys.size();
  return linksAmong(editor, path, truss, keys).size() < count;
}

std::shared_ptr<SysexPatch> randomPatch(const EditorTruss& editor, const SynthPath& path, const std::shared_ptr<const PatchTruss>& truss,
                                        const AnySysexPatch* current) {
  return randomPatch(truss, linkPaths(editor, path, *truss), current);
}

std::shared_ptr<SysexPatch> randomPatch(const std::shared_ptr<const PatchTruss>& truss, const std::vector<SynthPath>& links,
                                        const AnySysexPatch* current) {
  // Random draws over the musician's patch, not the initial one: what the truss draws no value
  // for (a performance's part voices, a block that random leaves alone) stays as it was, rather
  // than turning into the initial data.
  const bool own = current && current->patchTruss() == truss;
  auto patch = own ? std::make_shared<SysexPatch>(truss, current->anyBodyData(), current->name()) : createPatch(truss);
  SynthPathInts kept = patch->values(links);
  if (current) {
    for (const auto& [link, value] : current->values(links)) kept.set(link, value);
  }
  patch->randomize();
  for (const auto& [link, value] : kept) patch->setValue(link, value);
  // New values, not a new patch: the name stays the one the user gave it, not the initial one.
  if (current) patch->setName(current->name());
  return patch;
}

}  // namespace zv
