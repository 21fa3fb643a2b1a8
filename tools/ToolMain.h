#pragma once

// A tool's entry point, written `int ZV_TOOL_MAIN(int argc, char** argv)`. The check that keeps
// every tool compiling (tools-check, tools/CMakeLists.txt) compiles them several to a unit, where
// each entry point is a function of a name of its own; in the tool itself it is main.
#ifdef ZV_TOOLS_CHECK
#define ZV_TOOL_MAIN_JOIN(a, b) a##b
#define ZV_TOOL_MAIN_NAME(n) ZV_TOOL_MAIN_JOIN(zvToolMain, n)
#define ZV_TOOL_MAIN ZV_TOOL_MAIN_NAME(__COUNTER__)
#else
#define ZV_TOOL_MAIN main
#endif
