#pragma once

// The light and dark themes: Qt's Fusion style with a light and a dark palette. Switching fades the old
// look out over 200 ms, unless taking the picture for the fade would itself cost more than a frame.

#include <QPalette>

class QWidget;

QPalette lightPalette();
QPalette darkPalette();

// Puts the theme in force for the whole application; window, when given, gets the cross-fade.
void applyTheme(bool light, QWidget* window);

// Whether the light palette is the one in force.
bool isLightThemeApplied();
