#include "wire_records.h"

#include <new>

namespace natives::capi {

namespace {

void freeBytes(wire_uint_8_list* list) {
    if (list == nullptr) return;
    delete[] list->ptr;
    delete list;
}

}  // namespace

std::optional<std::string> takeText(wire_uint_8_list* list) {
    if (list == nullptr) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(list->ptr), static_cast<std::size_t>(list->len));
    freeBytes(list);
    return text;
}

std::optional<std::vector<std::int32_t>> takeInts(wire_int_32_list* list) {
    if (list == nullptr) return std::nullopt;
    std::vector<std::int32_t> values(list->ptr, list->ptr + list->len);
    delete[] list->ptr;
    delete list;
    return values;
}

std::optional<std::vector<std::string>> takeTexts(wire_StringList* list) {
    if (list == nullptr) return std::nullopt;
    std::optional<std::vector<std::string>> texts(std::in_place);
    for (std::int32_t i = 0; i < list->len; ++i) {
        auto text = takeText(list->ptr[i]);
        if (!text) {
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
    if (len < 0) return nullptr;
    auto* list = new (std::nothrow) wire_uint_8_list{nullptr, len};
    if (list == nullptr) return nullptr;
    list->ptr = new (std::nothrow) uint8_t[static_cast<std::size_t>(len)]();
    if (list->ptr == nullptr) {
        delete list;
        return nullptr;
    }
    return list;
}

NATIVES_API wire_int_32_list* new_int_32_list_0(int32_t len) {
    if (len < 0) return nullptr;
    auto* list = new (std::nothrow) wire_int_32_list{nullptr, len};
    if (list == nullptr) return nullptr;
    list->ptr = new (std::nothrow) int32_t[static_cast<std::size_t>(len)]();
    if (list->ptr == nullptr) {
        delete list;
        return nullptr;
    }
    return list;
}

NATIVES_API wire_StringList* new_StringList_0(int32_t len) {
    if (len < 0) return nullptr;
    auto* list = new (std::nothrow) wire_StringList{nullptr, len};
    if (list == nullptr) return nullptr;
    list->ptr = new (std::nothrow) wire_uint_8_list*[static_cast<std::size_t>(len)]();
    if (list->ptr == nullptr) {
        delete list;
        return nullptr;
    }
    return list;
}

NATIVES_API wire_ArcMutexSolverData new_ArcMutexSolverData(void) {
    return wire_ArcMutexSolverData{nullptr};
}

NATIVES_API wire_ArcResultProgress new_ArcResultProgress(void) {
    return wire_ArcResultProgress{nullptr};
}

}  // extern "C"
