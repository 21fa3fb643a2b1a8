/*
 * Exercises a tree of library files whose nodes are found by lists of path components and kept in
 * sorted order. Insertions and removals report positions, which the tests check together with the
 * key list, the count and the URLs derived from parent to child. Names are compared in composed
 * Unicode form, so two spellings of an accented letter meet in one node. The last test covers
 * calls that break a precondition, which end the process with a message instead of returning an
 * error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Library/URLTree.h"

// Names of this file stay its own where test files are compiled together.
namespace URLTreeTests {

using namespace zv;
using Type = URLTree::FileType;
using Names = std::vector<std::string>;

namespace {

const std::string composedE = "\xC3\xA9";     // é, one code point
const std::string decomposedE = "e\xCC\x81";  // e and a combining acute accent

// Turns absent keys into an empty list. A test that must tell "never had children" from "has none
// now" has to call keys() itself.
std::vector<std::string> keysOf(const URLTree& node) { return node.keys().value_or(Names{}); }

}  // namespace

TEST(URLTree, InsertionPlacesNamesByCodePointsOfTheirComposedForm) {
  // The positions are the answers of the successive inserts, in the order of the names inserted;
  // keys is the order left at the end.
  struct Case {
    const char* what;
    Names inserted;
    std::vector<int> positions;
    Names keys;
  };
  // In the first case "b.syx" lands at 0, "A.syx" goes before it at 0, and "a.syx" falls between
  // them at 1. "Bank 10" precedes "Bank 2" because '1' sorts before '2'. Inserting "Pad" a second
  // time answers 0 although it then stands at 1, so the answer for an existing name is not its
  // index.
  const Case cases[] = {
      {"capitals before small letters", {"b.syx", "A.syx", "a.syx"}, {0, 0, 1}, {"A.syx", "a.syx", "b.syx"}},
      {"no numeric order", {"Bank 2", "Bank 10"}, {0, 0}, {"Bank 10", "Bank 2"}},
      {"no case folding", {"alpha", "Zeta"}, {0, 0}, {"Zeta", "alpha"}},
      {"an existing name is placed once", {"Pad", "Arp", "Pad"}, {0, 0, 0}, {"Arp", "Pad"}},
      {"composed and decomposed are one name", {"Caf" + composedE, "Caf" + decomposedE, "Cafe"}, {0, 0, 0},
       {"Cafe", "Caf" + composedE}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    URLTree root("/Lib", nullptr);
    std::vector<int> positions;
    for (const auto& name : c.inserted) positions.push_back(root.insert("/Lib/" + name, Type::zevudedov, {name}));
    EXPECT_EQ(positions, c.positions);
    EXPECT_EQ(keysOf(root), c.keys);
    EXPECT_EQ(root.count(), static_cast<int>(c.keys.size()));
  }
}

TEST(URLTree, ReinsertingOnlyRetypesAndDeepInsertsCreateUnknownFolders) {
  URLTree root("/Lib", nullptr);
  EXPECT_EQ(root.insert("/Lib/Pad.syx", Type::unknown, {"Pad.syx"}), 0);
  // The pointer is kept across the second insert to show that the node is retyped in place and not
  // replaced, so references held to it stay valid.
  URLTree* pad = root.child("Pad.syx");
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(root.insert("/Lib/Pad.syx", Type::zevudedov, {"Pad.syx"}), 0);
  EXPECT_EQ(root.child("Pad.syx"), pad) << "the node keeps its identity";
  EXPECT_EQ(pad->type, Type::zevudedov);
  EXPECT_EQ(root.count(), 1);

  // The same name in either spelling is the same child; the first spelling stays its path.
  root.insert("/Lib/x", Type::directory, {"Caf" + decomposedE});
  // The strings differ byte for byte, so this also proves that lookup composes the name while
  // path() returns the spelling first stored.
  EXPECT_EQ(root.child("Caf" + composedE)->path(), "Caf" + decomposedE);

  URLTree empty("/Other", nullptr);
  EXPECT_EQ(empty.insert("/Other/Strings/Pad.syx", Type::zevudedov, {"Strings", "Pad.syx"}), 0);
  URLTree* strings = empty.subtree({"Strings"});
  ASSERT_NE(strings, nullptr);
  // The insert named a type for the last component alone; the folder made on the way has nothing
  // to take one from.
  EXPECT_EQ(strings->type, Type::unknown);
  EXPECT_EQ(strings->subtree({"Pad.syx"})->type, Type::zevudedov);
  EXPECT_EQ(strings->subtree({"Pad.syx"})->url(), std::filesystem::path("/Other/Strings/Pad.syx"));
  EXPECT_EQ((empty[Names{"Strings", "Pad.syx"}]), std::filesystem::path("/Other/Strings/Pad.syx"));
  EXPECT_EQ((empty[Names{"Strings", "Lead.syx"}]), std::nullopt);
  EXPECT_EQ(empty.subtree({}), nullptr) << "the node itself is never the answer";
}

TEST(URLTree, NamesHideTheExtensionOnlyOfLibraryFiles) {
  struct Case {
    const char* path;
    Type type;
    const char* name;
  };
  const Case cases[] = {
      {"Bank A.syx", Type::relatedBank, "Bank A"},
      {"Brass 1.syx", Type::zevudedov, "Brass 1"},
      {"readme.txt", Type::unknown, "readme.txt"},
      {"Old.banks", Type::directory, "Old.banks"},
  };
  URLTree root("/Lib", nullptr);
  for (const auto& c : cases) {
    // The URL argument is left empty here, yet url() below is right: it is built from the root's
    // path and the child's component.
    root.insert({}, c.type, {c.path});
    EXPECT_EQ(root.child(c.path)->name(), c.name) << c.path;
    EXPECT_EQ(root.child(c.path)->url(), std::filesystem::path("/Lib") / c.path);
  }
  // A node without a parent shows its full path as its name.
  EXPECT_EQ(root.name(), "/Lib");
}

TEST(URLTree, RemovalAnswersThePositionInTheParentAtAnyDepth) {
  URLTree root("/Lib", nullptr);
  for (const char* name : {"Cello", "Arp", "Bass"}) root.insert({}, Type::zevudedov, {name});
  // With the keys sorted as Arp, Bass, Cello, the removed name stood at 1, though it was inserted
  // last.
  EXPECT_EQ(root.remove("/Lib/Bass"), 1);
  EXPECT_EQ(keysOf(root), (Names{"Arp", "Cello"}));

  root.insert({}, Type::zevudedov, {"Pads", "Soft", "b.syx"});
  root.insert({}, Type::zevudedov, {"Pads", "Soft", "a.syx"});
  root.insert({}, Type::zevudedov, {"Pads", "Soft", "c.syx"});
  // The answer counts within "Soft", where "b.syx" stood between "a.syx" and "c.syx"; it says
  // nothing about the place of "Pads" in the root.
  EXPECT_EQ(root.remove("/Lib/Pads/Soft/b.syx"), 1);
  EXPECT_EQ(keysOf(*root.subtree({"Pads", "Soft"})), (Names{"a.syx", "c.syx"}));
  EXPECT_EQ(keysOf(root), (Names{"Arp", "Cello", "Pads"}));
  // A trailing separator on the root does not change which components are compared.
  URLTree slashed("/Lib/", nullptr);
  slashed.insert({}, Type::unknown, {"x"});
  EXPECT_EQ(slashed.remove("/Lib/x"), 0);
}

TEST(URLTree, KeysAppearWithTheFirstChildAndStayAfterRemoveAll) {
  URLTree root("/Lib", nullptr);
  EXPECT_EQ(root.keys(), std::nullopt);
  root.removeAll(true);
  EXPECT_EQ(root.keys(), std::nullopt) << "a node that never had children keeps no containers";
  EXPECT_EQ(root.count(), 0);
  root.insert({}, Type::zevudedov, {"Arp"});
  root.removeAll(false);
  // Emptied is not the same as never filled: keys() now holds an empty list where it was nullopt
  // before the first insert.
  ASSERT_TRUE(root.keys().has_value());
  EXPECT_TRUE(root.keys()->empty());
  EXPECT_EQ(root.count(), 0);
  EXPECT_EQ(root.child("Arp"), nullptr);
}

TEST(URLTree, MovingAChildRefilesItUnderItsNewName) {
  URLTree root("/Lib", nullptr);
  for (const char* name : {"Arp", "Bass", "Cello"}) root.insert({}, Type::zevudedov, {name});
  URLTree* arp = root.child("Arp");
  // Renaming through the child must also update the parent's key and order, or lookup by the new
  // name would fail. "Arp" moves from first to last while the node stays the same object.
  arp->setPath("Zither");
  EXPECT_EQ(keysOf(root), (Names{"Bass", "Cello", "Zither"}));
  EXPECT_EQ(root.child("Zither"), arp);
  EXPECT_EQ(arp->url(), std::filesystem::path("/Lib/Zither"));
  // An unknown source name changes nothing: no key is lost and "Other" is not added.
  root.moveItem("Missing", "Other");
  EXPECT_EQ(keysOf(root), (Names{"Bass", "Cello", "Zither"}));
  // A new root path shows up in the URLs of nodes already in the tree, so no child needs to be
  // visited by the caller.
  root.setPath("/Elsewhere");
  EXPECT_EQ(arp->url(), std::filesystem::path("/Elsewhere/Zither"));
}

TEST(URLTreeDeathTest, CallerErrorsStopTheProgram) {
  URLTree root("/Lib", nullptr);
  root.insert({}, Type::zevudedov, {"x"});
  // The program's last words go where the death test reads them.
  const auto toStderr = [] {
    setConsoleSink([](std::string_view line) {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fputc('\n', stderr);
    });
  };
  // The comma expression sets the sink and then makes the failing call, both inside the child
  // process. The outer parentheses keep the macro from splitting it into separate arguments.
  EXPECT_DEATH((toStderr(), root.insert({}, Type::zevudedov, {})), "Components should have at least 1 element");
  EXPECT_DEATH((toStderr(), (void)root[Names{}]), "Components should have at least 1 element");
  // Whole components: "/Lib2" does not lie below "/Lib".
  EXPECT_DEATH((toStderr(), root.remove("/Lib2/x")), "Removed URL is not a child of this URL");
  EXPECT_DEATH((toStderr(), root.remove("/Lib")), "Cannot remove base URL");
  EXPECT_DEATH((toStderr(), root.remove("/Lib/y")), "Removed URL not contained in this tree");
  // A missing folder on the way gives the same message as a missing last component.
  EXPECT_DEATH((toStderr(), root.remove("/Lib/y/z")), "Removed URL not contained in this tree");
}

}  // namespace URLTreeTests
