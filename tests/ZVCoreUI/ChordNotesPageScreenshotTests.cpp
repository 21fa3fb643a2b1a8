// The six-note chord page built from its description by the real view layer, fed a chord, and
// written to build/screenshots/ for anyone to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/AlphaJuno/MKS50.h"
#include "Velkor/JD990/ChordNotesPage.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"

// Names of this file stay its own where test files are compiled together.
namespace ChordNotesPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

// The notes as a chord record holds them: note numbers 36-84 shown as numbers, 127 for none.
SynthPathMap<Parm> chordNoteParms() {
  OptionMap notes;
  for (int n = 36; n <= 84; ++n) notes.emplace(n, std::to_string(n));
  notes.emplace(127, "Off");
  SynthPathMap<Parm> out;
  for (int k = 0; k < 6; ++k) {
    out.insert_or_assign(SynthPath{note, i(k)}, Parm::make(std::nullopt, {note, i(k)}, k, std::nullopt, std::nullopt, {}, std::nullopt,
                                                         ParmSpan::options(notes)));
  }
  return out;
}

TEST(ChordNotesPageScreenshot, SixNotes) {
  Page page(Velkor::JD990::chordNotesController());
  page.flow.params(chordNoteParms());
  const std::vector<int> chord{36, 55, 60, 64, 67, 84};
  SynthPathInts values;
  for (int k = 0; k < 6; ++k) values.set({note, i(k)}, chord[static_cast<std::size_t>(k)]);
  page.flow.replace(values);
  page.root->set(std::make_shared<RxColorManager>(std::vector<std::string>{"#4acd7d", "#22bdff", "#fd4f45"}));
  page.root->view()->resize(600, 120);
  page.root->view()->show();
  QApplication::processEvents();

  const std::vector<std::string> shown{"36", "55", "60", "64", "67", "84"};
  for (int k = 0; k < 6; ++k) {
    auto* knob = page.item<ZVKnob>({note, i(k)});
    ASSERT_NE(knob, nullptr) << k;
    EXPECT_EQ(knob->label(), "Note " + std::to_string(k + 1));
    EXPECT_EQ(knob->value(), chord[static_cast<std::size_t>(k)]) << k;
    EXPECT_EQ(knob->valueText(), shown[static_cast<std::size_t>(k)]) << k;
  }
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "chord-notes-page"));
}

// Every position of a note knob on the MKS-50's chord page is a note the instrument plays or
// "Off", shown as what it sends: an MKS-50 takes notes 36-84 and 127 (no note) only.
TEST(ChordNotesPage, AnMKS50NoteKnobReachesOnlyNotesAndOff) {
  Page page(Velkor::JD990::mks50ChordController());
  SynthPathMap<Parm> parms;
  for (const auto& parm : Velkor::MKS50::chordParms()) parms.insert_or_assign(parm.path, parm);
  page.flow.params(parms);
  const auto& truss = *Velkor::MKS50::chordTruss();
  auto* knob = page.item<ZVKnob>({note, i(0)});
  ASSERT_NE(knob, nullptr);
  int offs = 0;
  for (int v = knob->minimumValue(); v <= knob->maximumValue(); ++v) {
    knob->setValue(v);
    Bytes body = truss.core.initBodyData;
    truss.setValue(body, {note, i(0)}, knob->value());
    const Bytes message = truss.toMidiFn.call(body, nullptr).front().bytes();
    ASSERT_EQ(message.size(), 14u);
    const int sent = message[7];
    EXPECT_TRUE((sent >= 36 && sent <= 84) || sent == 127) << "knob at " << v << " sends " << sent;
    EXPECT_EQ(knob->valueText(), sent == 127 ? "Off" : std::to_string(sent)) << "knob at " << v;
    if (sent == 127) ++offs;
  }
  EXPECT_EQ(offs, 1);
}

}  // namespace ChordNotesPageScreenshotTests
