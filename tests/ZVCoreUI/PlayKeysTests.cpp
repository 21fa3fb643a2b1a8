// The computer keyboard's notes in a real voice window, the instrument on the module's port:
// every key pressed sounds, and every note sounded ends, on its key's release or when the
// window loses the keys. Keys go through the window system, on virtual time.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTreeView>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ModuleWindowsRun.h"
#include "Omberly/DX7/DX7.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/ScalingTextField.h"
#include "ZVCore/UI/Windows/PlayPanel.h"
#include "ZVCore/UI/ZVSwitch.h"

namespace PlayKeysTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;

namespace {

constexpr std::int32_t synthPort = 71;
constexpr std::int32_t otherPort = 72;

/// What a voice module hears of the notes on its receive channel: which keys sound, and every
/// note message that makes no sense to it (a key struck again while it sounds, an end of a key
/// that is not sounding). Messages on other channels it ignores.
struct Voices {
  int channel = 0;
  std::map<int, int> sounding;
  std::vector<std::string> faults;
  std::vector<Bytes> heard;

  void hear(const Bytes& packet) {
    Bytes m;
    auto take = [this](const Bytes& msg) {
      if (msg.size() != 3 || (msg[0] & 0x0F) != channel) return;
      const int kind = msg[0] & 0xF0;
      if (kind != 0x80 && kind != 0x90) return;
      heard.push_back(msg);
      const int note = msg[1];
      if (kind == 0x90 && msg[2] > 0) {
        if (sounding.count(note)) faults.push_back("struck again " + std::to_string(note));
        sounding[note] = msg[2];
      } else if (!sounding.erase(note)) {
        faults.push_back("lone note-off " + std::to_string(note));
      }
    };
    for (std::uint8_t byte : packet) {
      if (byte & 0x80) {
        if (!m.empty()) take(m);
        m.clear();
      }
      m.push_back(byte);
    }
    if (!m.empty()) take(m);
  }
};

struct Keys : ModuleWindowsRun {
  Voices synth;
  Voices other;
  std::size_t seen = 0;
  MidiService::Ref otherIn = run.fake.addDestination("Other", otherPort);

  Keys() : ModuleWindowsRun(Omberly::DX7::moduleTruss(), "3B8F0C2D-6A41-4E7B-9D35-8C1F2A6E4B90", synthPort) {
    ZVOptions::setComputerMIDIKeyboardEnabled(false);
  }
  ~Keys() { ZVOptions::setComputerMIDIKeyboardEnabled(false); }

  /// Lets the sends go out, and the instruments on both ports hear them.
  void listen() {
    pass(40ms);
    const auto packets = run.fake.sentPackets(seen);
    seen += packets.size();
    for (const auto& packet : packets) {
      if (packet.destination == run.synthIn) synth.hear(packet.bytes);
      else if (packet.destination == otherIn) other.hear(packet.bytes);
    }
  }
  /// A key as the window system hands it over, with the text it types.
  static void down(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Press, window->windowHandle(), key, typed(key), mods);
    QApplication::processEvents();
  }
  static void up(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Release, window->windowHandle(), key, typed(key), mods);
    QApplication::processEvents();
  }
  /// A key with the window system's time of it (in ms): a repeat there comes as a release and
  /// a press of one time, marked as a repeat only when the toolkit saw the press in time.
  static void timed(QWidget* window, QEvent::Type type, Qt::Key key, std::uint64_t time, bool repeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, typed(key), repeat);
    event.setTimestamp(time);
    QApplication::sendEvent(window->windowHandle(), &event);
    QApplication::processEvents();
  }
  static QString typed(Qt::Key key) {
    if (key == Qt::Key_Semicolon) return ";";
    if (key == Qt::Key_Apostrophe) return "'";
    if (key == Qt::Key_Return) return "\r";
    return QString(QChar(key)).toLower();
  }
  static int litKeys(BasicKeysViewController& panel) {
    int lit = 0;
    for (const auto& key : panel.keysControl()->keys()) lit += key.color != panel.keysControl()->inactiveColor();
    return lit;
  }
};

/// The voice window wide enough for a pad under each of the eleven keys.
EditorWindowController& openWide(Keys& k) {
  EditorWindowController& voice = k.open({sp::patch});
  voice.window()->resize(1280, 800);
  QApplication::processEvents();
  return voice;
}

void activate(QWidget* window) {
  window->activateWindow();
  QApplication::setActiveWindow(window);
  QApplication::processEvents();
}

}  // namespace

// From the first press after the option is ticked, with the library's list holding the focus
// and the keyboard never shown: a note-on and its note-off for every key. A note held while
// the window loses the keys ends at once, and its release then sends nothing more.
TEST(PlayKeys, EveryNoteSoundedEndsWhenTheWindowLosesTheKeys) {
  Keys k;
  EditorWindowController& voice = openWide(k);
  QWidget* window = voice.window();
  activate(window);
  if (auto* list = window->findChild<QTreeView*>()) list->setFocus();
  ZVOptions::setComputerMIDIKeyboardEnabled(true);
  k.listen();
  k.synth.heard.clear();

  Keys::down(window, Qt::Key_A);
  k.listen();
  EXPECT_EQ(k.synth.heard, (std::vector<Bytes>{{0x90, 0x30, 100}})) << "the first press sounds";
  Keys::up(window, Qt::Key_A);
  Keys::down(window, Qt::Key_S);
  Keys::up(window, Qt::Key_S);
  k.listen();
  EXPECT_EQ(k.synth.heard, (std::vector<Bytes>{{0x90, 0x30, 100}, {0x80, 0x30, 0}, {0x90, 0x33, 100}, {0x80, 0x33, 0}}));

  auto* panel = voice.shellController()->keysController();
  ASSERT_NE(panel, nullptr);
  ASSERT_GE(panel->keysControl()->keyCount(), 11);
  voice.setPlayToggle(true);
  QApplication::processEvents();

  struct Loss {
    const char* name;
    std::function<void()> take;
    std::function<void()> giveBack;
  };
  QWidget elsewhere;
  elsewhere.resize(200, 100);
  QMessageBox sheet(QMessageBox::Question, "Question", "Are you sure?", QMessageBox::Ok | QMessageBox::Cancel, window);
  sheet.setWindowModality(Qt::WindowModal);
  QMenu menu(window);
  menu.addAction("Copy");
  const std::vector<Loss> losses{
      {"another window", [&] { elsewhere.show(), activate(&elsewhere); }, [&] { elsewhere.hide(), activate(window); }},
      {"a sheet", [&] { sheet.open(), QApplication::processEvents(); }, [&] { sheet.reject(), activate(window); }},
      {"a menu", [&] { menu.popup(window->mapToGlobal(QPoint(100, 100))), QApplication::processEvents(); },
       [&] { menu.close(), activate(window); }},
      {"the keyboard hidden", [&] { voice.setPlayToggle(false); }, [&] { voice.setPlayToggle(true); }},
  };
  for (const auto& loss : losses) {
    SCOPED_TRACE(loss.name);
    k.synth.heard.clear();
    Keys::down(window, Qt::Key_D);
    Keys::down(window, Qt::Key_F);
    k.listen();
    ASSERT_EQ(k.synth.sounding.size(), 2u);
    EXPECT_EQ(Keys::litKeys(*panel), 2);
    loss.take();
    k.listen();
    EXPECT_TRUE(k.synth.sounding.empty()) << "held notes end when the keys go";
    EXPECT_EQ(Keys::litKeys(*panel), 0) << "and the keys on the screen with them";
    loss.giveBack();
    Keys::up(window, Qt::Key_D);
    Keys::up(window, Qt::Key_F);
    k.listen();
    EXPECT_EQ(k.synth.heard.size(), 4u) << "the releases after it send nothing";
  }

  // The octave switched while a key is held: the release ends the note that sounds.
  Keys::down(window, Qt::Key_G);
  panel->octaveSwitch()->setValue(3);
  Keys::up(window, Qt::Key_G);
  k.listen();
  EXPECT_TRUE(k.synth.sounding.empty());
  panel->octaveSwitch()->setValue(2);

  // The module's port changed while a key is held: the note ends where it sounds.
  Keys::down(window, Qt::Key_H);
  k.listen();
  k.run.module->setMidiOut(otherPort);
  k.pass(1500ms);
  k.listen();
  Keys::up(window, Qt::Key_H);
  Keys::down(window, Qt::Key_J);
  Keys::up(window, Qt::Key_J);
  k.listen();
  EXPECT_TRUE(k.synth.sounding.empty());
  EXPECT_EQ(k.other.heard, (std::vector<Bytes>{{0x90, 0x3F, 100}, {0x80, 0x3F, 0}})) << "the next note plays on the new port";
  k.run.module->setMidiOut(synthPort);
  k.listen();

  // The window closed while a key is held.
  Keys::down(window, Qt::Key_K);
  k.listen();
  ASSERT_EQ(k.synth.sounding.size(), 1u);
  window->close();
  k.listen();
  EXPECT_TRUE(k.synth.sounding.empty());
  EXPECT_EQ(k.synth.faults, std::vector<std::string>{});
  EXPECT_EQ(k.other.faults, std::vector<std::string>{});
}

// A key held down for a second and a half, repeated by the window system every 40 ms: its
// repeats come as pairs of a release and a press of the same time, marked as repeats or, on a
// loaded machine, not, the press now and then handed over milliseconds after the release. The
// key sounds one note until it is let go. A key let go and struck again plays twice.
TEST(PlayKeys, AHeldKeyPlaysOneNoteHoweverTheWindowSystemRepeatsIt) {
  Keys k;
  EditorWindowController& voice = openWide(k);
  QWidget* window = voice.window();
  activate(window);
  ZVOptions::setComputerMIDIKeyboardEnabled(true);
  k.listen();
  k.synth.heard.clear();

  std::uint64_t at = 10000;
  Keys::timed(window, QEvent::KeyPress, Qt::Key_A, at);
  at += 660;
  for (int repeat = 0; repeat < 21; ++repeat, at += 40) {
    const bool marked = repeat % 3 == 0;
    Keys::timed(window, QEvent::KeyRelease, Qt::Key_A, at, marked);
    // The press of an unmarked pair reaches the program late.
    if (repeat % 3 == 2) k.pass(20ms);
    Keys::timed(window, QEvent::KeyPress, Qt::Key_A, at, marked);
    k.listen();
  }
  EXPECT_EQ(k.synth.heard, (std::vector<Bytes>{{0x90, 0x30, 100}})) << "the held key sounds once";
  Keys::timed(window, QEvent::KeyRelease, Qt::Key_A, at);
  k.listen();
  EXPECT_EQ(k.synth.heard, (std::vector<Bytes>{{0x90, 0x30, 100}, {0x80, 0x30, 0}})) << "and ends when let go";

  // Struck again at once, and a chord let go one key at a time.
  k.synth.heard.clear();
  Keys::timed(window, QEvent::KeyPress, Qt::Key_S, at += 100);
  Keys::timed(window, QEvent::KeyRelease, Qt::Key_S, at += 80);
  Keys::timed(window, QEvent::KeyPress, Qt::Key_S, at += 5);
  Keys::timed(window, QEvent::KeyPress, Qt::Key_D, at += 5);
  Keys::timed(window, QEvent::KeyRelease, Qt::Key_S, at += 100);
  Keys::timed(window, QEvent::KeyRelease, Qt::Key_D, at += 1);
  k.listen();
  EXPECT_EQ(
      k.synth.heard,
      (std::vector<Bytes>{{0x90, 0x33, 100}, {0x80, 0x33, 0}, {0x90, 0x33, 100}, {0x90, 0x35, 100}, {0x80, 0x33, 0}, {0x80, 0x35, 0}}));
  EXPECT_EQ(k.synth.faults, std::vector<std::string>{});
}

// A click on the Speed knob opens its value for typing; Escape closes it with the value as it
// was, and nothing reaches the instrument.
TEST(PlayKeys, EscapeLeavesAKnobsTypingWithItsValue) {
  Keys k;
  EditorWindowController& voice = openWide(k);
  QWidget* window = voice.window();
  activate(window);
  ZVKnob* speed = knobLabeled(window, "Speed");
  ASSERT_NE(speed, nullptr);
  scrollTo(speed);
  const int before = speed->value();
  click(speed);
  ASSERT_TRUE(speed->isEditingText()) << "the click opened the value for typing";
  k.listen();
  const std::size_t from = k.run.mark();
  for (Qt::Key key : {Qt::Key_4, Qt::Key_2, Qt::Key_Escape}) {
    Keys::down(window, key);
    Keys::up(window, key);
  }
  k.listen();
  EXPECT_FALSE(speed->isEditingText());
  EXPECT_EQ(speed->value(), before);
  EXPECT_EQ(speed->textField()->text().toStdString(), std::to_string(before));
  click(knobLabeled(window, "Delay"));
  k.pass(1s);
  EXPECT_EQ(speed->value(), before) << "the focus gone takes nothing typed";
  EXPECT_EQ(k.run.sent(from), std::vector<Bytes>{});
}

// A shortcut of the menus (the keyboard's own, Ctrl+K) plays nothing, pressed or released;
// after the MIDI Control toggle and a click on a knob (which opens its value for typing),
// presses and releases still pair.
TEST(PlayKeys, AKnobsFocusAndAShortcutLeaveThePairsWhole) {
  Keys k;
  EditorWindowController& voice = openWide(k);
  QWidget* window = voice.window();
  activate(window);
  ZVOptions::setComputerMIDIKeyboardEnabled(true);
  int shown = 0;
  auto* keyboardItem = new QAction("Show Keyboard", window);
  keyboardItem->setShortcut(QKeySequence("Ctrl+K"));
  window->addAction(keyboardItem);
  QObject::connect(keyboardItem, &QAction::triggered, [&] { ++shown; });
  k.listen();
  k.synth.heard.clear();
  Keys::down(window, Qt::Key_K, Qt::ControlModifier);
  Keys::up(window, Qt::Key_K, Qt::ControlModifier);
  k.listen();
  EXPECT_EQ(shown, 1) << "the shortcut did its own work";
  EXPECT_EQ(k.synth.heard, std::vector<Bytes>{});

  QAbstractButton* midiControl = nullptr;
  for (auto* b : window->findChildren<QAbstractButton*>())
    if (b->toolTip() == "MIDI Control" && b->isVisibleTo(window)) midiControl = b;
  ASSERT_NE(midiControl, nullptr);
  click(midiControl);
  ZVKnob* knob = knobLabeled(window, "Feedback");
  ASSERT_NE(knob, nullptr);
  scrollTo(knob);
  click(knob);
  k.listen();
  k.synth.heard.clear();
  ASSERT_TRUE(knob->isEditingText()) << "the click opened the knob's value for typing";

  for (Qt::Key key : {Qt::Key_A, Qt::Key_Semicolon, Qt::Key_Apostrophe}) {
    Keys::down(window, key);
    Keys::up(window, key);
  }
  k.listen();
  EXPECT_EQ(
      k.synth.heard,
      (std::vector<Bytes>{{0x90, 0x30, 100}, {0x80, 0x30, 0}, {0x90, 0x46, 100}, {0x80, 0x46, 0}, {0x90, 0x48, 100}, {0x80, 0x48, 0}}));
  // The value is still typed there.
  for (Qt::Key key : {Qt::Key_5, Qt::Key_Return}) {
    Keys::down(window, key);
    Keys::up(window, key);
  }
  k.listen();
  EXPECT_EQ(knob->value(), 5);
  EXPECT_FALSE(knob->isEditingText());

  EXPECT_EQ(k.synth.faults, std::vector<std::string>{});
}

}  // namespace PlayKeysTests
