// A bank or backup chosen in a window's library and loaded from its preview, in real models'
// windows: Load puts it into the window and closes the preview, the grid shows it at once, and
// only Send, after its question, overwrites the instrument's memory with it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QScrollBar>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Drell/DW8000/DW8000.h"
#include "LibraryWindows.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/Op4/Op4.h"
#include "Screenshot.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Librarian/BankController.h"
#include "ZVCore/UI/Windows/CollectionWindows.h"
#include "ZVCore/UI/ZVLabel.h"

namespace PreviewLoadTests {

using namespace zv;
using namespace std::chrono_literals;
using zv::testing::LibraryWindows;

namespace {

std::vector<std::string> names(const AnySysexPatchBank& bank) {
  std::vector<std::string> out;
  for (int k = 0; k < bank.patchCount(); ++k) out.push_back(bank.patch(k)->name());
  return out;
}

/// What the grid's cells show, slot by slot (empty for a slot scrolled out of sight).
std::vector<std::string> shownNames(BankController& grid, int count) {
  std::vector<std::string> out;
  for (int k = 0; k < count; ++k) {
    BankCollectionViewCell* cell = grid.editorDelegate().cell(k);
    out.push_back(cell ? cell->nameLabel()->text().value_or("") : "");
  }
  return out;
}

std::string text(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at (" + std::to_string(r.x()) + ", " + std::to_string(r.y()) +
         ")";
}

BankController* gridOf(EditorWindowController& window) { return dynamic_cast<BankController*>(window.containedController()); }

void clickLoad(ViewController* previewer) {
  auto* bankPane = dynamic_cast<BankPreviewController*>(previewer);
  auto* backupPane = dynamic_cast<BackupPreviewController*>(previewer);
  QAbstractButton* load = bankPane     ? static_cast<QAbstractButton*>(bankPane->button())
                          : backupPane ? static_cast<QAbstractButton*>(backupPane->button())
                                       : nullptr;
  ASSERT_TRUE(load);
  EXPECT_EQ(load->text(), "Load");
  load->click();
  QApplication::processEvents();
}

/// A model's bank or backup window, by the path of what it holds.
struct Case {
  const char* model;
  std::shared_ptr<const BasicModuleTruss> truss;
  SynthPath path;
};

}  // namespace

// Load puts the chosen bank into the window with no question and sends nothing; Send then
// asks while the grid already shows the loaded names, and what it sends is the loaded bank.
TEST(PreviewLoad, LoadPutsTheBankIntoTheWindowAndSendSendsItAfterAsking) {
  const Case cases[] = {
      {"DX100", Omberly::DX100::Module::truss(), {sp::bank}},
      {"DX11", Omberly::DX11::Module::truss(), {sp::bank}},
      {"DX7II", Omberly::DX7ii::moduleTruss(), {sp::bank, sp::i(0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    LibraryWindows w(c.truss);
    auto& window = w.window(c.path);
    ASSERT_TRUE(dynamic_cast<BankEditorWindowController*>(&window));
    BankController* grid = gridOf(window);
    ASSERT_TRUE(grid);
    const auto before = names(*w.run.editor().bank(c.path));

    auto file = std::dynamic_pointer_cast<AnySysexPatchBank>(createZevudedov(w.run.editor().bank(c.path)->anyTruss()));
    for (int k = 0; k < file->patchCount(); ++k) {
      auto voice = file->patch(k);
      voice->setName("LOADED " + std::to_string(k + 1));
      file->setPatch(k, voice);
    }
    const auto loaded = names(*file);
    ASSERT_NE(loaded, before);
    ASSERT_TRUE(w.choose(window, *file, "loaded"));

    const auto quiet = w.run.mark();
    clickLoad(window.presentedPreviewer());
    EXPECT_FALSE(window.presentedAlert()) << "Load asked: " << window.presentedAlert()->text().toStdString();
    EXPECT_FALSE(window.presentedPreviewer()->view()->isVisible()) << "the preview still covers the grid";
    w.run.play(2000ms);
    EXPECT_TRUE(w.run.sent(quiet).empty()) << "Load sent the bank";
    EXPECT_EQ(names(*w.run.editor().bank(c.path)), loaded);

    window.send();
    QMessageBox* question = window.presentedAlert();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text().toStdString(), overwriteBankTitle);
    // Asked whether to send it, the user sees the bank that would go.
    const auto shown = shownNames(*grid, file->patchCount());
    auto expected = loaded;
    for (std::size_t k = 1; k < shown.size(); ++k) {
      if (shown[k].empty()) expected[k].clear();
    }
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(w.run.sent(quiet).empty());

    const auto from = w.run.mark();
    question->buttons().front()->click();
    w.run.play(20000ms);
    Bytes out;
    for (const Bytes& message : w.run.sent(from)) out.insert(out.end(), message.begin(), message.end());
    ASSERT_FALSE(out.empty());
    auto sentBank = std::dynamic_pointer_cast<AnySysexPatchBank>(createZevudedov(file->anyTruss(), out));
    ASSERT_TRUE(sentBank);
    EXPECT_EQ(names(*sentBank), loaded);
    window.window()->close();
  }
}

// A bank the instrument was never given keeps its grid's changes to itself until Send; once
// sent, a change goes out as the model takes it (the whole bank, or the slots changed), but
// never while the question whether to overwrite the instrument's bank is open.
TEST(PreviewLoad, GridChangesOfABankTheInstrumentLacksWaitForSend) {
  struct Case {
    const char* model;
    std::shared_ptr<const BasicModuleTruss> truss;
    bool whole;
  };
  const Case cases[] = {
      {"TX7", Omberly::TX7::moduleTruss(), true},
      {"DW-8000", Drell::DW8K::moduleTruss(), false},
  };
  const SynthPath path{sp::bank};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    LibraryWindows w(c.truss);
    auto& window = w.window(path);
    auto* grid = dynamic_cast<BankEditorController*>(gridOf(window));
    ASSERT_TRUE(grid);
    SynthEditor& editor = w.run.editor();
    // A drag from one slot of the grid onto another: a swap.
    const auto swap = [&](int from, int to) {
      grid->dragBegan({from, 0});
      auto drag = grid->dragData({from, 0});
      ASSERT_TRUE(drag);
      EXPECT_TRUE(grid->dropped(*drag, grid->collectionView(), {to, 0}, DropOperation::on));
      w.run.play(2000ms);
    };
    const auto bytesSince = [&](std::size_t from) {
      Bytes out;
      for (const Bytes& message : w.run.sent(from)) out.insert(out.end(), message.begin(), message.end());
      return out;
    };
    const auto answer = [&](QMessageBox* question, QMessageBox::ButtonRole role) {
      for (QAbstractButton* button : question->buttons()) {
        if (question->buttonRole(button) == role) return button->click();
      }
      ADD_FAILURE() << "no button of role " << role;
    };

    auto file = std::dynamic_pointer_cast<AnySysexPatchBank>(createZevudedov(editor.bank(path)->anyTruss()));
    // Each slot told apart by its name, or where voices have none (the DW-8000) its cutoff.
    for (int k = 0; k < file->patchCount(); ++k) {
      auto voice = file->patch(k);
      voice->setName("FILE " + std::to_string(k + 1));
      voice->setValue({sp::cutoff}, 10 + k);
      file->setPatch(k, voice);
    }
    const auto tag = [](const AnySysexPatch& voice) {
      const auto cutoff = voice.value({sp::cutoff});
      return cutoff ? std::to_string(*cutoff) : voice.name();
    };
    const auto slot = [&](int k) { return tag(*editor.bank(path)->patch(k)); };
    ASSERT_TRUE(w.choose(window, *file, "file"));
    const auto quiet = w.run.mark();
    clickLoad(window.presentedPreviewer());
    w.run.play(2000ms);

    // Neither a swap, nor a patch dropped from elsewhere, nor their undo reaches the instrument.
    swap(0, 1);
    auto stranger = editor.bank(path)->patch(5);
    stranger->setName("STRANGER");
    stranger->setValue({sp::cutoff}, 63);
    auto drag = zevudedovPasteboardItem(*stranger);
    ASSERT_TRUE(drag);
    EXPECT_TRUE(grid->dropped(*drag, nullptr, {3, 0}, DropOperation::on));
    w.run.play(2000ms);
    EXPECT_EQ(slot(0), tag(*file->patch(1)));
    EXPECT_EQ(slot(1), tag(*file->patch(0)));
    EXPECT_EQ(slot(3), tag(*stranger));
    ASSERT_TRUE(editor.undoManager(path)->undo());
    w.run.play(2000ms);
    EXPECT_EQ(slot(3), tag(*file->patch(3)));
    EXPECT_TRUE(w.run.sent(quiet).empty()) << "a change of a bank the instrument lacks was sent";
    saveScreenshot(*window.window(), std::string("bank-window-unsent-swap-") + c.model);

    // Asked whether to send it, nothing goes while the question is open, a swap included.
    window.send();
    QMessageBox* question = window.presentedAlert();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text().toStdString(), overwriteBankTitle);
    swap(2, 3);
    EXPECT_TRUE(w.run.sent(quiet).empty()) << "sent while the question was open";
    auto from = w.run.mark();
    answer(question, QMessageBox::AcceptRole);
    w.run.play(20000ms);
    auto sentBank = std::dynamic_pointer_cast<AnySysexPatchBank>(createZevudedov(file->anyTruss(), bytesSince(from)));
    ASSERT_TRUE(sentBank);
    EXPECT_EQ(sentBank->fileData(), editor.bank(path)->fileData()) << "Send sends what the grid shows";

    // Given the bank, the instrument takes a swap as it always did.
    from = w.run.mark();
    swap(4, 5);
    const Bytes swapped = bytesSince(from);
    ASSERT_FALSE(swapped.empty()) << "a swap of the sent bank stayed in the window";
    if (c.whole) {
      sentBank = std::dynamic_pointer_cast<AnySysexPatchBank>(createZevudedov(file->anyTruss(), swapped));
      ASSERT_TRUE(sentBank);
      EXPECT_EQ(swapped.size(), 4104u);
      EXPECT_EQ(sentBank->fileData(), editor.bank(path)->fileData());
    } else {
      EXPECT_LT(swapped.size(), file->fileData().size() / 4) << "the two slots, not the bank";
    }
    // Its undo too: the instrument holds what the window shows.
    from = w.run.mark();
    ASSERT_TRUE(editor.undoManager(path)->undo());
    w.run.play(2000ms);
    EXPECT_FALSE(w.run.sent(from).empty()) << "the undo of a sent swap stayed in the window";

    // A swap held back by a question that is then cancelled leaves the instrument's bank behind
    // the window's: the next change waits for Send again.
    window.send();
    question = window.presentedAlert();
    ASSERT_TRUE(question);
    from = w.run.mark();
    swap(6, 7);
    answer(question, QMessageBox::RejectRole);
    QApplication::processEvents();
    swap(8, 9);
    EXPECT_TRUE(w.run.sent(from).empty());
    window.window()->close();
  }
}

// A backup loaded from its preview likewise goes into the window alone.
TEST(PreviewLoad, LoadPutsTheBackupIntoTheWindowAndSendsNothing) {
  LibraryWindows w(Omberly::TX81Z::Module::truss());
  const SynthPath voices{sp::bank};
  auto& window = w.window({sp::backup});
  ASSERT_TRUE(dynamic_cast<BackupEditorWindowController*>(&window));

  // A backup whose voice bank is named otherwise than the editor's.
  const auto first = w.run.editor().bank(voices);
  auto renamed = std::dynamic_pointer_cast<AnySysexPatchBank>(createZevudedov(first->anyTruss(), first->fileData()));
  for (int k = 0; k < renamed->patchCount(); ++k) {
    auto voice = renamed->patch(k);
    voice->setName("BACKUP " + std::to_string(k + 1));
    renamed->setPatch(k, voice);
  }
  w.run.editor().changeBank(voices, BankChange::replace(renamed), false);
  const auto backup = w.run.editor().zevudedov({sp::backup});
  ASSERT_TRUE(backup);
  const Bytes file = backup->fileData();
  w.run.editor().changeBank(voices, BankChange::replace(first), false);
  ASSERT_NE(names(*w.run.editor().bank(voices)), names(*renamed));
  ASSERT_TRUE(w.choose(window, *createZevudedov(backup->anyTruss(), file), "everything"));

  const auto quiet = w.run.mark();
  clickLoad(window.presentedPreviewer());
  EXPECT_FALSE(window.presentedAlert());
  EXPECT_FALSE(window.presentedPreviewer()->view()->isVisible());
  w.run.play(3000ms);
  EXPECT_TRUE(w.run.sent(quiet).empty()) << "Load sent the backup";
  EXPECT_EQ(names(*w.run.editor().bank(voices)), names(*renamed));
  window.window()->close();
}

// A preview opened from a window's library lies where the window is, over its content: not
// at the screen's top over its title bar and toolbar. The file chosen is the library's only
// one, at its top, where a pane as high as the library centred on its row would reach above
// the window.
TEST(PreviewLoad, APreviewOpensInsideItsWindowBelowTheToolbar) {
  const Case cases[] = {
      {"DX100 bank", Omberly::DX100::Module::truss(), {sp::bank}},
      {"TX81Z backup", Omberly::TX81Z::Module::truss(), {sp::backup}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    LibraryWindows w(c.truss);
    auto& window = w.window(c.path);
    QWidget* frame = window.window();
    frame->move(300, 200);
    QApplication::processEvents();
    ASSERT_EQ(frame->frameGeometry().topLeft(), QPoint(300, 200)) << "the platform did not place the window";
    auto object = createZevudedov(w.run.editor().zevudedov(c.path)->anyTruss());
    ASSERT_TRUE(w.choose(window, *object, "chosen"));

    QWidget* pane = window.presentedPreviewer()->view();
    ASSERT_TRUE(pane->isVisible());
    // Where the preview stands on the screen, with whatever frame the platform draws around it.
    const QRect shown = pane->frameGeometry();
    QWidget* content = window.window()->centralWidget();
    const QRect below(content->mapToGlobal(QPoint(0, 0)), content->size());
    EXPECT_GE(shown.top(), below.top()) << "the preview covers the window's title bar or toolbar";
    EXPECT_TRUE(below.contains(shown)) << "preview " << text(shown) << ", content " << text(below) << ", frame "
                                       << text(frame->frameGeometry());
    window.window()->close();
  }
}

// A preview goes as a transient pane does, in a bank and a backup window alike: when its
// window moves (it would stay behind, over what the window leaves uncovered), and when the window
// loses the keys to the window manager or to another window.
TEST(PreviewLoad, APreviewGoesWhenItsWindowMovesOrLosesTheKeys) {
  const Case cases[] = {
      {"DX7 bank", Omberly::DX7::moduleTruss(), {sp::bank}},
      {"TX81Z backup", Omberly::TX81Z::Module::truss(), {sp::backup}},
  };
  struct Way {
    const char* name;
    std::function<void(QWidget& window, QWidget& other)> out;
  };
  const Way ways[] = {
      {"the window moved", [](QWidget& window, QWidget&) { window.move(window.pos() + QPoint(60, 40)); }},
      {"the keys taken by the window manager", [](QWidget&, QWidget&) { QApplication::setActiveWindow(nullptr); }},
      {"another window given the keys", [](QWidget&, QWidget& other) { QApplication::setActiveWindow(&other); }},
  };
  for (const Case& c : cases) {
    LibraryWindows w(c.truss);
    auto& window = w.window(c.path);
    QWidget* frame = window.window();
    frame->move(300, 200);
    QWidget other;
    other.resize(200, 100);
    other.show();
    auto object = createZevudedov(w.run.editor().zevudedov(c.path)->anyTruss());
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(c.model) + ", " + way.name);
      QApplication::setActiveWindow(frame);
      ASSERT_TRUE(w.choose(window, *object, "chosen"));
      QWidget* pane = window.presentedPreviewer()->view();
      ASSERT_TRUE(pane->isVisible());
      // A desktop leaves the keys with the window (the off-screen platform gives them to
      // every window it shows).
      QApplication::setActiveWindow(frame);
      QApplication::processEvents();
      ASSERT_TRUE(pane->isVisible()) << "the preview went as its window took the keys back";
      way.out(*frame, other);
      QApplication::processEvents();
      EXPECT_FALSE(pane->isVisible());
    }
    window.window()->close();
  }
}

namespace {

// How far a band of the scroll bar, in fractions of its height, stands out from the pane behind
// it: the mean difference of grey level along the bar's middle, 0 to 255.
double standsOut(const QImage& pane, const QRect& bar, double from, double to) {
  const QColor behind = pane.pixelColor(1, 1);
  const int x = bar.center().x();
  const int top = bar.top() + static_cast<int>(bar.height() * from), bottom = bar.top() + static_cast<int>(bar.height() * to);
  double sum = 0;
  for (int y = top; y < bottom; ++y) sum += std::abs(qGray(pane.pixel(x, y)) - qGray(behind.rgb()));
  return bottom > top ? sum / (bottom - top) : 0;
}

}  // namespace

// A bank preview too short for its slots scrolls, and its scroll bar says where it is: what
// stands out of the bar (its thumb) lies at the top while the first slots show, at the bottom
// once the last do.
TEST(PreviewLoad, ABankPreviewsScrollThumbFollowsItsSlots) {
  LibraryWindows w(Omberly::DX7::moduleTruss());
  auto& window = w.window({sp::bank});
  window.window()->resize(840, 420);
  QApplication::processEvents();
  auto bank = createZevudedov(w.run.editor().zevudedov({sp::bank})->anyTruss());
  ASSERT_TRUE(w.choose(window, *bank, "rom1a"));
  auto* pane = dynamic_cast<BankPreviewController*>(window.presentedPreviewer());
  ASSERT_TRUE(pane);
  BankGridView* grid = pane->controller()->collectionView();
  QScrollBar* bar = grid->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  ASSERT_GT(bar->maximum(), 0);
  ASSERT_EQ(bar->value(), 0);
  // The first rows show, not the last.
  BankCollectionViewCell* first = pane->controller()->editorDelegate().cell(0);
  ASSERT_TRUE(first);
  EXPECT_TRUE(grid->viewport()->rect().contains(first->geometry().translated(0, -bar->value())));
  const QRect barInPane(bar->mapTo(pane->view(), QPoint(0, 0)), bar->size());

  EXPECT_TRUE(saveScreenshot(*pane->view(), "dx7-bank-preview-scrolled-top"));
  const QImage atTop = pane->view()->grab().toImage();
  const double topBand = standsOut(atTop, barInPane, 0.1, 0.3), bottomBand = standsOut(atTop, barInPane, 0.92, 0.98);
  EXPECT_GT(topBand, bottomBand + 20) << "at the top the thumb is drawn at the bottom: " << topBand << " above, " << bottomBand << " below";

  bar->setValue(bar->maximum());
  QApplication::processEvents();
  EXPECT_TRUE(saveScreenshot(*pane->view(), "dx7-bank-preview-scrolled-bottom"));
  const QImage atBottom = pane->view()->grab().toImage();
  const double topBandThen = standsOut(atBottom, barInPane, 0.02, 0.08), bottomBandThen = standsOut(atBottom, barInPane, 0.7, 0.9);
  EXPECT_GT(bottomBandThen, topBandThen + 20) << "at the bottom the thumb is drawn at the top: " << topBandThen << " above, "
                                              << bottomBandThen << " below";
  window.window()->close();
}

}  // namespace PreviewLoadTests
