#pragma once

// The JD-Xi program as one object of 55 blocks, its bank of 128, and the full program: a program
// kept together with the two digital tones, the analog tone and the drum kit its parts play.
// Every value is built once, on first use, and shared; any thread may read it.

#include <memory>
#include <optional>
#include <vector>

#include "Velkor/JDXi/JDXi.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {
class FullRefTruss;
struct MemSlot;
}  // namespace zv

namespace Velkor::JDXi {

/// `digital/0`, `digital/1`, `analog`, `rhythm`: the four sound parts, in the order their part
/// and zone blocks lie.
const std::vector<zv::SynthPath>& jdxiProgramPartPaths();

/// What the instrument sends of a program: a data set a block, 55 messages.
inline constexpr int jdxiProgramDumpSize = 3123;

/// "Program" at 18 00 00 00: common, vocal effect, two effects, delay, reverb, arpeggio, the four
/// parts, their zones, the twelve spare parts with their zones and sixteen one-byte blocks
/// (2353 data bytes up to 00 00 40 0C). The instrument's dump is 55 messages, 3123 bytes; ours
/// repeats the vocal effect switch, 56 messages, 3138 bytes. Both are programs.
const MultiWerkRef& jdxiProgramWerk();
/// 128 programs, program n at 30 nn 00 00 of the first bank; 128 of either file size.
const MultiBankWerkRef& jdxiProgramBankWerk();

/// The slot a sound part plays, from the part's bank select value (`bank/lo`) and program number
/// (`pgm`) and the program's own slot. Bank select 127 means the tones stored with the program:
/// they lie in the user tone banks at the place of its own slot, so a program outside the two
/// program banks (a file, say) names no slot for them. Bank select 0-3 names a user bank, 64
/// and 65 a preset bank; every other value is taken as the program's own, and outside 0-127 no
/// slot.
std::optional<zv::MemSlot> jdxiPartToneSlot(const zv::SynthPath& partPath, std::optional<int> bankSelect, std::optional<int> program,
                                            const zv::MemSlot& own);

/// "Full Program" at 18 00 00 00: the program, then the digital tones at 19 01 and 19 21, the
/// analog tone at 19 42 and the drum kit at 19 70; each sound part refers to its tone's slot.
const std::shared_ptr<const zv::FullRefTruss>& jdxiFullProgramTruss();

}  // namespace Velkor::JDXi
