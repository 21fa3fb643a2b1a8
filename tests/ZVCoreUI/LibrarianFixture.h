/*
 * Builds a small synthesizer description out of linked trusses and runs it as a live module on a
 * fake MIDI service and a virtual clock. The performance truss is the base of both the performance
 * bank and the full-reference truss, and librarianModuleTruss() gathers these with the voice,
 * settings and backup trusses under one set of paths. LibrarianModuleFixture then creates the
 * module from that description. The bank and part paths are the links between the pieces:
 * references, backup entries, editor entries and menu items have to use the same ones. Tests reach
 * the result through the fixture's editor, module and clock.
 */
#pragma once

// A running module with everything the librarian views show: a voice, a performance of four
// parts that refer to voice slots, two voice banks (64 and 32 slots), a bank of performances,
// a backup of the banks and the settings, and the full-reference object of the performance.

#include <chrono>
#include <memory>
#include <string>

#include "Fixtures/TempHome.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/EditorStateFixture.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/StoredObjectFixture.h"

namespace zv::testing {

/// F0 7D 02 <18 bytes> F7: part k's bank in byte 2k (0 bank A, 1 bank B), its slot in byte
/// 2k + 1, the name in bytes 8-17.
inline std::shared_ptr<const SinglePatchTruss> librarianPerfTruss() {
  using T = ByteTransform;
  // The lambda runs on the first call only; later calls return the same object, so the performance
  // bank, the full reference and the module all refer to one truss.
  static const auto truss = [] {
    Parms parms;
    for (int k = 0; k < 4; ++k) {
      // Each part takes two neighbouring bytes: part 2 has its bank in byte 4 and its slot in byte
      // 5. Four parts fill bytes 0-7, so a fifth would run into the name at byte 8.
      parms.push_back(Parm::make(std::nullopt, {sp::part, sp::i(k), sp::bank}, 2 * k, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(1)));
      parms.push_back(
          Parm::make(std::nullopt, {sp::part, sp::i(k), sp::number}, 2 * k + 1, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(127)));
    }
    // The two directions mirror each other: reading skips the 3 header bytes and keeps 18, writing
    // puts the header back and adds F7, for a message of 22 bytes. A change in body length has to
    // be made in both, and the name range ends before byte 18.
    return std::make_shared<const SinglePatchTruss>(
        "librarian-perf", parms,
        SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::bt(T::bytes(3, 18)),
                                .toMidi = ToMidiFn<Bytes>::bt(T::const_({0xF0, 0x7D, 0x02}) + T::ident() + T::const_({0xF7})),
                                .name = NamePackIso::basic({8, 18})});
  }();
  return truss;
}

// These paths serve as keys in the full reference, the backup, the editor and the menu sections;
// use the constants so that all of them keep pointing at the same bank.
inline const SynthPath librarianBankA{sp::bank, sp::i(0)};
inline const SynthPath librarianBankB{sp::bank, sp::i(1)};
inline const SynthPath librarianPerfBank{sp::bank, sp::perf};

// Built on the same voice truss as the performance's parts, so a slot of this bank and a part hold
// the same kind of patch.
inline std::shared_ptr<const SingleBankTruss> librarianBankATruss() {
  static const auto truss = perMessageBank(fixtureVoiceTruss(), 64);
  return truss;
}

inline std::shared_ptr<const SingleBankTruss> librarianPerfBankTruss() {
  static const auto truss = perMessageBank(librarianPerfTruss(), 8);
  return truss;
}

// k counts from 0. The performance's own bank and number parameters lie under the same prefix,
// which is how a part's voice and its reference share an index.
inline SynthPath librarianPart(int k) { return {sp::part, sp::i(k)}; }

/// The performance at [perf] with its four voices at [part, k].
inline std::shared_ptr<const FullRefTruss> librarianFullRefTruss() {
  static const auto truss = [] {
    FullRefTruss::AnyTrussMap parts{{{sp::perf}, librarianPerfTruss()}};
    SynthPathMap<FullRefTruss::Iso> isos;
    // Every object starts with all its parts, as one read from an instrument would.
    FullRefTruss::Body initial{{{sp::perf}, createPatch(librarianPerfTruss())->anyBodyData()}};
    // The initial body, the truss list and the references are filled under the same path in each
    // pass, so no part can end up with one and lack another.
    for (int k = 0; k < 4; ++k) {
      initial.insert_or_assign(librarianPart(k), createPatch(fixtureVoiceTruss())->anyBodyData());
      parts.push_back({librarianPart(k), fixtureVoiceTruss()});
      // The bank parameter's value picks from the list of banks, so the order matters: bank value
      // 1 with number 5 refers to slot value 5 of librarianBankB. Swapping the two banks would
      // redirect every stored reference.
      isos.insert_or_assign(librarianPart(k), FullRefTruss::Iso::basic({sp::part, sp::i(k), sp::bank}, {sp::part, sp::i(k), sp::number},
                                                                        {librarianBankA, librarianBankB}));
    }
    // Has to come after the loop, since defaultToMidi is given the finished list: the performance
    // and its four voices. The fromMidi function is constant, so the result is the initial body
    // whatever message comes in.
    return std::make_shared<const FullRefTruss>(
        "librarian-fullref", parts,
        FullRefTruss::FixedOptions{.refPath = {sp::perf},
                                   .isos = isos,
                                   .sections = FullRefTruss::defaultPerfSections(4, {sp::perf}),
                                   .fromMidi = FromMidiFn<FullRefTruss::Body>::const_(initial),
                                   .toMidi = FullRefTruss::defaultToMidi(parts)});
  }();
  return truss;
}

/// The settings, bank A (64 voices), bank B (32 voices) and the performance bank.
inline std::shared_ptr<const BackupTruss> librarianBackupTruss() {
  // Both MIDI conversions are constant and empty, so a backup's contents cannot be carried through
  // MIDI here; the map only states which objects belong to a backup.
  static const auto truss = std::make_shared<const BackupTruss>(
      "librarian-backup",
      BackupTruss::AnyTrussMap{{{sp::global}, strictSettingsTruss()},
                               {librarianBankA, librarianBankATruss()},
                               {librarianBankB, fixtureVoiceBankTruss()},
                               {librarianPerfBank, librarianPerfBankTruss()}},
      FromMidiFn<BackupTruss::Body>::const_({}), ToMidiFn<BackupTruss::Body>::const_({}));
  return truss;
}

/// The four part kinds the performance offers to browse.
inline const std::shared_ptr<const SinglePatchTruss>& librarianSmallPart() {
  // The reference stays valid because the static lives until the program ends. This truss is used
  // in patchParts only and has no entry of its own in the editor's truss list.
  static const auto truss = smallTruss("small-part", true);
  return truss;
}

// Unlike the trusses it is made of, the module truss is not kept: each call builds a new editor
// truss, so changes to one do not reach another fixture.
inline std::shared_ptr<const BasicModuleTruss> librarianModuleTruss() {
  const SynthPath voice{sp::patch}, perf{sp::perf}, global{sp::global}, backup{sp::backup}, fullRef{sp::extra};
  TrussList trusses{{voice, fixtureVoiceTruss()},
                    {perf, librarianPerfTruss()},
                    {global, strictSettingsTruss()},
                    {librarianBankA, librarianBankATruss()},
                    {librarianBankB, fixtureVoiceBankTruss()},
                    {librarianPerfBank, librarianPerfBankTruss()},
                    {backup, librarianBackupTruss()},
                    {fullRef, librarianFullRefTruss()}};
  // The parts need entries of their own besides the performance, because the full reference and
  // the "Parts" section address them by these paths.
  for (int k = 0; k < 4; ++k) trusses.push_back({librarianPart(k), fixtureVoiceTruss()});
  auto editor = std::make_shared<BasicEditorTruss>("librarian-module", trusses);
  editor->compositeSendWaitInterval() = 10;
  // Locations count from 0 and labels from 1, so bank A runs from "A1" to "A64". Only this bank
  // gets a label function here.
  editor->slotTransforms().insert_or_assign(librarianBankA, MemSlot::Transform::user([](int location) { return "A" + std::to_string(location + 1); }));
  // The path of the performance appears four times, each with a different part truss, so a lookup
  // by path alone can match several entries. The last argument is the number of parts: 4 for the
  // performance, 1 for the voice.
  editor->patchParts() = {{perf, PatchPartTransform::basic(fixtureVoiceTruss(), {sp::part}, 4)},
                          {voice, PatchPartTransform::basic(strictSettingsTruss(), {sp::part}, 1)},
                          {perf, PatchPartTransform::basic(fixturePackedVoiceTruss(), {sp::part}, 4)},
                          {perf, PatchPartTransform::basic(strictSettingsTruss(), {sp::part}, 4)},
                          {perf, PatchPartTransform::basic(librarianSmallPart(), {sp::part}, 4)}};
  using Item = ModuleTrussSection::Item;
  const auto page = PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {});
  std::vector<Item> parts;
  // Titles count from 1 and paths from 0: "Part 1" opens [part, 0]. All parts share one page with
  // an empty description.
  for (int k = 0; k < 4; ++k) parts.push_back(Item::voice("Part " + std::to_string(k + 1), librarianPart(k), page));
  return std::make_shared<BasicModuleTruss>(
      editor, Manufacturer::Case::omberly, "L/M", "lm",
      BasicModuleTrussOptions{.sections = {ModuleTrussSection::first({Item::voice("Voice", voice, page), Item::perf("Performance", perf, page),
                                                                      Item::fullRef("Full Perf", fullRef)}),
                                           ModuleTrussSection::basic("Parts", parts),
                                           ModuleTrussSection::banks({Item::bank("Bank A", librarianBankA), Item::bank("Bank B", librarianBankB),
                                                                      Item::bank("Perf Bank", librarianPerfBank)}),
                                           ModuleTrussSection::backup()}});
}

// The order of the members is part of the design: they are built from top to bottom. The temporary
// home comes before the preferences ask for their default folder, the clock before the executors
// taken from it, and the preferences before the patch manager that uses their output.
struct LibrarianModuleFixture {
  TempHome home;
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  Executor& io = clock.executor("io");
  Executor& cmd = clock.executor(RxMidiCommunicator::queueName);
  FakeMidiService fake;
  std::unique_ptr<ZVPrefsManager> prefs =
      std::make_unique<ZVPrefsManager>(ZVPrefsManager::Options{.folder = ZVPrefsManager::defaultFolder(), .main = main, .io = io});
  std::unique_ptr<PatchManager> patchManager = std::make_unique<PatchManager>(PatchManager::Options{.prefs = prefs->output()});
  std::unique_ptr<ZVMidiEngine> engine =
      std::make_unique<ZVMidiEngine>(fake, clock.executor("ZVMidiEngine.actions"), clock.executor("timer"));
  std::shared_ptr<SynthModule> module;

  // The module is created in the body, once everything it is handed by reference exists. Advancing
  // by zero seconds leaves the virtual time unchanged while letting work already due run, so a
  // test starts after it.
  LibrarianModuleFixture() {
    module = SynthModule::create(
        "6B1E2C3D-4F50-4A61-8B72-9C83D4E5F607", librarianModuleTruss(),
        {.midiEngine = *engine, .patchManager = *patchManager, .mainExecutor = main, .ioExecutor = io, .commandExecutor = &cmd});
    clock.advanceBy(std::chrono::seconds(0));
  }
  // Lets go of the module before the engine it was given by reference. The reset drops only the
  // fixture's own share, so a test that copied the pointer must release its copy before the
  // fixture ends.
  ~LibrarianModuleFixture() {
    module.reset();
    engine.reset();
  }
  // Valid only while the fixture holds its module; there is no null check.
  SynthEditor& editor() { return *module->synthEditor(); }
};

}  // namespace zv::testing
