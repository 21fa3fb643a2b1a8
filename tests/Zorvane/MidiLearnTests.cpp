// MIDI learn and play from outside sources, end to end: the program with its own windows on a
// fake MIDI system, a control surface and a keyboard as its sources and a DX7 at its output.
// The sources are marked in the preferences' MIDI inputs pane, as a musician does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "TestPaths.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Midi/SysexAccumulator.h"
#include "ZVCore/Modules/MidiMapSetup.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/MidiMapController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "Zorvane/ExtMidiController.h"
#include "Zorvane/TransmitSpeedPrefController.h"

namespace MidiLearnTests {

using namespace Zorvane;
using Zorvane::testing::ShellFixture;
using zv::MidiMessage;
using zv::testing::processEventsUntil;

namespace {

constexpr std::int32_t surfaceId = 31;
constexpr std::int32_t keysId = 32;
constexpr std::int32_t dxInId = 21;
/// The DX7 listens on channel 5.
constexpr std::uint8_t dxChannel = 4;
/// The voice's feedback: byte 135 of the voice, 0 to 7.
constexpr int feedbackIndex = 135;
const zv::SynthPath voicePath{zv::sp::patch};
const zv::SynthPath feedbackPath{zv::sp::feedback};

/// The DX7 at the program's output: it takes a parameter change only on its own channel, and a
/// note only on its channel.
struct FakeDX7 {
  const zv::FakeMidiService& fake;
  std::size_t from = 0;
  std::vector<std::pair<int, int>> parameterChanges;
  std::vector<MidiMessage> notes;
  std::vector<MidiMessage> ignored;

  void mark() { from = fake.sentPacketCount(); }
  void listen() {
    zv::SysexAccumulator accumulator;
    parameterChanges.clear();
    notes.clear();
    ignored.clear();
    for (const auto& packet : fake.sentPackets(from)) {
      for (const auto& message : accumulator.parse(packet.bytes)) take(message);
    }
  }
  void take(const MidiMessage& message) {
    const zv::Bytes b = message.bytes();
    // F0 43 1n gg pp dd F7: a voice parameter change on channel n, at gg * 128 + pp.
    if (b.size() == 7 && b[0] == 0xF0 && b[1] == 0x43 && b[2] == (0x10 | dxChannel) && b[3] <= 1 && b[6] == 0xF7) {
      parameterChanges.emplace_back(b[3] * 128 + b[4], b[5]);
    } else if (b.size() == 3 && (b[0] & 0xE0) == 0x80 && (b[0] & 0x0F) == dxChannel) {
      notes.push_back(message);
    } else {
      ignored.push_back(message);
    }
  }
};

QMainWindow* shownWindowTitled(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* main = qobject_cast<QMainWindow*>(w);
    if (main && main->isVisible() && main->windowTitle() == title) return main;
  }
  return nullptr;
}

struct Studio {
  ShellFixture f;
  zv::MidiService::Ref surface = f.fake.addSource("Surface", surfaceId);
  zv::MidiService::Ref keys = f.fake.addSource("Keys", keysId);
  zv::MidiService::Ref dxIn = f.fake.addDestination("DX7 In", dxInId);
  FakeDX7 dx{f.fake};
  std::string uuid;

  /// The program with a DX7 on channel 5 whose output is the DX7's input.
  AppDelegate& start() {
    AppDelegate& d = f.launch(true);
    uuid = f.addModule("Studio DX");
    EXPECT_TRUE(f.connectOut(uuid, dxInId));
    EXPECT_TRUE(loaded());
    module()->synthEditor()->changePatch({zv::sp::global}, zv::PatchChange::paramsChange(zv::SynthPathInts{{{zv::sp::channel}, dxChannel}}),
                                         false);
    return d;
  }
  /// The same program started again on the same files.
  AppDelegate& restart() {
    f.loadWatch.dispose();
    f.delegate.reset();
    f.listLoaded = false;
    AppDelegate& d = f.launch(true);
    EXPECT_TRUE(loaded());
    return d;
  }
  /// The module's editor has read its state and sends what changes.
  bool loaded() {
    return processEventsUntil([&] {
      const auto m = f.manager().state().module(uuid);
      return m && m->synthEditor()->loaded().value() && m->synthEditor()->isTransmitting();
    });
  }
  std::shared_ptr<zv::SynthModule> module() const { return f.manager().state().module(uuid); }
  std::optional<int> feedback() const {
    const auto patch = module()->synthEditor()->patch(voicePath);
    return patch ? patch->value(feedbackPath) : std::nullopt;
  }

  /// Ticks a box of a source's row in the preferences' MIDI inputs pane, then closes the window.
  void mark(const QString& source, int column) {
    f.delegate->showPrefs();
    ExtMidiController* pane = f.delegate->prefsWindow()->midiInputs();
    ASSERT_TRUE(processEventsUntil([&] { return pane->numberOfRows() == 2; }));
    int row = 0;
    while (row < 2 && qobject_cast<QLabel*>(pane->tableView()->cellWidget(row, ExtMidiController::nameColumn))->text() != source) ++row;
    ASSERT_LT(row, 2);
    ASSERT_TRUE(pane->checkBox(row, column));
    pane->checkBox(row, column)->click();
    f.delegate->prefsWindow()->close();
  }

  /// Opens the DX7's Voice window and makes it the key window; answers its controller.
  zv::PatchEditorWindowController* openVoice() {
    const auto at = module()->moduleTruss()->indexPath(voicePath);
    if (!at) return nullptr;
    f.delegate->windows().showModuleWindow(module(), *at);
    QMainWindow* window = nullptr;
    if (!processEventsUntil([&] { return (window = shownWindowTitled(QString::fromUtf8("Voice \u2014 Studio DX"))) != nullptr; }))
      return nullptr;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return nullptr;
    auto* key = dynamic_cast<zv::EditorModuleWindow*>(f.delegate->windows().keyEditorWindow());
    return key ? dynamic_cast<zv::PatchEditorWindowController*>(&key->controller()) : nullptr;
  }

  void send(zv::MidiService::Ref source, zv::Bytes bytes) { ASSERT_TRUE(f.fake.receive(source, std::move(bytes))); }
};

zv::ZVLabeledControl* controlLabelled(QWidget* window, const std::string& label) {
  for (QWidget* child : window->findChildren<QWidget*>()) {
    auto* control = dynamic_cast<zv::ZVLabeledControl*>(child);
    if (control && control->label() == label && control->isVisible()) return control;
  }
  return nullptr;
}

zv::MidiMapController* overview(zv::PatchEditorWindowController& window) {
  return dynamic_cast<zv::MidiMapController*>(window.shellController()->editorController());
}

/// The parameter paths the module's file of maps holds for the voice.
std::vector<std::string> storedMappedPaths(const zv::SynthModule& module) {
  const auto file = module.instanceFolderURL() / "midiMap.json";
  const auto json = nlohmann::json::parse(zv::testing::readFile(file), nullptr, false);
  std::vector<std::string> out;
  if (!json.is_array()) return {"unreadable"};
  for (std::size_t k = 0; k + 1 < json.size(); k += 2) {
    if (json[k] != nlohmann::json::array({"patch"})) continue;
    const auto& mapped = json[k + 1]["mappedPaths"];
    for (std::size_t m = 0; m + 1 < mapped.size(); m += 2) out.push_back(mapped[m].dump());
  }
  return out;
}

void save(QWidget* widget, const char* name) {
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  EXPECT_TRUE(widget->grab().save(QString(ZV_SCREENSHOT_DIR) + "/" + name));
}

}  // namespace

// A control surface marked "Control" teaches a focused knob its controller in learn mode; the
// controller then turns the knob and the DX7 hears it; the map is in the window's MIDI map
// table, comes back at the next start, and Delete in the table takes it away.
TEST(MidiLearn, AControllerLearnedInTheVoiceWindowTurnsItsKnobAndSurvivesARestart) {
  Studio s;
  s.start();
  s.mark("Surface", ExtMidiController::controlColumn);
  zv::PatchEditorWindowController* window = s.openVoice();
  ASSERT_TRUE(window);
  zv::ZVLabeledControl* knob = controlLabelled(window->window(), "Feedback");
  ASSERT_TRUE(knob);
  knob->setFocus();
  ASSERT_TRUE(zv::ActionDispatch::sendAction("setMidiMapModeLearn:"));
  EXPECT_EQ(window->midiMapMode(), zv::PatchWindowModes::MidiMapMode::learn);
  EXPECT_TRUE(knob->midiLearnOn());
  const auto before = s.feedback();
  ASSERT_TRUE(before);
  ASSERT_NE(*before, 7);
  ASSERT_NE(*before, 4);

  s.send(s.surface, {0xB0, 74, 127});
  const auto setup = s.module()->midiMapSetup(voicePath);
  ASSERT_TRUE(setup);
  ASSERT_TRUE(processEventsUntil([&] { return setup->state().allMaps().size() == 1; }));
  const zv::MidiMap map = setup->state().allMaps().front();
  EXPECT_EQ(map.input.midiCtrl, zv::MidiControl::cc(0, 74));
  EXPECT_EQ(map.path, feedbackPath);
  EXPECT_EQ(map.outputRange, (zv::ClosedRange<std::int64_t>{0, 7}));
  EXPECT_EQ(knob->midiCtrl(), zv::MidiControl::cc(0, 74));
  ASSERT_TRUE(knob->learnTag());
  EXPECT_EQ(knob->learnTag()->string, "CC 74") << "the knob's mark names the controller";
  EXPECT_EQ(s.feedback(), before) << "the learning gesture moves nothing";
  save(knob, "zorvane-midi-learn-knob.png");
  save(window->window(), "zorvane-midi-learn-window.png");

  // Out of learn mode the controller plays the knob, and the DX7 hears the change.
  ASSERT_TRUE(zv::ActionDispatch::sendAction("setMidiMapModeOff:"));
  EXPECT_FALSE(knob->learnTag());
  s.dx.mark();
  s.send(s.surface, {0xB0, 74, 64});
  ASSERT_TRUE(processEventsUntil([&] { return s.feedback() == 4 && knob->value() == 4; }));
  ASSERT_TRUE(processEventsUntil([&] {
    s.dx.listen();
    return !s.dx.parameterChanges.empty();
  }));
  EXPECT_EQ(s.dx.parameterChanges, (std::vector<std::pair<int, int>>{{feedbackIndex, 4}}));
  EXPECT_TRUE(s.dx.ignored.empty());

  // The overview lists the map.
  ASSERT_TRUE(zv::ActionDispatch::sendAction("setMidiMapModeOverview:"));
  zv::MidiMapController* table = overview(*window);
  ASSERT_TRUE(table);
  ASSERT_TRUE(processEventsUntil([&] { return table->tableView()->model()->rowCount() == 1; }));
  EXPECT_EQ(table->cellText(0, zv::MidiMapController::channelColumn), "1");
  EXPECT_EQ(table->cellText(0, zv::MidiMapController::controlColumn), "CC 74");
  EXPECT_EQ(table->cellText(0, zv::MidiMapController::pathColumn), "/feedback");
  // At the window's first size every column lies within the table, the path's in full.
  {
    QTableView* view = table->tableView();
    QApplication::processEvents();
    const int room = view->viewport()->width();
    for (int column = 0; column < zv::MidiMapController::columnCount; ++column) {
      const int left = view->horizontalHeader()->sectionViewportPosition(column);
      const int width = view->horizontalHeader()->sectionSize(column);
      EXPECT_GE(left, 0) << zv::MidiMapController::columnTitle(column).toStdString();
      EXPECT_LE(left + width, room) << zv::MidiMapController::columnTitle(column).toStdString();
    }
    const QModelIndex path = view->model()->index(0, zv::MidiMapController::pathColumn);
    EXPECT_GE(view->horizontalHeader()->sectionSize(zv::MidiMapController::pathColumn), view->sizeHintForIndex(path).width());
    auto* encoding = qobject_cast<QComboBox*>(view->indexWidget(view->model()->index(0, zv::MidiMapController::encodingColumn)));
    ASSERT_TRUE(encoding);
    EXPECT_GE(encoding->width(), encoding->sizeHint().width()) << "the encoding's pop-up shows its longest title";
  }
  save(window->window(), "zorvane-midi-map-table.png");
  EXPECT_EQ(storedMappedPaths(*s.module()), (std::vector<std::string>{R"(["feedback"])"}));

  // The next start has the map, and the table's Delete removes it for good.
  s.restart();
  const auto restored = s.module()->midiMapSetup(voicePath);
  ASSERT_TRUE(restored);
  ASSERT_TRUE(processEventsUntil([&] { return restored->state().allMaps().size() == 1; }));
  EXPECT_EQ(restored->state().allMaps().front(), map);
  window = s.openVoice();
  ASSERT_TRUE(window);
  ASSERT_TRUE(zv::ActionDispatch::sendAction("setMidiMapModeOverview:"));
  table = overview(*window);
  ASSERT_TRUE(table);
  ASSERT_TRUE(processEventsUntil([&] { return table->tableView()->model()->rowCount() == 1; }));
  table->tableView()->setFocus();
  table->tableView()->selectRow(0);
  QTest::keyClick(table->tableView(), Qt::Key_Delete);
  EXPECT_TRUE(restored->state().allMaps().empty());
  EXPECT_TRUE(processEventsUntil([&] { return table->tableView()->model()->rowCount() == 0; }));
  EXPECT_TRUE(storedMappedPaths(*s.module()).empty());
}

// A keyboard marked "Play" plays the instrument of the key Voice window on the module's channel.
TEST(MidiLearn, AKeyboardMarkedForPlayingPlaysTheInstrumentOnItsChannel) {
  Studio s;
  s.start();
  s.mark("Keys", ExtMidiController::playColumn);
  ASSERT_TRUE(s.openVoice());
  s.dx.mark();
  s.send(s.keys, {0x90, 60, 100});
  s.send(s.surface, {0x90, 62, 100});  // a source not marked plays nothing
  s.send(s.keys, {0x80, 60, 0});
  ASSERT_TRUE(processEventsUntil([&] {
    s.dx.listen();
    return s.dx.notes.size() >= 2;
  }));
  EXPECT_EQ(s.dx.notes, (std::vector<MidiMessage>{MidiMessage::noteOn(dxChannel, 60, 100), MidiMessage::noteOff(dxChannel, 60, 0)}));
}

}  // namespace MidiLearnTests
