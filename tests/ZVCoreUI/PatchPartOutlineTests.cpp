/*
 * Tests an outline that lists the sysex files of a folder and opens them into rows for the parts
 * or patches inside. Each test writes files made of small messages, calls outline.set with the
 * file's truss, the part truss, a path, a part count and an optional slot naming, then walks the
 * model's rows. A double click or Return sends an action to the PartHost registered for the
 * window, which asks the outline for its selected object and records it. Files must therefore be
 * written and set called before rows are looked up, and picks are judged by the recorded name and
 * level.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "Screenshot.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/StoredObjectFixture.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Library/PatchPartOutlineController.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchPartOutlineTests {

using namespace zv;
using namespace zv::testing;
namespace fs = std::filesystem;

namespace {

// The part: four name characters and a level.
const std::shared_ptr<const SinglePatchTruss>& part() {
  // Made once and shared, so the performance trusses, the banks and the outline calls all refer to
  // the same part object. The returned reference stays valid for the whole run.
  static const auto truss = smallTruss("pp-part", true);
  return truss;
}

SynthPath partPath(int k) { return {sp::part, sp::i(k)}; }

// A performance of `count` parts, one message each.
std::shared_ptr<const MultiPatchTruss> perfTruss(int count) {
  TrussMap map;
  for (int k = 0; k < count; ++k) map.push_back({partPath(k), part()});
  // Captures count by value because the function lives on in the truss after perfTruss has
  // returned.
  auto fromMidi = FromMidiFn<MultiBody>::fn([count](const MidiMessages& messages) {
    // No messages at all is allowed and gives a default body. Any other count but the exact one
    // throws, which is what makes the four-message file unreadable for perf8.
    if (!messages.empty() && static_cast<int>(messages.size()) != count) throw ZVError::error("one message per part");
    MultiBody body;
    for (int k = 0; k < count; ++k) {
      // Message order alone decides the part: message k fills part k. The default is four spaces
      // for the name and level 0.
      body[partPath(k)] = messages.empty() ? Bytes{0x20, 0x20, 0x20, 0x20, 0} : part()->fromMidiFn.call({messages[static_cast<std::size_t>(k)]});
    }
    return body;
  });
  // The count goes into the id, so the four-part and eight-part trusses have different ones.
  return std::make_shared<const MultiPatchTruss>("pp-perf" + std::to_string(count), map, MultiPatchTrussOptions{.fromMidi = fromMidi});
}

const std::shared_ptr<const MultiPatchTruss>& perf8() {
  static const auto truss = perfTruss(8);
  return truss;
}

const std::shared_ptr<const MultiPatchTruss>& perf4() {
  static const auto truss = perfTruss(4);
  return truss;
}

// 32 performances of four parts, four messages each.
std::shared_ptr<const SomeBankTruss<MultiPatchTruss>> perfBankTruss() {
  static const auto truss = [] {
    // Every slot is written the same way, so the slot index is ignored.
    auto toMidi = ToMidiFn<std::vector<MultiBody>>::basic([](int) { return perf4()->toMidiFn; });
    auto fromMidi = FromMidiFn<std::vector<MultiBody>>::fn([](const MidiMessages& messages) {
      std::vector<MultiBody> bank;
      // Takes messages 0 to 3 for the first performance, 4 to 7 for the second and so on; a rest
      // shorter than four is dropped. Adding to at, instead of subtracting from size, keeps the
      // unsigned arithmetic from wrapping on short input.
      for (std::size_t at = 0; at + 4 <= messages.size(); at += 4) {
        bank.push_back(perf4()->fromMidiFn.call(MidiMessages(messages.begin() + static_cast<long>(at), messages.begin() + static_cast<long>(at + 4))));
      }
      return bank;
    });
    return std::make_shared<const SomeBankTruss<MultiPatchTruss>>(perf4(), 32, SomeBankTrussOptions<MultiPatchTruss>{.toMidi = toMidi, .fromMidi = fromMidi});
  }();
  return truss;
}

// Joins the messages end to end with nothing between them, which is the form the test files have
// on disk.
Bytes messagesBytes(const std::vector<MidiMessage>& messages) {
  Bytes out;
  for (const auto& m : messages) {
    const auto b = m.bytes();
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

// Building the string from a pair of iterators keeps zero bytes, where a C string would end at the
// first one.
void writeBytes(const fs::path& file, const Bytes& data) { writeFile(file, std::string(data.begin(), data.end())); }

// No name is longer than the four characters a part holds. The one at index 3 is blank on purpose,
// for the checks on unnamed parts.
const std::vector<std::string> partNames{"Bass", "Lead", "Pad", "", "Str", "Brs", "Org", "Pno"};

// Records what the window was handed.
struct PartHost : QObject, ActionResponder, ZevudedovBrowserResponder {
  // Grows by one for each selection that arrives, and gets a null entry if the chosen object is
  // not a patch. Its size therefore shows whether a click picked anything.
  std::vector<std::shared_ptr<AnySysexPatch>> picked;
  bool respondsToAction(const std::string& action) const override { return ZevudedovBrowserResponder::takes(action); }
  void performAction(const std::string& action, QObject* sender) override { ZevudedovBrowserResponder::perform(action, sender); }
  void zevudedovSelected(QObject* sender) override {
    auto* browser = dynamic_cast<ZevudedovBrowser*>(sender);
    // A failed ASSERT leaves only this method, not the test that caused the action, so nothing is
    // recorded in that case.
    ASSERT_TRUE(browser);
    picked.push_back(std::dynamic_pointer_cast<AnySysexPatch>(browser->selectedZevudedov()));
  }
  void zevudedovSave(QObject*) override {}
};

// Member order matters. home comes first because folder is built from it, and destruction runs
// backwards: the outline goes before the window, and both before the host that receives their
// actions.
struct Parts : ::testing::Test {
  TempHome home;
  fs::path folder = home.root() / "Library";
  PartHost host;
  QWidget window;
  PatchPartOutlineController outline;

  Parts() {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(outline.view());
    // The outline's view sits inside this window, so registering the host for the window is what
    // lets actions from the outline reach it.
    ActionDispatch::setWindowController(&window, &host);
    window.resize(260, 420);
    window.show();
  }
  LibraryOutlineModel& model() { return outline.model(); }
  // Searches only the top level, where a file appears without its extension. Gives an invalid
  // index if there is no match, so tests that depend on the row check it first.
  QModelIndex row(const std::string& name) {
    for (int r = 0; r < model().rowCount(); ++r) {
      if (model().index(r, 0).data().toString().toStdString() == name) return model().index(r, 0);
    }
    return {};
  }
  std::string text(const QModelIndex& index) { return index.data().toString().toStdString(); }
  std::string kind(const QModelIndex& index) { return index.data(LibraryOutlineModel::kindRole).toString().toStdString(); }
  // Levels count up from levelBase, so a part is known by its level as well as its name: with base
  // 10, the part at index 2 has level 12.
  void writePerformance(const fs::path& file, int levelBase) {
    std::vector<MidiMessage> messages;
    for (int k = 0; k < 8; ++k) messages.push_back(smallMessage(partNames[static_cast<std::size_t>(k)], static_cast<std::uint8_t>(levelBase + k)));
    writeBytes(file, messagesBytes(messages));
  }
  std::shared_ptr<AnySysexPatch> last() { return host.picked.empty() ? nullptr : host.picked.back(); }
};

}  // namespace

TEST_F(Parts, APerformanceFileShowsItsPartsAndHandsOverOne) {
  writePerformance(folder / "Show.syx", 10);
  // The right size, but four messages where eight parts are: the performance cannot be read.
  Bytes broken;
  for (int k = 0; k < 4; ++k) {
    broken.push_back(0xF0);
    broken.insert(broken.end(), 14, 0x01);
    broken.push_back(0xF7);
  }
  // Four messages of 16 bytes make 64, the same as eight small messages of 8 bytes. The size thus
  // fits a performance and only reading the contents can fail.
  ASSERT_EQ(broken.size(), messagesBytes({smallMessage("x", 0)}).size() * 8);
  writeBytes(folder / "Broken.syx", broken);
  // Here the path is a prefix and 8 the number of parts below it, so the rows stand for part/0 to
  // part/7.
  outline.set(folder, perf8(), part(), {sp::part}, 8, std::nullopt);
  // Checks the model's consistency from here to the end of the test, including the second call to
  // set, and aborts on a violation.
  QAbstractItemModelTester tester(&model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

  const QModelIndex show = row("Show");
  ASSERT_TRUE(show.isValid());
  EXPECT_EQ(kind(show), "bank");
  ASSERT_EQ(model().rowCount(show), 8);
  for (int k = 0; k < 8; ++k) {
    const QModelIndex p = model().index(k, 0, show);
    EXPECT_EQ(text(p), partNames[static_cast<std::size_t>(k)]);
    EXPECT_EQ(kind(p), "sysex");
    EXPECT_FALSE(model().hasChildren(p));
    EXPECT_EQ(model().parent(p), show);
  }

  outline.doubleClick(model().index(2, 0, show));
  ASSERT_EQ(host.picked.size(), 1u);
  EXPECT_EQ(last()->name(), "Pad");
  EXPECT_EQ(last()->value({sp::level}), 12) << "part 3's values";
  // Compares shared pointers, so the outline must hold the very object it handed over and not an
  // equal copy.
  EXPECT_EQ(outline.selectedZevudedov(), last());
  outline.doubleClick(model().index(3, 0, show));
  EXPECT_EQ(last()->name(), "") << "a part with a blank name keeps it blank";
  EXPECT_EQ(last()->value({sp::level}), 13);

  outline.doubleClick(show);
  EXPECT_EQ(host.picked.size(), 2u) << "a row with rows below it picks nothing";

  // An unreadable file shows its rows as "?" and yields nothing.
  const QModelIndex brokenRow = row("Broken");
  ASSERT_TRUE(brokenRow.isValid());
  // The file still gets eight rows although it holds four messages; the failure shows only in
  // their text.
  ASSERT_EQ(model().rowCount(brokenRow), 8);
  EXPECT_EQ(text(model().index(0, 0, brokenRow)), "?");
  outline.doubleClick(model().index(0, 0, brokenRow));
  EXPECT_EQ(host.picked.size(), 2u);

  // Slot names: the slot alone for a part without a name.
  outline.set(folder, perf8(), part(), {sp::part}, 8, MemSlot::Transform::user([](int k) { return "1-" + std::to_string(k + 1); }));
  // Looked up again because a QModelIndex must not be kept across a change of the model's
  // contents.
  const QModelIndex named = row("Show");
  EXPECT_EQ(text(model().index(2, 0, named)), "1-3: Pad");
  EXPECT_EQ(text(model().index(3, 0, named)), "1-4");

  // A file changed on disk is read anew.
  writePerformance(folder / "Show.syx", 40);
  // Both versions have the same size and may be written within one clock tick, so the time is
  // moved five seconds on to make the change visible. The part at index 2 then reads 40 + 2 = 42.
  fs::last_write_time(folder / "Show.syx", fs::last_write_time(folder / "Show.syx") + std::chrono::seconds(5));
  outline.doubleClick(model().index(2, 0, named));
  EXPECT_EQ(last()->value({sp::level}), 42);
}

TEST_F(Parts, WithOnePartAFileIsThePart) {
  writePerformance(folder / "Show.syx", 20);
  // With a count of 1 the path names the part itself and is not a prefix. The file row stands for
  // part/1, whose level is 20 + 1 = 21.
  outline.set(folder, perf8(), part(), partPath(1), 1, std::nullopt);
  const QModelIndex show = row("Show");
  EXPECT_EQ(kind(show), "sysex");
  EXPECT_FALSE(model().hasChildren(show));
  EXPECT_EQ(model().rowCount(show), 0);
  // Return acts on the selection, so the row is selected first. The key has to lead to the same
  // pick as a double click.
  outline.outlineView()->selectionModel()->select(show, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QTest::keyClick(outline.outlineView(), Qt::Key_Return);
  ASSERT_EQ(host.picked.size(), 1u);
  EXPECT_EQ(last()->name(), "Lead");
  EXPECT_EQ(last()->value({sp::level}), 21);
}

TEST_F(Parts, AVoiceBankShowsItsPatchesBySlot) {
  std::vector<MidiMessage> messages;
  // Name and level both carry the zero-based position, while the slot label counts from one. Row 4
  // therefore reads "1-5: V4" and has level 4.
  for (int k = 0; k < 32; ++k) messages.push_back(smallMessage("V" + std::to_string(k), static_cast<std::uint8_t>(k)));
  writeBytes(folder / "Voices.syx", messagesBytes(messages));
  // The empty path with a count of 1 makes each patch in the bank the part itself, so the patch
  // rows have no rows below them.
  outline.set(folder, perMessageBank(part(), 32), part(), {}, 1,
              MemSlot::Transform::user([](int location) { return "1-" + std::to_string(location + 1); }));
  const QModelIndex bank = row("Voices");
  ASSERT_EQ(model().rowCount(bank), 32);
  EXPECT_EQ(text(model().index(4, 0, bank)), "1-5: V4");
  EXPECT_FALSE(model().hasChildren(model().index(4, 0, bank)));

  outline.doubleClick(model().index(4, 0, bank));
  ASSERT_EQ(host.picked.size(), 1u);
  EXPECT_EQ(last()->name(), "V4");
  EXPECT_EQ(last()->value({sp::level}), 4);
  EXPECT_FALSE(model().mimeData({model().index(4, 0, bank)})) << "part rows are not dragged";
}

TEST_F(Parts, ABankOfPerformancesNestsPatchesAndParts) {
  std::vector<MidiMessage> messages;
  for (int s = 0; s < 32; ++s) {
    // Messages run slot by slot, the grouping by four that perfBankTruss reads back. The level s +
    // k is not unique: S2P1 and S1P2 both have 3, so the name is needed to tell them apart.
    for (int k = 0; k < 4; ++k) messages.push_back(smallMessage("S" + std::to_string(s) + "P" + std::to_string(k), static_cast<std::uint8_t>(s + k)));
  }
  writeBytes(folder / "Perfs.syx", messagesBytes(messages));
  // Gives three levels of rows: the file, its 32 performances and the four parts of each.
  outline.set(folder, perfBankTruss(), part(), {sp::part}, 4, std::nullopt);
  EXPECT_TRUE(outline.isBank());
  QAbstractItemModelTester tester(&model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

  const QModelIndex bank = row("Perfs");
  ASSERT_EQ(model().rowCount(bank), 32);
  const QModelIndex slot2 = model().index(2, 0, bank);
  EXPECT_EQ(kind(slot2), "bank");
  ASSERT_EQ(model().rowCount(slot2), 4);
  const QModelIndex sub = model().index(1, 0, slot2);
  EXPECT_EQ(text(sub), "S2P1");
  EXPECT_EQ(kind(sub), "sysex");
  // Walks back up through both levels, since a nested row has to find its performance and the
  // performance its file.
  EXPECT_EQ(model().parent(sub), slot2);
  EXPECT_EQ(model().parent(slot2), bank);

  // A performance inside a bank behaves like a whole performance file: its kind is "bank" and only
  // the rows below it can be picked.
  outline.doubleClick(slot2);
  EXPECT_TRUE(host.picked.empty()) << "a patch with parts below picks nothing";
  outline.doubleClick(sub);
  ASSERT_EQ(host.picked.size(), 1u);
  EXPECT_EQ(last()->name(), "S2P1");
  EXPECT_EQ(last()->value({sp::level}), 3);

  // Both rows above the part are expanded so that the selected part can be seen in the screenshot.
  outline.outlineView()->expand(bank);
  outline.outlineView()->expand(slot2);
  outline.outlineView()->selectionModel()->select(sub, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_TRUE(saveScreenshot(window, "patch-part-outline"));
}

}  // namespace PatchPartOutlineTests
