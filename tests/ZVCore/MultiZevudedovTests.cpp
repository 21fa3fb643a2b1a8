#include <gtest/gtest.h>

#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVCore/Editor/OpenedZevudedov.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/StoredObjectFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace MultiZevudedovTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;
using zv::testing::settingsTruss;
using zv::testing::smallTruss;

namespace {

using Body = MultiZevudedov::Body;

/// A voice named "V<k>" whose algorithm points at slot k + 1 and feedback at slot k % 8.
Bytes slotVoice(int k) {
  const auto& truss = *fixtureVoiceTruss();
  Bytes body = truss.core.initBodyData;
  truss.setName(body, "V" + std::to_string(k));
  truss.setValue(body, {algo}, (k + 1) % 32);
  truss.setValue(body, {feedback}, k % 8);
  return body;
}

SysexBodyData voiceBank() {
  SysexBodyData::Bank bank;
  for (int k = 0; k < 32; ++k) bank.push_back(SysexBodyData::single(slotVoice(k)));
  return SysexBodyData::bank(std::move(bank));
}

/// A backup of a voice, a bank of voices, a settings object and a nameless tone.
std::shared_ptr<const BackupTruss> backupTruss() {
  static const auto truss = std::make_shared<const BackupTruss>(
      "synth",
      BackupTruss::AnyTrussMap{{{voice}, fixtureVoiceTruss()},
                               {{bank}, fixtureVoiceBankTruss()},
                               {{channel}, settingsTruss()},
                               {{tone}, smallTruss("tone", false, "Tone")}},
      FromMidiFn<BackupTruss::Body>::const_({}), ToMidiFn<BackupTruss::Body>::const_({}));
  return truss;
}

Body backupBody() {
  Bytes named = fixtureVoiceTruss()->core.initBodyData;
  fixtureVoiceTruss()->setName(named, "SOLO");
  return {{{voice}, SysexBodyData::single(named)},
          {{bank}, voiceBank()},
          {{channel}, SysexBodyData::json({{"channel", 4}})},
          {{tone}, SysexBodyData::single(Bytes(5, 0))}};
}

FullRefTruss::Iso isoTo(SynthPath bankPath, SynthPath param) {
  return FullRefTruss::Iso{
      .memSlot = [bankPath, param](const SynthPathInts& values, const MemSlot&) -> std::optional<MemSlot> {
        const auto v = values[param];
        if (!v) return std::nullopt;
        return MemSlot{bankPath, *v};
      },
      .paramPaths = {param},
  };
}

/// A performance voice at [perf] whose algorithm picks the voice of [part, 0] from [bank] and
/// whose feedback picks that of [part, 1] from [extra].
std::shared_ptr<const FullRefTruss> fullRefTruss(std::shared_ptr<const PatchTruss> ref = fixtureVoiceTruss(),
                                                 SynthPathMap<FullRefTruss::Iso> isos = {}) {
  if (isos.empty()) isos = {{{sp::part, i(0)}, isoTo({bank}, {algo})}, {{sp::part, i(1)}, isoTo({extra}, {feedback})}};
  FullRefTruss::AnyTrussMap parts{{{perf}, ref}, {{sp::part, i(0)}, fixtureVoiceTruss()}, {{sp::part, i(1)}, fixtureVoiceTruss()}};
  return std::make_shared<const FullRefTruss>(
      "perf", parts,
      FullRefTruss::FixedOptions{.refPath = {perf}, .isos = std::move(isos), .fromMidi = FromMidiFn<FullRefTruss::Body>::const_({}),
                                 .toMidi = FullRefTruss::defaultToMidi(parts)});
}

/// A performance voice at [perf] and one part voice, stored as two voice messages told apart
/// by their channel nibble (0 the performance, 1 the part); any other message is no part.
std::shared_ptr<const FullRefTruss> sortedFullRefTruss() {
  static const auto truss = [] {
    FullRefTruss::AnyTrussMap parts{{{perf}, fixtureVoiceTruss()}, {{sp::part, i(0)}, fixtureVoiceTruss()}};
    auto toMidi = ToMidiFn<FullRefTruss::Body>::b([](const FullRefTruss::Body& body) {
      MidiMessages out;
      std::uint8_t channel = 0;
      for (const SynthPath& path : {SynthPath{perf}, SynthPath{sp::part, i(0)}}) {
        if (const auto it = body.find(path); it != body.end()) {
          Bytes message = fixtureVoiceTruss()->fileData(*it->second.get<Bytes>());
          message[2] = channel;
          out.push_back(MidiMessage::sysex(message));
        }
        ++channel;
      }
      return out;
    });
    return std::make_shared<const FullRefTruss>(
        "sorted-perf", parts,
        FullRefTruss::SortedOptions{.refPath = {perf},
                                    .toMidi = std::move(toMidi),
                                    .pathForData = [](const Bytes& b) -> std::optional<SynthPath> {
                                      if (b.size() != 163) return std::nullopt;
                                      if (b[2] == 0) return SynthPath{perf};
                                      if (b[2] == 1) return SynthPath{sp::part, i(0)};
                                      return std::nullopt;
                                    }});
  }();
  return truss;
}

void expectPartError(const std::function<void()>& f, MultiPartError::Kind kind) {
  try {
    f();
    ADD_FAILURE() << "no failure";
  } catch (const MultiPartError& e) {
    EXPECT_EQ(e.kind(), kind);
    EXPECT_STREQ(e.what(), "");
  }
}

}  // namespace

TEST(MultiZevudedov, ReadingParts) {
  MultiZevudedov backup(backupTruss(), backupBody());
  EXPECT_EQ(backup.name(), "Backup");
  EXPECT_EQ(backup.count(), 4);

  const std::vector<std::pair<SynthPath, std::string>> names = {
      {{voice}, "SOLO"}, {{bank}, "Untitled"}, {{channel}, "Patch"}, {{tone}, "Tone"}};
  for (const auto& [path, name] : names) {
    const auto object = backup.getZevudedov(path);
    ASSERT_NE(object, nullptr) << path.stringPath();
    EXPECT_EQ(object->name(), name) << path.stringPath();
  }
  EXPECT_EQ(std::dynamic_pointer_cast<AnySysexPatch>(backup.getZevudedov({channel}))->value({channel}), 4);
  EXPECT_EQ(std::dynamic_pointer_cast<AnySysexPatchBank>(backup.getZevudedov({bank}))->patch(7)->name(), "V7");

  // By position: as built, without default names.
  EXPECT_EQ(backup.part(0)->name(), "SOLO");
  EXPECT_EQ(backup.part(1)->name(), "Untitled");
  EXPECT_EQ(backup.part(2)->name(), "");
  EXPECT_EQ(backup.part(3)->name(), "");
  EXPECT_EQ(backup.part(-1), nullptr);
  EXPECT_EQ(backup.part(4), nullptr);

  // Slot names of bank parts only.
  EXPECT_EQ(backup.name(SynthPath{bank}, 2), "V2");
  EXPECT_EQ(backup.name(SynthPath{bank}, 32), std::nullopt);
  EXPECT_EQ(backup.name(SynthPath{voice}, 0), std::nullopt);
  EXPECT_EQ(backup.name(SynthPath{extra}, 0), std::nullopt);

  // A listed part the object lacks fails (never null), as does a path of no part.
  Body partial = backupBody();
  partial.erase({tone});
  partial.erase({bank});
  const MultiZevudedov lacking(backupTruss(), partial, "Partial");
  EXPECT_EQ(lacking.name(), "Partial");
  EXPECT_EQ(lacking.count(), 2);
  expectPartError([&] { lacking.getZevudedov({tone}); }, MultiPartError::Kind::missingBody);
  expectPartError([&] { lacking.getZevudedov({extra}); }, MultiPartError::Kind::noSuchPart);
  EXPECT_EQ(lacking.part(3), nullptr);
  EXPECT_EQ(lacking.name(SynthPath{bank}, 2), std::nullopt);
}

TEST(MultiZevudedov, StoringParts) {
  MultiZevudedov backup(backupTruss(), backupBody());
  const Body before = backup.body();

  // Another body kind: refused, nothing changes.
  const auto settings = createPatch(settingsTruss(), std::nullopt);
  expectPartError([&] { backup.setZevudedov(settings, {voice}); }, MultiPartError::Kind::wrongBodyKind);
  expectPartError([&] { backup.setZevudedov(createPatch(fixtureVoiceTruss()), {extra}); }, MultiPartError::Kind::noSuchPart);
  EXPECT_EQ(backup.body(), before);

  // A matching one replaces the body; its name is not stored.
  const auto tone = createPatch(smallTruss("tone", false, "Tone"), SysexBodyData::Single(Bytes{0, 0, 0, 0, 9}), "Mine");
  ASSERT_EQ(tone->name(), "Mine");
  backup.setZevudedov(tone, {sp::tone});
  EXPECT_EQ(backup.body().at({sp::tone}), tone->anyBodyData());
  EXPECT_EQ(backup.getZevudedov({sp::tone})->name(), "Tone");
  EXPECT_EQ(backup.body().at({voice}), before.at({voice}));

  // A part the object lacked is added.
  Body partial = backupBody();
  partial.erase({channel});
  MultiZevudedov lacking(backupTruss(), partial);
  lacking.setZevudedov(createPatch(settingsTruss()), {channel});
  EXPECT_EQ(lacking.count(), 4);

  // Copies are values.
  const auto cloned = backup.clone();
  cloned->setZevudedov(createPatch(fixtureVoiceTruss(), std::nullopt, "CLONE"), {voice});
  cloned->setName("Clone");
  EXPECT_EQ(backup.getZevudedov({voice})->name(), "SOLO");
  EXPECT_EQ(backup.name(), "Backup");
  EXPECT_EQ(cloned->getZevudedov({voice})->name(), "CLONE");
  EXPECT_EQ(clone(static_cast<const AnyZevudedov&>(*cloned))->name(), "Clone");
}

TEST(MultiZevudedov, FullReferenceBodiesFromABackup) {
  const MultiZevudedov backup(backupTruss(), backupBody());
  const auto refTruss = fullRefTruss();
  const auto slots = *voiceBank().get<SysexBodyData::Bank>();

  // Slot 3 of [bank] is the performance: its algorithm (4) picks [part, 0]; [extra], the bank of
  // [part, 1], is not in the backup.
  const auto body = backup.fullRefBodyData(MemSlot{{bank}, 3}, *refTruss);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(*body, (Body{{{perf}, slots[3]}, {{sp::part, i(0)}, slots[4]}}));
  const auto last = backup.fullRefBodyData(MemSlot{{bank}, 31}, *refTruss);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->at({sp::part, i(0)}), slots[0]);

  // Slots that are no readable bank slot.
  for (const auto& slot : {MemSlot{{bank}, 32}, MemSlot{{bank}, -1}, MemSlot{{voice}, 0}, MemSlot{{extra}, 0}}) {
    EXPECT_EQ(backup.fullRefBodyData(slot, *refTruss), std::nullopt) << slot.path.stringPath() << " " << slot.location;
  }
  Body noBank = backupBody();
  noBank.erase({bank});
  EXPECT_EQ(MultiZevudedov(backupTruss(), noBank).fullRefBodyData(MemSlot{{bank}, 3}, *refTruss), std::nullopt);

  // A slot past the bank's bodies and an iso that refers to nothing add nothing.
  const auto outside = fullRefTruss(fixtureVoiceTruss(), {{{sp::part, i(0)}, FullRefTruss::Iso{.memSlot = [](const SynthPathInts&, const MemSlot&) {
                                                                                          return std::optional<MemSlot>(MemSlot{{bank}, 32});
                                                                                        }}},
                                                          {{sp::part, i(1)}, FullRefTruss::Iso{.memSlot = [](const SynthPathInts&, const MemSlot&) {
                                                                                          return std::optional<MemSlot>();
                                                                                        }}}});
  EXPECT_EQ(backup.fullRefBodyData(MemSlot{{bank}, 3}, *outside), (Body{{{perf}, slots[3]}}));

  // A part at the reference path wins over the reference; the caller's slot reaches the iso.
  const auto over = fullRefTruss(fixtureVoiceTruss(), {{{perf}, FullRefTruss::Iso{.memSlot = [](const SynthPathInts&, const MemSlot& m) {
                                                                                   return std::optional<MemSlot>(MemSlot{m.path, m.location + 10});
                                                                                 }}}});
  EXPECT_EQ(backup.fullRefBodyData(MemSlot{{bank}, 3}, *over), (Body{{{perf}, slots[13]}}));

  // An iso's failure reaches the caller.
  const auto failing = fullRefTruss(fixtureVoiceTruss(), {{{sp::part, i(0)}, FullRefTruss::Iso{.memSlot = [](const SynthPathInts&, const MemSlot&)
                                                                                                        -> std::optional<MemSlot> {
                                                                                          throw APIError::error("no such slot");
                                                                                        }}}});
  EXPECT_THROW(backup.fullRefBodyData(MemSlot{{bank}, 3}, *failing), APIError);
}

TEST(MultiZevudedov, SlotsAFullReferenceObjectRefersTo) {
  const auto truss = fullRefTruss();
  const auto object = createMultiSysex(truss);
  EXPECT_EQ(object->name(), "Full Ref");

  // The reference voice's algorithm and feedback name the slots.
  MultiZevudedov ref(truss, {{{perf}, SysexBodyData::single(slotVoice(10))}});
  const auto refs = ref.refMap();
  ASSERT_TRUE(refs.has_value());
  EXPECT_EQ(*refs, (std::vector<MultiZevudedov::Ref>{{MemSlot{{bank}, 11}, {sp::part, i(0)}}, {MemSlot{{extra}, 2}, {sp::part, i(1)}}}));

  // Without a reference body there is nothing to tell.
  EXPECT_EQ(MultiZevudedov(truss, {{{sp::part, i(0)}, SysexBodyData::single(slotVoice(1))}}).refMap(), std::nullopt);
  // Nor for a backup.
  EXPECT_EQ(MultiZevudedov(backupTruss(), backupBody()).refMap(), std::nullopt);

  // A reference that is a settings object cannot be read.
  const auto jsonRef = fullRefTruss(settingsTruss(), {{{sp::part, i(0)}, isoTo({bank}, {channel})}});
  try {
    MultiZevudedov(jsonRef, {{{perf}, SysexBodyData::json({{"channel", 3}})}}).refMap();
    FAIL() << "read a settings reference";
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.kind(), SysexTrussError::Kind::incorrectSysexType);
    EXPECT_EQ(e.msg(), "NuFullRef bad truss.");
  }
}

// A file that holds no reference part, or anything but its parts' own data, is no such object:
// the check every opening asks refuses it, and an object made of it all the same fails to open,
// where before it opened as an empty object that a save would write over the file with nothing.
TEST(MultiZevudedov, AFullReferenceFileWithoutItsReferencePartDoesNotOpen) {
  const auto truss = sortedFullRefTruss();
  const Body whole{{{perf}, SysexBodyData::single(slotVoice(1))}, {{sp::part, i(0)}, SysexBodyData::single(slotVoice(2))}};
  const Bytes file = truss->fileData(SysexBodyData::multiSysex(whole));
  ASSERT_EQ(file.size(), 326u);
  const auto opened = createMultiSysex(truss, file);
  EXPECT_EQ(opened->anyBodyData(), SysexBodyData::multiSysex(whole));
  EXPECT_NO_THROW(requireReferencePart(*opened));
  EXPECT_TRUE(truss->isValidFileData(file));

  const Bytes unrelated = fixtureVoiceBankTruss()->fileData(voiceBank());
  const Bytes partOnly(file.begin() + 163, file.end());
  for (const Bytes& bytes : {unrelated, partOnly, Bytes{}}) {
    EXPECT_FALSE(truss->isValidFileData(bytes));
    try {
      requireReferencePart(*createZevudedov(truss, std::optional<Bytes>(bytes)));
      ADD_FAILURE() << bytes.size() << " bytes opened";
    } catch (const SysexTrussError& e) {
      EXPECT_EQ(e.kind(), SysexTrussError::Kind::incorrectSysexType);
      EXPECT_EQ(e.msg(), "No /perf in the data of sorted-perf");
    }
  }
  // Other objects, and a backup without some of its parts, are not concerned.
  EXPECT_NO_THROW(requireReferencePart(MultiZevudedov(backupTruss(), {})));
  EXPECT_NO_THROW(requireReferencePart(*createPatch(fixtureVoiceTruss())));
}

}  // namespace MultiZevudedovTests
