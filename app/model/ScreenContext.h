#pragma once

// What the tab state needs from the screen that started one of its flows: whether that screen is still
// shown, and a way to put a short message into the window's message bar. The screens implement it; a
// flow keeps only a weak reference, so a screen that went away while the flow waited is simply not told.

#include <QString>

class ScreenContext {
  public:
    virtual ~ScreenContext() = default;

    // Whether the screen is still on display.
    virtual bool isShown() const = 0;

    // Shows an already translated text in the message bar.
    virtual void showMessage(const QString& text) = 0;
};
