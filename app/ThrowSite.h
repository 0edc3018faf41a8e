#pragma once

// Where exceptions were thrown. Every throw on a thread records the thrown object and the stack at the
// throw, so that a handler far up the stack (the error hook of the event loop) can log where the error
// came from rather than where it was caught.

#include <optional>
#include <string>

// The stack trace of the throw of the object at thrownObject, when it is the last one thrown on this
// thread; nullopt otherwise.
std::optional<std::string> throwSiteOf(const void* thrownObject);

// The stack trace of the caller, as text.
std::string currentStackTrace();
