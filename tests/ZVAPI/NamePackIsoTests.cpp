/*
 * Checks how a name is kept in a range of bytes inside a patch body. Pack filters the text to
 * ASCII, then cuts it or pads it with spaces to the length of the range; unpack keeps the
 * printable characters and drops the spaces at the end. The range includes its first number and
 * excludes its second, so {145, 155} holds ten characters.
 */
#include <gtest/gtest.h>

#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Vocabulary/Console.h"

// Names of this file stay its own where test files are compiled together.
namespace NamePackIsoTests {

using namespace zv;

TEST(NamePackIso, WritesAsciiPaddedOrCut) {
  const auto n = NamePackIso::basic({145, 155});
  Bytes body(155, 0);
  n.pack(body, "E.PIANO 1");
  EXPECT_EQ(Bytes(body.begin() + 145, body.end()), (Bytes{'E', '.', 'P', 'I', 'A', 'N', 'O', ' ', '1', ' '}));
  EXPECT_EQ(n.unpack(body), "E.PIANO 1");

  n.pack(body, "TWELVE CHARS");
  EXPECT_EQ(n.unpack(body), "TWELVE CHA");
  n.pack(body, "");
  EXPECT_EQ(Bytes(body.begin() + 145, body.end()), Bytes(10, ' '));
  EXPECT_EQ(n.unpack(body), "");
  // Letters outside ASCII are dropped and the rest moves together.
  n.pack(body, "Caf\xC3\xA9 Bar");
  // Caf Bar is seven characters, so the byte at 145 + 7 is already padding; both bytes of é are
  // gone.
  EXPECT_EQ(n.unpack(body), "Caf Bar");
  EXPECT_EQ(body[145 + 7], ' ');
}

TEST(NamePackIso, ReadsPrintableAsciiWithoutThePaddingAfterIt) {
  const auto n = NamePackIso::basic({0, 6});
  // A zero between letters is skipped and does not end the name.
  EXPECT_EQ(n.unpack({0x41, 0x42, 0x00, 0x43, 0x20, 0x20}), "ABC");
  EXPECT_EQ(n.unpack({0x20, 0x41, 0x20, 0x42, 0x7F, 0x80}), " A B");
  EXPECT_EQ(n.unpack(Bytes(6, 0x20)), "");
  EXPECT_EQ(n.unpack(Bytes(6, 0x00)), "");

  // A name that starts with spaces goes back as it came, whatever fills the field after it.
  for (const Bytes& field :
       {Bytes{' ', '\\', ' ', 'I', 'S', ' '}, Bytes{' ', ' ', 'A', ' ', ' ', 'B'}, Bytes{' ', 'A', ' ', ' ', ' ', ' '}}) {
    Bytes again(6, 0);
    n.pack(again, n.unpack(field));
    EXPECT_EQ(again, field) << "\"" << n.unpack(field) << "\"";
  }
}

TEST(NamePackIso, RangesOutsideTheBodyChangeNothing) {
  ConsoleCapture capture;
  // The range starts inside the 155 bytes but runs past them, and nothing is written, not even the
  // part that would fit.
  const auto n = NamePackIso::basic({150, 160});
  Bytes body(155, 0x11);
  const Bytes before = body;
  n.pack(body, "NAME");
  EXPECT_EQ(body, before);
  EXPECT_EQ(n.unpack(body), "");
  EXPECT_EQ(NamePackIso::basic({0, 4}).unpack({}), "");
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Bad range for name pack!", "nameByteRange falls outside of patch byte range",
                                                       "nameByteRange falls outside of patch byte range"}));
}

TEST(NamePackIso, ComposedWithATextMapping) {
  // The two functions are not inverses, so the result shows which one ran: upper case before
  // packing, the brackets after unpacking.
  const Iso<std::string, std::string> upper{[](const std::string& s) {
                                              std::string u = s;
                                              // toupper is undefined for most negative values,
                                              // which a plain char may hold, hence the cast.
                                              for (auto& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                                              return u;
                                            },
                                            [](const std::string& s) { return "<" + s + ">"; }};
  const auto n = upper >> NamePackIso::basic({0, 4});
  Bytes body(4, 0);
  n.pack(body, "abc");
  EXPECT_EQ(body, (Bytes{'A', 'B', 'C', ' '}));
  EXPECT_EQ(n.unpack(body), "<ABC>");
  EXPECT_EQ(n.byteRange, (NamePackIso::Range{0, 4}));
}

}  // namespace NamePackIsoTests
