// The Blofeld module: what lives at which path (global settings, the sound and multi edit
// buffers, the sounds of the 16 parts, eight sound banks, the multi bank, the Full Multi and the
// backup), how each is fetched, sent and addressed, and the sidebar.

#include <memory>
#include <string>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/Blofeld/BlofeldPages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Fennix::Blofeld {

using namespace zv;
using namespace zv::sp;

namespace {

using ModuleFn = MidiTransformFn<SinglePatchTruss>;
using ModuleItem = ModuleTrussSection::Item;

constexpr int blofeldBankCount = 8;
constexpr std::uint8_t blofeldSoundCmd = 0x10;
constexpr std::uint8_t blofeldMultiCmd = 0x11;
constexpr std::uint8_t blofeldGlobalCmd = 0x14;
constexpr std::uint8_t blofeldGlobalRequest = 0x04;

/// F0 3E 13 dev, these bytes, then (for a bank fetch) the slot and 7F, F7.
ToMidiFn<Bytes> blofeldRequest(Bytes head, bool slotted) {
  std::vector<ByteTransform> parts{ByteTransform::const_(std::move(head))};
  if (slotted) {
    parts.push_back(ByteTransform::ident());
    parts.push_back(ByteTransform::const_({0x7F}));
  }
  return ByteTransform::concat(std::move(parts)) >> sysexWrapper();
}

const EditorValueTransform& blofeldGlobalChannel() {
  static const EditorValueTransform value = EditorValueTransform::value({global}, {sp::channel}, 0);
  return value;
}

MidiTransform blofeldWholeTransform(ToMidiFn<Bytes> message, bool renames) {
  auto name = renames ? std::optional<ModuleFn::Name>(ModuleFn::Name::patch(message, 10)) : std::nullopt;
  return MidiTransform::single(400, ModuleFn::patch(8, std::nullopt, ModuleFn::Whole::patch(message, 10), std::move(name)));
}

MidiTransform blofeldBankTransform(std::uint8_t command, int bankByte) {
  return MidiTransform::single(100, ModuleFn::bank(ModuleFn::BankPatch::location(
                                        [command, bankByte](int slot) { return sysexData(command, bankByte, slot); }, 200)));
}

const BackupTruss::AnyTrussMap& blofeldBackupMembers() {
  static const BackupTruss::AnyTrussMap members = [] {
    BackupTruss::AnyTrussMap m{{{global}, globalTruss()}};
    for (int b = 0; b < blofeldBankCount; ++b) m.push_back({{bank, i(b)}, soundBankTruss(b)});
    m.push_back({{perf, bank}, multiBankTruss()});
    return m;
  }();
  return members;
}

/// Every member in order: the global dump, then each bank slot by slot with its own bank byte.
MidiMessages blofeldBackupMessages(const BackupTruss::Body& body, const AnySynthEditor* editor) {
  MidiMessages out;
  const auto append = [&out](const MidiMessages& more) { out.insert(out.end(), more.begin(), more.end()); };
  for (const auto& [path, truss] : blofeldBackupMembers()) {
    const auto found = body.find(path);
    if (found == body.end()) continue;
    if (found->second.get<Bytes>()) {
      if (path == SynthPath{global}) append(globalTruss()->toMidi(found->second, editor));
      continue;
    }
    const auto* slots = found->second.get<SysexBodyData::Bank>();
    if (!slots) continue;
    const bool sounds = path[0] == bank;
    const int bankByte = sounds ? static_cast<int>(path.endex()) : 0;
    for (std::size_t s = 0; s < slots->size(); ++s) {
      const auto* slotBody = (*slots)[s].get<Bytes>();
      if (!slotBody) continue;
      append(sysexData(sounds ? blofeldSoundCmd : blofeldMultiCmd, bankByte, static_cast<int>(s)).call(*slotBody, editor));
    }
  }
  return out;
}

std::vector<ModuleTrussSection> blofeldSections() {
  std::vector<ModuleItem> multiMode{ModuleItem::fullRef("Full Multi", {extra, perf}), ModuleItem::perf("Multi", {perf}, multiController())};
  const auto parts = ModuleItem::perfParts(
      partCount, [](int n) { return "Part " + std::to_string(n + 1); }, {part}, soundController());
  multiMode.insert(multiMode.end(), parts.begin(), parts.end());
  auto banks = ModuleItem::banks(blofeldBankCount,
                                 [](int b) { return "Bank " + (b < blofeldBankCount ? bankLetters()[b] : std::string("?")); }, {bank});
  banks.push_back(ModuleItem::bank("Multi Bank", {perf, bank}));
  return {
      ModuleTrussSection::first(
          {ModuleItem::custom("Global", {global}, globalController()), ModuleItem::voice("Temp Voice", {voice}, soundController())}),
      ModuleTrussSection::basic("Multi Mode", std::move(multiMode)),
      ModuleTrussSection::banks(std::move(banks)),
      ModuleTrussSection::backup(),
  };
}

}  // namespace

const std::vector<std::string>& bankLetters() {
  static const std::vector<std::string> letters{"A", "B", "C", "D", "E", "F", "G", "H"};
  return letters;
}

std::string slotName(int slot, int bankIndex) {
  const std::string letter = bankIndex >= 0 && bankIndex < blofeldBankCount ? bankLetters()[bankIndex] : "?";
  return letter + std::to_string(slot + 1);
}

MidiChannelTransform partChannel(int n) {
  const EditorValueTransform own = EditorValueTransform::value({perf}, {part, i(n), sp::channel}, 0);
  return MidiChannelTransform::custom({own, blofeldGlobalChannel()}, [own](const std::unordered_map<EditorValueTransform, int>& values) {
    const auto at = [&values](const EditorValueTransform& v) {
      const auto found = values.find(v);
      return found == values.end() ? 0 : found->second;
    };
    const int p = at(own);
    const int g = at(blofeldGlobalChannel());
    // 0 follows the global channel (whose 0 is Omni), 1 is Omni; past the 16 channels no
    // channel is named, and the part plays on the first as Omni does.
    if (p == 0) return g == 0 ? 0 : g - 1;
    if (p < 2 || p > 17) return 0;
    return p - 2;
  });
}

std::optional<SynthPath> backupPath(const Bytes& message) {
  if (message.size() < 7) return std::nullopt;
  switch (message[4]) {
    case blofeldSoundCmd: {
      // An edit-buffer dump (bank byte 7F) names no bank of the backup.
      if (message[5] >= blofeldBankCount) return std::nullopt;
      return SynthPath{bank, i(message[5])};
    }
    case blofeldMultiCmd: return SynthPath{perf, bank};
    case blofeldGlobalCmd: return SynthPath{global};
    default: return std::nullopt;
  }
}

namespace {

/// Each member its own dumps, or its initial body when the data has none for it. A file of the
/// sound banks alone is a backup of those banks: the global settings and the multis it does not
/// hold are left out rather than made initial. Opening a backup sends what it holds, so initial
/// ones would go out over the instrument's own; and written again, the file holds the banks alone.
BackupTruss::Body blofeldBackupBody(const MidiMessages& messages) {
  static const BackupTruss::TrussDict dict = [] {
    BackupTruss::TrussDict d;
    for (const auto& [path, truss] : blofeldBackupMembers()) d.insert_or_assign(path, truss);
    return d;
  }();
  BackupTruss::Body body = BackupTruss::defaultParseBodyData(messages, dict, &backupPath);
  std::size_t total = 0;
  for (const auto& m : messages) total += m.count();
  if (total == static_cast<std::size_t>(allSoundBanksFileCount)) {
    body.erase(SynthPath{global});
    body.erase(SynthPath{perf, bank});
  }
  return body;
}

}  // namespace

const std::shared_ptr<const BackupTruss>& backupTruss() {
  static const std::shared_ptr<const BackupTruss> truss = [] {
    auto t = std::make_shared<BackupTruss>("Blofeld", blofeldBackupMembers(), FromMidiFn<BackupTruss::Body>::fn(&blofeldBackupBody),
                                           ToMidiFn<BackupTruss::Body>::fn(&blofeldBackupMessages));
    // The whole backup, its global, sound and multi dumps in any order; or the sound banks alone.
    // A fetch is the whole backup.
    const SysexFileShape dumps{.kinds = {dumpKind(blofeldGlobalCmd, globalDumpCount), dumpKind(blofeldSoundCmd, soundDumpCount),
                                         dumpKind(blofeldMultiCmd, multiDumpCount)}};
    ValidBundle whole = validBundleWithShape(ValidBundle::size(t->core.fileDataCount), dumps);
    // A fetch is whole only when each member's dumps are a whole fetch of that member: a bank's
    // name each of its slots once. A file is read member by member as the members read it.
    ValidDataFn fetch = BackupTruss::validByParts(whole, t->trussMap(), &backupPath).completeFetch;
    t->core.valid = ValidBundle{
        ValidSizeFn::sizes({t->core.fileDataCount, allSoundBanksFileCount}),
        ValidDataFn::fn([wholeData = whole.validData](const Bytes& data) { return wholeData.check(data) || isAllSoundBanks(data); }),
        std::move(fetch)};
    return t;
  }();
  return truss;
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    TrussList list{
        {{global}, globalTruss()},        {{voice}, soundTruss()},   {{perf}, multiTruss()},
        {{perf, bank}, multiBankTruss()}, {{backup}, backupTruss()}, {{extra, perf}, fullMultiTruss()},
    };
    for (int n = 0; n < partCount; ++n) list.push_back({{part, i(n)}, soundTruss()});
    for (int b = 0; b < blofeldBankCount; ++b) list.push_back({{bank, i(b)}, soundBankTruss(b)});
    auto t = std::make_shared<BasicEditorTruss>("Blofeld", list);

    t->fetchTransforms()[{global}] = FetchTransform::singleFetch(blofeldRequest({blofeldGlobalRequest}, false));
    t->fetchTransforms()[{voice}] = FetchTransform::singleFetch(blofeldRequest({0x00, 0x7F, 0x00}, false));
    t->fetchTransforms()[{perf}] = FetchTransform::singleFetch(blofeldRequest({0x01, 0x7F, 0x00}, false));
    for (int n = 0; n < partCount; ++n) {
      t->fetchTransforms()[{part, i(n)}] = FetchTransform::singleFetch(blofeldRequest({0x00, 0x7F, static_cast<std::uint8_t>(n)}, false));
    }
    for (int b = 0; b < blofeldBankCount; ++b) {
      t->fetchTransforms()[{bank, i(b)}] = FetchTransform::bankFetch(blofeldRequest({0x00, static_cast<std::uint8_t>(b)}, true), 100);
    }
    t->fetchTransforms()[{perf, bank}] = FetchTransform::bankFetch(blofeldRequest({0x01, 0x00}, true), 100);
    t->compositeFetchWaitInterval() = 100;

    for (int b = 0; b < blofeldBankCount; ++b) {
      t->extraParamOuts().push_back({{perf}, ParamOutTransform::bankNames({bank, i(b)}, {patch, name, i(b)})});
    }

    // The live global edit goes out in the form with two address bytes.
    t->midiOuts() = {{{global}, blofeldWholeTransform(sysexData(blofeldGlobalCmd, 0, 0), false)},
                     {{voice}, soundTransform(30, 0)},
                     {{perf}, blofeldWholeTransform(sysexData(blofeldMultiCmd, true), true)},
                     {{perf, bank}, blofeldBankTransform(blofeldMultiCmd, 0)}};
    for (int n = 0; n < partCount; ++n) t->midiOuts().push_back({{part, i(n)}, soundTransform(30, n)});
    for (int b = 0; b < blofeldBankCount; ++b) t->midiOuts().push_back({{bank, i(b)}, blofeldBankTransform(blofeldSoundCmd, b)});

    t->midiChannels()[{voice}] = MidiChannelTransform::e(blofeldGlobalChannel(), [](int v) { return v == 0 ? 0 : v - 1; });
    t->midiChannels()[{perf}] = MidiChannelTransform::perf();
    for (int n = 0; n < partCount; ++n) t->midiChannels()[{part, i(n)}] = partChannel(n);
    for (int b = 0; b < blofeldBankCount; ++b) {
      t->slotTransforms()[{bank, i(b)}] = MemSlot::Transform::user([b](int slot) { return slotName(slot, b); });
    }
    t->compositeSendWaitInterval() = 300;
    return t;
  }();
  return truss;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(editorTruss(), Manufacturer::Case::fennix, "Blofeld", "blofeld",
                                                                     BasicModuleTrussOptions{
                                                                         .sections = blofeldSections(),
                                                                         .dirMap = SynthPathMap<std::string>{{{perf}, "MultiMode*"},
                                                                                                             {{perf, bank}, "Multi Bank"},
                                                                                                             {{part}, "Patch"},
                                                                                                             {{bank}, "Voice Bank"}},
                                                                         .colorGuide = {"#3975d7", "#e49031", "#e43190", "#34f190"},
                                                                     });
  return truss;
}

}  // namespace Fennix::Blofeld
