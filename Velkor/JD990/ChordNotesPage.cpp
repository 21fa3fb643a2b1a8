// The chord page: nothing but the layout of six note knobs.

#include "Velkor/JD990/ChordNotesPage.h"

#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Velkor::JD990 {
namespace {

using namespace zv;
using namespace zv::sp;
using Kind = PanelItemRecord::Kind;

// The knobs count the notes from 1, the record's paths from 0.
constexpr PanelItemRecord chordNoteKnobs[] = {
    {.kind = Kind::knob, .label = "Note 1", .path = {note, i(0)}}, {.kind = Kind::knob, .label = "Note 2", .path = {note, i(1)}},
    {.kind = Kind::knob, .label = "Note 3", .path = {note, i(2)}}, {.kind = Kind::knob, .label = "Note 4", .path = {note, i(3)}},
    {.kind = Kind::knob, .label = "Note 5", .path = {note, i(4)}}, {.kind = Kind::knob, .label = "Note 6", .path = {note, i(5)}},
};

}  // namespace

const PatchController& chordNotesController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::panel("notes", {}, 1, false, {PanelItemRecord::items(chordNoteKnobs)})}, {},
      {PatchControllerConstraint::simpleGrid({{{"notes", 1.0}}})});
  return page;
}

}  // namespace Velkor::JD990
