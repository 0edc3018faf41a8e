// The card picker, driven as a user does: clicks on cards and places, typed text, Control+C and OK.

#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>
#include <functional>

#include "select_pokers_dialog.h"
#include "uis/PokerCard.h"
#include "uis/ScreenBuilders.h"
#include "uis/SnackMessages.h"
#include "utils/tr.h"
#include "widget_test_support.h"

namespace {

// A scenario: steps separated by "|", each one of
//   "click As"   click a card of the table
//   "place 0"    click the place of slot 0
//   "type text"  replace the text field's contents with text, as typed
//   "ctrl+c"     press Control+C while the text field has the focus
//   "ok"         press OK
//   "blur"       move the focus out of the text field
void run(SelectPokersDialog& dialog, const QString& steps) {
    for (const QString& step : steps.split(u'|', Qt::SkipEmptyParts)) {
        // The first word is the command and the rest, inner spaces kept, is its argument: "type jc
        // qd 7h" gives "type" and "jc qd 7h", while "ok" gives an empty argument.
        const QString command = step.section(u' ', 0, 0);
        const QString argument = step.section(u' ', 1);
        if (command == QLatin1String("click")) {
            clickThroughWindow(dialog.tableCard(CardItem::fromStr(argument)));
        } else if (command == QLatin1String("place")) {
            clickThroughWindow(dialog.slotPlace(argument.toInt()));
        } else if (command == QLatin1String("type")) {
            dialog.textField()->setFocus();
            // With everything selected, the first key replaces the old contents. The keys arrive
            // one at a time, so the dialog also reacts to each partial text: "type Kd" passes
            // through "K" before it reaches "Kd".
            dialog.textField()->selectAll();
            QTest::keyClicks(dialog.textField(), argument);
        } else if (command == QLatin1String("ctrl+c")) {
            dialog.textField()->setFocus();
            QTest::keyClick(dialog.textField(), Qt::Key_C, Qt::ControlModifier);
        } else if (command == QLatin1String("ok")) {
            dialog._clickOk();
        } else if (command == QLatin1String("blur")) {
            dialog.textField()->clearFocus();
        }
        // The wait follows the last step too, so the caller can check right away whether the
        // dialog has closed.
        QTest::qWait(50);  // lets the close timer fire
    }
}

// Joins the cards in list order, as in "As,Kd,7h", which is the form of the result column. An
// empty list gives an empty text, which differs from the word "open".
QString cardsText(const QList<CardItem>& cards) {
    QStringList texts;
    for (const CardItem& card : cards) {
        texts << card.toString();
    }
    return texts.join(u',');
}

}  // namespace

// The scenarios cover what one dialog does with clicks, text and keys, one table row per case. The
// other two tests look at what a row cannot express: how table cards are painted, and how
// DialogCardPicker hands the dialog's outcome to a waiting coroutine.
class CardPickerTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs this function with scenarios() by its name and runs that once per row. The
    // values of a row must follow the order and types of the columns, and QFETCH finds them by
    // column name.
    void scenarios_data() {
        QTest::addColumn<int>("cardCount");
        QTest::addColumn<QString>("excluded");
        QTest::addColumn<QString>("steps");
        // Two characters per place, with "##" for an empty one: "As####" is one card of three.
        // When no place holds a card the text is empty, not a run of "#".
        QTest::addColumn<QString>("slotText");  // the slot text at the end
        QTest::addColumn<QString>("result");    // the cards the dialog closed with; "open" when it did not close
        QTest::addColumn<QString>("message");   // the message bar's text, or empty
        QTest::addColumn<QString>(
            "refusal");  // why the typed text was refused, shown in the dialog, or empty

        // Shared by the two rows that press OK with a number of cards other than three, one with
        // too many and one with too few.
        const QString selectThree = trFormat("Select {} cards", {"3"});
        QTest::newRow("three clicks pick a flop and close") << 3 << ""
                                                            << "click As|click Kd|click 7h"
                                                            << "AsKd7h"
                                                            << "As,Kd,7h"
                                                            << ""
                                                            << "";
        // After two clicks the slots read AsKd##, and freeing place 0 leaves ##Kd##. The next card
        // goes to the first empty place, not behind the last card, so Qh lands in front of Kd. One
        // place is still empty, so the dialog stays open.
        QTest::newRow("a freed place takes the next card") << 3 << ""
                                                           << "click As|click Kd|place 0|click Qh"
                                                           << "QhKd##"
                                                           << "open"
                                                           << ""
                                                           << "";
        // Places count from 0, so place 2 is the third one, still empty after a single click.
        QTest::newRow("an empty place does nothing") << 3 << ""
                                                     << "click As|place 2"
                                                     << "As####"
                                                     << "open"
                                                     << ""
                                                     << "";
        QTest::newRow("typed cards in any case close the dialog") << 3 << ""
                                                                  << "type jc qd 7h"
                                                                  << "JcQd7h"
                                                                  << "Jc,Qd,7h"
                                                                  << ""
                                                                  << "";
        // The clicked 2c must survive the bad text. The reason appears in the dialog itself, so
        // the message bar is expected to stay empty.
        QTest::newRow("text without a card changes nothing and says why")
            << 3 << ""
            << "click 2c|type xx"
            << "2c####"
            << "open"
            << "" << trFormat("{} names no card: type a rank and a suit, like Jc", {"xx"});
        // The slots show the first three cards and are full, yet the dialog must not close by
        // itself, because the text names a fourth. Pressing OK does not drop the extra card
        // either: it reports the required number.
        QTest::newRow("four typed cards wait for OK, which refuses") << 3 << ""
                                                                     << "type AsKdQh2c|ok"
                                                                     << "AsKdQh"
                                                                     << "open" << selectThree << "";
        QTest::newRow("OK with one card of three") << 3 << ""
                                                   << "click As|ok"
                                                   << "As####"
                                                   << "open" << selectThree << "";
        // The shortcut clears the slots instead of copying text, and it has to work while the text
        // field holds the focus, where a line edit would normally handle it.
        QTest::newRow("Control+C in the text field empties every place") << 3 << ""
                                                                         << "click As|click Kd|ctrl+c"
                                                                         << ""
                                                                         << "open"
                                                                         << ""
                                                                         << "";
        // Only one card is wanted, so if either click were accepted the dialog would close with
        // that card and the row would fail.
        QTest::newRow("an excluded card cannot be clicked") << 1 << "As,Kd,7h"
                                                            << "click As|click Kd"
                                                            << ""
                                                            << "open"
                                                            << ""
                                                            << "";
        QTest::newRow("turn card picked by one click") << 1 << "As,Kd,7h"
                                                       << "click 2c"
                                                       << "2c"
                                                       << "2c"
                                                       << ""
                                                       << "";
        QTest::newRow("typed card in play is refused")
            << 1 << "As,Kd,7h"
            << "type Kd"
            << ""
            << "open"
            << "" << trFormat("{} is already in play and cannot be picked", {"Kd"});
        // Typed text replaces the picked cards instead of adding to them, so 5c already in a slot
        // is no obstacle. The refusal is about the second 5c within the text, and the slots keep
        // the single 5c.
        QTest::newRow("a card typed twice is refused") << 3 << ""
                                                       << "click 5c|type 5c5c"
                                                       << "5c####"
                                                       << "open"
                                                       << "" << trFormat("{} is typed twice", {"5c"});
        // The second text replaces the first, which clears the refusal. It also completes the
        // single place, so the dialog closes.
        QTest::newRow("a refusal goes once the text is good") << 1 << "As,Kd,7h"
                                                              << "type Kd|type 2c"
                                                              << "2c"
                                                              << "2c"
                                                              << ""
                                                              << "";
        // "As K" ends in half a card. Only As reaches the slots, and losing the focus rewrites the
        // field to "As####", which the last check of scenarios() compares.
        QTest::newRow("leaving the field shows the slots") << 3 << ""
                                                           << "click As|type As K|blur"
                                                           << "As####"
                                                           << "open"
                                                           << ""
                                                           << "";
    }

    void scenarios() {
        QFETCH(int, cardCount);
        QFETCH(QString, excluded);
        QFETCH(QString, steps);
        QFETCH(QString, slotText);
        QFETCH(QString, result);
        QFETCH(QString, message);
        QFETCH(QString, refusal);

        // The window is the dialog's parent and also the owner of the message bar looked up below,
        // so it must outlive the dialog. Being declared first, it is destroyed last.
        QMainWindow window;
        window.resize(1280, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CardPickRequest request;
        request.cardCount = cardCount;
        request.excludedCards = excluded.isEmpty() ? QList<CardItem>{} : CardItem::parseCardItems(excluded);
        SelectPokersDialog dialog(request, &window);
        // open() returns at once instead of running a loop of its own, so the steps can be driven
        // from here. Clicks need the dialog to be exposed first.
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A user can type straight away, without clicking into the field.
        QVERIFY(dialog.textField()->hasFocus());

        run(dialog, steps);

        QCOMPARE(dialog._getSelectedCardAbbrevs(), slotText);
        // An open dialog must not report cards yet, even when its slots are full, as in the row
        // with four typed cards.
        if (result == QLatin1String("open")) {
            QVERIFY(dialog.isVisible());
            QVERIFY(!dialog.pickedCards());
        } else {
            QVERIFY(!dialog.isVisible());
            // This check comes before the dereference below: QVERIFY leaves the function on
            // failure, so an absent list is never read.
            QVERIFY(dialog.pickedCards());
            QCOMPARE(cardsText(*dialog.pickedCards()), result);
        }
        SnackBar* bar = SnackBar::of(&window);
        // Both texts are compared in every row, empty ones included, so an unexpected message or
        // refusal fails a scenario that is about something else.
        QCOMPARE(bar->currentText(), message);
        QCOMPARE(dialog.refusalText(), refusal);
        // Clicking cards, places or OK must leave the focus in the text field so that typing can
        // go on. Rows ending in "blur" are left out because they move the focus away on purpose.
        if (dialog.isVisible() && !steps.endsWith(QLatin1String("blur"))) {
            QVERIFY(dialog.textField()->hasFocus());
        }
        if (steps.endsWith(QLatin1String("blur"))) {
            QCOMPARE(dialog.textField()->text(), slotText);
        }
    }

    void excludedAndPickedCardsAreMasked() {
        CardPickRequest request;
        request.cardCount = 3;
        request.excludedCards = CardItem::parseCardItems("As Kd");
        SelectPokersDialog dialog(request);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickThroughWindow(dialog.tableCard(CardItem::fromStr("7h")));
        // As and Kd are masked because the request excludes them, 7h because it was just picked.
        // The card's name is the failure message, since the loop shares one line.
        for (const char* card : {"As", "Kd", "7h"}) {
            QVERIFY2(dialog.tableCard(CardItem::fromStr(card))->isMasked(), card);
        }
        // Ah shares its rank with As and its suit with 7h, so this shows that the mask goes by the
        // whole card.
        QVERIFY(!dialog.tableCard(CardItem::fromStr("Ah"))->isMasked());
        // The mask is drawn over the face: darker than the bare suit colour.
        const QImage masked = paintedImage(dialog.tableCard(CardItem::fromStr("As")));
        QVERIFY(masked.pixelColor(6, 30).lightness() < pokerCardColor(CardSuit::spades).lightness());
        // Clicking a masked card changes nothing.
        clickThroughWindow(dialog.tableCard(CardItem::fromStr("As")));
        // Had the click counted, As would have filled the next place and the text would read
        // 7hAs##.
        QCOMPARE(dialog._getSelectedCardAbbrevs(), QStringLiteral("7h####"));
        // Picking the card out of its slot unmasks it again.
        clickThroughWindow(dialog.slotPlace(0));
        QVERIFY(!dialog.tableCard(CardItem::fromStr("7h"))->isMasked());
    }

    void pickerAnswersTheControllersRequest() {
        QMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DialogCardPicker picker(&window);
        // The outer optional tells whether the coroutine has finished, the inner one whether it
        // got cards. Unset means still waiting, set but holding nothing means closed without
        // cards, and set with a list holding Tc means a pick.
        std::optional<std::optional<QList<CardItem>>> answer;
        // The coroutine reaches picker and answer through the lambda's captures, so the lambda is
        // kept in a variable that outlives each run. Its task is not awaited: it starts at the
        // call and reports through answer.
        auto ask = [&]() -> QCoro::Task<> {
            CardPickRequest request;
            request.cardCount = 1;
            answer = co_await picker.pickCards(request);
        };
        ask();
        SelectPokersDialog* dialog = nullptr;
        // The picker does not hand out its dialog, so it is searched for among the window's
        // children once the request has created it.
        QVERIFY(QTest::qWaitFor([&] { return (dialog = window.findChild<SelectPokersDialog*>()) != nullptr; }));
        clickThroughWindow(dialog->tableCard(CardItem::fromStr("Tc")));
        QVERIFY(QTest::qWaitFor([&] { return answer.has_value(); }));
        QVERIFY(answer->has_value());
        QCOMPARE(cardsText(**answer), QStringLiteral("Tc"));

        // Closed without cards, by Escape or by its Cancel button: no cards.
        const std::function<void(SelectPokersDialog*)> closers[] = {
            [](SelectPokersDialog* open) { QTest::keyClick(open, Qt::Key_Escape); },
            [](SelectPokersDialog* open) {
                QVERIFY(open->cancelButton()->isVisible());
                clickThroughWindow(open->cancelButton());
            }};
        for (const auto& close : closers) {
            // Without the reset, the wait below would see the previous answer and pass before this
            // dialog has closed.
            answer.reset();
            ask();
            QVERIFY(QTest::qWaitFor([&] {
                // Visibility is checked as well, because a dialog from an earlier request may
                // still be a child of the window after it has closed.
                dialog = window.findChild<SelectPokersDialog*>();
                return dialog != nullptr && dialog->isVisible();
            }));
            close(dialog);
            QVERIFY(QTest::qWaitFor([&] { return answer.has_value(); }));
            QVERIFY(!answer->has_value());
        }
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(CardPickerTest)
#include "card_picker_test.moc"
