/*
 * Turns stored parameter values into the text or numbers shown for them, by interpolating over
 * ranges or by picking a label by position. Each converter is built on first use and shared.
 */
#include "Fennix/MicroQ/MicroQ.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Fennix::MicroQ {

using zv::Miso::NumberIso;
using zv::Miso::TextIso;
using MicroQTextCheck = zv::Miso::SwitcherCheck<std::string>;
using MicroQNumberCheck = zv::Miso::SwitcherCheck<float>;

const TextIso& lfoPhaseIso() {
  // The angle scale starts at 1, as 0 is taken: 1 reads 0°, 64 reads 180° and 127 reads 360°.
  static const TextIso iso = zv::Miso::switcher({MicroQTextCheck::int_(0, "Free")},
                                                zv::Miso::lerp({1, 127}, {0, 360}) >> zv::Miso::round(0) >> zv::Miso::unitFormat("°"));
  return iso;
}

const NumberIso& arpTempoIso() {
  // The step is 2 up to value 25, then 1, then 5 from 101 on: 26 reads 91, 101 reads 170, 102
  // reads 175.
  static const NumberIso iso = zv::Miso::switcher({MicroQNumberCheck::range({0, 25}, zv::Miso::lerp({0, 25}, {40, 90})),
                                                   MicroQNumberCheck::range({26, 100}, zv::Miso::lerp({26, 100}, {91, 165})),
                                                   MicroQNumberCheck::range({101, 127}, zv::Miso::lerp({101, 127}, {170, 300}))}) >>
                               zv::Miso::round(0);
  return iso;
}

const TextIso& arpAccentIso() {
  static const TextIso iso = zv::Miso::options({"❌", "↓↓↓", "↓↓", "↓", "-", "↑", "↑↑", "↑↑↑"});
  return iso;
}

const TextIso& arpTimingIso() {
  // Position is the stored value, so the order must hold: from 1 up the label is the value less 4.
  static const TextIso iso = zv::Miso::options({"Random", "-3", "-2", "-1", "0", "1", "2", "3"});
  return iso;
}

const TextIso& arpLengthIso() {
  static const TextIso iso = zv::Miso::options({"Legato", "-3", "-2", "-1", "0", "1", "2", "3"});
  return iso;
}

}  // namespace Fennix::MicroQ
