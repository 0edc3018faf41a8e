#pragma once

#include <stdexcept>
#include <string>

// Raised when a range text cannot be read as a whole: a class token whose first two characters are not
// both ranks, or a dash token whose right side names fewer classes than its left side.
class RangeTextError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Raised when a stored hand-class record (YAML or JSON) lacks a key, names an unknown rank, has a
// non-boolean "suit" or a frequency that is not a floating-point number.
class RangeRecordError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
