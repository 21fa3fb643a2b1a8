// An SY77's dump of its whole memory, put in the library folder of a running module's Voice Bank
// and Multi Bank windows: each lists it as its own file, opening it fills the window with its
// part, and Send puts that part alone into a fake instrument that hears only its device number.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "Omberly/TG77/TG77Module.h"
#include "Omberly/TG77/TG77Multi.h"
#include "Omberly/TG77/TG77Voice.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/Librarian/PreviewController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/CollectionWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"

namespace TG77BulkFileWindowsTests {

using namespace zv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace TG77 = Omberly::TG77;

namespace {

void write(const fs::path& file, const Bytes& data) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

/// The instrument's dump of its memory, from our writers: 64 voices, 16 multis each with its
/// Multi Extra, 32 pans, the system, and a micro tuning no window holds.
Bytes wholeMemory() {
  const auto& voice = *TG77::voicePatchTruss();
  BankBody voices;
  for (int s = 0; s < 64; ++s) {
    Bytes body = voice.core.initBodyData;
    voice.setName(body, "Bulk V" + std::to_string(s));
    voices.push_back(std::move(body));
  }
  const auto& common = *TG77::Multi::Common::patchTruss();
  BankBody commons;
  for (int s = 0; s < 16; ++s) {
    Bytes body = common.core.initBodyData;
    common.setName(body, "Bulk Multi " + std::to_string(s));
    commons.push_back(std::move(body));
  }
  BankBody extras(16, TG77::Multi::Extra::patchTruss()->core.initBodyData);
  const auto commonDumps = SysexParser::midiMessages(TG77::Multi::Common::bankTruss()->fileData(commons));
  const auto extraDumps = SysexParser::midiMessages(TG77::Multi::Extra::bankTruss()->fileData(extras));

  Bytes file = TG77::voiceBankTruss()->fileData(voices);
  for (std::size_t s = 0; s < 16; ++s) {
    append(file, commonDumps[s].bytes());
    append(file, extraDumps[s].bytes());
  }
  MultiBody pans;
  for (int n = 0; n < 32; ++n) pans.emplace(SynthPath{sp::i(n)}, TG77::Pan::patchTruss()->core.initBodyData);
  append(file, TG77::Pan::bankTruss()->fileData(pans));
  append(file, TG77::System::patchTruss()->fileData(TG77::System::patchTruss()->core.initBodyData));
  append(file, joinedBytes(TG77::bulkToMidi(0, "LM  8101MT").call(Bytes(256, 0x40), nullptr)));
  return file;
}

/// An SY77 that hears only dumps to its own device number (1: device byte 00) whose count and
/// checksum hold, and keeps each under its header and memory; it answers nothing.
struct MemoryOfSY77 {
  std::map<std::string, std::map<int, Bytes>> stored;
  std::vector<Bytes> refused;

  std::vector<Bytes> operator()(const Bytes& m) {
    if (m.size() < 34 || m[1] != 0x43 || m[2] != 0x00 || m[3] != 0x7A) {
      // Parameter changes to device 1 (the set-up's bulk protection) are heard and kept apart.
      if (!(m.size() == 11 && m[1] == 0x43 && m[2] == 0x10)) refused.push_back(m);
      return {};
    }
    const std::size_t count = (static_cast<std::size_t>(m[4]) << 7) | m[5];
    int sum = 0;
    for (std::size_t k = 6; k < m.size() - 2; ++k) sum += m[k];
    if (count + 8 != m.size() || ((sum + m[m.size() - 2]) & 0x7F) != 0 || m[30] != 0x00) {
      refused.push_back(m);
      return {};
    }
    stored[std::string(m.begin() + 6, m.begin() + 16)][m[31]] = Bytes(m.begin() + 32, m.end() - 2);
    return {};
  }
};

void answer(EditorWindowController& window, const QString& button) {
  QMessageBox* alert = window.presentedAlert();
  ASSERT_TRUE(alert);
  for (QAbstractButton* b : alert->buttons()) {
    if (b->text() == button) {
      b->click();
      return;
    }
  }
  FAIL() << "no button " << button.toStdString();
}

}  // namespace

TEST(TG77BulkFileWindows, TheVoiceAndMultiBankWindowsOpenItAndSendTheirPartAlone) {
  OmberlyFixtures::ModuleRun run(Omberly::SY77::moduleTruss(), "8C2D4E6F-1A3B-4C5D-9E7F-2B4D6F8A0C13", 79);
  auto unit = std::make_shared<MemoryOfSY77>();
  run.instrument = [unit](const Bytes& m) { return (*unit)(m); };
  run.play(1500ms);
  const Bytes file = wholeMemory();
  ASSERT_EQ(SysexParser::midiMessages(file).size(), 64u + 32u + 32u + 1u + 1u);

  ModuleWindows windows(moduleWindowFactory({.main = run.main,
                                             .engine = *run.engine,
                                             .makeBrowser = []() -> ViewController* {
                                               return new ZevudedovOutlineController(
                                                   {.computerKeyboardOption = Observable<bool>::just(false)});
                                             },
                                             .showWindow = [](const std::shared_ptr<SynthModule>&, const IndexPath&) {}}));
  struct Case {
    SynthPath path;
    std::string header;
    int slots;
    std::string firstName;
    const char* screenshot;
    const SinglePatchTruss* slotTruss;
  };
  const Case cases[] = {
      {{sp::bank}, "LM  8101VC", 64, "Bulk V0", "tg77-bulk-file-voice-bank", TG77::voicePatchTruss().get()},
      {{sp::multi, sp::bank}, "LM  8101MU", 16, "Bulk Multi 0", "tg77-bulk-file-multi-bank", TG77::Multi::Common::patchTruss().get()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const auto folder = run.module->fileURL(*run.editor().truss(c.path));
    ASSERT_TRUE(folder);
    write(*folder / "Whole memory.syx", file);

    const auto at = run.module->moduleTruss()->indexPath(c.path);
    ASSERT_TRUE(at);
    auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
    ASSERT_NE(held, nullptr);
    EditorWindowController& window = held->controller();
    window.window()->resize(1200, 700);
    window.window()->show();
    QApplication::processEvents();
    auto* outline = dynamic_cast<ZevudedovOutlineController*>(window.shellController()->browser());
    ASSERT_NE(outline, nullptr);
    URLTree* node = nullptr;
    for (int r = 0; r < outline->model().rowCount(); ++r) {
      const QModelIndex index = outline->model().index(r, 0);
      if (index.data().toString() == "Whole memory") node = outline->model().node(index);
    }
    ASSERT_NE(node, nullptr) << "listed by its name alone, as a file of the window";
    EXPECT_EQ(node->type, URLTree::FileType::zevudedov);

    outline->open(*node);
    EXPECT_EQ(outline->presentedAlert(), nullptr);
    QApplication::processEvents();
    auto* preview = dynamic_cast<BankPreviewController*>(window.presentedPreviewer());
    ASSERT_NE(preview, nullptr) << "the file is shown before it is loaded";
    EXPECT_TRUE(saveScreenshot(*preview->view(), std::string(c.screenshot) + "-preview"));
    preview->button()->click();
    QApplication::processEvents();
    const auto bank = run.editor().bank(c.path);
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->patch(0)->name(), c.firstName);
    EXPECT_EQ(bank->patch(c.slots - 1)->name(), c.firstName.substr(0, c.firstName.size() - 1) + std::to_string(c.slots - 1));
    QApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(*window.window(), c.screenshot));

    unit->stored.clear();
    EXPECT_TRUE(unit->refused.empty()) << "nothing left on the way in";
    window.send();
    answer(window, "Overwrite");
    run.play(60000ms);
    EXPECT_TRUE(unit->refused.empty()) << unit->refused.size() << " messages were not the instrument's own";
    ASSERT_EQ(unit->stored.size(), 1u) << "only the window's part is sent";
    const auto& got = unit->stored[c.header];
    ASSERT_EQ(static_cast<int>(got.size()), c.slots);
    for (int s = 0; s < c.slots; ++s) EXPECT_EQ(c.slotTruss->getName(got.at(s)).value_or(""), bank->patch(s)->name()) << s;
    window.window()->close();
  }
}

}  // namespace TG77BulkFileWindowsTests
