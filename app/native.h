#pragma once

// The application's side of the native library's reply channel and the process-wide binding.
//
// Every call into the library gets a one-shot reply port. The library posts its reply from one of its
// own threads through nativesPostMessage, which copies the message and queues it to the application's
// event loop; there the reply completes the coroutine that awaits the port.

#include <QLibrary>
#include <QString>
#include <QStringList>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "natives/natives_api.h"

class NativesImpl;

// An owned copy of a reply message; `kind` (a NativesKind) says which member holds the value.
struct NativeValue {
    int kind = NATIVES_UNIT;
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0;
    QString text;
    std::vector<NativeValue> items;
    std::vector<std::int32_t> int32s;
    std::vector<double> float64s;
};

NativeValue copyNativesMessage(const NativesMessage& message);

// The host posting function handed to the library: copies the message and queues it to the event loop
// of the application object. Answers false for a port that is not open or already answered, and when
// there is no application object.
bool nativesPostMessage(std::int64_t port, const NativesMessage* message);

// Opens a reply port on the event loop's side; its number goes to the library as the call's first
// argument.
std::int64_t openReplyPort();

// Forgets a port that will not be awaited (the call that should have used it failed before reaching the
// library). A reply that still arrives for it is refused.
void closeReplyPort(std::int64_t port);

// co_await ReplyAwaiter{port} suspends until the reply of the port arrives and gives it; the port is
// closed afterwards, also when the awaiting coroutine goes away first.
class ReplyAwaiter {
  public:
    explicit ReplyAwaiter(std::int64_t port) : port_(port) {}
    ReplyAwaiter(ReplyAwaiter&& other) noexcept;
    ReplyAwaiter(const ReplyAwaiter&) = delete;
    ReplyAwaiter& operator=(const ReplyAwaiter&) = delete;
    ReplyAwaiter& operator=(ReplyAwaiter&&) = delete;
    ~ReplyAwaiter();

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiter) const;
    NativeValue await_resume();

  private:
    std::int64_t port_;
};

// The library's file name on this platform: "natives.dll" on Windows, "libnatives.so" elsewhere.
QString nativesLibraryFileName();

// Where the library is looked for, in order: the file named by the environment variable
// QUINTOR_NATIVES_LIBRARY when it is set (for development builds and tests), the library file next to
// the program, then the platform's usual search by name.
QStringList nativesLibraryCandidates();

// Opens the first candidate that loads; the library stays loaded for the rest of the process. Throws
// NativesError("cannot open natives library: " + the places tried and the last loader message).
std::shared_ptr<QLibrary> openNativesLibrary();

// The process-wide binding, created at first use (which opens the library and registers
// nativesPostMessage with it). A failure to open the library fails that use, and the next use tries
// again.
NativesImpl& apis();
