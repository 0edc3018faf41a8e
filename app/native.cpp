/*
 * Carries replies from the native library's threads to coroutines on the event loop, and loads the
 * library itself. A port is opened and its number goes out with a call; nativesPostMessage marks
 * the port answered, copies the message and queues deliverReply, which stores the value and
 * resumes the waiter. await_resume then takes the value and erases the port. Both sides share one
 * port table, whose mutex guards the open ports.
 */
#include "native.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <atomic>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "bridge_definitions.h"
#include "bridge_generated.h"

namespace {

// The state of one open port. Written by the event loop's thread; nativesPostMessage only marks it as
// answered, so that a second reply to the same port is refused.
struct PendingReply {
    bool answered = false;
    std::optional<NativeValue> value;
    // Null while no coroutine has suspended; a reply that comes first stays in value, where
    // await_ready finds it.
    std::coroutine_handle<> waiter;
};

// The open ports. Never destroyed: the library's threads may still post while the process exits.
struct PortTable {
    std::mutex mutex;
    std::unordered_map<std::int64_t, PendingReply> ports;
    std::atomic<std::int64_t> nextPort{1};
};

PortTable& portTable() {
    static auto* table = new PortTable();
    return *table;
}

// Runs on the event loop: stores the reply and resumes the coroutine waiting for it.
void deliverReply(std::int64_t port, NativeValue value) {
    // The handle is taken out under the lock but resumed after its release: await_resume locks the
    // same mutex, which is not recursive, so resuming inside the block would deadlock.
    std::coroutine_handle<> waiter;
    {
        std::lock_guard lock(portTable().mutex);
        const auto it = portTable().ports.find(port);
        // The port was closed while the reply sat in the queue: the value is dropped and no
        // destroyed coroutine is resumed.
        if (it == portTable().ports.end()) {
            return;
        }
        it->second.value = std::move(value);
        waiter = std::exchange(it->second.waiter, nullptr);
    }
    if (waiter) {
        waiter.resume();
    }
}

}  // namespace

NativeValue copyNativesMessage(const NativesMessage& message) {
    NativeValue value;
    value.kind = message.kind;
    // Copies deeply, lists by recursion, so the result holds no pointer into the message. A kind
    // without a case keeps its number and the default values.
    switch (message.kind) {
        case NATIVES_BOOL:
            value.boolean = message.value.as_bool;
            break;
        case NATIVES_INT:
            value.integer = message.value.as_int;
            break;
        case NATIVES_DOUBLE:
            value.number = message.value.as_double;
            break;
        case NATIVES_TEXT:
            value.text = QString::fromUtf8(message.value.as_text.data,
                                           static_cast<qsizetype>(message.value.as_text.length));
            break;
        case NATIVES_LIST:
            value.items.reserve(static_cast<std::size_t>(message.value.as_list.length));
            for (std::int64_t i = 0; i < message.value.as_list.length; ++i) {
                value.items.push_back(copyNativesMessage(message.value.as_list.items[i]));
            }
            break;
        case NATIVES_INT32_ARRAY: {
            const auto& array = message.value.as_int32_array;
            value.int32s.assign(array.data, array.data + array.length);
            break;
        }
        case NATIVES_FLOAT64_ARRAY: {
            const auto& array = message.value.as_float64_array;
            value.float64s.assign(array.data, array.data + array.length);
            break;
        }
        default:
            break;
    }
    return value;
}

bool nativesPostMessage(std::int64_t port, const NativesMessage* message) {
    QCoreApplication* application = QCoreApplication::instance();
    if (message == nullptr || application == nullptr) {
        return false;
    }
    {
        std::lock_guard lock(portTable().mutex);
        const auto it = portTable().ports.find(port);
        if (it == portTable().ports.end() || it->second.answered) {
            return false;
        }
        // Set under the same lock as the test, so that of two threads answering one port just one
        // gets through.
        it->second.answered = true;
    }
    // Copied here because the message is read only during this call. The shared pointer lets the
    // queued function be copied without copying the value.
    auto value = std::make_shared<NativeValue>(copyNativesMessage(*message));
    QMetaObject::invokeMethod(
        application, [port, value] { deliverReply(port, std::move(*value)); }, Qt::QueuedConnection);
    return true;
}

std::int64_t openReplyPort() {
    PortTable& table = portTable();
    // Numbers start at 1, which leaves 0 to mean no port in ReplyAwaiter. The entry is in place
    // before the caller learns the number, so a quick reply finds it.
    const std::int64_t port = table.nextPort++;
    std::lock_guard lock(table.mutex);
    table.ports.emplace(port, PendingReply{});
    return port;
}

void closeReplyPort(std::int64_t port) {
    std::lock_guard lock(portTable().mutex);
    portTable().ports.erase(port);
}

// The source is left with 0, so its destructor does not close the port that now belongs to this
// object.
ReplyAwaiter::ReplyAwaiter(ReplyAwaiter&& other) noexcept : port_(std::exchange(other.port_, 0)) {}

ReplyAwaiter::~ReplyAwaiter() {
    if (port_ != 0) {
        closeReplyPort(port_);
    }
}

bool ReplyAwaiter::await_ready() const {
    std::lock_guard lock(portTable().mutex);
    const auto it = portTable().ports.find(port_);
    // A closed port also counts as ready: await_resume then throws instead of the coroutine
    // waiting forever.
    return it == portTable().ports.end() || it->second.value.has_value();
}

void ReplyAwaiter::await_suspend(std::coroutine_handle<> waiter) const {
    std::lock_guard lock(portTable().mutex);
    // The entry exists, since await_ready has just found it. This holds when the coroutine runs on
    // the event loop's thread, where deliverReply cannot run between the two calls.
    portTable().ports[port_].waiter = waiter;
}

NativeValue ReplyAwaiter::await_resume() {
    std::optional<NativeValue> value;
    {
        std::lock_guard lock(portTable().mutex);
        const auto it = portTable().ports.find(port_);
        if (it != portTable().ports.end()) {
            value = std::move(it->second.value);
            portTable().ports.erase(it);
        }
    }
    port_ = 0;
    if (!value) {
        throw NativesError("natives reply port closed");
    }
    return std::move(*value);
}

QString nativesLibraryFileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("natives.dll");
#else
    return QStringLiteral("libnatives.so");
#endif
}

QStringList nativesLibraryCandidates() {
    QStringList candidates;
    const QString overridden = qEnvironmentVariable("QUINTOR_NATIVES_LIBRARY");
    if (!overridden.isEmpty()) {
        candidates << overridden;
    }
    // applicationDirPath needs the application object, so without one this place is left out.
    if (QCoreApplication::instance() != nullptr) {
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(nativesLibraryFileName());
    }
    candidates << QStringLiteral("natives");
    return candidates;
}

std::shared_ptr<QLibrary> openNativesLibrary() {
    QString lastError;
    for (const QString& candidate : nativesLibraryCandidates()) {
        auto library = std::make_shared<QLibrary>(candidate);
        if (library->load()) {
            return library;
        }
        lastError = library->errorString();
    }
    throw NativesError(
        ("cannot open natives library: " + nativesLibraryCandidates().join(", ") + ": " + lastError)
            .toStdString());
}

NativesImpl& apis() {
    // When the initializer throws, the static stays unset and the next call runs it again.
    static NativesImpl binding(std::make_shared<NativesWire>(openNativesLibrary()));
    return binding;
}
