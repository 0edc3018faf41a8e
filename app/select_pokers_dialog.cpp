/*
 * Lets the user pick a fixed number of distinct cards by clicking a card table or typing
 * abbreviations, and hands them to a waiting coroutine. The map slots_, from place index to card,
 * is the one shared state: the line of places, the masks on the table and the text field are all
 * refreshed from it. Handlers therefore change slots_ first and only then the text and the masks.
 * Once the number of filled slots matches the request, a short timer closes the dialog; OK does so
 * at once, and cancelling leaves no new pick behind.
 */
#include "select_pokers_dialog.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>
#include <chrono>

#include "uis/ModalBarrier.h"
#include "uis/PokerCard.h"
#include "uis/ScreenBuilders.h"
#include "uis/SnackMessages.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

constexpr int kDialogWidth = 872;
constexpr int kDialogHeight = 410;
constexpr double kDialogRadius = 20;
constexpr int kDialogMargin = 12;
constexpr int kSlotSpacing = 5;
constexpr double kSlotCardPadding = 2;
constexpr double kTableCardPadding = 4;
// The dialog closes this soon after the last card is in (not 1.5 seconds: at once, once the click is done).
constexpr std::chrono::microseconds kCloseDelay{1500};

constexpr CardSuit kSuitLines[] = {CardSuit::spades, CardSuit::hearts, CardSuit::diamonds, CardSuit::clubs};

const char* const kSelectAtLeastCards = QT_TRANSLATE_NOOP("Quintor", "Select {} cards");
const char* const kCardAlreadyInPlay = QT_TRANSLATE_NOOP("Quintor", "{} is already in play and cannot be picked");
const char* const kCardTypedTwice = QT_TRANSLATE_NOOP("Quintor", "{} is typed twice");
const char* const kNoCardTyped =
    QT_TRANSLATE_NOOP("Quintor", "{} names no card: type a rank and a suit, like Jc");
const char* const kEnterCardHint = QT_TRANSLATE_NOOP("Quintor", "Enter Card Abbreviation Like JcQd");
constexpr int kTextFieldWidth = 260;

}  // namespace

// One place of the picked-cards line: a card face when its slot is filled, else an empty place.
class SlotPlace : public QWidget {
  public:
    // The place holds no card of its own. It looks its index up in the dialog's slots whenever it
    // paints, so update() is enough to show a change.
    SlotPlace(int index, double width, double height, SelectPokersDialog* dialog)
        : QWidget(dialog), index_(index), dialog_(dialog) {
        setFixedSize(qRound(width), qRound(height));
        setAttribute(Qt::WA_TranslucentBackground);
        setCursor(Qt::PointingHandCursor);
    }

    std::optional<CardItem> card() const {
        const auto found = dialog_->pickedSlots().find(index_);
        return found != dialog_->pickedSlots().end() ? std::optional<CardItem>(*found) : std::nullopt;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (const auto shown = card()) {
            paintPokerCardFace(painter, rect(), *shown, kSlotCardPadding);
        } else {
            paintEmptyPokerCard(painter, rect());
        }
    }
    // Accepting the press keeps it from travelling on to the dialog's own mousePressEvent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must land inside the place, so dragging off it before letting go leaves the
        // card in.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            dialog_->_removeSelectedCardByIndex(index_);
        }
    }

  private:
    int index_;
    SelectPokersDialog* dialog_;
};

SelectPokersDialog::SelectPokersDialog(const CardPickRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), request_(request) {
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kDialogWidth, kDialogHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kDialogMargin, kDialogMargin, kDialogMargin, kDialogMargin);
    layout->setSpacing(8);

    // The picked-cards line, the text field and the help text.
    auto* topLine = new QHBoxLayout();
    topLine->setSpacing(kSlotSpacing);
    topLine->addStretch(1);
    for (int index = 0; index < request_.cardCount; ++index) {
        auto* place = new SlotPlace(index, request_.cardWidth, request_.cardHeight, this);
        slotPlaces_.append(place);
        topLine->addWidget(place);
    }
    topLine->addSpacing(8);
    textField_ = new QLineEdit(this);
    textField_->setFixedSize(kTextFieldWidth, 60);
    QFont fieldFont = textField_->font();
    fieldFont.setPixelSize(14);
    textField_->setFont(fieldFont);
    textField_->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid palette(mid); border-radius: 4px; padding: 0 8px; }"
        "QLineEdit:focus { border: 2px solid palette(highlight); }"));
    textField_->installEventFilter(this);
    topLine->addWidget(textField_);
    topLine->addSpacing(8);
    helpText_ = new QLabel(this);
    helpText_->setWordWrap(true);
    topLine->addWidget(helpText_, 3);
    layout->addLayout(topLine);

    // The card table: one line per suit, A down to 2.
    for (const CardSuit suit : kSuitLines) {
        auto* line = new QHBoxLayout();
        line->setSpacing(0);
        // Counting down through the enum's integer values relies on them running without gaps from
        // two up to A.
        for (int value = static_cast<int>(CardValue::A); value >= static_cast<int>(CardValue::two); --value) {
            const CardItem card(suit, static_cast<CardValue>(value));
            auto* face = new PokerCard(card, request_.cardWidth, request_.cardHeight, kTableCardPadding);
            MaskedPokerCard* holder = wrapMask(face);
            holder->setParent(this);
            connect(face, &PokerCard::tapped, this, [this](const CardItem& tapped) { _clickAtPokerCard(tapped); });
            // Keyed by the card's text, the same key tableCard() uses to find the holder again.
            tableCards_.insert(card.toString(), holder);
            line->addStretch(1);
            line->addWidget(holder);
        }
        line->addStretch(1);
        layout->addLayout(line);
    }

    // The buttons, and on their left why typed text was refused.
    auto* buttons = new QHBoxLayout();
    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("refusalText"));
    refusal_->setWordWrap(true);
    QPalette warning = refusal_->palette();
    warning.setColor(QPalette::WindowText, QColor(0xf0, 0x3c, 0x3c));
    refusal_->setPalette(warning);
    refusal_->hide();
    buttons->addWidget(refusal_, 1);
    buttons->addStretch(0);
    clearButton_ = createRoundText(this, QString(), [this] { _clearAllSelected(); });
    // None of the three buttons takes the focus. A click on one would otherwise make the field
    // lose it, and _handleFocusChange would rewrite the typed text before the button acts.
    clearButton_->setFocusPolicy(Qt::NoFocus);
    cancelButton_ = createRoundText(this, QString(), [this] { reject(); });
    cancelButton_->setFocusPolicy(Qt::NoFocus);
    okButton_ = createRoundText(this, QString(), [this] { _clickOk(); });
    okButton_->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(clearButton_);
    buttons->addSpacing(8);
    buttons->addWidget(cancelButton_);
    buttons->addSpacing(8);
    buttons->addWidget(okButton_);
    layout->addLayout(buttons);

    connect(textField_, &QLineEdit::textChanged, this, &SelectPokersDialog::_onTextChange);
    closeTimer_.setSingleShot(true);
    closeTimer_.setTimerType(Qt::PreciseTimer);
    // QTimer counts in whole milliseconds here, so 1500 microseconds are rounded up to 2 ms; a
    // plain cast would cut them to 1.
    closeTimer_.setInterval(std::chrono::ceil<std::chrono::milliseconds>(kCloseDelay));
    connect(&closeTimer_, &QTimer::timeout, this, [this] {
        // Counted again because a card can be removed or the line cleared while the timer runs;
        // nothing stops the timer in those cases.
        if (filledCount() == request_.cardCount) {
            _closeAndSendResult();
        }
    });

    // Comes after all widgets exist, since it sets the texts of the field, the help label and the
    // buttons that were created with empty ones.
    retranslate();
    redraw();
    textField_->setFocus();
    ModalBarrier::cover(parent != nullptr ? parent->window() : nullptr, this);
}

void SelectPokersDialog::retranslate() {
    textField_->setPlaceholderText(trText(kEnterCardHint));
    textField_->setToolTip(trText(kEnterCardHint));
    helpText_->setText(trText(QT_TRANSLATE_NOOP(
        "Quintor", "h Means heart suit, s means spade suit, d means diamond suit, c means club suit")));
    clearButton_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Clear All (C)")));
    cancelButton_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Cancel")));
    okButton_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "OK")));
}

void SelectPokersDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

// Empty places between or after cards are written as "##", so the text keeps each card's position:
// with the first and third of three places filled, the marker stands between the two cards. With
// nothing picked the text is empty, which lets the field show its placeholder.
QString SelectPokersDialog::_getSelectedCardAbbrevs() const {
    if (slots_.isEmpty()) {
        return {};
    }
    QString text;
    for (int index = 0; index < request_.cardCount; ++index) {
        const auto found = slots_.find(index);
        text += found != slots_.end() ? found->toString() : QStringLiteral("##");
    }
    return text;
}

MaskedPokerCard* SelectPokersDialog::tableCard(const CardItem& card) const {
    return tableCards_.value(card.toString(), nullptr);
}

QWidget* SelectPokersDialog::slotPlace(int index) const {
    return index >= 0 && index < slotPlaces_.size() ? slotPlaces_[index] : nullptr;
}

qsizetype SelectPokersDialog::filledCount() const {
    return slots_.size();
}

void SelectPokersDialog::focusTextField() {
    textField_->setFocus(Qt::OtherFocusReason);
}

// Setting the text fires textChanged and so runs _onTextChange. That handler finds the text equal
// to the slots' text and stops there, provided slots_ was changed before this call.
void SelectPokersDialog::showTextOfSlots() {
    textField_->setText(_getSelectedCardAbbrevs());
}

void SelectPokersDialog::startCloseTimerIfComplete() {
    if (filledCount() == request_.cardCount) {
        closeTimer_.start();
    }
}

// A card is masked for either of two reasons: the request excludes it, or it sits in a slot. Both
// are worked out afresh, so a card taken out of its slot becomes available without further
// bookkeeping.
void SelectPokersDialog::redraw() {
    const QSet<CardItem> excluded(request_.excludedCards.begin(), request_.excludedCards.end());
    QSet<CardItem> picked;
    for (const CardItem& card : slots_) {
        picked.insert(card);
    }
    for (MaskedPokerCard* holder : std::as_const(tableCards_)) {
        const CardItem& card = holder->card()->card();
        holder->setMasked(excluded.contains(card) || picked.contains(card));
    }
    for (SlotPlace* place : std::as_const(slotPlaces_)) {
        place->update();
    }
}

// The card goes into the lowest empty place, so a gap left by a removed card is filled before the
// places after it. When all places are taken the card is dropped.
void SelectPokersDialog::_clickAtPokerCard(const CardItem& card) {
    for (int index = 0; index < request_.cardCount; ++index) {
        if (!slots_.contains(index)) {
            slots_.insert(index, card);
            showTextOfSlots();
            focusTextField();
            redraw();
            break;
        }
    }
    startCloseTimerIfComplete();
}

// The other cards keep their indexes, so the removal leaves a gap and does not shift them.
// Clicking an empty place does nothing.
void SelectPokersDialog::_removeSelectedCardByIndex(int index) {
    if (!slots_.contains(index)) {
        return;
    }
    slots_.remove(index);
    showTextOfSlots();
    focusTextField();
    redraw();
}

void SelectPokersDialog::_clearAllSelected() {
    slots_.clear();
    showTextOfSlots();
    focusTextField();
    redraw();
}

// Typed text replaces the whole pick, but only after every check has passed: refused or unreadable
// text leaves slots_ as it was. The field itself is not rewritten here, so the user's typing and
// cursor are not disturbed.
void SelectPokersDialog::_onTextChange(const QString& text) {
    // Emptying the field by hand does not empty the slots; _clearAllSelected does that itself
    // before it sets the empty text.
    if (text.isEmpty()) {
        showRefusal({});
        return;
    }
    const QString trimmed = text.trimmed();
    const QString slotText = _getSelectedCardAbbrevs();
    // This is where text written by showTextOfSlots ends up. Without the check, text with "##" in
    // it would be parsed as if the user had typed it, and cards behind a gap could move.
    if (trimmed == slotText) {
        showRefusal({});
        return;
    }
    logInfo("current cards:" + slotText + " ,current text :" + trimmed);
    const QList<CardItem> cards = CardItem::parseCardItems(trimmed);
    if (cards.isEmpty()) {
        logInfo("invalid user inputs");
        // Half a card (a rank still waiting for its suit) is not refused yet.
        if (trimmed.size() > 1) {
            showRefusal(trFormat(kNoCardTyped, {trimmed}));
        }
        return;
    }
    // The solver needs distinct cards that are not in play: refuse text that names others, and say why.
    QSet<CardItem> seen;
    for (const CardItem& card : cards) {
        // The first offending card decides the message, and a card in play is reported before a
        // repeated one.
        if (request_.excludedCards.contains(card)) {
            showRefusal(trFormat(kCardAlreadyInPlay, {card.toString()}));
            return;
        }
        if (seen.contains(card)) {
            showRefusal(trFormat(kCardTypedTwice, {card.toString()}));
            return;
        }
        seen.insert(card);
    }
    showRefusal({});
    // Cleared first because the new text may name fewer cards: going from three to two must not
    // leave the old third one behind. The new cards take places 0, 1, 2 and so on in the order
    // typed.
    slots_.clear();
    for (int index = 0; index < cards.size(); ++index) {
        slots_.insert(index, cards[index]);
    }
    redraw();
    startCloseTimerIfComplete();
}

void SelectPokersDialog::showRefusal(const QString& text) {
    refusal_->setText(text);
    refusal_->setVisible(!text.isEmpty());
}

QString SelectPokersDialog::refusalText() const {
    return refusal_->text();
}

void SelectPokersDialog::_handleFocusChange() {
    // When the field loses the focus, text that was half typed or refused gives way to the cards
    // really picked.
    if (!textField_->hasFocus()) {
        showTextOfSlots();
        redraw();
    }
}

void SelectPokersDialog::showMissingCardsMessage() {
    showSnackMessages(trFormat(kSelectAtLeastCards, {QString::number(request_.cardCount)}), this);
    focusTextField();
}

void SelectPokersDialog::_clickOk() {
    if (filledCount() == request_.cardCount) {
        _closeAndSendResult();
        return;
    }
    showMissingCardsMessage();
}

// Goes place by place and does not trust the count, so the result is in place order and has no
// gaps. An empty place keeps the dialog open and shows the message.
void SelectPokersDialog::_closeAndSendResult() {
    QList<CardItem> cards;
    for (int index = 0; index < request_.cardCount; ++index) {
        const auto found = slots_.find(index);
        if (found == slots_.end()) {
            showMissingCardsMessage();
            return;
        }
        cards.append(*found);
    }
    // Must be set before accept(), which emits finished and so lets the waiting pickCards go on to
    // read the result.
    picked_ = cards;
    accept();
}

bool SelectPokersDialog::isClearShortcut(const QKeyEvent* event) const {
    // The keypad flag is ignored, but otherwise Control must be the only modifier: Control+Shift+C
    // is not the shortcut.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return event->key() == Qt::Key_C && modifiers == Qt::ControlModifier;
}

bool SelectPokersDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textField_) {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                // The field would take Control+C as copy; the dialog's shortcut goes first.
                if (isClearShortcut(static_cast<QKeyEvent*>(event))) {
                    event->accept();
                    return true;
                }
                break;
            case QEvent::KeyPress:
                // Returning true keeps the key from the field, which would otherwise handle it as
                // copy.
                if (isClearShortcut(static_cast<QKeyEvent*>(event))) {
                    _clearAllSelected();
                    return true;
                }
                break;
            case QEvent::FocusOut:
                // Not consumed: the event goes on to the field, which still has to do its own
                // focus handling.
                _handleFocusChange();
                break;
            case QEvent::MouseButtonRelease:
                // Delayed to the next turn of the event loop, because the field handles this
                // release only after the filter returns. With the field as context, the call is
                // dropped if the field is gone by then.
                QTimer::singleShot(0, textField_, &QLineEdit::selectAll);
                break;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SelectPokersDialog::keyPressEvent(QKeyEvent* event) {
    // Covers the shortcut when the key reaches the dialog itself, while eventFilter covers it when
    // the field has the focus.
    if (isClearShortcut(event)) {
        _clearAllSelected();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SelectPokersDialog::mousePressEvent(QMouseEvent* event) {
    // A click on the dialog's bare background gives the focus back to the field, so typing can go
    // on.
    focusTextField();
    QDialog::mousePressEvent(event);
}

void SelectPokersDialog::paintEvent(QPaintEvent*) {
    // The window background is translucent, so this rectangle is the only backdrop, and the
    // corners outside its radius stay see-through.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawRoundedRect(QRectF(rect()), kDialogRadius, kDialogRadius);
}

// The request is taken by value, so the coroutine owns its copy while suspended.
QCoro::Task<std::optional<QList<CardItem>>> DialogCardPicker::pickCards(CardPickRequest request) {
    // A QPointer, because the dialog is a child of window_ and can be destroyed with it during the
    // wait. That case ends as if nothing had been picked.
    QPointer<SelectPokersDialog> dialog = new SelectPokersDialog(request, window_);
    // open() returns at once, and the wait happens in the co_await below without a nested event
    // loop.
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog) {
        co_return std::nullopt;
    }
    std::optional<QList<CardItem>> cards = dialog->pickedCards();
    // deleteLater and not delete, as this code may be running from inside the dialog's own
    // finished signal. The cards are copied out beforehand.
    dialog->deleteLater();
    co_return cards;
}
