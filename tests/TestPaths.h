#pragma once

// Where the tests find and put files of this checkout and its build. The paths are compiled into
// one small unit of their own (written by tests/CMakeLists.txt), not into every test file that
// uses them, so that those files compile to the same bytes in every clone and a compiler cache
// filled in one folder serves a clone in another.
namespace ZvTestPaths {
/// build/screenshots: what the interface tests render, for anyone to look at.
const char* screenshotDir();
/// tests/fuzz/corpus: the fuzz targets' kept inputs.
const char* fuzzCorpusDir();
/// The program the editor-state crash test kills while it writes.
const char* editorStateWriter();
}  // namespace ZvTestPaths

#define ZV_SCREENSHOT_DIR (::ZvTestPaths::screenshotDir())
#define ZV_FUZZ_CORPUS_DIR (::ZvTestPaths::fuzzCorpusDir())
#define ZV_EDITOR_STATE_WRITER (::ZvTestPaths::editorStateWriter())
