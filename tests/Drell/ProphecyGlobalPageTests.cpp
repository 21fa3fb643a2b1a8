// The Prophecy's global page: its three sub-pages and the pages behind their switchers.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyGlobalPageTests {

using namespace zv;
using namespace zv::sp;
using namespace PageEffects;

namespace {

// Throwing on a page of another kind fails the test with a message, where using the null pointer
// would bring down the whole run.
const PatchController::Paged& pagedOf(const PatchController& page) {
  const auto* p = page.get<PatchController::Paged>();
  if (!p) throw std::logic_error("not a paged page");
  return *p;
}

// Pages count from zero, and n must be below the page count because the result is dereferenced at
// once.
const PatchController& subPage(const PatchController& page, int n) { return *pagedOf(page).pages.page(n); }

}  // namespace

TEST(ProphecyGlobalPage, SubPagesAndWhatTheyBind) {
  const auto& top = Drell::Prophecy::Global::controller();
  ASSERT_EQ(pagedOf(top).pages.count(), 3u);
  const auto& main = subPage(top, 0);
  const auto& program = subPage(top, 1);
  const auto& controllers = subPage(top, 2);
  const auto& scale2 = child(main, "full");
  // 128 keys at twelve to a page fill ten pages and leave 8 keys for an eleventh.
  EXPECT_EQ(pagedOf(scale2).pages.count(), 11u);
  EXPECT_EQ(pagedOf(program).pages.count(), 3u);
  // Bend and aftertouch plus CC0 to CC95 make 98.
  EXPECT_EQ(pagedOf(controllers).pages.count(), 98u);

  // "CC7" is option 9: two for bend and aftertouch come first.
  const auto& cc7 = subPage(controllers, 9);
  EXPECT_EQ(fields(cc7).prefix->get<PatchControllerPrefix::Fixed>()->path, (SynthPath{ctrl, i(7)}));
  // The keys hold only the last part of the path; the page's fixed prefix puts {ctrl, i(7)} in
  // front, so the same layout can serve other controllers.
  EXPECT_EQ(rowsOf(builder(cc7, "ctrl")), (std::vector<Strings>{{"Xmt@" + keyOf({send}), "Rcv@" + keyOf({rcv}),
                                                                 "Translate@" + keyOf({transpose}), "Return@" + keyOf({thru})}}));

  const auto& bankC = subPage(program, 2);
  EXPECT_EQ(fields(bankC).prefix->get<PatchControllerPrefix::Fixed>()->path, (SynthPath{bank, i(2)}));
  Strings knobs;
  // The 64 knobs are spread over four builders, joined here in order so that knob n can be checked
  // at index n.
  for (int r = 0; r < 4; ++r) {
    const auto rows = rowsOf(builder(bankC, "row" + std::to_string(r)));
    knobs.insert(knobs.end(), rows[0].begin(), rows[0].end());
  }
  ASSERT_EQ(knobs.size(), 64u);
  EXPECT_EQ(knobs[0], "C0@" + keyOf({pgm, i(0)}));
  EXPECT_EQ(knobs[63], "C63@" + keyOf({pgm, i(63)}));

  struct Case {
    int page;
    Strings keys;
  };
  // Page n starts at key 12 * n, so page 5 runs from 60 to 71. Page 10 starts at 120 and runs out
  // of keys after 127, so its row ends in a spacer.
  for (const auto& c : std::vector<Case>{
           {0, {"C@" + keyOf({scale, key, i(0)}), "B@" + keyOf({scale, key, i(11)})}},
           {5, {"C@" + keyOf({scale, key, i(60)}), "B@" + keyOf({scale, key, i(71)})}},
           {10, {"C@" + keyOf({scale, key, i(120)}), "spacer"}},
       }) {
    const auto row = rowsOf(builder(subPage(scale2, c.page), "keys"))[0];
    ASSERT_EQ(row.size(), 12u);
    EXPECT_EQ(row.front(), c.keys[0]) << c.page;
    EXPECT_EQ(row.back(), c.keys[1]) << c.page;
  }
  const auto last = rowsOf(builder(subPage(scale2, 10), "keys"))[0];
  // Key 127 is the eighth on the last page; four spacers fill the row up to twelve, which keeps
  // the columns in line with the other pages.
  EXPECT_EQ(last[7], "G@" + keyOf({scale, key, i(127)}));
  EXPECT_EQ(std::count(last.begin(), last.end(), "spacer"), 4);
  EXPECT_EQ(rowsOf(builder(main, "octave"))[0][1], "C#@" + keyOf({scale, octave, i(1)}));
}

}  // namespace ProphecyGlobalPageTests
