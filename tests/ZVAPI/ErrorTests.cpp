/*
 * Errors are wrapped in one another, then checked as joined text and as a chain of separate
 * errors. Wrapping puts a heading before the text of the inner error, and invert takes the nesting
 * apart again, cause first. The last test checks the identifiers built by SynthWerk.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/SynthWerk.h"

// Names of this file stay its own where test files are compiled together.
namespace ErrorTests {

using namespace zv;

namespace {
// Rethrows the stored exception and returns a copy of it as E. An exception of another type is not
// caught here and fails the calling test.
template <class E>
E as(const std::exception_ptr& p) {
  try {
    std::rethrow_exception(p);
  } catch (const E& e) {
    return e;
  }
  throw std::logic_error("wrong error type");
}
}  // namespace

TEST(APIError, NestedWrapsDescribeAndInvert) {
  auto c = APIError::error("C");
  auto b = APIError::wrap("B", c);
  auto a = APIError::wrap("A", b);
  EXPECT_EQ(a.errorDescription(), "A:\nB:\nC");
  EXPECT_STREQ(a.what(), "A:\nB:\nC");
  EXPECT_EQ(a.basicDescription(), "A");
  EXPECT_EQ(&a.innermostError(), &a);
  // The deepest cause comes first: C, then B, then A, the reverse of the order in the description.
  const auto chain = a.invert();
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(as<APIError>(chain[0]).errorDescription(), "C");
  EXPECT_FALSE(as<APIError>(chain[0]).isWrap());
  EXPECT_EQ(as<APIError>(chain[1]).basicDescription(), "B");
  EXPECT_EQ(as<APIError>(chain[2]).basicDescription(), "A");
}

TEST(APIError, WrapOfOtherErrorTypes) {
  auto w = APIError::wrap("Reading bank", SysexTrussError::fileNotFound("no file"));
  EXPECT_EQ(w.errorDescription(), "Reading bank:\nno file");
  const auto chain = w.invert();
  ASSERT_EQ(chain.size(), 2u);
  // The wrapped error keeps its own type in the chain, so its kind can still be read.
  EXPECT_EQ(as<SysexTrussError>(chain[0]).kind(), SysexTrussError::Kind::fileNotFound);
  EXPECT_EQ(as<APIError>(chain[1]).basicDescription(), "Reading bank");

  auto s = APIError::wrap("Std", std::runtime_error("boom"));
  EXPECT_EQ(s.errorDescription(), "Std:\nboom");
  EXPECT_EQ(APIError::error("").errorDescription(), "");
  EXPECT_EQ(ZVError::error("bad").description(), "bad");
  // A thrown int carries no message, so a fixed text stands in for it.
  EXPECT_EQ(describeError(std::make_exception_ptr(42)), "Unknown error");
}

TEST(SynthWerk, Identifiers) {
  EXPECT_EQ(SynthWerk("DX11").id("voice"), "DX11.voice");
  EXPECT_EQ(SynthWerk("DX11").id(""), "DX11.");
  EXPECT_EQ(SynthWerk("DX11").name, "DX11");
}

}  // namespace ErrorTests
