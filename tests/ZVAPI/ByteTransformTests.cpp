/*
 * Runs byte transforms on small inputs and compares the output byte for byte. The table covers
 * single transforms and combinations: >> feeds the left output into the right side, while + gives
 * both sides the same input and joins their outputs. The later tests add values taken from an
 * editor and check that an error in one part ends the whole transform.
 */
#include <gtest/gtest.h>

#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

// Names of this file stay its own where test files are compiled together.
namespace ByteTransformTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::FakeEditor;

namespace {
// Without an editor argument the transform receives a null editor, so table rows must not depend
// on synth values.
Bytes transformed(const ByteTransform& t, const Bytes& x, const AnySynthEditor* editor = nullptr) { return t.call(x, editor); }
}  // namespace

TEST(ByteTransform, Table) {
  using T = ByteTransform;
  // One row of the table. The name is printed on a mismatch, since all rows share a single EXPECT.
  struct Case {
    const char* name;
    ByteTransform t;
    Bytes in, out;
  };
  // Checksums keep seven bits: 0x01 + 0x02 + 0x7F = 0x82 gives 0x02, and ombChecksum gives 0x80 -
  // 0x02 = 0x7E, which brings the sum back to zero. For bytes(start, count), a negative start
  // counts from the end and stops at the first byte, a count of -1 reaches through the last byte,
  // and positions past the end read zero. countDecomp(2) writes the length in base 128: 300 = 2 *
  // 128 + 44, so 0x02, 0x2C.
  const Case cases[] = {
      {"checksum", T::checksum(), {0x01, 0x02, 0x7F}, {0x02}},
      {"ombChecksum", T::ombChecksum(), {0x01, 0x02, 0x7F}, {0x7E}},
      {"checksum empty", T::checksum(), {}, {0x00}},
      {"ombChecksum empty", T::ombChecksum(), {}, {0x00}},
      {"ident+checksum", T::ident() + T::checksum(), {0x01, 0x02}, {0x01, 0x02, 0x03}},
      {"bytes 1,-1", T::bytes(1, -1), {0x05, 0x01, 0x02, 0x03}, {0x01, 0x02, 0x03}},
      {"bytes -2,2", T::bytes(-2, 2), {0x01, 0x02, 0x03}, {0x02, 0x03}},
      {"bytes 2,3", T::bytes(2, 3), {0x01, 0x02, 0x03}, {0x03, 0x00, 0x00}},
      {"bytes -9,1", T::bytes(-9, 1), {0x01, 0x02}, {0x01}},
      {"bytes 0,-5", T::bytes(0, -5), {0x01, 0x02}, {}},
      {"bytesRange", T::bytesRange(1, 2), {0x0A, 0x0B}, {0x0B, 0x00}},
      {"padTo 4", T::padTo(4), {0x01}, {0x01, 0x00, 0x00, 0x00}},
      {"padTo 1", T::padTo(1), {0x01, 0x02}, {0x01, 0x02}},
      {"pack78", T::pack78(), {0x80, 0x01}, {0x01, 0x00, 0x01}},
      {"unpack87", T::unpack87(), {0x01, 0x00, 0x01}, {0x80, 0x01}},
      {"unpack87 single byte", T::unpack87(), {0x01}, {}},
      {"straight78", T::straight78(), Bytes(8, 0x7F), Bytes(7, 0xFF)},
      {"straight87", T::straight87(), Bytes(7, 0xFF), Bytes(8, 0x7F)},
      {"enc scalars", T::enc("\xC3\xA9"), {}, {0xE9}},
      {"nibblizeLSB", T::nibblizeLSB(), {0xAB}, {0x0B, 0x0A}},
      {"nibblizeMSB", T::nibblizeMSB(), {0xAB}, {0x0A, 0x0B}},
      {"denibblizeLSB", T::denibblizeLSB(), {0x0B, 0x0A, 0x05}, {0xAB}},
      {"denibblizeMSB", T::denibblizeMSB(), {0x0A, 0x0B}, {0xAB}},
      {"nibblizeLSB71", T::nibblizeLSB71(), {0x81}, {0x01, 0x01}},
      {"countDecomp", T::countDecomp(2), Bytes(300, 0), {0x02, 0x2C}},
      {"clamp", T::clamp(10, 20), {0x05, 0x0F, 0x40}, {0x0A, 0x0F, 0x14}},
      {"bits", T::bits(4, 7), {0xF3}, {0x0F}},
      {"bit empty", T::bit(0), {}, {0x00}},
      {"bit", T::bit(7), {0x80}, {0x01}},
      {"add", T::add(2), {0x01, 0x7E}, {0x03, 0x80}},
      {"add wraps in the byte", T::add(2), {0xFF}, {0x01}},
      {"minus", T::minus(1), {0x01, 0x05}, {0x00, 0x04}},
      {"minus wraps in the byte", T::minus(2), {0x01}, {0xFF}},
      {"bitwiseAnd", T::bitwiseAnd(0x7F), {0xFF, 0x80}, {0x7F, 0x00}},
      {"byte", T::byte(1), {0x01, 0x02}, {0x02}},
      {"pipe empty", T::pipe({}), {0x01, 0x02}, {0x01, 0x02}},
      {"concat empty", T::concat({}), {0x01, 0x02}, {}},
      {"const", T::const_({0xF0, 0x43}), {0x01}, {0xF0, 0x43}},
      {"enc", T::enc("AB"), {}, {0x41, 0x42}},
      {"pipe", T::bytes(1, 2) >> T::checksum(), {0x10, 0x01, 0x02, 0x7F}, {0x03}},
      {"arg2", T::arg2(T::byte(0), T::byte(1), [](const Bytes& a, const Bytes& b) { return Bytes{static_cast<uint8_t>(a[0] + b[0])}; }),
       {0x01, 0x02}, {0x03}},
  };
  for (const auto& c : cases) EXPECT_EQ(transformed(c.t, c.in), c.out) << c.name;
}

TEST(ByteTransform, FramesWithEditorValues) {
  // Each part sees the whole input, but only ident copies it, so the body appears once, after the
  // header and the channel byte.
  const auto frame = ByteTransform::const_({0xF0, 0x43}) + ByteTransform::chan(0) + ByteTransform::ident();
  FakeEditor editor;
  editor.channel = 3;
  EXPECT_EQ(transformed(frame, {0x01, 0x02}, &editor), (Bytes{0xF0, 0x43, 0x03, 0x01, 0x02}));
  // With no editor the channel byte falls back to 0 and the frame keeps its length.
  EXPECT_EQ(transformed(frame, {0x01, 0x02}), (Bytes{0xF0, 0x43, 0x00, 0x01, 0x02}));

  // The function splits the value into two 7-bit bytes: 0x1234 >> 7 = 0x24 and 0x1234 & 0x7F =
  // 0x34.
  const auto mapped = ByteTransform::e(EditorValueTransform::constant(0x1234),
                                       [](int v) { return Bytes{static_cast<uint8_t>(v >> 7 & 0x7F), static_cast<uint8_t>(v & 0x7F)}; });
  EXPECT_EQ(transformed(mapped, {}), (Bytes{0x24, 0x34}));
  // A value that is no byte must not become a status byte inside a message.
  EXPECT_THROW(transformed(ByteTransform::e(EditorValueTransform::constant(-1)), {}), APIError);
  // 256 is the first value above a byte. Plain truncation would turn it into 0x00, and -1 into
  // 0xFF.
  EXPECT_THROW(transformed(ByteTransform::e(EditorValueTransform::constant(256)), {}), APIError);
}

TEST(ByteTransform, ErrorsStopTheWholeTransform) {
  try {
    transformed(ByteTransform::byte(2), {0x01, 0x02});
    // Reached only if the call returns, so a missing exception cannot pass unnoticed.
    FAIL();
  } catch (const APIError& e) {
    EXPECT_EQ(e.errorDescription(), "byte: index (2) must be less than data length (2)");
  }
  EXPECT_THROW(transformed(ByteTransform::byte(-1), {0x01}), APIError);
  int laterRuns = 0;
  // Returns its input unchanged and counts its runs, which shows whether the right side was
  // evaluated after the left side threw.
  const auto counting = ByteTransform::b([&](const Bytes& x) {
    ++laterRuns;
    return x;
  });
  EXPECT_THROW(transformed(ByteTransform::byte(5) + counting, {0x01}), APIError);
  EXPECT_THROW(transformed(ByteTransform::byte(5) >> counting, {0x01}), APIError);
  EXPECT_EQ(laterRuns, 0);
}

}  // namespace ByteTransformTests
