#pragma once

// The microQ's editor pages: the effect pages of its two effect slots, the sound editor, the
// multi and drum map editors, and the sidebar items and bank names the module builds from them.
// Static values are built once, on first use, and shared; the functions build a fresh value
// each call.

#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace Fennix::MicroQ {

/// A frequency as the instrument shows it: "440Hz" up to 1000, then "3.52k", above 10000 "16.7k".
const zv::Iso<float, std::string>& fxFreqFormat();
/// The knobs of each effect type, by type value 0 ("Bypass", none) to 10 ("5.1 D.Clk"): entry n
/// is knob n, its path i(146 + k) the effect parameter `param/k` it edits.
const std::vector<std::vector<zv::Parm>>& fxPages();
/// One effect slot driven by `fxPages`; the child with index k edits `fx/k`.
const zv::PatchController& fxController();

// ---- The sound editor ----

/// The shared frame around the Main, Mods and FX/Arp pages.
const zv::PatchController& soundController();
const zv::PatchController& mainPage();
/// Oscillator n (0...2) under `osc/n`: 1 and 2 end with the sub oscillator, 3 with its sync.
zv::PatchController oscPanel(int n);
/// One filter under `filter/index`.
const zv::PatchController& filterPanel();
const zv::PatchController& modsPage();
/// Row 0-7 the fast slot `hi/mod/row`, row 8-15 the standard slot `lo/mod/(row - 8)`.
zv::PatchController modRow(int index);
/// Modifier n under `modif/n`.
zv::PatchController modifPanel(int n);
const zv::PatchController& fxArpPage();

// ---- The multi and drum map editors ----

/// Two pages of eight part columns ("Main 1–8", "Main 9–16") under the multi's volume and
/// controllers.
const zv::PatchController& multiController();
/// One part under `part/index`.
const zv::PatchController& multiPartController();
/// The sound names a part's Sound select offers for its bank value: banks A-C (0-2) their
/// sounds, 4 the drum maps, other values none.
zv::PatchControllerConfigParam partSoundOptions(int bankValue);
/// A Play row over three pages of twelve instrument rows, the effects and the arpeggiator.
const zv::PatchController& drumMapController();
/// Twelve instrument rows from 12 × the page index.
const zv::PatchController& drumPage();
/// One instrument under `part/index`; rows past the 32nd hide.
const zv::PatchController& drumRowController();
/// Sound bank v's names for an instrument's Sound select.
zv::PatchControllerConfigParam drumSoundOptions(int bankValue);
const zv::PatchController& drumFxPage();
const zv::PatchController& arpPage();
/// The note of a Play cell: instrument `cell`'s key on channel 0, velocity 100, for 500 ms; none
/// without a key.
zv::PatchControllerAttrChanges drumNotePlayer(int cell, const zv::SynthPathInts& keys, int);

// ---- The module ----

/// The prefix and index + 1: "A1", "Part 16".
std::string numberedName(int index, const std::string& prefix);
/// "Bank A" ... "Bank C".
std::string bankTitle(int bank);
/// "Drum n+1", the sound of drum instrument n.
zv::ModuleTrussSection::Item drumSoundItem(int n);
/// The names of sound banks A-C and of the drum map bank, published to `path` for its sound
/// selects.
std::vector<std::pair<zv::SynthPath, zv::ParamOutTransform>> bankNameOuts(const zv::SynthPath& path);

}  // namespace Fennix::MicroQ
