// COM for the main thread: apartment-threaded while the object lives, released when it ends.

#include <windows.h>

#include <objbase.h>

#include "../com_apartment.h"
#include "check.h"

int main() {
    {
        const win32::ComApartment apartment;
        CHECK(apartment.result() == S_OK);
        APTTYPE type{};
        APTTYPEQUALIFIER qualifier{};
        CHECK(SUCCEEDED(CoGetApartmentType(&type, &qualifier)));
        CHECK(type == APTTYPE_MAINSTA || type == APTTYPE_STA);
        // A second initialisation of the same kind is counted and balanced.
        {
            const win32::ComApartment nested;
            CHECK(nested.result() == S_FALSE);
        }
        // A multi-threaded one is refused while the apartment stands.
        CHECK(CoInitializeEx(nullptr, COINIT_MULTITHREADED) == RPC_E_CHANGED_MODE);
    }
    // Released: the thread may now join the multi-threaded apartment.
    const HRESULT afterwards = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CHECK(afterwards == S_OK);
    if (SUCCEEDED(afterwards)) {
        CoUninitialize();
    }
    return check::result("com_apartment_test");
}
