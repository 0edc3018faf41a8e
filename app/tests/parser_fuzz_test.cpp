#include <gtest/gtest.h>

#include <QStringList>
#include <random>
#include <unordered_set>
#include <vector>

#include "captured_log.h"
#include "model/RangeCardFrequency.h"
#include "model/poker_card.h"
#include "model_test_support.h"

// Feeds random and mutated card and range texts to the two text parsers. Each input must either parse into
// well-formed values or, for range text, raise RangeTextError; nothing else may escape.

namespace {

const QStringList kValidRangeTexts = {
    "AA,KK,QQ,AKs,AKo",  "QQ+,A9s+,K9+", "22-55,A5s-A2s,A2s-A5",  "AKs:0.5,AQs:50,AJs:1,ATs:x",
    "QQ+:0.5,AA,AA:0.5", "ka,AK5,1K",    "JJ-99, KQs:0.25, T9s+", "AKs\uFF1A0.5\uFF0CKQo"};

const QStringList kValidCardTexts = {
    "AhKd7s", "ah,kd;7S", "AhKd7s9", "Ah Kd 7s", "1s tc", "Ah\uFF0CKd", "AsKsQsJsTs9s8s7s6s5s4s3s2s"};

// Characters the mutations draw from: ranks, suits, the separators and signs of both notations, the
// full-width comma and colon, blanks, other ASCII, non-ASCII letters and a surrogate pair's halves.
const QString kAlphabet = QStringLiteral("23456789TJQKAtjqka1shdcoSHDCO,;:+- .x0\t\uFF0C\uFF1A\u00e9\u4e2d") +
                          QString::fromUtf8("\U0001F0A1");

class TextMutator {
  public:
    explicit TextMutator(unsigned seed) : random_(seed) {}

    QString mutate(QString text) {
        const int edits = pick(1, 4);
        for (int i = 0; i < edits; ++i) {
            const int position = pick(0, static_cast<int>(text.size()));
            switch (pick(0, 2)) {
                case 0:
                    text.insert(position, randomChar());
                    break;
                case 1:
                    if (position < text.size()) {
                        text.remove(position, 1);
                    }
                    break;
                default:
                    if (position < text.size()) {
                        text[position] = randomChar();
                    }
                    break;
            }
        }
        return text;
    }

    QString randomText() {
        QString text;
        const int length = pick(0, 16);
        for (int i = 0; i < length; ++i) {
            text += randomChar();
        }
        return text;
    }

    // A random, mostly mutated, input built from one of the given valid texts.
    QString nextInput(const QStringList& validTexts) {
        if (pick(0, 4) == 0) {
            return randomText();
        }
        return mutate(validTexts[pick(0, static_cast<int>(validTexts.size()) - 1)]);
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    QChar randomChar() { return kAlphabet[pick(0, static_cast<int>(kAlphabet.size()) - 1)]; }

    std::mt19937 random_;
};

bool isWellFormed(const RangeCardPair& cardPair) {
    const int strong = cardValueIndex(cardPair.strong());
    const int weak = cardValueIndex(cardPair.weak());
    return strong >= 0 && strong < kCardValueCount && weak >= 0 && weak < kCardValueCount && strong >= weak;
}

TEST(ParserFuzzTest, CardTextEitherParsesOrIsSkippedCardByCard) {
    CapturedLog log;
    TextMutator mutator(20240611);
    for (int i = 0; i < 3000; ++i) {
        const QString text = mutator.nextInput(kValidCardTexts);
        SCOPED_TRACE(text.toStdString());
        QList<CardItem> cards;
        ASSERT_NO_THROW(cards = CardItem::parseCardItems(text));
        // Every removed separator and every pair of characters yields at most one card.
        ASSERT_LE(cards.size(), text.size() / 2);
        for (const CardItem& card : cards) {
            ASSERT_GE(cardValueIndex(card.value()), 0);
            ASSERT_LT(cardValueIndex(card.value()), kCardValueCount);
            ASSERT_GE(static_cast<int>(card.suit()), 0);
            ASSERT_LT(static_cast<int>(card.suit()), 4);
            ASSERT_EQ(CardItem::fromStr(card.toString()), card);
        }
    }
}

TEST(ParserFuzzTest, RangeTextEitherParsesIntoValidRecordsOrRaisesRangeTextError) {
    CapturedLog log;
    TextMutator mutator(7);
    int parsed = 0;
    int rejected = 0;
    for (int i = 0; i < 4000; ++i) {
        const QString text = mutator.nextInput(kValidRangeTexts);
        SCOPED_TRACE(text.toStdString());
        QList<RangeCardFrequency> records;
        try {
            records = RangeCardFrequency::createCardPairsFromStr(text);
            ++parsed;
        } catch (const RangeTextError&) {
            ++rejected;
            continue;
        } catch (const std::exception& error) {
            FAIL() << "unexpected exception: " << error.what();
        } catch (...) {
            FAIL() << "unexpected non-standard exception";
        }
        std::unordered_set<RangeCardFrequency> distinct;
        for (const RangeCardFrequency& record : records) {
            ASSERT_TRUE(isWellFormed(record.cardPair)) << record.toString().toStdString();
            ASSERT_TRUE(std::isfinite(record.raise) && std::isfinite(record.fold));
            ASSERT_EQ(record.call, 0.0);
            ASSERT_EQ(record.allin, 0.0);
            ASSERT_DOUBLE_EQ(record.raise + record.fold, 100.0);
            ASSERT_TRUE(distinct.insert(record).second) << "duplicate " << record.toString().toStdString();
        }
    }
    // The mutations must exercise both outcomes, or the test proves little.
    EXPECT_GT(parsed, 500);
    EXPECT_GT(rejected, 500);
}

}  // namespace
