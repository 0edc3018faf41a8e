#include "Theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPixmapCache>
#include <QPropertyAnimation>
#include <QStyle>

namespace {

constexpr int kFadeMilliseconds = 200;
constexpr qint64 kFrameNanoseconds = 16'666'667;

bool& lightApplied() {
    static bool light = true;
    return light;
}

void setRoles(QPalette& palette, const QColor& window, const QColor& text, const QColor& base,
              const QColor& alternateBase, const QColor& button, const QColor& mid, const QColor& highlight) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, alternateBase);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Mid, mid);
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::ToolTipBase, base);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::PlaceholderText, mid);
    }
    QColor disabledText = text;
    disabledText.setAlphaF(0.38);
    palette.setColor(QPalette::Disabled, QPalette::Window, window);
    palette.setColor(QPalette::Disabled, QPalette::Base, base);
    palette.setColor(QPalette::Disabled, QPalette::Button, button);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
}

// The style keeps each piece it draws (a header section, a button, a combo box) in the application's pixmap
// cache, keyed by the piece's size and palette. Columns that resize with each spot and a theme switch add new
// pieces all session long, and Qt's default cache of 10 MB fills up over hours of study. What one screen draws
// in both themes fits in a few megabytes.
constexpr int kStylePixmapCacheKilobytes = 4 * 1024;

void ensureFusion() {
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    QPixmapCache::setCacheLimit(kStylePixmapCacheKilobytes);
}

}  // namespace

QPalette lightPalette() {
    ensureFusion();
    QPalette palette = QApplication::style()->standardPalette();
    setRoles(palette, QColor(0xfe, 0xf7, 0xff), QColor(0x1d, 0x1b, 0x20), QColor(0xff, 0xfb, 0xfe),
             QColor(0xe7, 0xe0, 0xec), QColor(0xf3, 0xed, 0xf7), QColor(0x79, 0x74, 0x7e),
             QColor(0x67, 0x50, 0xa4));
    return palette;
}

QPalette darkPalette() {
    ensureFusion();
    QPalette palette = QApplication::style()->standardPalette();
    // Fields and check boxes (Base) stand lighter than the page: the style draws their outlines darker than
    // the page, which alone would vanish on a dark page.
    setRoles(palette, QColor(0x1c, 0x1b, 0x1f), QColor(0xe6, 0xe0, 0xe9), QColor(0x2b, 0x29, 0x30),
             QColor(0x49, 0x45, 0x4f), QColor(0x36, 0x34, 0x3b), QColor(0x93, 0x8f, 0x99),
             QColor(0xd0, 0xbc, 0xff));
    palette.setColor(QPalette::HighlightedText, QColor(0x38, 0x1e, 0x72));
    return palette;
}

bool isLightThemeApplied() {
    return lightApplied();
}

void applyTheme(bool light, QWidget* window) {
    ensureFusion();
    const bool changed = light != lightApplied();
    lightApplied() = light;

    QLabel* oldLook = nullptr;
    if (changed && window != nullptr && window->isVisible()) {
        QElapsedTimer timer;
        timer.start();
        const QPixmap picture = window->grab();
        if (timer.nsecsElapsed() <= kFrameNanoseconds) {
            oldLook = new QLabel(window);
            oldLook->setPixmap(picture);
            oldLook->setGeometry(window->rect());
            oldLook->setAttribute(Qt::WA_TransparentForMouseEvents);
            oldLook->show();
            oldLook->raise();
        }
    }

    QApplication::setPalette(light ? lightPalette() : darkPalette());

    if (oldLook != nullptr) {
        auto* effect = new QGraphicsOpacityEffect(oldLook);
        oldLook->setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity", oldLook);
        fade->setDuration(kFadeMilliseconds);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        QObject::connect(fade, &QPropertyAnimation::finished, oldLook, &QObject::deleteLater);
        fade->start();
    }
}
