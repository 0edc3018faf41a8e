/*
 * Allocates the argument records that the host fills in, and turns filled records into standard
 * C++ values. Each record is two allocations, the struct and its element array, made in newList;
 * the take functions copy the elements out and release both with the matching forms of delete. A
 * pointer must therefore be taken only once and not used afterwards. An absent result means a null
 * record or element, while a record of length 0 gives an empty value.
 */
#include "wire_records.h"

#include <new>
#include <type_traits>

namespace natives::capi {

namespace {

void freeBytes(wire_uint_8_list* list) {
    if (list == nullptr) return;
    delete[] list->ptr;
    delete list;
}

// A record of `len` zeroed elements, or null for a negative length or when memory runs out.
template <class Record, class Element>
Record* newList(int32_t len) {
    // Checked before the cast to size_t below, which would turn -1 into an enormous element count.
    if (len < 0) return nullptr;
    auto* list = new (std::nothrow) Record{nullptr, len};
    if (list == nullptr) return nullptr;
    // The trailing parentheses zero the elements, so a string list starts with null entries, and
    // takeTexts can recognise one that was not filled in.
    list->ptr = new (std::nothrow) Element[static_cast<std::size_t>(len)]();
    if (list->ptr == nullptr) {
        delete list;
        return nullptr;
    }
    return list;
}

// The elements of a record of numbers, which is freed.
template <class Record>
auto takeNumbers(Record* list) -> std::optional<std::vector<std::remove_pointer_t<decltype(list->ptr)>>> {
    if (list == nullptr) return std::nullopt;
    std::vector<std::remove_pointer_t<decltype(list->ptr)>> values(list->ptr, list->ptr + list->len);
    delete[] list->ptr;
    delete list;
    return values;
}

}  // namespace

std::optional<std::string> takeText(wire_uint_8_list* list) {
    if (list == nullptr) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(list->ptr), static_cast<std::size_t>(list->len));
    freeBytes(list);
    return text;
}

std::optional<std::vector<std::int32_t>> takeInts(wire_int_32_list* list) {
    return takeNumbers(list);
}

std::optional<std::vector<double>> takeDoubles(wire_float_64_list* list) {
    return takeNumbers(list);
}

std::optional<std::vector<std::string>> takeTexts(wire_StringList* list) {
    if (list == nullptr) return std::nullopt;
    std::optional<std::vector<std::string>> texts(std::in_place);
    for (std::int32_t i = 0; i < list->len; ++i) {
        auto text = takeText(list->ptr[i]);
        if (!text) {
            // The loop goes on after a null element so that the remaining texts are still freed.
            // For {"a", null, "b"}, "a" is dropped here, "b" is taken but not stored, and the
            // result is absent.
            texts.reset();
        } else if (texts) {
            texts->push_back(std::move(*text));
        }
    }
    delete[] list->ptr;
    delete list;
    return texts;
}

}  // namespace natives::capi

extern "C" {

NATIVES_API wire_uint_8_list* new_uint_8_list_0(int32_t len) {
    return natives::capi::newList<wire_uint_8_list, uint8_t>(len);
}

NATIVES_API wire_int_32_list* new_int_32_list_0(int32_t len) {
    return natives::capi::newList<wire_int_32_list, int32_t>(len);
}

NATIVES_API wire_float_64_list* new_float_64_list_0(int32_t len) {
    return natives::capi::newList<wire_float_64_list, double>(len);
}

NATIVES_API wire_StringList* new_StringList_0(int32_t len) {
    return natives::capi::newList<wire_StringList, wire_uint_8_list*>(len);
}

NATIVES_API wire_ArcMutexSolverData new_ArcMutexSolverData(void) {
    return wire_ArcMutexSolverData{nullptr};
}

NATIVES_API wire_ArcResultProgress new_ArcResultProgress(void) {
    return wire_ArcResultProgress{nullptr};
}

}  // extern "C"
