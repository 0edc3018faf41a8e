#pragma once

// Why the program could not open its window, as the one line it prints on standard error before it exits
// with code 1.

#include <stdexcept>
#include <string>

class StartFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Prints "brivane: <cause>" as one line on standard error (line breaks inside the cause become blanks).
void printStartFailure(const std::string& cause);
