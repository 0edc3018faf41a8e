// Replies of the C interface: an owned value tree that is turned into a NativesMessage view only for
// the duration of the post call, and the one registered post function.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "natives/natives_api.h"

namespace natives::capi {

// One value of a reply; `kind` says which member holds it.
struct Value {
    NativesKind kind = NATIVES_UNIT;
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    std::vector<std::int32_t> int32s;
    std::vector<double> float64s;

    static Value unit() { return {}; }
    static Value of(bool b);
    static Value of(std::int64_t i);
    static Value of(double d);
    static Value of(std::string s);
    static Value list(std::vector<Value> items);
    static Value int32Array(std::vector<std::int32_t> values);
    static Value float64Array(std::vector<double> values);
    static Value textList(const std::vector<std::string>& texts);
};

enum class Status : std::int64_t { Success = 0, Error = 1, Closed = 2, Abort = 3 };

// A reply ready to post. `onUndelivered` runs when the host cannot take the reply (no post function
// registered, or the port is gone); a handle reply uses it to release the reference it carries.
struct Reply {
    Status status = Status::Success;
    Value value;
    std::function<void()> onUndelivered;

    static Reply success(Value value);
    static Reply error(std::string message);
};

void registerPostFunction(NativesPostFn fn);

// Posts the reply as the LIST [INT status, value]. Never throws.
void post(std::int64_t port, const Reply& reply);

}  // namespace natives::capi
