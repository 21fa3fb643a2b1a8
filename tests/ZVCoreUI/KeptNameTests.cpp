// A name typed into a window of a real module, on virtual time: what the field shows after
// Return, a fetch or a load is the name as the patch holds it, cut to the model's field and in
// the characters the model keeps, not what was typed.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModuleWindowsRun.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/FS1R/FS1RModule.h"
#include "Omberly/TG77/TG77Module.h"
#include "Screenshot.h"
#include "Velkor/D50/D50Module.h"
#include "Velkor/JDXi/JDXiModule.h"
#include "Velkor/JX8P/JX8P.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/ZVLabel.h"

namespace KeptNameTests {

using namespace zv;
using namespace std::chrono_literals;
using zv::testing::ModuleWindowsRun;

namespace {

/// The musician's way into a name field: a click into it, everything in it selected, the new
/// name typed and Return.
void typeName(ModuleWindowsRun& w, QLineEdit* field, const std::string& name) {
  zv::testing::click(field);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, QString::fromStdString(name));
  QTest::keyClick(field, Qt::Key_Return);
  w.pass(300ms);
}

struct KeptNameRow {
  std::string model;
  std::function<std::shared_ptr<const BasicModuleTruss>()> truss;
  SynthPath path;
  std::string typed;
  /// What the model's name field keeps of it.
  std::string kept;
};

}  // namespace

// Each model keeps what fits its field, in its own characters; the window's field shows that
// after Return, and so does a window of the same object opened afterwards.
TEST(KeptName, TheWindowsNameFieldShowsTheNameThePatchKeptAfterReturn) {
  const std::vector<KeptNameRow> rows{
      {"DX7", [] { return Omberly::DX7::moduleTruss(); }, {sp::patch}, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJ"},
      {"D-50", [] { return Velkor::D50::moduleTruss(); }, {sp::patch}, "ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQR"},
      {"TX802", [] { return Omberly::TX802::moduleTruss(); }, {sp::perf}, "ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRST"},
      {"JX-8P", [] { return Velkor::JX8P::moduleTruss(); }, {sp::tone}, "Brass lead", "BRASS LEAD"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.model);
    ModuleWindowsRun w(row.truss(), "2B7E4C19-8D3A-4F62-9E15-C4A8D0B6F371", 81);
    EditorWindowController& window = w.open(row.path);
    QLineEdit* field = window.nameTextField();
    ASSERT_TRUE(field);
    typeName(w, field, row.typed);
    EXPECT_EQ(w.run.editor().patch(row.path)->name(), row.kept);
    EXPECT_EQ(field->text().toStdString(), row.kept);
    window.window()->close();
    EXPECT_EQ(w.open(row.path).nameTextField()->text().toStdString(), row.kept);
  }
}

namespace {

constexpr std::uint8_t dx7Channel = 4;

/// A DX7 on channel 5: it takes a voice dump and each voice parameter change of its channel
/// into its voice, and answers a request for its voice with it.
struct NamedDX7 {
  Bytes voice;

  std::string name() const { return std::string(voice.begin() + 145, voice.begin() + 155); }

  std::vector<Bytes> hear(const Bytes& m) {
    if (m.size() == 7 && m[1] == 0x43 && m[2] == (0x10 | dx7Channel) && m[3] <= 1) {
      const std::size_t at = static_cast<std::size_t>(m[3] * 128 + m[4]);
      if (at < voice.size()) voice[at] = m[5];
    } else if (m.size() == 163 && m[1] == 0x43 && m[2] == dx7Channel && m[3] == 0x00) {
      voice.assign(m.begin() + 6, m.begin() + 161);
    } else if (m == Bytes{0xF0, 0x43, static_cast<std::uint8_t>(0x20 | dx7Channel), 0x00, 0xF7}) {
      const auto patch = createPatch(Omberly::DX7::Voice::patchTruss());
      Bytes file = patch->fileData();
      std::copy(voice.begin(), voice.end(), file.begin() + 6);
      // The checksum covers the voice, not the channel byte.
      int sum = 0;
      for (std::size_t k = 6; k < 161; ++k) sum += file[k];
      file[161] = static_cast<std::uint8_t>((128 - sum % 128) % 128);
      file[2] = dx7Channel;
      return {file};
    }
    return {};
  }
};

}  // namespace

// In the DX7's Voice window the musician types sixteen letters: ten go to the instrument and the
// field shows those ten. A later fetch brings what the instrument holds, and the field shows it;
// so does a voice loaded into the window.
TEST(KeptName, TheDX7SendsTenCharactersAndTheFieldShowsThemThenWhatAFetchOrALoadBrings) {
  ModuleWindowsRun w(Omberly::DX7::moduleTruss(), "6A1D3F82-4C9B-4E70-B5D2-8F3E1A6C9B04", 82);
  auto dx7 = std::make_shared<NamedDX7>();
  const auto init = createPatch(Omberly::DX7::Voice::patchTruss());
  const Bytes initFile = init->fileData();
  dx7->voice.assign(initFile.begin() + 6, initFile.begin() + 161);
  w.run.instrument = [dx7](const Bytes& m) { return dx7->hear(m); };
  w.run.module->changePatch({sp::global}, PatchChange::paramsChange(SynthPathInts{{{sp::channel}, dx7Channel}}), true);
  w.pass(200ms);
  EditorWindowController& window = w.open({sp::patch});
  QLineEdit* field = window.nameTextField();
  ASSERT_TRUE(field);

  typeName(w, field, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(dx7->name(), "ABCDEFGHIJ");
  EXPECT_EQ(field->text().toStdString(), "ABCDEFGHIJ");

  // The instrument's voice is renamed on its own panel, then fetched.
  const std::string panelName = "E.PIANO 1 ";
  std::copy(panelName.begin(), panelName.end(), dx7->voice.begin() + 145);
  QToolButton* fetch = zv::testing::toolbarButton(window.window(), "Fetch");
  ASSERT_TRUE(fetch);
  zv::testing::click(fetch);
  w.pass(2000ms);
  EXPECT_EQ(w.run.editor().patch({sp::patch})->name(), "E.PIANO 1");
  EXPECT_EQ(field->text().toStdString(), "E.PIANO 1");

  // A voice loaded into the window with a name longer than the voice keeps.
  auto loaded = createPatch(Omberly::DX7::Voice::patchTruss());
  loaded->setName("BRASS 1 AND STRINGS");
  w.run.editor().changePatch({sp::patch}, PatchChange::replace(loaded), true);
  w.pass(300ms);
  EXPECT_EQ(field->text().toStdString(), "BRASS 1 AN");
  EXPECT_EQ(dx7->name(), "BRASS 1 AN");
}

// The D-50's Upper tone has a name field of its own on the tone's page: it keeps ten letters of
// what is typed and shows those, while the patch's own name stays as it was.
TEST(KeptName, TheD50sToneNameFieldShowsTheTenLettersTheToneKept) {
  ModuleWindowsRun w(Velkor::D50::moduleTruss(), "9C4B2E71-5A3D-4F86-8B10-E7D2C5A9F361", 83);
  EditorWindowController& window = w.open({sp::patch});
  const std::string patchName = w.run.editor().patch({sp::patch})->name();
  // The page row's "Upper" segment shows the upper tone.
  QAbstractButton* upper = nullptr;
  // These views declare no meta-object of their own: Qt's lookup by type would take any widget.
  for (auto* widget : window.window()->findChildren<QWidget*>()) {
    if (!dynamic_cast<ZVSegmentedControl*>(widget)) continue;
    for (auto* segment : widget->findChildren<QAbstractButton*>()) {
      if (segment->text() == "Upper" && segment->isVisible()) upper = segment;
    }
  }
  ASSERT_TRUE(upper);
  zv::testing::click(upper);
  w.pass(100ms);
  LabeledTextField* toneName = nullptr;
  for (auto* widget : window.window()->findChildren<QWidget*>()) {
    auto* labeled = dynamic_cast<LabeledTextField*>(widget);
    if (labeled && labeled->isVisible() && labeled->label() && labeled->label()->text() == "Upper Tone Name") toneName = labeled;
  }
  ASSERT_TRUE(toneName);
  typeName(w, toneName->textField(), "ABCDEFGHIJKLMN");
  EXPECT_EQ(w.run.editor().patch({sp::patch})->name(SynthPath{sp::hi, sp::common}), "ABCDEFGHIJ");
  EXPECT_EQ(toneName->textField()->text().toStdString(), "ABCDEFGHIJ");
  EXPECT_EQ(w.run.editor().patch({sp::patch})->name(), patchName);
}

namespace {

/// The page's name field with that label, as the window shows it.
QLineEdit* pageNameField(QWidget* window, const std::string& label) {
  for (auto* widget : window->findChildren<QWidget*>()) {
    auto* labeled = dynamic_cast<LabeledTextField*>(widget);
    if (!labeled || !labeled->isVisible() || !labeled->label() || labeled->label()->text() != label) continue;
    return labeled->textField();
  }
  return nullptr;
}

/// The segment of that text the window shows, clicked as the musician clicks it.
void clickSegment(ModuleWindowsRun& w, QWidget* window, const QString& text) {
  for (auto* widget : window->findChildren<QWidget*>()) {
    if (!dynamic_cast<ZVSegmentedControl*>(widget)) continue;
    for (auto* segment : widget->findChildren<QAbstractButton*>()) {
      if (segment->text() == text && segment->isVisible()) {
        zv::testing::click(segment);
        w.pass(100ms);
        // Without a window manager nothing gives the window back the keyboard once the page
        // swap has passed through a window of its own.
        window->activateWindow();
        QApplication::processEvents();
        return;
      }
    }
  }
}

struct LeftFieldRow {
  std::string kind;
  std::function<std::shared_ptr<const BasicModuleTruss>()> truss;
  SynthPath path;
  std::function<QLineEdit*(ModuleWindowsRun&, EditorWindowController&)> field;
  /// Whether a rename of this object reaches the instrument at all (a bank's name, or one of
  /// a performance with its voices, does not).
  bool sendsNames;
};

}  // namespace

// A name field the musician clicks into and leaves without typing changes nothing: no name
// change reaches the editor or the instrument. A name typed there still does.
TEST(KeptName, ANameFieldLeftAsItWasSendsNothing) {
  const auto windowField = [](ModuleWindowsRun&, EditorWindowController& window) { return window.nameTextField(); };
  const std::vector<LeftFieldRow> rows{
      {"DX7 voice window", [] { return Omberly::DX7::moduleTruss(); }, {sp::patch}, windowField, true},
      {"DX7 voice bank window", [] { return Omberly::DX7::moduleTruss(); }, {sp::bank}, windowField, false},
      {"FS1R full performance window", [] { return Omberly::FS1R::Module::truss(); }, {sp::extra, sp::perf}, windowField, false},
      {"SY77 Pan 1",
       [] { return Omberly::TG77::moduleTruss(); },
       {sp::pan},
       [](ModuleWindowsRun&, EditorWindowController& window) { return pageNameField(window.window(), "Pan 1"); },
       true},
      {"SY77 Pan 2",
       [] { return Omberly::TG77::moduleTruss(); },
       {sp::pan},
       [](ModuleWindowsRun&, EditorWindowController& window) { return pageNameField(window.window(), "Pan 2"); },
       true},
      {"D-50 Upper Tone Name",
       [] { return Velkor::D50::moduleTruss(); },
       {sp::patch},
       [](ModuleWindowsRun& w, EditorWindowController& window) {
         clickSegment(w, window.window(), "Upper");
         return pageNameField(window.window(), "Upper Tone Name");
       },
       true},
  };
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const auto& row = rows[n];
    SCOPED_TRACE(row.kind);
    ModuleWindowsRun w(row.truss(), "5E2A8C41-3B7D-4F19-A6E0-9D1C4B7F2E5" + std::to_string(n), 84);
    EditorWindowController& window = w.open(row.path);
    QLineEdit* field = row.field(w, window);
    ASSERT_TRUE(field);
    ASSERT_FALSE(field->text().isEmpty());
    int names = 0;
    SynthEditor& editor = w.run.editor();
    Disposable watch;
    if (const auto patches = editor.patchChangesOutput(row.path)) {
      watch = patches->subscribe(
          [&names](const SynthEditor::PatchChangeOutput& out) { names += out.first.get<PatchChange::NameChange>() != nullptr; });
    } else if (const auto banks = editor.bankChangesOutput(row.path)) {
      watch = banks->subscribe(
          [&names](const SynthEditor::BankChangeOutput& out) { names += out.first.get<BankChange::NameChange>() != nullptr; });
    } else if (const auto multi = editor.stateManager<CompositeStateManager>(row.path)) {
      watch = multi->output().subscribe(
          [&names](const CompositeStateManager::Output& out) { names += out.change.get<MultiSysexChange::NameChange>() != nullptr; });
    }
    names = 0;

    // Clicked into, then left for the next control, as Tab or another window takes the focus.
    auto mark = w.run.mark();
    zv::testing::click(field);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Tab);
    w.pass(300ms);
    ASSERT_FALSE(field->hasFocus());
    EXPECT_EQ(names, 0) << "no name change for a name left as it was";
    EXPECT_TRUE(w.run.sent(mark).empty()) << w.run.sent(mark).size() << " messages went out";

    // The same field with a name typed into it still renames.
    names = 0;
    mark = w.run.mark();
    typeName(w, field, "RENAMED");
    EXPECT_EQ(names, 1);
    EXPECT_EQ(!w.run.sent(mark).empty(), row.sendsNames);
    watch.dispose();
    window.window()->close();
  }
}

// A JD-Xi drum partial's name fills its twelve letters. In the drum kit window at the size it
// first opens at on a desktop, the partial's name field shows the whole name, from its first
// letter to its last, in a smaller font where the full one would not leave it room; in a window
// too narrow even for half the font, it shows the name from its first letter.
TEST(KeptName, AJDXiDrumPartialsTwelveLetterNameShowsWhole) {
  ModuleWindowsRun w(Velkor::JDXi::moduleTruss(), "1E5C3A7B-9D2F-4B68-A0C4-6E8F2A4C6B13", 87);
  EditorWindowController& window = w.open({sp::rhythm});
  const std::string name = "909 Kick 1aP";
  // As a kit loaded or fetched names it.
  w.run.editor().changePatch({sp::rhythm}, PatchChange::nameChange(SynthPath{sp::partial, sp::i(0)}, name), false);
  w.pass(200ms);
  struct Width {
    int window;
    bool whole;
  };
  for (const Width size : {Width{1280, true}, Width{700, false}}) {
    SCOPED_TRACE(size.window);
    window.window()->resize(size.window, 800);
    w.pass(200ms);
    QLineEdit* field = pageNameField(window.window(), "Name");
    ASSERT_TRUE(field);
    ASSERT_EQ(field->text().toStdString(), name);
    // Where the field draws its first letter: the cursor after the last, less the name's width,
    // against where it draws a cursor before a text that has room.
    const auto cursorAt = [field](int position) {
      field->setCursorPosition(position);
      (void)field->grab();
      return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    const int full = field->fontMetrics().horizontalAdvance(field->text());
    const int start = cursorAt(static_cast<int>(name.size())) - full;
    QLineEdit alike;
    alike.setFrame(false);
    alike.setTextMargins(field->textMargins());
    alike.setFont(field->font());
    alike.setText("9");
    alike.resize(field->size());
    alike.setCursorPosition(0);
    (void)alike.grab();
    const int left = alike.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    if (size.whole) {
      EXPECT_EQ(start, left) << "the first letter is in view";
      EXPECT_LT(field->font().pixelSize(), 17) << "smaller than the full font, which would not fit";
      EXPECT_TRUE(saveScreenshot(*field->parentWidget()->parentWidget(), "jdxi-drum-partial-name"));
    } else {
      EXPECT_LT(start, left) << "too long even at half the font";
      EXPECT_EQ(field->font().pixelSize(), 8);
      // Shown from its first letter, as it is once set.
      field->clear();
      field->setText(QString::fromStdString(name));
      (void)field->grab();
      EXPECT_EQ(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), left);
    }
  }
}

}  // namespace KeptNameTests
