#include "WindowsMainWindow.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMainWindow>

#include "win32/win32_host.h"

namespace {

// Offers every native message to the Win32 layer, which applies the title-bar theme again when the colour
// scheme or the setting changes. The messages go on to Qt either way.
class TitleBarThemeFilter : public QAbstractNativeEventFilter {
  public:
    explicit TitleBarThemeFilter(HWND window) : window_(window) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "windows_generic_MSG") {
            win32::onWindowMessage(window_, *static_cast<const MSG*>(message));
        }
        return false;
    }

  private:
    HWND window_;
};

}  // namespace

void prepareWindowsMainWindow(QMainWindow& window, win32::WindowRect logical) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    win32::prepareMainWindow(handle, logical);
    auto* filter = new TitleBarThemeFilter(handle);
    QCoreApplication::instance()->installNativeEventFilter(filter);
    QObject::connect(&window, &QObject::destroyed, [filter] {
        QCoreApplication::instance()->removeNativeEventFilter(filter);
        delete filter;
    });
}
