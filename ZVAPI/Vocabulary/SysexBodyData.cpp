/*
 * Names the payload a body currently holds; the visit needs a lambda for every alternative of the
 * variant, so adding one without the other does not compile.
 */
#include "ZVAPI/Vocabulary/SysexBodyData.h"

#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

std::string SysexBodyData::typeName() const {
  return std::visit(Overloaded{
                        [](const Single&) -> std::string { return "bytes"; },
                        [](const Multi&) -> std::string { return "map of path to bytes"; },
                        [](const Bank& bank) -> std::string {
                          // An empty bank has no front element to ask. Otherwise the first one
                          // speaks for all, recursively, as in "list of list of bytes".
                          if (bank.empty()) return "list of bodies";
                          return "list of " + bank.front().typeName();
                        },
                        [](const Json&) -> std::string { return "map of text to integer"; },
                        [](const MultiSysex&) -> std::string { return "map of path to body"; },
                    },
                    value);
}

}  // namespace zv
