/*
 * Swaps in a message handler that stores Qt's messages, then puts the former one back and replays
 * them in order. The store is shared by the whole process and guarded by heldMutex, as Qt can log
 * from several threads.
 */
#include "WindowSystemGuard.h"

#include <QMutex>
#include <QString>
#include <cstdlib>
#include <string>
#include <vector>

#include "StartFailure.h"

namespace {

struct HeldMessage {
    QtMsgType type;
    // A copy, because the context's pointer need not outlive the handler call.
    std::string category;
    QString text;
};

QMutex heldMutex;
std::vector<HeldMessage> held;

// The cause to name: what the platform layer (categories "qt.qpa.*") said first, else the fatal message's
// first line.
std::string causeOf(const QString& fatal) {
    // holdMessage already holds heldMutex here; locking it again would deadlock.
    for (const HeldMessage& message : held) {
        if (message.category.starts_with("qt.qpa") && message.type != QtDebugMsg && message.type != QtInfoMsg) {
            return message.text.trimmed().toStdString();
        }
    }
    return fatal.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QMutexLocker lock(&heldMutex);
    if (type == QtFatalMsg) {
        printStartFailure("cannot open the window system: " + causeOf(text));
        // Returning instead would let Qt abort the process.
        std::_Exit(1);
    }
    held.push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

WindowSystemGuard::WindowSystemGuard() : previous_(qInstallMessageHandler(holdMessage)) {}

WindowSystemGuard::~WindowSystemGuard() {
    // The former handler goes back first, so that the replay reaches it and is not held again.
    qInstallMessageHandler(previous_);
    std::vector<HeldMessage> messages;
    {
        const QMutexLocker lock(&heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
}
