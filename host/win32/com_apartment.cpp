#include "com_apartment.h"

#include <objbase.h>

namespace win32 {

ComApartment::ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}

ComApartment::~ComApartment() {
    // Every successful initialisation, S_FALSE included, is balanced by one uninitialisation.
    if (SUCCEEDED(result_)) {
        CoUninitialize();
    }
}

}  // namespace win32
