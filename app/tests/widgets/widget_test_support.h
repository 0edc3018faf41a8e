#pragma once

// What the widget tests share: a temporary profile (settings file and working directory) and reading
// colours back from what a widget painted.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Points the settings store and the working directory at a fresh temporary folder for its lifetime.
class TempProfile {
  public:
    TempProfile() : previousDir_(QDir::currentPath()) {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("settings")));
        QDir::setCurrent(dir_.path());
    }
    ~TempProfile() { QDir::setCurrent(previousDir_); }

    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    QString previousDir_;
};

// The widget as painted, at one device pixel per logical pixel; without its window background when
// withBackground is false.
inline QImage paintedImage(QWidget* widget, bool withBackground = true) {
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(),
                   withBackground ? QWidget::DrawWindowBackground | QWidget::DrawChildren : QWidget::DrawChildren);
    return image;
}

// A left click where a user would click: at the widget's centre, through its window, so that the widget
// on top at that point gets it.
inline void clickThroughWindow(QWidget* widget) {
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, widget->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

inline QColor pixelAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}
