// The microQ's effect pages: which knobs each effect type shows, for which stored parameter, and
// the texts they show.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "Fennix/MicroQ/MicroQPages.h"
#include "Fennix/MicroQ/MicroQPanels.h"
#include "Fixtures/ParmText.h"

// Names of this file stay its own where test files are compiled together.
namespace MicroQFxPagesTests {

using namespace zv;
using namespace Fennix;

namespace {

const Parm& knob(int type, std::size_t n) { return MicroQ::fxPages().at(static_cast<std::size_t>(type)).at(n); }

/// The parameter slot k of `param/k` a knob edits.
int slotOf(const Parm& p) { return static_cast<int>(p.path[0].index()) - 146; }

std::string shown(int type, std::size_t n, int value) {
  const auto& span = knob(type, n).span;
  if (const auto* f = std::get_if<ParmSpan::IsoF>(&span.kind)) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", f->iso.forward(static_cast<float>(value)));
    return text;
  }
  return zv::testing::shown(span, value);
}

}  // namespace

TEST(MicroQFxPages, EachTypesKnobs) {
  const auto& pages = MicroQ::fxPages();
  ASSERT_EQ(pages.size(), 11u);
  const std::vector<std::size_t> counts{0, 3, 4, 6, 3, 8, 14, 8, 8, 14, 14};
  for (std::size_t t = 0; t < pages.size(); ++t) EXPECT_EQ(pages[t].size(), counts[t]) << t;
  for (const auto& page : pages) {
    for (const auto& p : page) {
      ASSERT_EQ(p.path.size(), 1u);
      EXPECT_TRUE(slotOf(p) >= 0 && slotOf(p) < 14) << *p.label;
      EXPECT_FALSE(p.p || p.b || p.bits) << *p.label;
    }
  }
  // The same knob edits another parameter by type.
  EXPECT_EQ(*knob(4, 0).label, "Drive");
  EXPECT_EQ(slotOf(knob(4, 0)), 1);
  EXPECT_EQ(*knob(5, 0).label, "S&H");
  EXPECT_EQ(slotOf(knob(5, 0)), 4);
  EXPECT_EQ(*knob(5, 3).label, "←Src");
  // What the shared effect panel makes of it: the parameter each knob writes.
  EXPECT_EQ(MicroQ::fxSlot(pages, 4, 0), 1);
  EXPECT_EQ(MicroQ::fxSlot(pages, 5, 0), 4);
  EXPECT_EQ(MicroQ::fxSlot(pages, 0, 0), std::nullopt);
  EXPECT_EQ(MicroQ::fxSlot(pages, 7, 8), std::nullopt);

  // 5.1 Delay: a delay time where 5.1 D.Clk has a clocked length, the rest the same.
  EXPECT_EQ(*knob(9, 0).label, "Delay");
  EXPECT_EQ(slotOf(knob(9, 0)), 0);
  EXPECT_EQ(*knob(10, 0).label, "Length");
  for (std::size_t n = 1; n < 14; ++n) {
    EXPECT_EQ(knob(9, n).label, knob(10, n).label) << n;
    EXPECT_EQ(knob(9, n).path, knob(10, n).path) << n;
    EXPECT_EQ(shown(9, n, 57), shown(10, n, 57)) << n;
  }
  EXPECT_EQ(shown(9, 0, 127), shown(7, 1, 127));  // the Delay type's own Length
}

TEST(MicroQFxPages, WhatTheKnobsShow) {
  struct Case {
    int type;
    std::size_t knob;
    int value;
    std::string text;
  };
  const std::vector<Case> cases{
      {6, 0, 0, "2"},        {6, 0, 23, "25"},     {6, 11, 0, "1"},      {6, 11, 24, "25"},     {6, 6, 64, "0"},      {6, 2, 0, "10.9Hz"},
      {6, 2, 64, "440Hz"},   {6, 2, 100, "3.52k"}, {6, 2, 127, "16.7k"}, {6, 1, 8, "Sub 2 In"}, {5, 0, 0, "44.1k"},   {5, 0, 64, "11k"},
      {5, 0, 127, "2.6Hz"},  {6, 4, 0, "-128"},    {6, 4, 63, "-1"},     {6, 4, 64, "1"},       {6, 4, 127, "128"},   {7, 3, 0, "Internal"},
      {7, 3, 1, "42"},       {7, 3, 25, "90"},     {7, 3, 26, "91"},     {7, 3, 101, "170"},    {7, 3, 127, "300"},   {7, 1, 0, "1.4"},
      {7, 1, 127, "1486.2"}, {7, 7, 1, "On"},      {7, 0, 1, "1"},       {8, 2, 1, "2.4"},      {8, 2, 127, "300"},   {8, 4, 0, "3m"},
      {8, 4, 64, "11.6m"},   {8, 4, 127, "20m"},   {10, 1, 1, "0.8%"},   {10, 1, 126, "98.4%"}, {10, 1, 127, "100%"}, {10, 5, 1, "0.5%"},
      {10, 5, 13, "6.2%"},   {10, 5, 57, "33.3%"}, {10, 5, 127, "400%"}, {7, 2, 17, "1/4."},    {7, 2, 29, "8/4."},   {10, 0, 0, "1/128"},
      {10, 0, 1, "1/128T"},  {2, 3, 1, "-"},       {9, 0, 0, "1.4"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.type, c.knob, c.value), c.text) << c.type << "/" << c.knob << " " << c.value;

  struct Freq {
    float hz;
    std::string text;
  };
  for (const auto& f : std::vector<Freq>{{440, "440Hz"}, {1000, "1000Hz"}, {3520, "3.52k"}, {16731, "16.7k"}, {10.94f, "10.9Hz"}}) {
    EXPECT_EQ(MicroQ::fxFreqFormat().forward(f.hz), f.text) << f.hz;
  }
}

}  // namespace MicroQFxPagesTests
