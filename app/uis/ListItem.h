#pragma once

// Entries of a vertical list of settings blocks: a heading, or a ready-made screen element.

#include <QPointer>
#include <QString>
#include <QWidget>

class ListItem {
  public:
    virtual ~ListItem() = default;

    // What the entry shows; the caller takes the returned widget into its layout.
    virtual QWidget* buildTitle(QWidget* context) const = 0;
};

// A heading, centred, in the theme's small headline style.
class HeadingItem : public ListItem {
  public:
    explicit HeadingItem(QString heading) : heading(std::move(heading)) {}

    QWidget* buildTitle(QWidget* context) const override;

    QString heading;
};

// A screen element shown as it is.
class WidgetItem : public ListItem {
  public:
    explicit WidgetItem(QWidget* element) : element_(element) {}

    QWidget* buildTitle(QWidget* context) const override;

  private:
    QPointer<QWidget> element_;
};
