// A program whose event handler throws: the error hook must log it and end the process with exit code 1.
#include <QMainWindow>
#include <QTimer>
#include <stdexcept>

#include "main.h"

namespace {

class ThrowingWidget : public QWidget {
  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throwFromHandler();
        }
        return QWidget::event(event);
    }

  private:
    [[gnu::noinline]] void throwFromHandler() { throw std::runtime_error("probe handler failed"); }
};

}  // namespace

int main(int argc, char** argv) {
    QuintorApplication application(argc, argv);
    ThrowingWidget widget;
    QTimer::singleShot(0, &widget, [&widget] { QCoreApplication::postEvent(&widget, new QEvent(QEvent::User)); });
    QTimer::singleShot(5000, &application, [] { QCoreApplication::exit(0); });
    return application.exec();
}
