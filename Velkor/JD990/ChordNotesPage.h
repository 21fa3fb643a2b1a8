#pragma once

// The six-note chord page. It lives with the JD-990 pages but only the MKS-50 shows it, on
// its chord record.

namespace zv {
struct PatchController;
}  // namespace zv

namespace Velkor::JD990 {

/// One panel "notes" of six knobs, "Note 1" ... "Note 6" on note/0 ... note/5; the notes'
/// range and display come from the chord record the page is shown with. Built once, on first
/// use.
const zv::PatchController& chordNotesController();
/// The same page under the name the MKS-50 knows it by.
inline const zv::PatchController& mks50ChordController() { return chordNotesController(); }

}  // namespace Velkor::JD990
