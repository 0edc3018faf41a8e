/*
 * Stores posted replies in a map keyed by port, so that a test can wait for one or look it up. The
 * posting thread enters through record, which copies the message, files it and wakes the waiters;
 * the test thread reads under the same mutex. The state is shared by the whole process and entries
 * are not removed, so a fresh port from newPort keeps one call's replies apart from another's.
 */
#include "reply_recorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace natives::capi::test {
namespace {

std::mutex mutex;
std::condition_variable arrived;
std::map<std::int64_t, std::vector<Reply>> replies;
std::atomic<std::int64_t> nextPort{1};
std::atomic<bool> refusing{false};

Message copy(const NativesMessage& m) {
    Message out;
    out.kind = m.kind;
    switch (m.kind) {
        case NATIVES_BOOL:
            out.boolean = m.value.as_bool;
            break;
        case NATIVES_INT:
            out.integer = m.value.as_int;
            break;
        case NATIVES_DOUBLE:
            out.number = m.value.as_double;
            break;
        case NATIVES_TEXT:
            // The length marks the end, not a terminating zero, so text with embedded zero bytes
            // is copied whole.
            out.text.assign(m.value.as_text.data, static_cast<std::size_t>(m.value.as_text.length));
            break;
        case NATIVES_LIST:
            for (std::int64_t i = 0; i < m.value.as_list.length; ++i)
                out.items.push_back(copy(m.value.as_list.items[i]));
            break;
        case NATIVES_INT32_ARRAY:
            out.int32s.assign(m.value.as_int32_array.data,
                              m.value.as_int32_array.data + m.value.as_int32_array.length);
            break;
        case NATIVES_FLOAT64_ARRAY:
            out.float64s.assign(m.value.as_float64_array.data,
                                m.value.as_float64_array.data + m.value.as_float64_array.length);
            break;
        default:
            break;
    }
    return out;
}

bool record(std::int64_t port, const NativesMessage* message) {
    if (refusing.load()) return false;
    Message m = copy(*message);
    Reply reply;
    // Only a two-element list led by an integer is unpacked: {0, text} gives status 0 with the
    // text as value. Any other message is still stored, with status -1 and a unit value, so a
    // waiter wakes instead of timing out.
    if (m.kind == NATIVES_LIST && m.items.size() == 2 && m.items[0].kind == NATIVES_INT) {
        reply.status = m.items[0].integer;
        reply.value = std::move(m.items[1]);
    }
    // Notified under the lock, so that a waiter's wake-up is ordered after this thread's use of `arrived`.
    std::lock_guard lock(mutex);
    replies[port].push_back(std::move(reply));
    arrived.notify_all();
    return true;
}

}  // namespace

void ReplyRecorder::install() {
    natives_register_post_function(&record);
}

std::int64_t ReplyRecorder::newPort() {
    return nextPort++;
}

Reply ReplyRecorder::waitFor(std::int64_t port) {
    std::unique_lock lock(mutex);
    // Indexing creates an empty entry for a port without replies, which is why peek also checks
    // for an empty vector.
    const bool got = arrived.wait_for(lock, std::chrono::minutes(2), [&] { return !replies[port].empty(); });
    if (!got) {
        ADD_FAILURE() << "no reply on port " << port;
        return {};
    }
    return replies[port].front();
}

std::optional<Reply> ReplyRecorder::peek(std::int64_t port) {
    std::lock_guard lock(mutex);
    auto it = replies.find(port);
    if (it == replies.end() || it->second.empty()) return std::nullopt;
    return it->second.front();
}

int ReplyRecorder::count(std::int64_t port) {
    std::lock_guard lock(mutex);
    auto it = replies.find(port);
    return it == replies.end() ? 0 : static_cast<int>(it->second.size());
}

void ReplyRecorder::refuseDelivery(bool refuse) {
    refusing.store(refuse);
}

}  // namespace natives::capi::test
