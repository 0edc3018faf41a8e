// A post function for tests: copies every reply the library posts and lets a test wait for the reply
// of one port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "natives/natives_api.h"

namespace natives::capi::test {

// An owned copy of a NativesMessage.
struct Message {
    int kind = NATIVES_UNIT;
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0;
    std::string text;
    std::vector<Message> items;
    std::vector<std::int32_t> int32s;
    std::vector<double> float64s;
};

// The reply to one call: status and value.
struct Reply {
    std::int64_t status = -1;
    Message value;
};

class ReplyRecorder {
  public:
    // Registers the recording post function with the library.
    static void install();
    static std::int64_t newPort();
    // Waits for the reply of a port; fails the test after a generous guard time so a lost reply shows as
    // a failure, not a hang.
    static Reply waitFor(std::int64_t port);
    // The reply of a port if it has arrived.
    static std::optional<Reply> peek(std::int64_t port);
    // Number of replies posted to a port so far.
    static int count(std::int64_t port);
    // Makes the post function refuse every reply (answer false) while set.
    static void refuseDelivery(bool refuse);
};

}  // namespace natives::capi::test
