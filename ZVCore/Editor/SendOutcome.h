#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

/// A send of several objects as it ended (the writes of a save, the parts of a whole object
/// sent part by part): each object and how much of it left.
struct SendOutcome {
  struct Object {
    /// The path of the part, or the bank path written.
    SynthPath path;
    /// Its name in an account of the send; empty where the path's title names it.
    std::string label;
    /// The objects it is made of (the patches of a bank part), and how many of them left.
    int units = 1;
    int sent = 0;
    /// Some of its messages arrived before the send ended, and maybe not all: the instrument may
    /// hold part of it even where no whole unit of it arrived.
    bool begun = false;
    /// A write that goes in the whole bank at `path` (a bank the instrument takes only whole):
    /// what arrives in part is that bank, whichever of its slots that part holds.
    bool inWholeBank = false;
    /// Of its objects, those that went out whole with no word whether they arrived: the
    /// instrument may hold them, or part of them.
    int inDoubt = 0;
    /// Of its objects, those that began to arrive and of which neither arrival nor doubt was
    /// told: the instrument holds part of each.
    int partly = 0;
    /// Of an object whose messages stand alone (a whole bank of data sets) that did not arrive
    /// whole: its messages, those that arrived whole and those in doubt; 0 where not told.
    int parts = 0;
    int partsArrived = 0;
    int partsInDoubt = 0;
  };
  std::uint64_t job = 0;
  bool canceled = false;
  /// Why the MIDI output broke the send off, when it did: what had not left whole by then
  /// never will.
  std::optional<std::string> failure;
  /// The objects are slots written into the instrument's memory.
  bool writes = false;
  std::vector<Object> objects;
};

}  // namespace zv
