/*
 * Builds owned reply values, lends them to the host as borrowed NativesMessage views, and hands
 * each reply to the registered post function. The factories fill a Value and its kind; post then
 * wraps status and value into a two-item list and calls the function held in an atomic. The view
 * points into the reply and into arrays local to post, so it is valid only until the post function
 * returns. A reply that is not delivered goes to its onUndelivered callback, if it has one.
 */
#include "reply.h"

#include <atomic>
#include <cstdio>
#include <memory>

namespace natives::capi {

namespace {

std::atomic<NativesPostFn> postFunction{nullptr};

// Keeps the item arrays of the message view alive while the post function runs.
using Arena = std::vector<std::unique_ptr<NativesMessage[]>>;

// Copies scalars and borrows text and arrays from v, so v must outlive the result. A list
// recurses: its items are viewed into a fresh array whose ownership goes to the arena, children
// before parent.
NativesMessage view(const Value& v, Arena& arena) {
    NativesMessage m{};
    m.kind = v.kind;
    switch (v.kind) {
        case NATIVES_UNIT:
            break;
        case NATIVES_BOOL:
            m.value.as_bool = v.boolean;
            break;
        case NATIVES_INT:
            m.value.as_int = v.integer;
            break;
        case NATIVES_DOUBLE:
            m.value.as_double = v.number;
            break;
        case NATIVES_TEXT:
            m.value.as_text.data = v.text.data();
            m.value.as_text.length = static_cast<std::int64_t>(v.text.size());
            break;
        case NATIVES_LIST: {
            auto items = std::make_unique<NativesMessage[]>(v.items.size());
            for (std::size_t i = 0; i < v.items.size(); ++i) items[i] = view(v.items[i], arena);
            // The raw pointer stays valid after the move: the arena takes over the unique_ptr, and
            // its growth moves the pointers, not the arrays.
            m.value.as_list.items = items.get();
            m.value.as_list.length = static_cast<std::int64_t>(v.items.size());
            arena.push_back(std::move(items));
            break;
        }
        case NATIVES_INT32_ARRAY:
            m.value.as_int32_array.data = v.int32s.data();
            m.value.as_int32_array.length = static_cast<std::int64_t>(v.int32s.size());
            break;
        case NATIVES_FLOAT64_ARRAY:
            m.value.as_float64_array.data = v.float64s.data();
            m.value.as_float64_array.length = static_cast<std::int64_t>(v.float64s.size());
            break;
    }
    return m;
}

}  // namespace

Value Value::of(bool b) {
    Value v;
    v.kind = NATIVES_BOOL;
    v.boolean = b;
    return v;
}

Value Value::of(std::int64_t i) {
    Value v;
    v.kind = NATIVES_INT;
    v.integer = i;
    return v;
}

Value Value::of(double d) {
    Value v;
    v.kind = NATIVES_DOUBLE;
    v.number = d;
    return v;
}

// Needs a real std::string: a string literal would pick the bool overload, since pointer to bool
// is a built-in conversion.
Value Value::of(std::string s) {
    Value v;
    v.kind = NATIVES_TEXT;
    v.text = std::move(s);
    return v;
}

Value Value::list(std::vector<Value> items) {
    Value v;
    v.kind = NATIVES_LIST;
    v.items = std::move(items);
    return v;
}

Value Value::int32Array(std::vector<std::int32_t> values) {
    Value v;
    v.kind = NATIVES_INT32_ARRAY;
    v.int32s = std::move(values);
    return v;
}

Value Value::float64Array(std::vector<double> values) {
    Value v;
    v.kind = NATIVES_FLOAT64_ARRAY;
    v.float64s = std::move(values);
    return v;
}

Value Value::textList(const std::vector<std::string>& texts) {
    std::vector<Value> items;
    items.reserve(texts.size());
    for (const auto& t : texts) items.push_back(Value::of(t));
    return list(std::move(items));
}

Reply Reply::success(Value value) {
    return Reply{Status::Success, std::move(value), {}};
}

Reply Reply::error(std::string message) {
    return Reply{Status::Error, Value::of(std::move(message)), {}};
}

void registerPostFunction(NativesPostFn fn) {
    postFunction.store(fn);
}

void post(std::int64_t port, const Reply& reply) {
    bool delivered = false;
    try {
        // Loaded once, so the pointer tested is the pointer called even if another thread
        // registers a new one.
        if (NativesPostFn fn = postFunction.load()) {
            Arena arena;
            // The temporary Value dies at the end of this statement; that is fine for an INT,
            // which the view copies, but a TEXT would dangle.
            const NativesMessage statusItem = view(Value::of(static_cast<std::int64_t>(reply.status)), arena);
            const NativesMessage valueItem = view(reply.value, arena);
            const NativesMessage pair[2] = {statusItem, valueItem};
            NativesMessage message{};
            message.kind = NATIVES_LIST;
            message.value.as_list.items = pair;
            message.value.as_list.length = 2;
            delivered = fn(port, &message);
        } else {
            std::fprintf(stderr, "natives: no post function registered, reply to port %lld dropped\n",
                         static_cast<long long>(port));
        }
    } catch (...) {
        delivered = false;
    }
    if (!delivered && reply.onUndelivered) reply.onUndelivered();
}

}  // namespace natives::capi
