// The D-110 patch page built from its description by the real view layer: which data each
// column's controls edit, the tone bank's names under "Int", and a picture in build/screenshots/.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "Screenshot.h"
#include "Velkor/LA/D110.h"
#include "Velkor/LA/LA.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVSelect.h"

// Names of this file stay its own where test files are compiled together.
namespace D110PatchPageScreenshotTests {

using namespace zv;
using namespace zv::sp;
using PageFixtures::Page;

namespace {

/// A patch a musician might keep: parts 1-8 on channels 2-9 with a tone each, the rhythm part
/// on channel 10, and the tone bank's names published as the editor does.
void d110Open(Page& page) {
  const auto& truss = *Velkor::LA::d110PatchWerk().truss();
  SynthPathMap<Parm> params;
  for (const auto& path : truss.allParmKeys()) {
    if (const Parm* p = truss.parm(path)) params.emplace(path, *p);
  }
  std::vector<std::string> bankTones(64, "Init Tone");
  bankTones[4] = "Glass Pad";
  const auto slots = MemSlot::Transform::user(&Velkor::LA::laToneSlotName);
  params.insert_or_assign(SynthPath{tone, zv::sp::name}, bankNamesParm(bankTones, {}, &slots));
  page.flow.params(params);

  SynthPathInts values = truss.allInitValues();
  for (int n = 0; n < 8; ++n) {
    values.set({part, i(n), tone, group}, n % 2);
    values.set({part, i(n), tone, number}, 8 * n);
    values.set({part, i(n), out, level}, 100 - 5 * n);
    values.set({part, i(n), pan}, n);
    values.set({part, i(n), key, hi}, 127);
    values.set({common, part, i(n), channel}, n + 1);
    values.set({common, part, i(n), reserve}, 4);
  }
  values.set({part, i(2), tone, group}, 2);
  values.set({part, i(2), tone, number}, 4);
  values.set({common, part, rhythm, channel}, 9);
  values.set({common, part, rhythm, reserve}, 0);
  values.set({part, rhythm, out, level}, 80);
  values.set({common, reverb, type}, 2);
  page.flow.replace(values, {{{common}, "Multi Set"}});
  page.root->set(std::make_shared<RxColorManager>(*Velkor::D110::moduleTruss()));
  page.root->view()->resize(1400, 760);
  page.root->view()->show();
  QApplication::processEvents();
}

std::string d110Shown(const ZVSelect* select) {
  if (!select) return "(none)";
  const auto it = select->options().find(select->value());
  return it == select->options().end() ? "(no option)" : it->second;
}

}  // namespace

TEST(D110PatchPageScreenshot, PartsChannelsAndRhythm) {
  Page page(Velkor::D110::d110PatchController());
  d110Open(page);
  auto* timbres = page.root->child("timbres");
  auto* extras = page.root->child("extras");
  ASSERT_NE(timbres, nullptr);
  ASSERT_NE(extras, nullptr);
  auto* part1 = timbres->child("p0");
  auto* part3 = timbres->child("p2");
  auto* part8 = timbres->child("p7");
  ASSERT_NE(part1, nullptr);
  ASSERT_NE(part3, nullptr);
  ASSERT_NE(part8, nullptr);

  // Group A shows the preset; "Int" the tone bank's current name of the slot.
  EXPECT_EQ(d110Shown(page.item<ZVSelect>({tone, number}, part1)), "1. AcouPiano1");
  EXPECT_EQ(d110Shown(page.item<ZVSelect>({tone, number}, part3)), "i05: Glass Pad");
  EXPECT_TRUE(saveScreenshot(*page.root->view(), "d110-patch"));

  struct Edit {
    SynthPath control;
    PatchEditorController* on;
    int value;
    SynthPath edits;
  };
  const Edit edits[] = {
      {{out, level}, part8, 64, {part, i(7), out, level}},
      {{key, lo}, part8, 36, {part, i(7), key, lo}},
      {{channel}, extras->child("p7"), 12, {common, part, i(7), channel}},
      {{part, rhythm, out, level}, nullptr, 70, {part, rhythm, out, level}},
      {{common, part, rhythm, channel}, nullptr, 10, {common, part, rhythm, channel}},
      {{common, part, rhythm, reserve}, nullptr, 6, {common, part, rhythm, reserve}},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.edits.stringPath());
    auto* knob = page.item<ZVKnob>(e.control, e.on);
    ASSERT_NE(knob, nullptr);
    knob->valueChange(e.value);
    ASSERT_FALSE(page.module->paramValues().empty());
    EXPECT_EQ(page.module->paramValues().back(), (SynthPathInts{{e.edits, e.value}}));
  }

  // Choosing another number under "Int" keeps listing the bank.
  page.flow.values({{{part, i(2), tone, number}, 0}});
  QApplication::processEvents();
  EXPECT_EQ(d110Shown(page.item<ZVSelect>({tone, number}, part3)), "i01: Init Tone");
}

}  // namespace D110PatchPageScreenshotTests
