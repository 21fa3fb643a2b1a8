// A file loaded into one part of a patch from the part's "Load/Save..." browser, in every window
// that has one, against an instrument that keeps what it is sent: the load reaches it whole,
// name included, each byte once; one undo gives it the part it had, one redo the file again. A
// part found inside a file of another kind keeps the name it has there, and a part that is off
// is turned on by the load.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Access/VirusTI/VirusTIMulti.h"
#include "Corvale/BassStationII/BassStationII.h"
#include "Mistrel/NordLead2/NordLead2.h"
#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/ModuleRunFixture.h"
#include "Omberly/TG77/TG77Module.h"
#include "Velkor/JD990/JD990Module.h"
#include "Velkor/JDXi/JDXiModule.h"
#include "Velkor/JP8080/JP8080Module.h"
#include "Velkor/XV/XVModule.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Librarian/PopoverPatchBrowserController.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/Library/PatchPartOutlineController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"

namespace PartLoadTests {

using namespace zv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using zv::sp::i;

namespace {

const std::string oldName = "OLD TONE";
const std::string fileName = "FILE TONE";

/// What the instrument keeps of the part a row loads into: its name as it holds it, one value
/// of it, how often each letter and the value were written, and whether the part is off.
struct HeldPart {
  std::string name;
  std::optional<int> probe;
  std::vector<int> letterWrites;
  int probeWrites = 0;
  bool off = false;
  std::vector<std::string> refused;

  void writeName(std::size_t at, const Bytes& letters) {
    if (name.size() < at + letters.size()) name.resize(at + letters.size(), ' ');
    if (letterWrites.size() < name.size()) letterWrites.resize(name.size(), 0);
    for (std::size_t k = 0; k < letters.size(); ++k) {
      name[at + k] = static_cast<char>(letters[k]);
      ++letterWrites[at + k];
    }
  }
  void writeProbe(int value) {
    probe = value;
    ++probeWrites;
  }
  void refuse(std::string why) { refused.push_back(std::move(why)); }
  /// A part turned off keeps neither its values nor its name.
  void turnOff() {
    off = true;
    name.clear();
    probe.reset();
  }
  /// The name without the spaces it is padded with.
  std::string shownName() const {
    auto end = name.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
  }
  int mostWritesOfALetter() const { return letterWrites.empty() ? 0 : *std::max_element(letterWrites.begin(), letterWrites.end()); }
  void forgetWrites() {
    std::fill(letterWrites.begin(), letterWrites.end(), 0);
    probeWrites = 0;
  }
};

using PartListener = std::function<void(const Bytes&, HeldPart&)>;

Bytes slice(const Bytes& m, std::size_t from, std::size_t count) {
  return Bytes(m.begin() + static_cast<std::ptrdiff_t>(from), m.begin() + static_cast<std::ptrdiff_t>(from + count));
}

/// The sum of a Roland-style data set's address and data bytes, with its checksum, is a
/// multiple of 128.
bool sumsToZero(const Bytes& m, std::size_t from) {
  int sum = 0;
  for (std::size_t k = from; k + 1 < m.size(); ++k) sum += m[k];
  return sum % 128 == 0;
}

// ---- The instruments ----

/// Where one part lies in an instrument of 7-bit addresses, and what of it the rows follow.
struct AddressedPart {
  /// The data set's bytes before the address, device id included.
  Bytes head;
  /// The part's first address, four 7-bit digits.
  std::array<std::uint8_t, 4> start;
  std::size_t size;
  std::size_t nameAt;
  std::size_t nameLength;
  std::size_t probeAt;
};

/// A data set F0 41 ... a1 a2 a3 a4 data checksum F7 whose address and data sum to a multiple of
/// 128: the bytes it writes into the part, by the part's own byte numbers.
void addressedHears(const AddressedPart& at, const Bytes& m, HeldPart& part) {
  if (m.size() < at.head.size() + 6 || !std::equal(at.head.begin(), at.head.end(), m.begin())) {
    return part.refuse("not a data set for its device id");
  }
  if (!sumsToZero(m, at.head.size())) return part.refuse("a bad checksum");
  const auto address = [](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return (static_cast<long>(a) << 21) | (static_cast<long>(b) << 14) | (static_cast<long>(c) << 7) | d;
  };
  const std::size_t h = at.head.size();
  const long first = address(m[h], m[h + 1], m[h + 2], m[h + 3]) - address(at.start[0], at.start[1], at.start[2], at.start[3]);
  const long count = static_cast<long>(m.size() - h - 6);
  for (long k = 0; k < count; ++k) {
    const long byte = first + k;
    if (byte < 0 || byte >= static_cast<long>(at.size)) continue;
    const auto b = static_cast<std::size_t>(byte);
    const std::uint8_t value = m[h + 4 + static_cast<std::size_t>(k)];
    if (b >= at.nameAt && b < at.nameAt + at.nameLength) part.writeName(b - at.nameAt, {value});
    if (b == at.probeAt) part.writeProbe(value);
  }
}

constexpr std::uint8_t jp8080Device = 0x11;

/// A JP-8080 at device id 18: part 1's voice of the performance lies at 01 00 40 00, its name
/// in its first 16 bytes, its cutoff at byte 41.
void jp8080Hears(const Bytes& m, HeldPart& part) {
  static const AddressedPart voice{{0xF0, 0x41, jp8080Device, 0x00, 0x06, 0x12}, {0x01, 0x00, 0x40, 0x00}, 248, 0, 16, 41};
  addressedHears(voice, m, part);
}

constexpr std::uint8_t jd990Device = 0x11;

/// A JD-990 at device id 18: the rhythm set's first key's tone lies at 04 00 00 3A, its name in
/// its first 10 bytes, its cutoff at byte 39.
void jd990Hears(const Bytes& m, HeldPart& part) {
  static const AddressedPart tone{{0xF0, 0x41, jd990Device, 0x57, 0x12}, {0x04, 0x00, 0x00, 0x3A}, 106, 0, 10, 39};
  addressedHears(tone, m, part);
}

/// A JD-Xi, device id 17: the drum kit's first partial lies at 19 70 2E 00, its name in its
/// first 12 bytes, its level at byte 14.
void jdxiHears(const Bytes& m, HeldPart& part) {
  static const AddressedPart partial{{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12}, {0x19, 0x70, 0x2E, 0x00}, 195, 0, 12, 14};
  addressedHears(partial, m, part);
}

constexpr std::uint8_t dx200Device = 3;

/// A DX200 on device 4. Its synth's voice: the voice dump F0 43 0n 00 01 1B, 155 bytes of voice
/// (the name at 145-154, the LFO speed at 137), its checksum, F7; the voice's additional
/// parameters F0 43 0n 05 00 31; one voice parameter F0 43 1n gg pp vv F7, parameter 128 gg
/// + pp.
void dx200Hears(const Bytes& m, HeldPart& part) {
  if (m.size() < 7 || m[1] != 0x43 || (m[2] & 0x0F) != dx200Device) return part.refuse("not for device 4");
  if ((m[2] & 0xF0) == 0x00 && m[3] == 0x00 && m[4] == 0x01 && m[5] == 0x1B) {
    int sum = 0;
    for (std::size_t k = 6; k < 161 && k < m.size(); ++k) sum += m[k];
    if (m.size() != 163 || ((-sum) & 0x7F) != m[161]) return part.refuse("a voice dump it cannot read");
    part.writeName(0, slice(m, 6 + 145, 10));
    part.writeProbe(m[6 + 137]);
  } else if ((m[2] & 0xF0) == 0x10 && m.size() == 7 && m[3] <= 0x01) {
    const int param = m[3] * 128 + m[4];
    if (param >= 145 && param <= 154) part.writeName(static_cast<std::size_t>(param - 145), {m[5]});
    if (param == 137) part.writeProbe(m[5]);
  }
}

constexpr std::uint8_t tg77Device = 4;

/// A TG77 on device 4 (03 in its messages): a pan dump F0 43 0d 7A 00 35 "LM  8101PN", 14 zero
/// bytes, memory 00 n, 27 bytes of pan (its depth at 1, its name at 17-26), checksum, F7; a pan
/// parameter F0 43 1d 34 0A nn 00 xx vH vL F7. It keeps 32 pans; the rows follow pan 1, and a
/// dump into any other pan is one the musician did not ask for.
void tg77Hears(const Bytes& m, HeldPart& part) {
  constexpr std::uint8_t d = tg77Device - 1;
  if (m.size() < 11 || m[1] != 0x43 || (m[2] & 0x0F) != d) return part.refuse("not for device 4");
  if (m[2] == 0x00 + d && m[3] == 0x7A) {
    int sum = 0;
    for (std::size_t k = 6; k < 59 && k < m.size(); ++k) sum += m[k];
    if (m.size() != 61 || ((-sum) & 0x7F) != m[59] || m[30] != 0x00) return part.refuse("a pan dump it cannot read");
    if (m[31] != 0) return part.refuse("a dump into pan " + std::to_string(m[31] + 1));
    part.writeName(0, slice(m, 32 + 17, 10));
    part.writeProbe(m[32 + 1]);
  } else if (m[2] == 0x10 + d && m[3] == 0x34 && m[4] == 0x0A && m.size() == 11) {
    if (m[5] != 0) return;
    const int byte = m[6] * 128 + m[7];
    const int value = m[8] * 128 + m[9];
    if (byte >= 17 && byte <= 26) part.writeName(static_cast<std::size_t>(byte - 17), {static_cast<std::uint8_t>(value)});
    if (byte == 1) part.writeProbe(value);
  }
}

constexpr std::uint8_t virusDevice = 5;

/// A Virus TI on device 5. Its multi's part 1 single: parameters F0 00 20 33 01 dd pp 00 nn vv
/// F7, body byte (pp's page) 128 + nn, pages 70 71 6E 6F; the name at body bytes 240-249, the
/// first filter's cutoff at 40; the single's dump F0 00 20 33 01 dd 10 00 00, 524 bytes.
void virusTIHears(const Bytes& m, HeldPart& part) {
  if (m.size() < 11 || m[1] != 0x00 || m[2] != 0x20 || m[3] != 0x33 || m[4] != 0x01 || m[5] != virusDevice) {
    return part.refuse("not for device 5");
  }
  if (m.size() == 11) {
    static const Bytes pages{0x70, 0x71, 0x6E, 0x6F};
    const auto page = std::find(pages.begin(), pages.end(), m[6]);
    if (page == pages.end() || m[7] != 0x00) return;
    const int body = static_cast<int>(page - pages.begin()) * 128 + m[8];
    if (body >= 240 && body < 250) part.writeName(static_cast<std::size_t>(body - 240), {m[9]});
    if (body == 40) part.writeProbe(m[9]);
  } else if (m.size() == 524 && m[6] == 0x10 && m[8] == 0x00) {
    part.writeName(0, slice(m, 9 + 240, 10));
    part.writeProbe(m[9 + 40]);
  }
}

/// A Bass Station II. The overlay's key 1: its values F0 00 20 29 00 33 00 4E 00, the key's 84
/// bytes packed seven bits a byte, high bits first, F7 (key byte 0 is 0 for a key that is on;
/// the cutoff, eight bits, is key byte 25); its name F0 00 20 29 00 33 00 53 00, 16 letters, F7.
/// The key turned off, 4C 00 or 52 00 in place of the two, holds neither values nor a name:
/// turned on again, it has only what it hears then.
void bassStationHears(const Bytes& m, HeldPart& part) {
  static const Bytes head{0xF0, 0x00, 0x20, 0x29, 0x00, 0x33, 0x00};
  if (m.size() < 10 || !std::equal(head.begin(), head.end(), m.begin())) return part.refuse("not a Bass Station II message");
  if (m[8] != 0x00) return;
  if (m[7] == 0x4E && m.size() == 106) {
    // The key's bit stream, eight bits a byte, read back out of seven bits a byte.
    Bytes key(84, 0);
    for (std::size_t bit = 0; bit < 84 * 8; ++bit) {
      const bool on = (m[9 + bit / 7] >> (6 - bit % 7)) & 1;
      if (on) key[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
    }
    if (key[0] != 0) return part.refuse("the values of a key that is off");
    part.off = false;
    part.writeProbe(key[25]);
  } else if (m[7] == 0x53 && m.size() == 26) {
    part.writeName(0, slice(m, 9, 16));
  } else if ((m[7] == 0x4C || m[7] == 0x52) && m.size() == 10) {
    part.turnOff();
  } else {
    part.refuse("a key message it cannot read");
  }
}

constexpr std::uint8_t nordDevice = 5;

/// A Nord Lead 2 on device 5: the performance F0 33 dd 04 1E 00, its 354 bytes as low and high
/// nibbles, F7 (slot A's voice from body byte 0, its cutoff at 3); a slot's cutoff as controller
/// 74 on the slot's channel.
void nordLeadHears(const Bytes& m, HeldPart& part) {
  if (m.size() == 3 && (m[0] & 0xF0) == 0xB0) {
    if (m[1] == 74) part.writeProbe(m[2]);
    return;
  }
  if (m.size() < 6 || m[1] != 0x33 || m[2] != nordDevice || m[3] != 0x04) return part.refuse("not for device 5");
  if (m[4] != 0x1E || m[5] != 0x00) return;
  if (m.size() != 715) return part.refuse("a performance it cannot read");
  part.writeProbe(m[6 + 2 * 3] | (m[7 + 2 * 3] << 4));
}

constexpr std::uint8_t xvDevice = 0x13;

/// An XV-5080 at device id 20: data sets F0 41 dd 00 10 12, four address bytes, data,
/// checksum, F7. The voice's effect lies at 1F 00 02 00, its dry level at byte 1.
void xvHears(const Bytes& m, HeldPart& part) {
  if (m.size() < 12 || m[1] != 0x41 || m[2] != xvDevice || m[3] != 0x00 || m[4] != 0x10 || m[5] != 0x12) {
    return part.refuse("not a data set for device id 20");
  }
  if (!sumsToZero(m, 6)) return part.refuse("a bad checksum");
  if (m[6] != 0x1F || m[7] != 0x00 || m[8] != 0x02) return;
  const int start = m[9];
  const int count = static_cast<int>(m.size()) - 12;
  if (start <= 1 && start + count > 1) part.writeProbe(m[10 + 1 - start]);
}

// ---- The rows ----

struct Setting {
  SynthPath patch;
  SynthPath param;
  int value;
};

struct PartLoadRow {
  const char* model;
  std::shared_ptr<const BasicModuleTruss> truss;
  SynthPath window;
  /// The page of the window that shows the part, where it is not the first.
  const char* page;
  /// Set first without being sent: where the instrument listens, a key switched on.
  std::vector<Setting> settings;
  /// One value of the part, as the part's own file names it.
  SynthPath probe;
  int oldValue;
  int fileValue;
  /// Whether the instrument keeps a name for the part.
  bool named;
  PartListener hears;
  /// The tab of the browser whose library holds the file, where it is not the first: a file of
  /// that tab's kind with the part inside it, named only where the part keeps its name.
  const char* tab = nullptr;
  /// The part's switch that turns it off (1) and on (0), where it has one.
  std::optional<SynthPath> mute = {};
};

/// The browser tab of that label.
ZevudedovOutlineController* tabOutline(PopoverPatchBrowserController& popover, const std::string& label) {
  for (const auto& tab : popover.browser().tabs()) {
    if (tab.label.toStdString() == label) return dynamic_cast<ZevudedovOutlineController*>(tab.controller.data());
  }
  return nullptr;
}

/// Turns a paged window to the page of that label.
void turnTo(QWidget* window, const std::string& label) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    auto* paged = dynamic_cast<PagedEditorController*>(ViewController::controllerOf(w));
    const auto* tabs = paged && paged->view() == w ? dynamic_cast<const ZVSegmentedControl*>(paged->switchCtrl()) : nullptr;
    if (!tabs) continue;
    for (int k = 0; k < tabs->segmentCount(); ++k) {
      if (tabs->label(k).toStdString() != label) continue;
      paged->setIndex(k);
      QApplication::processEvents();
      return;
    }
  }
}

void checkPartLoad(const PartLoadRow& row, const std::string& uuid) {
  OmberlyFixtures::ModuleRun run(row.truss, uuid, 61);
  ModuleWindows windows(moduleWindowFactory({.main = run.main, .engine = *run.engine, .storageEvents = run.patchManager->events()}));
  const auto at = run.module->moduleTruss()->indexPath(row.window);
  ASSERT_TRUE(at);
  auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, *at));
  ASSERT_TRUE(held);
  QWidget* window = held->window();
  window->resize(1400, 900);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  run.play(300ms);
  for (const auto& s : row.settings) run.editor().changePatch(s.patch, PatchChange::paramsChange(SynthPathInts{{s.param, s.value}}), false);
  if (row.page) turnTo(window, row.page);

  PatchEditorController* page = nullptr;
  PopoverPatchBrowserController* popover = nullptr;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    auto* p = dynamic_cast<PatchEditorController*>(ViewController::controllerOf(w));
    if (!p || p->popovers().empty()) continue;
    page = p;
    popover = dynamic_cast<PopoverPatchBrowserController*>(p->popovers().begin()->second);
    page->togglePopover(p->popovers().begin()->first);
    break;
  }
  ASSERT_TRUE(page && popover) << "the window shows a part with a browser";
  ZevudedovOutlineController* first = popover->browser().patchController();
  ASSERT_TRUE(first);
  const auto partTruss = std::dynamic_pointer_cast<const PatchTruss>(first->manager().truss());
  ASSERT_TRUE(partTruss);
  ZevudedovOutlineController* library = row.tab ? tabOutline(*popover, row.tab) : first;
  ASSERT_TRUE(library && library->targetFolder()) << "the browser has the tab";

  // Where the window keeps the part's name and value.
  const auto [state, controls] = page->latestState();
  std::optional<SynthPath> partName;
  for (const auto& [p, ignored] : createPatch(partTruss)->allNames()) {
    if (state.name(p)) partName = state.prefixTransform(p);
  }
  ASSERT_EQ(partName.has_value(), row.named);
  const SynthPath probe = state.prefixTransform(row.probe);
  const auto shown = [&] {
    const auto patch = run.editor().patch(row.window);
    const auto name = partName ? patch->name(*partName).value_or("?") : std::string();
    return std::make_pair(name.substr(0, name.find_last_not_of(' ') + 1), patch->value(probe).value_or(-1));
  };
  const std::optional<SynthPath> mute = row.mute ? std::optional(state.prefixTransform(*row.mute)) : std::nullopt;
  const auto shownOff = [&] { return mute && run.editor().patch(row.window)->value(*mute).value_or(0) != 0; };

  // The part as the window and the instrument both have it before the load.
  HeldPart instrument;
  if (partName) {
    run.editor().changePatch(row.window, PatchChange::nameChange(*partName, oldName), false);
    instrument.name = oldName;
  }
  run.editor().changePatch(row.window, PatchChange::paramsChange(SynthPathInts{{probe, row.oldValue}}), false);
  instrument.probe = row.oldValue;
  const bool offBefore = shownOff();
  if (offBefore) instrument.turnOff();
  const auto undo = run.editor().undoManager(row.window);
  ASSERT_TRUE(undo);

  auto file = createPatch(partTruss);
  file->setName(fileName);
  file->setValue(row.probe, row.fileValue);
  Bytes data = file->fileData();
  if (row.tab) {
    // The part inside a file of the tab's kind, where the tab's library finds its parts.
    const auto* parts = dynamic_cast<const PatchPartOutlineController*>(library);
    const auto sourceTruss = std::dynamic_pointer_cast<const PatchTruss>(library->manager().truss());
    ASSERT_TRUE(parts && sourceTruss);
    auto source = createPatch(sourceTruss);
    for (const auto& [p, v] : file->allValues()) source->setValue(parts->prefix() + p, v);
    for (const auto& [p, n] : file->allNames()) source->setName(n, parts->prefix() + p);
    data = source->fileData();
  }
  // Stored under a name of its own: the part's name is the one inside the file.
  const std::string stored = "IN THE LIBRARY";
  fs::create_directories(library->targetFolder()->url());
  std::ofstream(library->targetFolder()->url() / (stored + ".syx"), std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  QModelIndex listed;
  for (int k = 0; k < 50 && !listed.isValid(); ++k) {
    QApplication::processEvents();
    run.play(20ms);
    for (int r = 0; r < library->model().rowCount(); ++r) {
      if (library->model().index(r, 0).data().toString().toStdString() == stored) listed = library->model().index(r, 0);
    }
  }
  ASSERT_TRUE(listed.isValid());
  // Past the editor's setup messages, each edit so far a step of its own.
  run.play(1200ms);
  undo->closePendingGroups();

  run.instrument = [&instrument, hears = row.hears](const Bytes& m) -> std::vector<Bytes> {
    hears(m, instrument);
    return {};
  };
  // Until the instrument has heard nothing for longer than any pause between messages.
  const auto settle = [&run] {
    auto quiet = 0ms;
    for (auto spent = 0ms; quiet < 400ms && spent < 10s; spent += 20ms) {
      const auto before = run.mark();
      run.play(20ms);
      quiet = run.mark() == before ? quiet + 20ms : 0ms;
    }
  };
  const auto steps = undo->undoCount();
  // `once`: what changed reached the instrument once, not twice.
  const auto expect = [&](const char* after, const std::string& name, int value, bool off, bool once = true) {
    SCOPED_TRACE(after);
    EXPECT_EQ(instrument.off, off) << "whether the instrument's part is off";
    EXPECT_EQ(shownOff(), off) << "whether the window's part is off";
    // A part that is off holds nothing on the instrument.
    if (row.named && !off) {
      EXPECT_EQ(instrument.shownName(), name) << "the name the instrument holds";
      if (once) {
        EXPECT_EQ(instrument.mostWritesOfALetter(), 1) << "each letter of the name sent once";
      }
    }
    if (!off) {
      EXPECT_EQ(instrument.probe, value) << "the value the instrument holds";
    }
    if (!off && once) {
      EXPECT_EQ(instrument.probeWrites, 1) << "the value sent once";
    }
    EXPECT_TRUE(instrument.refused.empty()) << instrument.refused.front();
    EXPECT_EQ(shown(), std::make_pair(row.named ? name : std::string(), value)) << "what the window shows";
    instrument.forgetWrites();
  };

  // A file loaded into a part that is off turns it on: the musician loaded a sound to hear.
  library->doubleClick(listed);
  settle();
  expect("the load", fileName, row.fileValue, false);
  EXPECT_EQ(undo->undoCount(), steps + 1) << "the load is one step";

  held->controller().performAction("undo:", nullptr);
  settle();
  expect("its undo", oldName, row.oldValue, offBefore);
  EXPECT_EQ(undo->undoCount(), steps);

  held->controller().performAction("redo:", nullptr);
  settle();
  expect("its redo", fileName, row.fileValue, false);

  // The same file again changes nothing: the instrument still holds it, and the load is no
  // step of its own, so the next undo is the first load's.
  library->doubleClick(listed);
  settle();
  expect("the load again", fileName, row.fileValue, false, false);
  EXPECT_EQ(undo->undoCount(), steps + 1) << "loading what the part holds is no step";
  held->controller().performAction("undo:", nullptr);
  settle();
  expect("the undo after it", oldName, row.oldValue, offBefore);

  if (mute) {
    held->controller().performAction("redo:", nullptr);
    settle();
    expect("redone once more", fileName, row.fileValue, false);
    // Turned off and on again, the part is heard whole: its values and its name.
    run.editor().changePatch(row.window, PatchChange::paramsChange(SynthPathInts{{*mute, 1}}), true);
    settle();
    expect("turned off", fileName, row.fileValue, true);
    run.editor().changePatch(row.window, PatchChange::paramsChange(SynthPathInts{{*mute, 0}}), true);
    settle();
    expect("turned on again", fileName, row.fileValue, false);
  }
  page->dismissPresented();
  window->close();
}

}  // namespace

// Every window with a part browser: the instrument holds the file's values and name after the
// load, the old part after one undo, the file again after one redo, each sent once; loaded once
// more, the file adds no undo step; a part with an off switch, turned off and on again, holds
// them again.
TEST(PartLoad, TheInstrumentHoldsTheLoadedPartItsUndoAndItsRedo) {
  // clang-format off
  const std::vector<PartLoadRow> rows{
      {"DX200 synth", Omberly::DX200::moduleTruss(), SynthPath{sp::patch}, nullptr, {{{sp::global}, {sp::channel}, dx200Device}},
       SynthPath{sp::voice, sp::lfo, sp::speed}, 11, 66, true, &dx200Hears},
      {"DX200 synth from a pattern", Omberly::DX200::moduleTruss(), SynthPath{sp::patch}, nullptr, {{{sp::global}, {sp::channel}, dx200Device}},
       SynthPath{sp::voice, sp::lfo, sp::speed}, 12, 67, true, &dx200Hears, "Patterns"},
      {"JP-8080 part", Velkor::JP8080::moduleTruss(), SynthPath{sp::perf}, nullptr, {{{sp::deviceId}, {sp::deviceId}, jp8080Device}},
       SynthPath{sp::filter, sp::cutoff}, 25, 99, true, &jp8080Hears},
      {"TG77 pan", Omberly::TG77::moduleTruss(), SynthPath{sp::pan}, nullptr, {{{sp::global}, {sp::deviceId}, tg77Device}},
       SynthPath{sp::depth}, 10, 77, true, &tg77Hears},
      {"JD-990 rhythm tone", Velkor::JD990::moduleTruss(), SynthPath{sp::rhythm}, "36–47", {{{sp::deviceId}, {sp::deviceId}, jd990Device}},
       SynthPath{sp::cutoff}, 20, 90, true, &jd990Hears},
      {"JD-Xi drum partial", Velkor::JDXi::moduleTruss(), SynthPath{sp::rhythm}, nullptr, {},
       SynthPath{sp::level}, 30, 111, true, &jdxiHears},
      {"Virus TI multi part", Access::VirusTI::moduleTruss(), SynthPath{sp::multi}, "1", {{{sp::global}, {sp::deviceId}, virusDevice}},
       SynthPath{sp::filter, i(0), sp::cutoff}, 30, 100, true, &virusTIHears},
      {"Bass Station II key", Corvale::BassStationII::moduleTruss(), SynthPath{sp::extra}, nullptr, {{{sp::extra}, {sp::key, i(0), sp::mute}, 0}},
       SynthPath{sp::filter, sp::cutoff}, 40, 200, true, &bassStationHears, nullptr, SynthPath{sp::mute}},
      {"Bass Station II key that is off", Corvale::BassStationII::moduleTruss(), SynthPath{sp::extra}, nullptr, {{{sp::extra}, {sp::key, i(0), sp::mute}, 1}},
       SynthPath{sp::filter, sp::cutoff}, 41, 201, true, &bassStationHears, nullptr, SynthPath{sp::mute}},
      {"Nord Lead 2 slot", Mistrel::NordLead2::moduleTruss(), SynthPath{sp::perf}, "A", {{{sp::perf}, {sp::deviceId}, nordDevice}},
       SynthPath{sp::filter, sp::cutoff}, 12, 97, false, &nordLeadHears},
      {"XV-5080 effect", Velkor::XV5080::moduleTruss(), SynthPath{sp::patch}, "FX", {{{sp::deviceId}, {sp::deviceId}, xvDevice}},
       SynthPath{sp::dry}, 20, 110, false, &xvHears},
  };
  // clang-format on
  for (std::size_t n = 0; n < rows.size(); ++n) {
    SCOPED_TRACE(rows[n].model);
    checkPartLoad(rows[n], "6B2D8F4A-1C3E-4A57-9B0D-3E5F7A9C1B" + std::string(n < 10 ? "0" : "") + std::to_string(n));
  }
}

}  // namespace PartLoadTests
