// An SY77's or TG77's dump of its whole memory, its system block as the instrument writes it, put
// in the library folder of a running module's Voice Bank, Multi Bank, Pan and Global windows:
// each lists it as its own file, opening it fills the window with its part, and Send puts that
// part alone into a fake instrument that hears only its device number.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/AlertAnswer.h"
#include "Omberly/ModuleRunFixture.h"
#include "Omberly/TG77/TG77Module.h"
#include "Omberly/TG77/TG77Multi.h"
#include "Omberly/TG77/TG77Voice.h"
#include "Screenshot.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/SysexPatchBank.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/LabeledViews.h"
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

/// The instrument's dump of its memory, from our writers and with its system block as the
/// instrument writes it (F0 43 20 7A): 64 voices, 16 multis each with its Multi Extra, under
/// memory type 02 as some files hold them, 32 pans, the system, a micro tuning no window holds
/// and the "SS" block framed F0 43 00 7E as the instrument frames it; or, the system block
/// first, the voices and the system alone.
Bytes wholeMemory(bool withMultisAndPans) {
  const auto& voice = *TG77::voicePatchTruss();
  BankBody voices;
  for (int s = 0; s < 64; ++s) {
    Bytes body = voice.core.initBodyData;
    voice.setName(body, "Bulk V" + std::to_string(s));
    voices.push_back(std::move(body));
  }
  const auto& systemTruss = *TG77::System::patchTruss();
  Bytes system = systemTruss.core.initBodyData;
  systemTruss.setName(system, {sp::hi}, "Bulk upper greeting");
  systemTruss.setName(system, {sp::lo}, "Bulk lower greeting");
  Bytes systemDump = systemTruss.fileData(system);
  systemDump[2] = 0x20;

  Bytes file;
  if (!withMultisAndPans) {
    file = systemDump;
    append(file, TG77::voiceBankTruss()->fileData(voices));
    return file;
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

  const auto underMemoryType02 = [](Bytes dump) {
    dump[30] = 0x02;
    int sum = 0;
    for (std::size_t k = 6; k + 2 < dump.size(); ++k) sum += dump[k];
    dump[dump.size() - 2] = static_cast<std::uint8_t>(-sum & 0x7F);
    return dump;
  };
  file = TG77::voiceBankTruss()->fileData(voices);
  for (std::size_t s = 0; s < 16; ++s) {
    append(file, underMemoryType02(commonDumps[s].bytes()));
    append(file, underMemoryType02(extraDumps[s].bytes()));
  }
  MultiBody pans;
  for (int n = 0; n < 32; ++n) {
    Bytes pan = TG77::Pan::patchTruss()->core.initBodyData;
    TG77::Pan::patchTruss()->setName(pan, "Bulk P" + std::to_string(n));
    pans.emplace(SynthPath{sp::i(n)}, std::move(pan));
  }
  append(file, TG77::Pan::bankTruss()->fileData(pans));
  append(file, systemDump);
  append(file, joinedBytes(TG77::bulkToMidi(0, "LM  8101MT").call(Bytes(256, 0x40), nullptr)));
  Bytes ss = joinedBytes(TG77::bulkToMidi(ByteTransform::enc("LM  8101SS") + ByteTransform::ident()).call(Bytes(90, 0x01), nullptr));
  ss[3] = 0x7E;
  append(file, ss);
  return file;
}

/// An SY77 or TG77 that hears only dumps to its own device number (1: device byte 00, as the
/// program writes every dump) whose count and checksum hold, and keeps each under its header and
/// memory (-1 for the edit buffer); it answers nothing.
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
    const bool editBuffer = m[30] == 0x7F && m[31] == 0x00;
    if (count + 8 != m.size() || ((sum + m[m.size() - 2]) & 0x7F) != 0 || (m[30] != 0x00 && !editBuffer)) {
      refused.push_back(m);
      return {};
    }
    stored[std::string(m.begin() + 6, m.begin() + 16)][editBuffer ? -1 : m[31]] = Bytes(m.begin() + 32, m.end() - 2);
    return {};
  }
};

std::vector<std::string> fieldTexts(QWidget& window) {
  std::vector<std::string> out;
  for (auto* widget : window.findChildren<QWidget*>()) {
    if (auto* field = dynamic_cast<LabeledTextField*>(widget)) out.push_back(field->textField()->text().toStdString());
  }
  return out;
}

using zv::testing::answer;

}  // namespace

// Each window of both models lists the file as its own, opening it fills the window with its
// part (a bank after its preview), and Send puts that part alone into the instrument.
TEST(TG77BulkFileWindows, EachWindowOpensItsPartAndSendsItAlone) {
  struct Window {
    SynthPath path;
    const char* shot;
    /// The headers of what its Send writes, and the memories of the first.
    std::vector<std::string> headers;
    std::vector<int> memories;
    /// The name of the first and the last slot, and the truss that reads them.
    std::string firstName, lastName;
    const SinglePatchTruss* slotTruss;
    bool bank;
  };
  const auto slots = [](int count) {
    std::vector<int> out;
    for (int k = 0; k < count; ++k) out.push_back(k);
    return out;
  };
  struct Model {
    const char* name;
    std::shared_ptr<const BasicModuleTruss> truss;
    bool isSY77;
  };
  const Model models[] = {{"sy77", Omberly::SY77::moduleTruss(), true}, {"tg77", Omberly::TG77::moduleTruss(), false}};
  for (const auto& model : models) {
    SCOPED_TRACE(model.name);
    const std::vector<std::string> multiHeaders = model.isSY77 ? std::vector<std::string>{"LM  8101MU"}
                                                               : std::vector<std::string>{"LM  8101MU", "LM  8104MU"};
    const Window windowsOfModel[] = {
        {{sp::bank}, "voice-bank", {"LM  8101VC"}, slots(64), "Bulk V0", "Bulk V63", TG77::voicePatchTruss().get(), true},
        {{sp::multi, sp::bank},
         "multi-bank",
         multiHeaders,
         slots(16),
         "Bulk Multi 0",
         "Bulk Multi 15",
         TG77::Multi::Common::patchTruss().get(),
         true},
        {{sp::pan}, "pan", {"LM  8101PN"}, slots(32), "Bulk P0", "Bulk P31", TG77::Pan::patchTruss().get(), false},
        {{sp::global}, "global", {"LM  8101SY"}, {-1}, "Bulk upper greeting", "Bulk lower greeting", nullptr, false},
    };
    for (const bool whole : {true, false}) {
      SCOPED_TRACE(whole ? "the whole memory" : "the voices and the system alone");
      OmberlyFixtures::ModuleRun run(model.truss, "8C2D4E6F-1A3B-4C5D-9E7F-2B4D6F8A0C13", 79);
      auto unit = std::make_shared<MemoryOfSY77>();
      run.instrument = [unit](const Bytes& m) { return (*unit)(m); };
      run.play(1500ms);
      const Bytes file = wholeMemory(whole);
      ASSERT_EQ(SysexParser::midiMessages(file).size(), whole ? 64u + 32u + 32u + 1u + 1u + 1u : 65u);

      ModuleWindows windows(moduleWindowFactory({.main = run.main,
                                                 .engine = *run.engine,
                                                 .makeBrowser = []() -> ViewController* {
                                                   return new ZevudedovOutlineController(
                                                       {.computerKeyboardOption = Observable<bool>::just(false)});
                                                 },
                                                 .showWindow = [](const std::shared_ptr<SynthModule>&, const IndexPath&) {}}));
      for (const auto& c : windowsOfModel) {
        SCOPED_TRACE(c.path.stringPath());
        const bool holdsPart = whole || c.path == SynthPath{sp::bank} || c.path == SynthPath{sp::global};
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
        // A file of the window is listed by its name alone, any other with its extension.
        URLTree* node = nullptr;
        for (int r = 0; r < outline->model().rowCount(); ++r) {
          const QModelIndex index = outline->model().index(r, 0);
          if (index.data().toString().startsWith("Whole memory")) node = outline->model().node(index);
        }
        ASSERT_NE(node, nullptr);
        if (!holdsPart) {
          EXPECT_EQ(node->name(), "Whole memory.syx");
          EXPECT_EQ(node->type, URLTree::FileType::unknown) << "listed as a file of the window without its part in it";
          window.window()->close();
          continue;
        }
        EXPECT_EQ(node->name(), "Whole memory");
        EXPECT_EQ(node->type, URLTree::FileType::zevudedov);

        const std::string shot = std::string(model.name) + "-bulk-file-" + c.shot + (whole ? "" : "-voices-and-system");
        outline->open(*node);
        EXPECT_EQ(outline->presentedAlert(), nullptr);
        QApplication::processEvents();
        if (c.bank) {
          auto* preview = dynamic_cast<BankPreviewController*>(window.presentedPreviewer());
          ASSERT_NE(preview, nullptr) << "the file is shown before it is loaded";
          EXPECT_TRUE(saveScreenshot(*preview->view(), shot + "-preview"));
          preview->button()->click();
          QApplication::processEvents();
          const auto bank = run.editor().bank(c.path);
          ASSERT_TRUE(bank);
          EXPECT_EQ(bank->patch(0)->name(), c.firstName);
          EXPECT_EQ(bank->patch(bank->patchCount() - 1)->name(), c.lastName);
        } else if (c.slotTruss) {
          const auto pans = run.editor().patch(c.path);
          ASSERT_TRUE(pans);
          EXPECT_EQ(pans->name(SynthPath{sp::i(0)}), c.firstName);
          EXPECT_EQ(pans->name(SynthPath{sp::i(31)}), c.lastName);
        } else {
          const auto system = run.editor().patch(c.path);
          ASSERT_TRUE(system);
          EXPECT_EQ(system->name(SynthPath{sp::hi}), c.firstName);
          EXPECT_EQ(system->name(SynthPath{sp::lo}), c.lastName);
          const auto texts = fieldTexts(*window.window());
          EXPECT_EQ(std::count(texts.begin(), texts.end(), c.firstName), 1) << "the upper greeting shows";
          EXPECT_EQ(std::count(texts.begin(), texts.end(), c.lastName), 1) << "the lower greeting shows";
        }
        QApplication::processEvents();
        EXPECT_TRUE(saveScreenshot(*window.window(), shot));

        unit->stored.clear();
        EXPECT_TRUE(unit->refused.empty()) << "nothing left on the way in";
        window.send();
        if (c.bank) answer(window, "Overwrite");
        run.play(c.bank ? 25000ms : 3000ms);
        EXPECT_TRUE(unit->refused.empty()) << unit->refused.size() << " messages were not the instrument's own";
        ASSERT_EQ(unit->stored.size(), c.headers.size()) << "only the window's part is sent";
        for (const auto& header : c.headers) {
          std::vector<int> memories;
          for (const auto& [memory, body] : unit->stored[header]) memories.push_back(memory);
          EXPECT_EQ(memories, c.memories) << header;
        }
        const auto& got = unit->stored[c.headers.front()];
        if (c.slotTruss) {
          EXPECT_EQ(c.slotTruss->getName(got.begin()->second).value_or(""), c.firstName);
          EXPECT_EQ(c.slotTruss->getName(got.rbegin()->second).value_or(""), c.lastName);
        } else {
          ASSERT_EQ(got.size(), 1u);
          EXPECT_EQ(TG77::System::patchTruss()->getName(got.begin()->second, {sp::lo}).value_or(""), c.lastName);
        }
        window.window()->close();
      }
    }
  }
}

}  // namespace TG77BulkFileWindowsTests
