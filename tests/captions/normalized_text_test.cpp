#include "captions/normalized_text.h"

#include "platform/graphemes.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace {

NormalizedText normalized(const QString& raw)
{
    NormalizedText text;
    text.update(raw, 0);
    return text;
}

TEST(NormalizedText, JoinsWordsWithSingleSpaces)
{
    struct Case {
        QString raw;
        QString text;
    };
    const Case cases[] = {
        {QStringLiteral("  Hello \t there\r\n  you\u2028\u00A0 "), QStringLiteral("Hello there you")},
        {QStringLiteral(" \n\t"), QString()},
        {QString(), QString()},
        // A combining mark after a space is not white space itself.
        {QStringLiteral("a  \u0301b"), QStringLiteral("a \u0301b")},
    };
    for (const Case& c : cases) {
        const NormalizedText text = normalized(c.raw);
        EXPECT_EQ(text.text(), c.text);
        EXPECT_EQ(text.characters(), graphemeCount(c.text));
    }
}

// A growing text revised at its end, updated piece by piece, must come out
// as if each text were normalized on its own: the text, the character
// boundaries and a correct unchanged start.
TEST(NormalizedText, UpdatesMatchNormalizingEachTextAfresh)
{
    const QStringList pieces{
        QStringLiteral("word"), QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("\n"),
        QStringLiteral("caf\u00e9"), QStringLiteral("e\u0301"), QStringLiteral("\u0301"),
        QStringLiteral("\U0001F1E9\U0001F1EA"), QStringLiteral("\U0001F1E9"), QStringLiteral("\U0001F44B\U0001F3FD"),
        QStringLiteral("\U0001F468\u200D\U0001F469"), QStringLiteral("\u200D"), QStringLiteral("."),
        QStringLiteral("\r"), QStringLiteral("\u0915\u094D\u0937"), QStringLiteral("\u1100\u1161"),
        QStringLiteral("\u0928\u092E\u0938\u094D\u0924\u0947 "), QStringLiteral("\u0915\u093F"),
        QStringLiteral("\u094D"), QStringLiteral("\u200C"), QStringLiteral("\u0E01\u0E34\u0E19 "),
        QStringLiteral("\uAC00\u11A8"), QStringLiteral("\u0600"), QStringLiteral(" \u0915"),
    };
    std::mt19937 random(7);
    QString previous;
    NormalizedText text;
    for (int step = 0; step < 5000; ++step) {
        QString raw = previous;
        // Most texts lose up to three code units at their end, every fifth is
        // cut anywhere, then pieces are added.
        const bool revisedAnywhere = step % 5 == 0;
        raw.truncate(revisedAnywhere ? qsizetype(random() % std::uint32_t(raw.size() + 1))
                                     : std::max<qsizetype>(0, raw.size() - qsizetype(random() % 4)));
        for (int k = int(random() % 4); k > 0; --k)
            raw += pieces[qsizetype(random() % std::uint32_t(pieces.size()))];
        qsizetype kept = 0;
        while (kept < raw.size() && kept < previous.size() && raw[kept] == previous[kept])
            ++kept;
        const QString before = text.text();
        text.update(raw, kept);

        const NormalizedText fresh = normalized(raw);
        ASSERT_EQ(text.text(), fresh.text()) << step;
        ASSERT_EQ(text.characters(), fresh.characters()) << step;
        for (qsizetype i = 0; i <= fresh.characters(); ++i)
            ASSERT_EQ(text.unitOf(i), fresh.unitOf(i)) << step << " at " << i;
        ASSERT_LE(text.unchanged(), std::min(before.size(), text.text().size()));
        ASSERT_EQ(QStringView(text.text()).first(text.unchanged()), QStringView(before).first(text.unchanged()));
        previous = raw;
    }
}

}  // namespace
