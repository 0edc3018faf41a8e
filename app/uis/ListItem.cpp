/*
 * Builds the widgets of list entries: a heading makes a new label on each call, while a widget
 * entry hands out its one stored element.
 */
#include "uis/ListItem.h"

#include <QLabel>

namespace {
// The small headline style of the theme: 24 pixels, regular weight.
constexpr int kSmallHeadlinePixelSize = 24;
}  // namespace

QWidget* HeadingItem::buildTitle(QWidget* context) const {
    auto* label = new QLabel(heading, context);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(kSmallHeadlinePixelSize);
    label->setFont(font);
    return label;
}

QWidget* WidgetItem::buildTitle(QWidget* context) const {
    // An element that already has a parent keeps it; one destroyed elsewhere reads as null here,
    // and null is returned.
    if (element_ && element_->parentWidget() == nullptr) {
        element_->setParent(context);
    }
    return element_;
}
