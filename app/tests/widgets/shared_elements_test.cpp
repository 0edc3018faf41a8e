// The shared screen pieces: grid cells, card faces, colour bars, chips, the message bar and the
// confirmation dialog, driven with real events and read back from what they paint.

#include <QCoro/QCoroTask>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "poker_hand.h"
#include "uis/ConfirmDialog.h"
#include "uis/LinearColorBars.h"
#include "uis/PokerCard.h"
#include "uis/ScreenBuilders.h"
#include "uis/SnackMessages.h"
#include "uis/StrategyColors.h"
#include "widget_test_support.h"

// Test columns travel as QVariant, so their types must be known to Qt's meta-type system.
Q_DECLARE_METATYPE(QList<QColor>)

namespace {

// Magenta shows wherever a cell leaves its ground unpainted, and so can be told from a band.
const QColor kPageColor{0xff, 0x00, 0xff};

// One band expected in a painted cell: its colour and how much of the width it takes.
struct Band {
    QColor color;
    double percent;
};

// Takes the shares in the order in which the bands are painted, all-in first, while the
// constructor wants raise, call, fold and then all-in. The hand is fixed, as these tests look only
// at the shares.
RangeCardFrequency mix(double allin, double raise, double call, double fold) {
    return RangeCardFrequency(RangeCardPair(CardValue::A, CardValue::king, true), raise, call, fold, allin);
}

// A cell painted on a page of kPageColor, 200 pixels wide so that band edges fall on whole pixels.
QImage paintCell(const PokerHandCard& card) {
    QWidget page;
    // Makes the page fill itself with its Window colour, which the palette below sets to
    // kPageColor.
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, kPageColor);
    page.setPalette(palette);
    // At 200 pixels one percent is two pixels: a share of 25 ends at 50 and a share of 30 at 60.
    page.resize(200, 40);
    // The page is the parent and deletes the view when this function returns. The image is
    // returned by value and outlives both.
    auto* view = new PokerHandCardView(card, &page);
    view->setGeometry(0, 0, 200, 40);
    return paintedImage(&page);
}

}  // namespace

// Most of these tests paint a widget into an image and compare single pixels. The sample points
// lie away from text and band edges, where blended colours would make an exact match fail.
class SharedElementsTest : public QObject {
    Q_OBJECT

  private slots:
    // Without random mode a cell shows one band for each share above zero. With it, the whole cell
    // takes the colour of the action whose part of the running sum holds the random number.
    void commonForMakerBands_data() {
        QTest::addColumn<double>("allin");
        QTest::addColumn<double>("raise");
        QTest::addColumn<double>("call");
        QTest::addColumn<double>("fold");
        QTest::addColumn<bool>("randomMode");
        QTest::addColumn<int>("randomNumber");
        QTest::addColumn<QList<QColor>>("colors");
        QTest::addColumn<QList<double>>("percents");

        QTest::newRow("no action, no band") << 0.0 << 0.0 << 0.0 << 0.0 << false << 50 << QList<QColor>{}
                                            << QList<double>{};
        QTest::newRow("all-in, bands") << 100.0 << 0.0 << 0.0 << 0.0 << false << 50
                                       << QList<QColor>{kHugeRaiseOrBetHeavilyColor} << QList<double>{100};
        // With a single action of 100, a number near either end, 1 here and 99 below, gives the
        // same colour.
        QTest::newRow("all-in, random 1") << 100.0 << 0.0 << 0.0 << 0.0 << true << 1
                                          << QList<QColor>{kHugeRaiseOrBetHeavilyColor} << QList<double>{100};
        QTest::newRow("all-in, random 99") << 100.0 << 0.0 << 0.0 << 0.0 << true << 99
                                           << QList<QColor>{kHugeRaiseOrBetHeavilyColor} << QList<double>{100};
        // From left to right: all-in, raise, call, fold.
        QTest::newRow("four quarters in fixed order")
            << 25.0 << 25.0 << 25.0 << 25.0 << false << 50
            << QList<QColor>{kHugeRaiseOrBetHeavilyColor, kRaiseColor, kCallOrLimpColor, kFoldColorFaceRaise}
            << QList<double>{25, 25, 25, 25};
        // The all-in share is 0 and gets no entry, so raise starts at the left edge.
        QTest::newRow("raise call fold, zero share left out")
            << 0.0 << 30.0 << 20.0 << 50.0 << false << 50
            << QList<QColor>{kRaiseColor, kCallOrLimpColor, kFoldColorFaceRaise} << QList<double>{30, 20, 50};
        // The upper end of a share belongs to it: 60 is not above the raise sum of 60, so the cell
        // shows raise.
        QTest::newRow("random 60 on raise 60") << 0.0 << 60.0 << 0.0 << 40.0 << true << 60
                                               << QList<QColor>{kRaiseColor} << QList<double>{100};
        // One more than the raise sum falls into the next share above zero. Call is 0 here, so
        // that is fold.
        QTest::newRow("random 61 past raise 60") << 0.0 << 60.0 << 0.0 << 40.0 << true << 61
                                                 << QList<QColor>{kFoldColorFaceRaise} << QList<double>{100};
        // Raise covers numbers up to 30 and call up to 30 + 20 = 50, so 45 is a call.
        QTest::newRow("random 45 lands on call") << 0.0 << 30.0 << 20.0 << 50.0 << true << 45
                                                 << QList<QColor>{kCallOrLimpColor} << QList<double>{100};
        QTest::newRow("random 30 equals the raise sum") << 0.0 << 30.0 << 20.0 << 50.0 << true << 30
                                                        << QList<QColor>{kRaiseColor} << QList<double>{100};
        // Fold is only 50, but as nothing stands beside it, its band is expected over the full
        // width.
        QTest::newRow("a lone share fills the cell") << 0.0 << 0.0 << 0.0 << 50.0 << false << 50
                                                     << QList<QColor>{kFoldColorFaceRaise} << QList<double>{100};
    }

    void commonForMakerBands() {
        QFETCH(double, allin);
        QFETCH(double, raise);
        QFETCH(double, call);
        QFETCH(double, fold);
        QFETCH(bool, randomMode);
        QFETCH(int, randomNumber);
        QFETCH(QList<QColor>, colors);
        QFETCH(QList<double>, percents);

        // The cell is only painted here, so it is not selected and gets no callbacks. The random
        // number matters just in the rows with random mode on.
        const PokerHandCard card = PokerHandCard::commonForMaker(mix(allin, raise, call, fold), false, nullptr,
                                                                 nullptr, randomNumber, randomMode);
        const QImage image = paintCell(card);
        // Below the label: only the bands are there.
        const int y = 32;
        // The page colour has to show at the left, in the middle and at the right, so that a band
        // anywhere across the cell would be noticed.
        if (colors.isEmpty()) {
            for (int x : {2, 100, 197}) {
                QCOMPARE(pixelAt(image, x, y), kPageColor);
            }
            return;
        }
        // Holds the left edge of the current band. With four quarters the second band starts at 50
        // and is 50 wide, so it is sampled at 52, 75 and 97, just inside both edges and in the
        // middle.
        double left = 0;
        for (qsizetype i = 0; i < colors.size(); ++i) {
            const double width = percents[i] / 100.0 * image.width();
            for (int x : {qRound(left + 2), qRound(left + width / 2), qRound(left + width - 3)}) {
                QCOMPARE(pixelAt(image, x, y), colors[i]);
            }
            left += width;
        }
    }

    void makersPaintTheWholeCell() {
        const RangeCardPair hand(CardValue::seven, CardValue::two, false);
        // The point 150, 32 lies to the right of the label and below it, so it shows the plain
        // fill of the cell.
        QCOMPARE(pixelAt(paintCell(PokerHandCard::defaultMaker(hand, nullptr)), 150, 32), kFoldColorFaceRaise);
        QCOMPARE(pixelAt(paintCell(PokerHandCard::foldBeforeCurrentAction(hand, false, nullptr)), 150, 32),
                 kPokerHandBkColor);
        // Selected: a lime frame of width 2 around the cell.
        const QImage selected = paintCell(PokerHandCard::defaultMaker(hand, nullptr, true));
        // Pixels 0 and 1 have the frame's colour and pixel 2 already has the fill, which fixes the
        // width at exactly 2.
        QCOMPARE(pixelAt(selected, 0, 20), QColor(0xee, 0xff, 0x41));
        QCOMPARE(pixelAt(selected, 1, 20), QColor(0xee, 0xff, 0x41));
        QCOMPARE(pixelAt(selected, 2, 20), kFoldColorFaceRaise);
        // The label is white, top left.
        bool whiteInLabel = false;
        // The place of the strokes depends on the font, so the corner is searched for one pure
        // white pixel and no fixed point is read.
        for (int x = 0; x < 30 && !whiteInLabel; ++x) {
            for (int y = 0; y < 16 && !whiteInLabel; ++y) {
                whiteInLabel = pixelAt(selected, x, y) == QColor(Qt::white);
            }
        }
        QVERIFY(whiteInLabel);
    }

    // One card for each suit, as the suit decides the background. Ten is the rank whose letter is
    // not its number: T.
    void cardFace_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QString>("letter");
        QTest::newRow("Td") << "Td" << QColor(0x22, 0x35, 0xc5) << "T";
        QTest::newRow("As") << "As" << QColor(0x50, 0x4f, 0x4f) << "A";
        QTest::newRow("9h") << "9h" << QColor(0xad, 0x0e, 0x04) << "9";
        QTest::newRow("2c") << "2c" << QColor(0x0e, 0xad, 0x2c) << "2";
    }

    void cardFace() {
        QFETCH(QString, card);
        QFETCH(QColor, background);
        QFETCH(QString, letter);
        PokerCard face(CardItem::fromStr(card), 60, 60, 4);
        QCOMPARE(pokerCardRankLetter(face.card().value()), letter);
        const QImage image = paintedImage(&face);
        // Beside the symbol, inside the border: the suit's colour.
        QCOMPARE(pixelAt(image, 6, 30), background);
        // The rank letter: white, bold, half of the face's smaller side high (30 pixels for 60x60): its
        // capital rises about 0.7 of that.
        QCOMPARE(pokerCardRankFontSize(60, 60), 30.0);
        // The start values are the wrong way round on purpose: the first white pixel sets both. If
        // none is found, the height comes out as -1 - 60 + 1 = -60 and the range check fails.
        int top = image.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Only pure white counts, so softened edge pixels are not part of the measured
                // height.
                if (pixelAt(image, x, y) == QColor(Qt::white)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // 0.7 of 30 is 21 pixels. The range from 18 to 26 leaves room for differences between
        // fonts.
        QVERIFY2(bottom - top + 1 >= 18 && bottom - top + 1 <= 26,
                 qPrintable(QStringLiteral("letter height %1").arg(bottom - top + 1)));
    }

    void emptyCardPlace() {
        // The widget has no parent here, so the test owns and deletes it.
        std::unique_ptr<QWidget> place(createEmptyPokerCardWidget());
        QCOMPARE(place->size(), QSize(60, 60));
        const QImage image = paintedImage(place.get());
        QCOMPARE(pixelAt(image, 30, 30), QColor(0x2f, 0x2f, 0x2f));
        // The top row belongs to the black border, the middle to the fill.
        QCOMPARE(pixelAt(image, 30, 0), QColor(Qt::black));
    }

    void colorBarsLeaveTheRestInTheBackground() {
        // The shares are fractions of the width here, not percents. On 200 pixels, red takes 0 to
        // 39, green 40 to 99, and the last colour given fills the rest.
        LinearColorBars bar(10, {Qt::red, Qt::green}, {0.2, 0.3}, Qt::gray);
        bar.resize(200, 10);
        const QImage image = paintedImage(&bar);
        QCOMPARE(pixelAt(image, 1, 5), QColor(Qt::red));
        // 38 and 41 lie on either side of the edge at 40, as 98 and 101 do for the one at 100.
        QCOMPARE(pixelAt(image, 38, 5), QColor(Qt::red));
        QCOMPARE(pixelAt(image, 41, 5), QColor(Qt::green));
        QCOMPARE(pixelAt(image, 98, 5), QColor(Qt::green));
        for (int x : {101, 150, 199}) {
            QCOMPARE(pixelAt(image, x, 5), QColor(Qt::gray));
        }
        // No colours: nothing painted at all.
        LinearColorBars empty(10, {}, {}, Qt::gray);
        empty.resize(200, 10);
        // Alpha 0 means that nothing reached this pixel, not even the gray background that the bar
        // was given.
        QCOMPARE(paintedImage(&empty, false).pixelColor(100, 5).alpha(), 0);
    }

    void gridRoutesPressDragAndHover() {
        // The callbacks write to these lists by reference. They are declared before the grid and
        // so outlive it.
        QStringList pressed;
        QStringList entered;
        QStringList hovered;
        QList<PokerHandCard> cells;
        // 169 is 13 x 13, filled row by row with the ranks falling from the ace. Index 0 is row 0,
        // column 0, AA; index 14 is row 1, column 1, KK. The flag is true above the diagonal,
        // where the column is greater than the row.
        for (int index = 0; index < 169; ++index) {
            const RangeCardPair hand(static_cast<CardValue>(12 - index / 13), static_cast<CardValue>(12 - index % 13),
                                     index % 13 > index / 13);
            // Just cell 0 is selected, so its press should be reported with the star.
            cells.append(PokerHandCard::commonForMaker(
                RangeCardFrequency(hand, 50, 50, 0, 0), index == 0,
                [&](const RangeCardPair& h, bool selected) { pressed << h.toString() + (selected ? "*" : ""); },
                [&](const RangeCardPair& h) { entered << h.toString(); }, 50, false,
                {.onHover = [&](const PokerHand& h) { hovered << h.toString(); }}));
        }
        PokerHandGrid grid;
        grid.setCells(cells);
        // 13 cells of 40 pixels and the 12 gaps of 2 between them: 544 on each side.
        grid.resize(13 * 40 + 12 * 2, 13 * 40 + 12 * 2);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        const QPoint first = grid.cellRect(0).center().toPoint();
        const QPoint second = grid.cellRect(1).center().toPoint();
        const QPoint below = grid.cellRect(14).center().toPoint();
        QTest::mousePress(&grid, Qt::LeftButton, {}, first);
        // While a button is held, a move event names no button of its own and carries the held one
        // in its button state. It is built by hand to say exactly that, so the grid takes it as a
        // drag.
        QMouseEvent toSecond(QEvent::MouseMove, second, grid.mapToGlobal(second), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&grid, &toSecond);
        QMouseEvent toBelow(QEvent::MouseMove, below, grid.mapToGlobal(below), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&grid, &toBelow);
        QTest::mouseRelease(&grid, Qt::LeftButton, {}, below);
        // The press is reported once, for the cell where it began. Dragging on and releasing over
        // another cell add nothing to this list.
        QCOMPARE(pressed, QStringList{"AA*"});
        // Each cell the drag moves into is reported in order. The first cell is missing because it
        // was pressed, not entered.
        QCOMPARE(entered, (QStringList{cells[1].hand.toString(), cells[14].hand.toString()}));
        QCOMPARE(hovered.last(), cells[14].hand.toString());
    }

    // The flag chooses the fill, AlternateBase for true and Base for false, and the callback gets
    // the chip's own text.
    void actionChipTapsWithItsText() {
        QWidget page;
        QStringList taps;
        RoundedLabel* chip = createActionChip(&page, QStringLiteral("Raise 2.5"), true,
                                              [&](const QString& text) { taps << text; });
        RoundedLabel* inert = createActionChip(&page, QStringLiteral("Fold"), false, nullptr);
        chip->move(0, 0);
        inert->move(0, 40);
        // No layout manages the page, so the chips get their size by hand. Without one, the click
        // and the sampled pixel would depend on a default size.
        chip->resize(chip->sizeHint());
        inert->resize(inert->sizeHint());
        QTest::mouseClick(chip, Qt::LeftButton);
        // A chip without a callback must take a click without calling anything.
        QTest::mouseClick(inert, Qt::LeftButton);
        QCOMPARE(taps, QStringList{"Raise 2.5"});
        // The middle of the second pixel row is above the text and away from the rounded corners,
        // so it shows the plain fill.
        QCOMPARE(paintedImage(chip).pixelColor(chip->width() / 2, 1), page.palette().color(QPalette::AlternateBase));
        QCOMPARE(paintedImage(inert).pixelColor(inert->width() / 2, 1), page.palette().color(QPalette::Base));
    }

    void messagesQueueAndDismiss() {
        QMainWindow window;
        window.resize(800, 600);
        window.setCentralWidget(new QWidget());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Both messages are given a child widget, yet the bar is looked up on the window: they
        // share the window's bar.
        showSnackMessages(QStringLiteral("first"), window.centralWidget());
        showSnackMessages(QStringLiteral("second"), window.centralWidget());
        SnackBar* bar = SnackBar::of(&window);
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->currentText(), QStringLiteral("first"));
        // Counts only what waits behind the message on show, so two messages give 1.
        QCOMPARE(bar->waitingCount(), 1);
        // bottom() is the last row inside the rectangle, so a bar that touches the lower edge ends
        // at height - 1.
        QCOMPARE(bar->geometry().bottom(), window.height() - 1);
        auto* dismiss = bar->findChild<QPushButton*>();
        QCOMPARE(dismiss->text(), QStringLiteral("Dismiss"));
        QTest::mouseClick(dismiss, Qt::LeftButton);
        // The next message appears within the click. The same button serves again below, so the
        // bar must keep it from one message to the next.
        QCOMPARE(bar->currentText(), QStringLiteral("second"));
        QTest::mouseClick(dismiss, Qt::LeftButton);
        QCOMPARE(bar->currentText(), QString());
    }

    void confirmDialogEndsOnlyThroughItsButtons_data() {
        // The object name of the button, which findChild() looks for, not its label.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ok") << "ok" << "DialogResult.Ok";
        QTest::newRow("cancel") << "cancel" << "DialogResult.Cancel";
    }

    void confirmDialogEndsOnlyThroughItsButtons() {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        QMainWindow window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Empty as long as the dialog is open, so it also shows whether something other than a
        // button has ended it.
        std::optional<DialogResult> answer;
        // Kept in a named variable because a coroutine lambda reaches its captures through the
        // closure object. That object must still exist when co_await resumes.
        auto ask = [&]() -> QCoro::Task<> {
            answer = co_await showConfirmDialog(&window, QStringLiteral("Delete Cache"),
                                                QStringLiteral("Delete all presolved flops?"), QStringLiteral("OK"),
                                                QStringLiteral("Cancel"));
        };
        // Runs up to the co_await and returns with the dialog already created. The answer is
        // filled in when the coroutine resumes.
        ask();
        ConfirmDialog* dialog = window.findChild<ConfirmDialog*>();
        QVERIFY(dialog != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->isModal());

        QTest::keyClick(dialog, Qt::Key_Escape);
        // close() returns false when the widget refuses to close, as this dialog must.
        QVERIFY(!dialog->close());
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 5));
        // Lets pending events run, so that a delayed close or answer would show before the checks
        // below.
        QCoreApplication::processEvents();
        QVERIFY(dialog->isVisible());
        QVERIFY(!answer);

        // Cancel comes first, OK second.
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 2);
        // The list gives the order of creation. The positions are compared too, because the layout
        // decides what the user sees.
        QVERIFY(buttons[0]->x() < buttons[1]->x());
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        // The coroutine may resume only in a later turn of the event loop, so the answer is waited
        // for.
        QVERIFY(QTest::qWaitFor([&] { return answer.has_value(); }));
        QCOMPARE(dialogResultText(*answer), expected);
    }
};

QTEST_MAIN(SharedElementsTest)
#include "shared_elements_test.moc"
