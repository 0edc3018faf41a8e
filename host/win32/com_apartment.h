#pragma once

#include <windows.h>

namespace win32 {

// COM for the calling thread as a single-threaded apartment (what the window system's clipboard, drag and
// drop and shell dialogs need), released when the object ends if this object initialised it.
class ComApartment {
  public:
    ComApartment();
    ~ComApartment();

    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // S_OK when this object initialised COM, S_FALSE when the thread already was in an apartment of this
    // kind, an error (RPC_E_CHANGED_MODE: the thread is in a multi-threaded one) otherwise.
    HRESULT result() const { return result_; }

  private:
    HRESULT result_;
};

}  // namespace win32
