#pragma once

#include <stdexcept>

// A refused use of the solver objects: a call on a disposed solver ("solver already disposed"), an
// action text of no known kind ("invalid action str:" and the text), a builder without two ranges.
class SolverError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
