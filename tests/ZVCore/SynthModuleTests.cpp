// A running module over the real engine and a fake MIDI system on virtual time: its folders,
// its connections as ports come and go, and controller moves turned into edits by its maps.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Fixtures/TempHome.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/EditorStateFixture.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Modules/MidiMapSetupDocument.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/SynthModule.h"

// Names of this file stay its own where test files are compiled together.
namespace SynthModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;
using zv::testing::Recorder;
using Item = ModuleTrussSection::Item;
using VoiceFn = MidiTransformFn<SinglePatchTruss>;
using Encoding = MidiMap::Input::Encoding;
namespace fs = std::filesystem;

namespace {

const SynthPath globalPath{global};
const SynthPath patchPath{patch};
const SynthPath bankPath{bank};
// The voice parameter that most of the tests edit. Its value goes up to 99, which the clamping
// test relies on.
const SynthPath level0{op, i(0), level};
// One UUID in upper and one in lower case, as a module accepts both.
const std::string uuidA = "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13";
const std::string uuidB = "6a1d2c3b-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
// Identifiers by which a module finds its ports. They stay the same when a port is plugged in
// again, whereas the fake system's Ref for it changes.
constexpr std::int32_t synthId = 22;
constexpr std::int32_t keysId = 11;

/// A parameter message: F0 43 10 <byte high> <byte low> <value> F7.
VoiceFn::Param paramMessages() {
  // The parameter number is split into two 7-bit halves, as sysex data bytes stay below 0x80.
  // level0 has b = 16, so the halves are 0x00 and 0x10, and the value 50 gives F0 43 10 00 10 32
  // F7. Without a parameter or its number there is no message. The value is not masked, so it has
  // to be within range already.
  return {[](const AnySynthEditor&, const Bytes&, const SynthPath&, const Parm* parm, int value) -> TimedMessages {
    if (!parm || !parm->b) return std::nullopt;
    const int b = *parm->b;
    return TimedMessages::value_type{{MidiMessage::sysex({0xF0, 0x43, 0x10, static_cast<std::uint8_t>(b >> 7),
                                                          static_cast<std::uint8_t>(b & 0x7F), static_cast<std::uint8_t>(value), 0xF7}),
                                      0}};
  }};
}

VoiceFn::Whole wholeVoice() {
  // Sends the whole voice as the same bytes its file would hold, in one message.
  return {[](const AnySynthEditor&, const Bytes& body) -> TimedMessages {
    return TimedMessages::value_type{{MidiMessage::sysex(fixtureVoiceTruss()->fileData(SysexBodyData::single(body))), 0}};
  }};
}

/// Maker omberly, model "A/B": [global] settings, a voice at [patch] that sends parameter
/// messages, and a bank of voices at [bank], shown twice in the sidebar.
std::shared_ptr<const BasicModuleTruss> fixtureModuleTruss(std::vector<ModuleCommandEffect> effects = {}) {
  // The module has three paths but a transform for [patch] alone, so the bytes the tests expect on
  // the wire come from voice edits or from messages sent directly.
  auto editor = std::make_shared<BasicEditorTruss>("fixture-module", TrussList{{globalPath, zv::testing::strictSettingsTruss()},
                                                                              {patchPath, fixtureVoiceTruss()},
                                                                              {bankPath, fixtureVoiceBankTruss()}});
  editor->midiOuts() = {{patchPath, MidiTransform::single(30, VoiceFn::patch(100, paramMessages(), wholeVoice()))}};
  const auto page = PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {});
  // The slash in the model name is there to test folder names, and the second item for the same
  // bank tests how titles and bank lists treat a repeated path.
  auto truss = std::make_shared<BasicModuleTruss>(
      editor, Manufacturer::Case::omberly, "A/B", "ab",
      BasicModuleTrussOptions{.sections = {ModuleTrussSection::first({Item::channel("Channel", "Global"), Item::voice("Voice", patchPath, page)}),
                                           ModuleTrussSection::banks({Item::bank("Voice Bank", bankPath), Item::bank("Bank Again", bankPath)}),
                                           ModuleTrussSection::backup()},
                              .dirMap = SynthPathMap<std::string>{{bankPath, "Voice Bank"}}});
  // The effects are set while the truss can still be changed, as callers get it as const.
  truss->commandEffects() = std::move(effects);
  return truss;
}

// Members are built from top to bottom, and later ones take earlier ones: the preferences need the
// executors, the patch manager the preferences, and the engine the fake system and the clock. Time
// moves only through advanceBy, so what has been posted waits until a test lets it run.
struct SynthModuleFixture : ::testing::Test {
  zv::testing::TempHome home;
  VirtualScheduler clock;
  Executor& main = clock.executor("main");
  Executor& io = clock.executor("io");
  Executor& cmd = clock.executor(RxMidiCommunicator::queueName);
  FakeMidiService fake;
  std::unique_ptr<ZVPrefsManager> prefs =
      std::make_unique<ZVPrefsManager>(ZVPrefsManager::Options{.folder = ZVPrefsManager::defaultFolder(), .main = main, .io = io});
  std::unique_ptr<PatchManager> patchManager = std::make_unique<PatchManager>(PatchManager::Options{.prefs = prefs->output()});
  MidiService::Ref synth = fake.addDestination("Synth", synthId);
  MidiService::Ref keys = fake.addSource("Keys", keysId);
  std::unique_ptr<ZVMidiEngine> engine =
      std::make_unique<ZVMidiEngine>(fake, clock.executor("ZVMidiEngine.actions"), clock.executor("timer"));
  std::vector<std::shared_ptr<SynthModule>> modules;

  // The modules were given the engine by reference, so they go first. The engine in turn was given
  // the fake system and executors of the clock, and goes while those still exist.
  ~SynthModuleFixture() override {
    modules.clear();
    engine.reset();
  }

  SynthModule::Services services() { return {.midiEngine = *engine, .patchManager = *patchManager, .mainExecutor = main, .ioExecutor = io, .commandExecutor = &cmd}; }

  /// A module whose editor has loaded, with its ports set as the module manager sets them.
  SynthModule& make(const std::string& uuid = uuidA, std::optional<std::int32_t> midiOut = synthId,
                    std::shared_ptr<const BasicModuleTruss> truss = fixtureModuleTruss()) {
    modules.push_back(SynthModule::create(uuid, std::move(truss), services()));
    // The reference is to the module itself and not to the slot in the vector, so it stays valid
    // when a later make lets the vector grow.
    auto& m = *modules.back();
    // Setting the port only asks for the connection. The step of the clock after it lets the
    // editor load and the connection be made, so the caller gets a module that is ready.
    m.setMidiOut(midiOut);
    clock.advanceBy(0s);
    return m;
  }

  // Needs a storage root: with none set there is nothing to dereference.
  fs::path root() const { return *patchManager->baseURL(); }

  /// The bytes of every packet the fake system sent to a destination since `from`.
  std::vector<Bytes> sentTo(MidiService::Ref destination, std::size_t from = 0) const {
    // from counts the packets to all destinations together, so a mark has to be taken from the
    // full list and not from an earlier result of this function.
    std::vector<Bytes> out;
    const auto packets = fake.sentPackets();
    for (std::size_t k = from; k < packets.size(); ++k) {
      if (packets[k].destination == destination) out.push_back(packets[k].bytes);
    }
    return out;
  }

  /// Sends one message through the module's editor and lets it leave.
  void ping(SynthModule& m, std::uint8_t tag) {
    // The tag makes each message recognisable on the wire. For it to be sent the editor has to be
    // past its start, so tests advance the clock by a second beforehand.
    m.synthEditor()->handleMidiCommand(patchPath, RxMidi::Command::sendMsg(MidiMessage::sysex({0xF0, 0x7D, tag, 0xF7})));
    clock.advanceBy(100ms);
  }
  static Bytes pinged(std::uint8_t tag) { return {0xF0, 0x7D, tag, 0xF7}; }
};

// The pointers lead into the recorder's own elements, so they are to be read before it is cleared.
std::vector<const EditorCommand::ChangePatch*> changesOf(const Recorder<EditorCommand>& commands) {
  std::vector<const EditorCommand::ChangePatch*> out;
  for (const auto& [at, command] : commands.elements()) {
    if (const auto* c = command.get<EditorCommand::ChangePatch>()) out.push_back(c);
  }
  return out;
}

}  // namespace

// ---- Folders and the sidebar ----

TEST_F(SynthModuleFixture, KeepsItsFilesBelowItsModelFolder) {
  // No output port is needed here, since these tests look only at folders.
  auto& a = make(uuidA, std::nullopt);
  auto& b = make(uuidB, std::nullopt);
  // The slash of "A/B" would open another folder level, so it is replaced by a hyphen in the path,
  // while makerModelName keeps it.
  const fs::path model = root() / "Modules" / "Omberly A-B";
  EXPECT_EQ(a.localPath(), "Modules/Omberly A-B");
  EXPECT_EQ(a.makerModelName(), "Omberly A/B");
  EXPECT_EQ(baseURL(a.truss(), *patchManager), model);
  EXPECT_EQ(a.instanceFolderURL(), model / "Temp" / uuidA);
  EXPECT_EQ(b.instanceFolderURL(), model / "Temp" / uuidB);
  EXPECT_TRUE(fs::is_directory(a.instanceFolderURL()));

  // Both modules give the same places for their patches: these belong to the model, and the Temp
  // folder alone is separate for each uuid. "Voice Bank" from dirMap becomes the folder "Voice
  // Banks".
  for (auto* m : {&a, &b}) {
    EXPECT_EQ(m->fileURL(bankPath), model / "Voice Banks");
    EXPECT_EQ(m->fileURL(globalPath), model / "Global");
    EXPECT_EQ(m->fileURL(*fixtureVoiceBankTruss()), model / "Voice Banks");
    EXPECT_EQ(m->fileURL(*zv::testing::fixturePackedVoiceTruss()), model / "Unknown") << "a kind the editor does not have";
  }

  // The editor's maps and state go to the instance folder.
  a.midiMapSetup(patchPath)->handle(MidiMapSetup::Action::setEnabled(true));
  // The file is there without any step of the clock, so the setup writes it while handling the
  // action. The second module's folder stays without one, although both modules share a model.
  EXPECT_TRUE(fs::exists(a.instanceFolderURL() / "midiMap.json"));
  EXPECT_FALSE(fs::exists(b.instanceFolderURL() / "midiMap.json"));
}

TEST_F(SynthModuleFixture, TitlesAndBanksFollowTheSidebar) {
  const auto truss = fixtureModuleTruss();
  // The first item with the path gives the title, so the bank is "Voice Bank" and not "Bank
  // Again".
  EXPECT_EQ(title(*truss, patchPath), "Voice");
  EXPECT_EQ(title(*truss, bankPath), "Voice Bank");
  EXPECT_EQ(title(*truss, SynthPath{backup}), std::nullopt) << "the backup section is passed over";
  EXPECT_EQ(title(*truss, SynthPath{perf}), std::nullopt);
  // The lookup goes from a kind of patch to the sidebar items whose bank holds it, in sidebar
  // order. Both items are listed although they lead to the same path.
  EXPECT_EQ(bankInfo(*truss, *fixtureVoiceTruss()),
            (std::vector<std::pair<SynthPath, std::string>>{{bankPath, "Voice Bank"}, {bankPath, "Bank Again"}}));
  // No bank holds settings, so the list is empty.
  EXPECT_TRUE(bankInfo(*truss, *zv::testing::strictSettingsTruss()).empty());
}

TEST_F(SynthModuleFixture, RefusesUUIDsThatAreNotUUIDsAndALibraryWithoutARoot) {
  // Near misses as well as plain paths: an empty text, a last group one digit short, a G where a
  // hexadecimal digit belongs, and a slash in place of the first hyphen.
  for (const std::string bad : {"../../x", "", "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F1", "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F1G",
                                "0F8C1A52/3B7E-4D2A-9C61-5E0B7A9D4F13", "../../../../../../../../../../../../../x"}) {
    try {
      (void)SynthModule::create(bad, fixtureModuleTruss(), services());
      ADD_FAILURE() << bad << " was taken";
    } catch (const ZVError& e) {
      EXPECT_EQ(e.msg(), "Invalid module UUID") << bad;
    }
  }
  // The uuid is checked before any folder is created, so a refused one leaves no trace on disk.
  EXPECT_FALSE(fs::exists(root() / "Modules")) << "nothing made for a refused uuid";

  // With iCloud chosen the patch manager has no base folder in this setup. That is asserted first,
  // since the error below would otherwise have another cause.
  prefs->handle(ZVPrefsManager::Action::setUseICloud(true));
  ASSERT_EQ(patchManager->baseURL(), std::nullopt);
  try {
    (void)SynthModule::create(uuidA, fixtureModuleTruss(), services());
    ADD_FAILURE() << "made without a storage root";
  } catch (const ZVError& e) {
    EXPECT_EQ(e.msg(), "No storage folder");
  }
}

// ---- MIDI ports ----

TEST_F(SynthModuleFixture, AModuleMadeWhileItsDestinationExistsGetsConnected) {
  auto& m = make();
  // The connection was made during make. It is checked for null before its state is asked for.
  ASSERT_NE(m.midiOutSubscription(), nullptr);
  EXPECT_TRUE(m.midiOutSubscription()->isActive());
  // The destination is given as the port's identifier and not as the fake system's Ref.
  EXPECT_EQ(m.sendChannelDestination(), synthId);
  clock.advanceBy(1s);  // the editor's transmit gate opens
  ping(m, 1);
  EXPECT_EQ(sentTo(synth), std::vector<Bytes>{pinged(1)});
}

TEST_F(SynthModuleFixture, APortUnpluggedAndPluggedInAgainReconnectsUnaided) {
  auto& m = make();
  m.setMidiIn(keysId);
  std::vector<MidiMessage> heard;
  // The handler belongs to the editor and is added once. It is not added again after the ports
  // return, so the second message shows that it outlives the input connection.
  m.synthEditor()->addMidiInHandler(Duration::zero(), [&heard](const MidiMessage& message) { heard.push_back(message); });
  clock.advanceBy(1s);
  (void)fake.receive(keys, {0xF0, 0x7D, 0x10, 0xF7});
  clock.advanceBy(10ms);
  EXPECT_EQ(heard.size(), 1u);

  fake.remove(synth);
  fake.remove(keys);
  clock.advanceBy(1s);  // the engine's rescan
  // The module lets go of its connection when the rescan no longer finds the port, but it keeps
  // the chosen identifier and can connect again later.
  EXPECT_EQ(m.midiOutSubscription(), nullptr);
  EXPECT_EQ(m.sendChannelDestination(), std::nullopt);
  // Sent with no destination, this message is dropped. It must not turn up when the port is back.
  ping(m, 2);
  EXPECT_TRUE(fake.sentPackets().empty());

  // New endpoints with the old names and identifiers but other Refs. No setter is called on the
  // module from here on.
  const auto synthAgain = fake.addDestination("Synth", synthId);
  const auto keysAgain = fake.addSource("Keys", keysId);
  clock.advanceBy(1s);
  ASSERT_NE(m.midiOutSubscription(), nullptr);
  EXPECT_EQ(m.sendChannelDestination(), synthId);
  ping(m, 3);
  // Message 3 alone: 2 was not stored for later.
  EXPECT_EQ(sentTo(synthAgain), std::vector<Bytes>{pinged(3)});
  (void)fake.receive(keysAgain, {0xF0, 0x7D, 0x11, 0xF7});
  clock.advanceBy(10ms);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].bytes(), (Bytes{0xF0, 0x7D, 0x11, 0xF7}));
}

// A MIDI server that stops and starts again: every module's ports come back by themselves, and
// what the modules sent while it was away never arrives.
TEST_F(SynthModuleFixture, TheMidiSystemGoneAndBackReconnectsEveryModuleUnaided) {
  // Pointers into the fixture's modules, which stay where they are because the vector holds shared
  // pointers.
  std::vector<SynthModule*> three{&make(uuidA), &make(uuidB), &make("3c1f0e2d-5b4a-4c3d-9e8f-7a6b5c4d3e2f")};
  for (auto* m : three) m->setMidiIn(keysId);
  clock.advanceBy(1s);

  fake.setSystemAvailable(false);
  clock.advanceBy(1s);
  for (auto* m : three) {
    EXPECT_EQ(m->midiOutSubscription(), nullptr);
    // Tag 1 marks what is sent while the system is away, so it would stand out among the tags 2 to
    // 4 used afterwards.
    ping(*m, 1);
  }
  clock.advanceBy(3s);
  fake.setSystemAvailable(true);
  clock.advanceBy(1s);
  const auto destinations = fake.destinations();
  // The system comes back with its one destination under a new Ref, so the messages have to be
  // looked for there and not at the old one.
  ASSERT_EQ(destinations.size(), 1u);
  const MidiService::Ref synthAgain = destinations[0];
  ASSERT_NE(synthAgain, synth);
  std::vector<Bytes> expected;
  for (std::uint8_t k = 0; k < 3; ++k) {
    ASSERT_NE(three[k]->midiOutSubscription(), nullptr) << "module " << int(k);
    EXPECT_EQ(three[k]->sendChannelDestination(), synthId);
    // Pinging the modules in turn, each with time to send, fixes the order on the wire as 2, 3, 4.
    ping(*three[k], static_cast<std::uint8_t>(2 + k));
    expected.push_back(pinged(static_cast<std::uint8_t>(2 + k)));
  }
  EXPECT_EQ(sentTo(synthAgain), expected) << "each module's next message, and nothing from the time away";
  // The count spans all destinations, so it also rules out a packet sent to the old endpoint.
  EXPECT_EQ(fake.sentPacketCount(), 3u);
  // Three modules listen to the same source, and the system still has that one source connected.
  EXPECT_EQ(fake.connectedSources(), (std::set<MidiService::Ref>{fake.sources().at(0)}));
}

TEST_F(SynthModuleFixture, APortThatGoesAndComesBackBetweenTwoScansIsConnectedAgain) {
  auto& m = make();
  m.setMidiIn(keysId);
  std::vector<MidiMessage> heard;
  m.synthEditor()->addMidiInHandler(Duration::zero(), [&heard](const MidiMessage& message) { heard.push_back(message); });
  clock.advanceBy(1s);

  // Out and back within one scan: new endpoints of the old identifiers.
  fake.remove(synth);
  // No time passes between the removal and the new endpoints, so a scan finds the same identifiers
  // as before. The change can be told by the endpoints themselves and not by a missing identifier.
  fake.remove(keys);
  const auto synthAgain = fake.addDestination("Synth", synthId);
  const auto keysAgain = fake.addSource("Keys", keysId);
  clock.advanceBy(1s);
  ASSERT_NE(m.midiOutSubscription(), nullptr);
  EXPECT_EQ(m.sendChannelDestination(), synthId);
  ping(m, 4);
  EXPECT_EQ(sentTo(synthAgain), std::vector<Bytes>{pinged(4)});
  (void)fake.receive(keysAgain, {0xF0, 0x7D, 0x12, 0xF7});
  clock.advanceBy(10ms);
  // One message was received and one is heard, so the input is connected to the new endpoint and
  // not doubled.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].bytes(), (Bytes{0xF0, 0x7D, 0x12, 0xF7}));
}

TEST_F(SynthModuleFixture, OnlyItsOwnEndpointsAndConnectionsMoveIt) {
  // Endpoints that no module uses. They are removed later to cause a change in the port lists that
  // should leave the module alone.
  const auto other = fake.addDestination("Other", 33);
  const auto otherSource = fake.addSource("Pads", 44);
  auto& a = make(uuidA);
  // Kept for comparison: an equal pointer later means that the connection was left alone and not
  // replaced by a similar one.
  const auto connection = a.midiOutSubscription();
  ASSERT_NE(connection, nullptr);

  // Another module connected to the same destination: its uuid is not this module's.
  auto& b = make(uuidB);
  EXPECT_NE(b.midiOutSubscription(), connection);
  EXPECT_EQ(a.midiOutSubscription(), connection);

  fake.remove(other);
  fake.remove(otherSource);
  clock.advanceBy(1s);
  EXPECT_EQ(a.midiOutSubscription(), connection);
  EXPECT_TRUE(connection->isActive());
  EXPECT_EQ(a.sendChannelDestination(), synthId);
  ping(a, 4);
  EXPECT_EQ(sentTo(synth), std::vector<Bytes>{pinged(4)}) << "once: b's connection carries only b's messages";
}

// An entry switched off and on again: its new instance runs while the old one still ends. Each
// keeps its own connection, and the old one's end takes nothing of what the new one sends.
TEST_F(SynthModuleFixture, TwoInstancesOfOneEntryKeepTheirOwnConnections) {
  auto& old = make(uuidA);
  const auto connection = old.midiOutSubscription();
  ASSERT_NE(connection, nullptr);
  // A second module with the same uuid, so the uuid alone cannot tell whose connection is whose.
  auto& fresh = make(uuidA);
  EXPECT_EQ(old.midiOutSubscription(), connection) << "the old instance took the new one's connection";
  EXPECT_NE(fresh.midiOutSubscription(), connection);

  // Queued by the new instance when the old one's end drops what the old one queued.
  for (std::uint8_t tag : {7, 8}) {
    // Both messages are queued with no time to leave, so they are still waiting when the old
    // instance ends.
    fresh.synthEditor()->handleMidiCommand(patchPath, RxMidi::Command::sendMsg(MidiMessage::sysex({0xF0, 0x7D, tag, 0xF7})));
  }
  clock.advanceBy(0s);
  old.endMidi();
  clock.advanceBy(200ms);
  ping(fresh, 9);
  // The packets are joined because the order of the bytes matters here and not how they are split.
  // 7, 8 and 9 all have to be there, in that order.
  Bytes wire;
  for (const auto& packet : sentTo(synth)) wire.insert(wire.end(), packet.begin(), packet.end());
  EXPECT_EQ(wire, (Bytes{0xF0, 0x7D, 7, 0xF7, 0xF0, 0x7D, 8, 0xF7, 0xF0, 0x7D, 9, 0xF7}));
}

TEST_F(SynthModuleFixture, SettingTheOutputAgainReconnectsAndNoneClearsItATurnLater) {
  auto& m = make();
  const auto first = m.midiOutSubscription();
  // Setting the same identifier again is not ignored: the old connection ends and a new one takes
  // its place, so a pointer kept from before becomes inactive.
  m.setMidiOut(synthId);
  clock.advanceBy(0s);
  EXPECT_FALSE(first->isActive());
  ASSERT_NE(m.midiOutSubscription(), first);
  EXPECT_TRUE(m.midiOutSubscription()->isActive());
  EXPECT_EQ(m.sendChannelDestination(), synthId);

  const auto second = m.midiOutSubscription();
  // Clearing the port also takes effect in a later turn. Until the clock moves, the destination
  // and the connection are those from before the call.
  m.setMidiOut(std::nullopt);
  EXPECT_EQ(m.sendChannelDestination(), synthId) << "not inside the setter";
  EXPECT_TRUE(second->isActive());
  clock.advanceBy(0s);
  EXPECT_EQ(m.sendChannelDestination(), std::nullopt);
  EXPECT_FALSE(second->isActive());
  clock.advanceBy(1s);
  ping(m, 5);
  EXPECT_TRUE(fake.sentPackets().empty());
}

TEST_F(SynthModuleFixture, AConnectionThatArrivesAfterTheOutputWasClearedIsEnded) {
  // Built without make, which would advance the clock and let the connection be made. Here both
  // setters have to come before the first turn.
  modules.push_back(SynthModule::create(uuidA, fixtureModuleTruss(), services()));
  auto& m = *modules.back();
  m.setMidiOut(synthId);
  m.setMidiOut(std::nullopt);  // before the connect request has gone out
  // Time enough for the connect request and its answer. The port was cleared last, so no
  // connection may remain, whatever arrives in between.
  clock.advanceBy(1s);
  EXPECT_EQ(m.midiOutSubscription(), nullptr);
  EXPECT_EQ(m.sendChannelDestination(), std::nullopt);
  ping(m, 6);
  EXPECT_TRUE(fake.sentPackets().empty());
}

// ---- MIDI maps ----

TEST_F(SynthModuleFixture, ControlEventsBecomeClampedEditsThroughEnabledSetupsOnly) {
  auto& m = make();
  clock.advanceBy(1s);
  auto patchSetup = m.midiMapSetup(patchPath);
  auto globalSetup = m.midiMapSetup(globalPath);
  ASSERT_NE(patchSetup, nullptr);
  ASSERT_NE(globalSetup, nullptr);
  EXPECT_EQ(m.midiMapSetup(bankPath), nullptr) << "banks have no maps";
  // The same control feeds both setups, so a single move shows which of them take part.
  const auto cc7 = MidiControl::cc(0, 7);
  // Maps the input 0 to 127 onto 0 to 99. The move used below has the value 64, and 64 * 99 / 127
  // = 49.9 is rounded to 50.
  patchSetup->handle(MidiMapSetup::Action::addMap({{cc7, Encoding::absCoarse, {0, 127}}, level0, {0, 99}}));
  globalSetup->handle(MidiMapSetup::Action::addMap({{cc7, Encoding::absCoarse, {0, 127}}, {level}, {0, 127}}));
  Recorder<EditorCommand> commands(m.synthEditor()->commands(), clock);
  const MidiControlEvent move{cc7, MidiControlEvent::Value::coarse(64)};

  m.handleControlMessage(move);
  EXPECT_EQ(commands.size(), 0u) << "both setups start disabled";
  EXPECT_FALSE(m.anyMidiMapEnabled());

  m.setMidiMapEnabled(true, patchPath);
  EXPECT_TRUE(m.isMidiMapEnabled(patchPath));
  EXPECT_TRUE(m.anyMidiMapEnabled());
  // A mark in the full packet list, so that what the editor may have sent at its start is not
  // counted as a result of the move.
  const auto before = fake.sentPackets().size();
  m.handleControlMessage(move);
  auto changes = changesOf(commands);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0]->path, patchPath);
  EXPECT_TRUE(changes[0]->transmit);
  const auto* params = changes[0]->change.get<PatchChange::ParamsChange>();
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->values, SynthPathInts(SynthPathMap<int>{{level0, 50}}));
  clock.advanceBy(100ms);
  EXPECT_EQ(m.synthEditor()->parameter(patchPath, level0), 50);
  // The transmitted edit reaches the wire as parameter 16 (0x00 0x10) with the value 50.
  EXPECT_EQ(sentTo(synth, before), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x00, 0x10, 50, 0xF7}})) << "sent to the instrument";

  // Skipping one setup's path still reaches the others.
  m.setMidiMapEnabled(true, globalPath);
  commands.clear();
  // The second argument names the path whose setup is passed over. Both are enabled now, so
  // without it two edits would come out.
  m.handleControlMessage(move, patchPath);
  changes = changesOf(commands);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0]->path, globalPath);

  // A map whose output range is wider than the parameter's stays within the parameter.
  patchSetup->handle(MidiMapSetup::Action::addMap({{cc7, Encoding::absCoarse, {0, 127}}, level0, {0, 200}}));
  commands.clear();
  // At the top of the input the wide map gives 200, which is held to the parameter's upper limit
  // of 99. The global setup is passed over to leave the voice's edit alone in the list.
  m.handleControlMessage({cc7, MidiControlEvent::Value::coarse(127)}, globalPath);
  changes = changesOf(commands);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0]->change.get<PatchChange::ParamsChange>()->values, SynthPathInts(SynthPathMap<int>{{level0, 99}}));
  clock.advanceBy(100ms);
  for (const auto& bytes : sentTo(synth, before)) {
    // Checks the bytes between the first and the last one, which are the F0 and F7 of the message.
    // An unclamped 200 would be 0xC8 and fail here. Writing k + 1 < size avoids subtracting from
    // an unsigned size.
    for (std::size_t k = 1; k + 1 < bytes.size(); ++k) EXPECT_LT(bytes[k], 0x80) << "inside sysex";
  }

  // A map to a path the patch does not describe edits nothing.
  patchSetup->handle(MidiMapSetup::Action::addMap({{cc7, Encoding::absCoarse, {0, 127}}, {op, i(9), level}, {0, 99}}));
  commands.clear();
  m.handleControlMessage(move, globalPath);
  // The new map adds no edit of its own, and it does not stop the other one from making its edit.
  EXPECT_EQ(changesOf(commands).size(), 1u) << "only [op, 0, level]";

  // Both setups are switched off in one call. Their maps remain, so the silence that follows comes
  // from the switch and not from missing maps.
  m.disableAllMidiMaps();
  EXPECT_FALSE(m.anyMidiMapEnabled());
  commands.clear();
  m.handleControlMessage(move);
  EXPECT_EQ(commands.size(), 0u) << "a disabled setup never edits";
}

TEST_F(SynthModuleFixture, MidiMapOutputTagsEachSetupsPairsWithItsPath) {
  auto& m = make();
  std::vector<SynthPath> paths;
  DisposeBag bag;
  // Subscribing delivers the current pair of each setup before the call returns, the global one
  // first, so no step of the clock is needed before the check.
  m.midiMapOutput().subscribe([&paths](const SynthModule::MidiMapOutput& o) { paths.push_back(o.path); }).disposed(bag);
  EXPECT_EQ(paths, (std::vector<SynthPath>{globalPath, patchPath})) << "each setup's current pair at once";
  m.setMidiMapEnabled(true, globalPath);
  EXPECT_EQ(paths.back(), globalPath);
}

// ---- Descriptions asking for windows, and errors ----

TEST_F(SynthModuleFixture, CommandEffectsAskForWindowsToBeRebuilt) {
  // The effect looks at a command and answers with what to do. An empty answer means nothing, as
  // for a change at another path.
  const auto effect = ModuleCommandEffect::make([](const EditorCommand& command) -> ModuleCommands {
    const auto* change = command.get<EditorCommand::ChangePatch>();
    if (!change || change->path != patchPath) return {};
    return {ModuleCommand::invalidateWindow(patchPath), ModuleCommand::invalidateWindow(bankPath)};
  });
  // The same effect is given twice to show that the list is run through in order and that equal
  // answers are not merged: one edit leads to four requests.
  auto& m = make(uuidA, synthId, fixtureModuleTruss({effect, effect}));
  std::vector<SynthPath> rebuilt;
  DisposeBag bag;
  m.invalidatedWindows().subscribe([&rebuilt](const SynthPath& p) { rebuilt.push_back(p); }).disposed(bag);
  // An edit of the settings goes through the effects as well, but the path does not match and no
  // window is asked for.
  m.synthEditor()->changePatch(globalPath, PatchChange::paramsChange(SynthPathMap<int>{{{level}, 3}}), false);
  EXPECT_TRUE(rebuilt.empty());
  // The edit is not transmitted, so the effects follow the edit itself and not what is sent.
  m.synthEditor()->changePatch(patchPath, PatchChange::paramsChange(SynthPathMap<int>{{level0, 3}}), false);
  EXPECT_EQ(rebuilt, (std::vector<SynthPath>{patchPath, bankPath, patchPath, bankPath}));
}

// A value followed in a patch is heard at every change that alters it, however the change came:
// an edit, an undo, a redo, a whole patch put in its place. The patch as it stands, an edit
// that leaves the value as it was and an edit of another value are not heard.
TEST_F(SynthModuleFixture, AFollowedValueIsHeardAtEveryChangeOfItWhateverMadeIt) {
  using Heard = std::pair<std::optional<int>, std::optional<int>>;
  std::vector<Heard> heard;
  // The callback gets the value before and after. It returns a window request too, so the number
  // of requests can be compared with the number of changes heard.
  const auto effect = ModuleCommandEffect::patchValueChange(patchPath, level0,
                                                            [&heard](std::optional<int> before, std::optional<int> after) {
                                                              heard.emplace_back(before, after);
                                                              return ModuleCommands{ModuleCommand::invalidateWindow(patchPath)};
                                                            });
  auto& m = make(uuidA, synthId, fixtureModuleTruss({effect}));
  std::vector<SynthPath> rebuilt;
  DisposeBag bag;
  m.invalidatedWindows().subscribe([&rebuilt](const SynthPath& p) { rebuilt.push_back(p); }).disposed(bag);
  clock.advanceBy(100ms);
  SynthEditor& editor = *m.synthEditor();
  const auto v0 = editor.patch(patchPath)->value(level0);
  ASSERT_TRUE(v0);
  // The new value has to differ from the present one or there would be no change to hear: 7, or 8
  // if the patch already holds 7.
  const int v1 = *v0 == 7 ? 8 : 7;
  EXPECT_TRUE(heard.empty()) << "the patch as it stands";

  const auto set = [&](const SynthPath& param, int v) {
    editor.changePatch(patchPath, PatchChange::paramsChange(SynthPathInts{{param, v}}), false);
  };
  set(level0, v1);
  set(level0, v1);
  set({op, i(1), level}, 3);
  // Three edits were made and one is heard: the second set the value it already had, and the third
  // changed another operator's level.
  EXPECT_EQ(heard, (std::vector<Heard>{{v0, v1}})) << "one edit of it";
  // Undo is heard as v1 to v0 and redo as v0 to v1, the same as edits made by hand.
  auto& undo = *editor.undoManager(patchPath);
  ASSERT_TRUE(undo.undo());
  ASSERT_TRUE(undo.redo());
  auto other = editor.patch(patchPath);
  // 50 differs from v1, which is 7 or 8, so replacing the whole patch does alter the followed
  // value and is heard.
  other->setValue(level0, 50);
  editor.changePatch(patchPath, PatchChange::replace(other), false);
  EXPECT_EQ(heard, (std::vector<Heard>{{v0, v1}, {v1, v0}, {v0, v1}, {v1, 50}}));
  // One request for each change heard, four in all.
  EXPECT_EQ(rebuilt, std::vector<SynthPath>(4, patchPath));
}

TEST_F(SynthModuleFixture, ErrorsReplayTheLastTenWhileSomeoneListens) {
  auto& m = make(uuidA, std::nullopt);
  // An exception held by a pointer can be read only by throwing it again. Only a ZVError is
  // caught, so an error of another kind would escape and fail the test.
  auto message = [](const std::exception_ptr& e) {
    try {
      std::rethrow_exception(e);
    } catch (const ZVError& error) {
      return error.msg();
    }
  };
  std::vector<std::string> first;
  std::vector<std::string> second;
  DisposeBag bag;
  // This listener is in place before the first error and stays until the end. The replay is tested
  // for the time in which someone listens.
  m.errors().subscribe([&](const std::exception_ptr& e) { first.push_back(message(e)); }).disposed(bag);
  for (int k = 0; k < 12; ++k) m.handleError(std::make_exception_ptr(ZVError::error(std::to_string(k))));
  // The second listener comes after the twelve errors 0 to 11. It gets the last ten at once, so
  // its list starts at 2.
  m.errors().subscribe([&](const std::exception_ptr& e) { second.push_back(message(e)); }).disposed(bag);
  EXPECT_EQ(first.size(), 12u);
  EXPECT_EQ(second, (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
}

// ---- What the pages reach ----

TEST_F(SynthModuleFixture, PagesReachTheEditorThroughTheModule) {
  auto& m = make();
  clock.advanceBy(1s);
  // The calls go through the interface that the pages use, while the results are read from the
  // module's own editor.
  SynthModuleEditing& editing = m;

  EXPECT_EQ(editing.truss(patchPath), fixtureVoiceTruss());
  // A path that the editor does not know gives null instead of an error.
  EXPECT_EQ(editing.truss(SynthPath{level}), nullptr) << "not a path of the editor";

  const auto before = fake.sentPackets().size();
  // The last argument asks for transmission, so this edit both changes the value and sends
  // parameter 16 with 42.
  editing.changePatch(patchPath, PatchChange::paramsChange(SynthPathMap<int>{{level0, 42}}), true);
  clock.advanceBy(100ms);
  EXPECT_EQ(m.synthEditor()->parameter(patchPath, level0), 42);
  EXPECT_EQ(sentTo(synth, before), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x00, 0x10, 42, 0xF7}}));

  const auto untransmitted = fake.sentPackets().size();
  // The same kind of edit without transmission. The command sent right after it proves that the
  // way out is open, so the missing parameter message is due to the flag.
  editing.changePatch(patchPath, PatchChange::paramsChange(SynthPathMap<int>{{level0, 43}}), false);
  editing.handleMidiCommand(patchPath, RxMidi::Command::sendMsg(MidiMessage::sysex(pinged(9))));
  clock.advanceBy(100ms);
  EXPECT_EQ(m.synthEditor()->parameter(patchPath, level0), 43);
  EXPECT_EQ(sentTo(synth, untransmitted), (std::vector<Bytes>{pinged(9)})) << "the edit stays, the command leaves";
}

}  // namespace SynthModuleTests
