#pragma once

// The few theme colours the shared screen pieces ask for, read from the widget's palette. The light and
// dark palettes of the shell set these roles (see Theme.cpp).

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace ThemeColors {

inline QColor surface(const QWidget* context) {
    return context->palette().color(QPalette::Base);
}
inline QColor surfaceVariant(const QWidget* context) {
    return context->palette().color(QPalette::AlternateBase);
}
inline QColor outline(const QWidget* context) {
    return context->palette().color(QPalette::Mid);
}
inline QColor onSurface(const QWidget* context) {
    return context->palette().color(QPalette::Text);
}

}  // namespace ThemeColors
