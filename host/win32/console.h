#pragma once

namespace win32 {

// Output of a program started from a console goes to that console: the process attaches to its parent's
// console, or, when it has none and a debugger is present, opens a console of its own. Standard output and
// standard error, C and C++ streams alike, are then bound to the console unless they already lead somewhere
// (a pipe or a file the parent set up). Started otherwise, the program has no console. Returns whether the
// process has a console afterwards.
bool attachConsole();

}  // namespace win32
