#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LibrarianFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/MultiZevudedov.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/Librarian/FullRefEditorController.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVLabel.h"

// Names of this file stay its own where test files are compiled together.
namespace FullRefEditorTests {

using namespace zv;
using namespace zv::testing;

namespace {

const SynthPath fullRefPath{sp::extra};
const SynthPath perfPath{sp::perf};

std::string label(ZVLabel* l) { return l && l->text() ? *l->text() : "<none>"; }

/// The performance of the fixture module with its four voices. Part 2 refers to slot A8, part 3
/// to slot 4 of bank B (which the module names nowhere), parts 1 and 4 to slot A1.
struct Grid {
  LibrarianModuleFixture f;
  std::unique_ptr<FullRefEditorController> c;

  Grid() {
    std::map<int, std::shared_ptr<AnySysexPatch>> named;
    for (int i = 0; i < 10; ++i) named.emplace(i, voiceNamed("VOICE " + std::to_string(i)));
    f.editor().changeBank(librarianBankA, BankChange::patchChange(named), false);
    f.editor().changePatch(perfPath,
                           PatchChange::paramsChange(SynthPathMap<int>{{{sp::part, sp::i(1), sp::number}, 7},
                                                                       {{sp::part, sp::i(2), sp::bank}, 1},
                                                                       {{sp::part, sp::i(2), sp::number}, 3}}),
                           false);
    f.editor().changePatch(perfPath, PatchChange::nameChange({}, "STAGE"), false);
    for (int k = 0; k < 4; ++k) f.editor().changePatch(librarianPart(k), PatchChange::replace(voiceNamed("PART " + std::to_string(k + 1))), false);
    settle();
    // As a fetch leaves it: what the module holds, taken in by nobody.
    keeper().input().onNext({MultiSysexChange::replace(keeper().multiSysex()), false});
    settle();
    c.reset(FullRefEditorController::defaultInstance(f.module, fullRefPath));
    c->view()->resize(700, 400);
    settle();
  }
  void settle() { f.clock.advanceBy(std::chrono::seconds(1)); }
  CompositeStateManager& keeper() { return *f.editor().stateManager<CompositeStateManager>(fullRefPath); }
  FullRefEditorCell* cell(CellIndexPath at) { return c->editorDelegate().cell(at); }
  std::string name(CellIndexPath at) { return cell(at) ? label(cell(at)->nameLabel()) : "<no cell>"; }
  std::string number(CellIndexPath at) { return cell(at) ? label(cell(at)->numberLabel()) : "<no cell>"; }
  double alpha(CellIndexPath at) { return cell(at) ? cell(at)->alpha() : -1; }
  std::vector<int> saveOrders() {
    std::vector<int> out;
    for (const auto& row : c->infoItems()) out.push_back(row.saveOrder);
    return out;
  }
};

/// The text as read, and as text taken from a label gives it: word joiners take no room and
/// show nothing, no-break spaces are spaces.
QString readText(const QString& shown) {
  QTextDocument taken;
  taken.setPlainText(shown);
  return taken.toPlainText().remove(QChar(0x2060));
}

/// Wherever the shown text wraps, from its narrowest layout to one line, no name in it is split.
void expectNamesWhole(const QString& shown, const QFont& font, const std::vector<QString>& names) {
  // Where each read character sits in the shown text.
  QString read;
  std::vector<int> at;
  for (int k = 0; k < shown.size(); ++k) {
    if (shown[k] == QChar(0x2060)) continue;
    read += shown[k] == QChar(QChar::Nbsp) ? QChar(u' ') : shown[k];
    at.push_back(k);
  }
  // A line narrower than the widest run between two places where it may break must cut that
  // run anywhere; from there on the layout breaks only where the text lets it.
  const QFontMetrics metrics(font);
  int widestRun = 0;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, shown);
  for (qsizetype from = 0, to = breaks.toNextBoundary(); to > 0; from = to, to = breaks.toNextBoundary()) {
    widestRun = std::max(widestRun, metrics.horizontalAdvance(shown.mid(from, to - from).trimmed()));
  }
  const int oneLine = metrics.horizontalAdvance(shown) + 4;
  for (const QString& name : names) {
    std::optional<int> splitAt;
    for (int width = widestRun + 2; width <= oneLine && !splitAt; width += 3) {
      QTextLayout layout(shown, font);
      QTextOption option;
      option.setWrapMode(QTextOption::WordWrap);
      layout.setTextOption(option);
      std::vector<int> lineStarts;
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lineStarts.push_back(line.textStart());
      }
      layout.endLayout();
      for (int from = read.indexOf(name); from >= 0 && !splitAt; from = read.indexOf(name, from + 1)) {
        const int first = at[static_cast<std::size_t>(from)];
        const int last = at[static_cast<std::size_t>(from + name.size() - 1)];
        if (std::any_of(lineStarts.begin(), lineStarts.end(), [&](int start) { return start > first && start <= last; })) splitAt = width;
      }
    }
    EXPECT_FALSE(splitAt) << "\"" << name.toStdString() << "\" is split across lines at width " << splitAt.value_or(0);
  }
}

}  // namespace

TEST(FullRefEditor, ANewObjectShowsWhereItsPartsPoint) {
  Grid g;
  auto* grid = g.c->collectionView();
  ASSERT_EQ(grid->numberOfSections(), 2);
  EXPECT_EQ(grid->numberOfItems(0), 1);
  EXPECT_EQ(grid->numberOfItems(1), 4);
  auto* header = dynamic_cast<BackupHeaderView*>(grid->header(0));
  ASSERT_TRUE(header);
  EXPECT_EQ(label(header->label()), "Performance");
  EXPECT_EQ(label(dynamic_cast<BackupHeaderView*>(grid->header(1))->label()), "Parts");

  EXPECT_EQ(g.name({0, 0}), "STAGE") << "the performance is named by its name, not as a slot";
  EXPECT_EQ(g.number({0, 0}), "");
  EXPECT_DOUBLE_EQ(g.alpha({0, 0}), 0.4);
  // Bank B names no slots of its own: part 3 shows its slot 4 by number, with the name there.
  const struct {
    int item;
    std::string name;
  } parts[] = {{0, "A1: VOICE 0"}, {1, "A8: VOICE 7"}, {2, "4: Patch 4"}, {3, "A1: VOICE 0"}};
  for (const auto& k : parts) {
    EXPECT_EQ(g.name({k.item, 1}), k.name) << k.item;
    EXPECT_EQ(g.number({k.item, 1}), std::to_string(k.item + 1));
    EXPECT_DOUBLE_EQ(g.alpha({k.item, 1}), 0.4);
  }
  EXPECT_EQ(g.cell({1, 1})->editButton()->synthPath(), librarianPart(1));
  EXPECT_TRUE(g.c->editorDelegate().saveFlags().empty());
  EXPECT_EQ(g.saveOrders(), (std::vector<int>{100})) << "only the performance itself";
}

TEST(FullRefEditor, EditsAndClicksTakePartsIn) {
  Grid g;
  // A part edited in its editor is taken in.
  g.f.editor().changePatch(librarianPart(1), PatchChange::nameChange({}, "EDITED"), false);
  g.settle();
  EXPECT_DOUBLE_EQ(g.alpha({1, 1}), 1.0);
  EXPECT_EQ(g.name({1, 1}), "EDITED");
  EXPECT_DOUBLE_EQ(g.alpha({0, 1}), 0.4);

  // A click takes the editor's part in, without a byte to the instrument; a second leaves it out.
  const auto sentBefore = g.f.fake.sentPackets().size();
  g.c->didSelectItem({2, 1});
  g.settle();
  EXPECT_DOUBLE_EQ(g.alpha({2, 1}), 1.0);
  EXPECT_EQ(g.name({2, 1}), "PART 3");
  g.c->didSelectItem({0, 1});
  g.settle();
  EXPECT_EQ(g.f.fake.sentPackets().size(), sentBefore);
  // Parts 1 and 3 stand at places 0 and 2 of the performance's references; part 2 (place 1)
  // is left out once clicked off.
  g.c->didSelectItem({1, 1});
  EXPECT_DOUBLE_EQ(g.alpha({1, 1}), 0.4);
  EXPECT_EQ(g.name({1, 1}), "A8: VOICE 7");
  const auto rows = g.c->infoItems();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(g.saveOrders(), (std::vector<int>{100, 0, 2}));
  EXPECT_EQ(rows[0].srcPath, perfPath);
  EXPECT_EQ(rows[1].title, "Part 1");
  EXPECT_EQ(rows[1].dest, (MemSlot{librarianBankA, 0}));
  EXPECT_EQ(rows[2].title, "Part 3");
  EXPECT_EQ(rows[2].dest, (MemSlot{librarianBankB, 3}));
  EXPECT_EQ(rows[2].patch->name(), "PART 3");
  ASSERT_FALSE(rows[2].options.empty());
  EXPECT_EQ(rows[2].options.front(), InfoSaveOption::noSave());

  // The performance itself is always saved: a click on it changes nothing.
  g.c->didSelectItem({0, 0});
  EXPECT_FALSE(g.c->editorDelegate().saveFlags().count(perfPath));

  // Editing the performance reloads every part (their slots may have moved).
  g.f.editor().changePatch(perfPath, PatchChange::paramsChange(SynthPathMap<int>{{{sp::part, sp::i(3), sp::number}, 5}}), false);
  g.settle();
  EXPECT_DOUBLE_EQ(g.alpha({0, 0}), 1.0);
  EXPECT_EQ(g.name({3, 1}), "A6: VOICE 5");

  // A whole new object clears every flag.
  g.keeper().input().onNext({MultiSysexChange::replace(g.c->fullRef()->clone()), false});
  g.settle();
  EXPECT_TRUE(g.c->editorDelegate().saveFlags().empty());
  EXPECT_DOUBLE_EQ(g.alpha({0, 1}), 0.4);
  EXPECT_DOUBLE_EQ(g.alpha({0, 0}), 0.4);
}

// An object that does not hold a part gets the editor's current one through its keeper, marked
// not to be sent.
TEST(FullRefEditor, AMissingPartComesFromTheEditorUnsent) {
  Grid g;
  auto partial = std::make_shared<MultiZevudedov>(librarianFullRefTruss(), MultiZevudedov::Body{{perfPath, SysexBodyData::single(Bytes(18, 0))}});
  BehaviorSubject<FullRefEditorDelegate::Element> stream{FullRefEditorDelegate::Element{MultiSysexChange::noop(), partial}};
  g.c->subscribe(stream.asObservable());
  Recorder<CompositeStateManager::Output> pushed(g.f.editor().stateManager<CompositeStateManager>(fullRefPath)->output(), g.f.clock);
  pushed.clear();
  g.c->didSelectItem({3, 1});
  g.settle();
  ASSERT_GE(pushed.size(), 1u);
  const auto& first = pushed.elements().front().second;
  EXPECT_FALSE(first.transmit);
  const auto* change = first.change.get<MultiSysexChange::Patch>();
  ASSERT_TRUE(change);
  EXPECT_EQ(change->path, librarianPart(3));
  ASSERT_TRUE(change->change.get<PatchChange::Replace>());
  EXPECT_EQ(change->change.get<PatchChange::Replace>()->patch->name(), "PART 4");

  ConsoleCapture capture;
  std::unique_ptr<QWidget> beyond(g.c->editorDelegate().makeCell({6, 1}));
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Patch not found for item: 6"}));
}

// Part 4 plays a sound of no bank of the module; parts 2 and 4 are taken in. The sheet offers
// both, part 2 at the slot it plays and part 4 for no save. Part 2 left unsaved and part 4
// saved into B6: the performance points part 4 there and still points part 2 at A8.
TEST(FullRefEditor, APartLeftUnsavedKeepsItsSlotAndOneOfNoBankIsOfferedForNoSave) {
  Grid g;
  g.f.editor().changePatch(perfPath, PatchChange::paramsChange(SynthPathMap<int>{{{sp::part, sp::i(3), sp::bank}, 2}}), false);
  g.settle();
  EXPECT_EQ(g.name({3, 1}), "Preset");
  g.c->didSelectItem({1, 1});
  g.c->didSelectItem({3, 1});
  g.settle();

  const auto rows = g.c->infoItems();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].title, "Part 2");
  EXPECT_EQ(rows[1].dest, (MemSlot{librarianBankA, 7}));
  EXPECT_EQ(rows[2].title, "Part 4");
  EXPECT_EQ(rows[2].dest, MemSlot::off());
  EXPECT_EQ(g.saveOrders(), (std::vector<int>{100, 1, 3}));

  BasicSynthSaveController sheet;
  sheet.set(g.f.module, rows);
  EXPECT_EQ(sheet.destinationMenu(2)->currentText().toStdString(), BasicSynthSaveController::noSaveTitle);
  auto& destinations = sheet.delegate()->destinations;
  destinations[0] = MemSlot{librarianPerfBank, 2};
  destinations[1] = MemSlot::off();
  destinations[2] = MemSlot{librarianBankB, 5};
  sheet.delegate()->saveToSynth();
  g.settle();

  EXPECT_EQ(g.f.editor().bank(librarianBankB)->patch(5)->name(), "PART 4");
  EXPECT_EQ(g.f.editor().bank(librarianBankA)->patch(7)->name(), "VOICE 7") << "part 2 is not written";
  const auto written = g.f.editor().bank(librarianPerfBank)->patch(2);
  for (const auto& perf : {written, g.f.editor().patch(perfPath)}) {
    EXPECT_EQ(perf->value({sp::part, sp::i(3), sp::bank}), 1);
    EXPECT_EQ(perf->value({sp::part, sp::i(3), sp::number}), 5);
    EXPECT_EQ(perf->value({sp::part, sp::i(1), sp::bank}), 0);
    EXPECT_EQ(perf->value({sp::part, sp::i(1), sp::number}), 7) << "part 2 still plays A8";
  }
}

// Parts 1 and 4 both play A1 and are taken in: saved as proposed, one part's sound would be
// lost and the performance would play the other in both. The sheet says so and writes nothing;
// with part 4 moved to A3, both parts and the performance are written.
// Parts chosen for one slot are not saved, and the refusal names every part of every such slot.
// Once each part has a slot of its own, the save goes through.
TEST(FullRefEditor, PartsChosenForOneSlotAreNotSaved) {
  struct Case {
    std::vector<int> parts;  // the parts taken into the save, from 0
    std::vector<int> slots;  // the slot of bank A chosen for each of them
    QString sentence;
    std::vector<QString> names;
  };
  const QString noSave = BasicSynthSaveController::noSaveTitle;
  const std::vector<Case> cases = {
      {{0, 3},
       {0, 0},
       "Part 1 and Part 4 are both to be saved into A1 of Bank A. Choose another slot for one of them, or --No Save--.",
       {"Part 1", "Part 4", "A1", "Bank A", noSave}},
      {{0, 1, 3},
       {0, 0, 0},
       "Part 1, Part 2 and Part 4 are all to be saved into A1 of Bank A. Choose another slot for all but one of them, or --No Save--.",
       {"Part 1", "Part 2", "Part 4", "A1", "Bank A", noSave}},
      {{0, 1, 2, 3},
       {0, 2, 0, 2},
       "Part 1 and Part 3 are both to be saved into A1 of Bank A; Part 2 and Part 4 are both to be saved into A3 of Bank A. "
       "Choose another slot for one part in each of these slots, or --No Save--.",
       {"Part 1", "Part 3", "Part 2", "Part 4", "A1", "A3", "Bank A", noSave}},
      {{0, 1, 2, 3},
       {0, 0, 0, 2},
       "Part 1, Part 2 and Part 3 are all to be saved into A1 of Bank A. Choose another slot for all but one of them, or --No Save--.",
       {"Part 1", "Part 2", "Part 3", "A1", "Bank A", noSave}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence.toStdString());
    Grid g;
    for (int k : c.parts) g.c->didSelectItem({k, 1});
    g.settle();
    BasicSynthSaveController sheet;
    sheet.set(g.f.module, g.c->infoItems());
    auto& destinations = sheet.delegate()->destinations;
    ASSERT_EQ(destinations.size(), c.parts.size() + 1);
    if (c.parts == std::vector<int>{0, 3}) {
      // Both parts refer to A1 of their own: the sheet proposes it for both.
      EXPECT_EQ(destinations[1], (MemSlot{librarianBankA, 0}));
      EXPECT_EQ(destinations[2], (MemSlot{librarianBankA, 0}));
    }
    destinations[0] = MemSlot{librarianPerfBank, 1};
    for (std::size_t k = 0; k < c.slots.size(); ++k) destinations[k + 1] = MemSlot{librarianBankA, c.slots[k]};

    const auto sentBefore = g.f.fake.sentPackets().size();
    sheet.saveButton()->click();
    g.settle();
    ASSERT_TRUE(sheet.errorAlert());
    const QString shown = sheet.errorAlert()->informativeText();
    EXPECT_EQ(readText(shown).toStdString(), c.sentence.toStdString());
    expectNamesWhole(shown, sheet.errorAlert()->font(), c.names);
    for (int slot : c.slots) EXPECT_EQ(g.f.editor().bank(librarianBankA)->patch(slot)->name(), "VOICE " + std::to_string(slot));
    EXPECT_EQ(g.f.fake.sentPackets().size(), sentBefore);

    // A slot of its own for every part, two apart: the first part keeps A1.
    for (std::size_t k = 0; k < c.parts.size(); ++k) destinations[k + 1] = MemSlot{librarianBankA, static_cast<int>(2 * k)};
    sheet.delegate()->saveToSynth();
    g.settle();
    for (std::size_t k = 0; k < c.parts.size(); ++k) {
      const int slot = static_cast<int>(2 * k);
      EXPECT_EQ(g.f.editor().bank(librarianBankA)->patch(slot)->name(), "PART " + std::to_string(c.parts[k] + 1));
      EXPECT_EQ(g.f.editor().bank(librarianPerfBank)->patch(1)->value({sp::part, sp::i(c.parts[k]), sp::number}), slot);
    }
  }
}

namespace {

/// The strongest contrast between any pixel of the cell as drawn and its fill near its top edge:
/// what its texts reach on the screen, whatever their colours say.
double drawnContrast(QWidget& cell) {
  const QImage image = cell.grab().toImage();
  const QColor fill = image.pixelColor(image.width() / 2, 1);
  const Rgba ground{fill.redF(), fill.greenF(), fill.blueF(), 1};
  double best = 1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      best = std::max(best, Rgba{c.redF(), c.greenF(), c.blueF(), 1}.contrastRatio(ground));
    }
  }
  return best;
}

}  // namespace

// The texts of every cell read on it, left out or taken in, in either appearance, and the
// performance is named by its own name.
TEST(FullRefEditor, EveryCellsTextsReadAndThePerformanceIsNamed) {
  Grid g;
  g.c->didSelectItem({1, 1});
  g.settle();
  const double needed = minimumContrastRatio(ContrastDisplayContext::standard);
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    const ColorGuide guide(ColorGuide::defaultHexColors(), dark);
    g.c->apply(guide);
    auto* grid = g.c->collectionView();
    for (int s = 0; s < grid->numberOfSections(); ++s) {
      auto* header = dynamic_cast<BackupHeaderView*>(grid->header(s));
      ASSERT_TRUE(header);
      EXPECT_GE(header->label()->textColor().contrastRatio(header->backgroundColor()), needed) << label(header->label());
      for (int k = 0; k < grid->numberOfItems(s); ++k) {
        FullRefEditorCell* cell = g.cell({k, s});
        ASSERT_TRUE(cell);
        SCOPED_TRACE(label(cell->nameLabel()));
        const Rgba shown = cell->shownBackgroundColor();
        EXPECT_GE(cell->nameLabel()->textColor().contrastRatio(shown), needed);
        EXPECT_GE(cell->numberLabel()->textColor().contrastRatio(shown), needed);
        const auto edit = titleColor(cell->editButton());
        ASSERT_TRUE(edit);
        EXPECT_GE(edit->contrastRatio(shown), needed);
        cell->resize(170, 60);
        EXPECT_GE(drawnContrast(*cell), needed) << "as drawn";
      }
    }
    // Left out and taken in still look apart.
    EXPECT_NE(g.cell({0, 1})->shownBackgroundColor(), g.cell({1, 1})->shownBackgroundColor());
  }
}

TEST(FullRefEditor, Screenshots) {
  for (bool dark : {false, true}) {
    Grid g;
    g.c->didSelectItem({1, 1});
    g.settle();
    const ColorGuide guide(ColorGuide::defaultHexColors(), dark);
    g.c->apply(guide);
    EXPECT_EQ(g.cell({0, 1})->backgroundColor(), guide.tertiaryBackgroundColor(1));
    // The grid is see-through: it is shown on the window's background.
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, toQColor(guide.backgroundColor(1)));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(g.c->view());
    window.resize(700, 400);
    EXPECT_TRUE(saveScreenshot(window, dark ? "fullref-editor-dark" : "fullref-editor-light"));
    layout->removeWidget(g.c->view());
    g.c->view()->setParent(nullptr);
  }
}

}  // namespace FullRefEditorTests
