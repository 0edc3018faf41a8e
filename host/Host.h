#pragma once

// brivane's run on every platform: load `app` from beside the program, make the application object (with
// Qt's window system), the main window ("Quintor", at (10, 10), 1280 x 720 logical pixels), run the
// application's entry into it, show the window once its first frame is painted, and run the event loop until
// the window closes. Returns the exit code: 0 after a normal close; 1, after one line on standard error
// naming the cause, when the window cannot be made.

#include <string>
#include <vector>

// arguments: the command line in UTF-8, the program name first.
int runHost(const std::vector<std::string>& arguments);
