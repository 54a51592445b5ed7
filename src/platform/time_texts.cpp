/*
 * Formats seconds as caption and clock texts. Except for the play clock, which rounds down, a time
 * is first rounded to whole milliseconds or centiseconds, and all its fields are then cut from
 * that one integer. A rounding carry therefore reaches the minutes and hours: 59.9996 s becomes
 * 60000 ms and "00:01:00,000".
 */
#include "platform/time_texts.h"

#include "platform/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Whole units of 1/perSecond second, rounded with halves away from zero.
qint64 wholeUnits(double seconds, double perSecond)
{
    // NaN is tested first because clamp would let it through.
    const double clamped = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, longestTime);
    return roundedToInteger(clamped * perSecond);
}

// Writers of the texts above run once per cue of files with many thousand
// cues; building them digit by digit keeps clear of printf's parsing.
class TimeText {
public:
    TimeText& number(qint64 value, int minDigits)
    {
        // 24 characters hold any qint64 with its sign, so the error needs no check; to_chars adds
        // no terminating zero.
        char digits[24];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        for (int pad = minDigits - int(end - digits); pad > 0; --pad)
            text_[size_++] = '0';
        for (const char* d = digits; d != end; ++d)
            text_[size_++] = *d;
        return *this;
    }

    TimeText& mark(char c)
    {
        text_[size_++] = c;
        return *this;
    }

    QString text() const { return QString::fromLatin1(text_, size_); }

private:
    // Appending checks no bounds: with times capped at longestTime the longest text is
    // "2777:46:40,000", 14 characters.
    char text_[64];
    int size_ = 0;
};

}  // namespace

QString srtTimeText(double seconds)
{
    const qint64 ms = wholeUnits(seconds, 1000);
    const qint64 hours = ms / 3'600'000;
    // Each field is a total less what the larger unit covers: 3725042 ms is 62 minutes, less 60
    // for the hour, giving "01:02:05,042".
    return TimeText()
        .number(hours, 2).mark(':')
        .number(ms / 60'000 - hours * 60, 2).mark(':')
        .number(ms / 1000 - ms / 60'000 * 60, 2).mark(',')
        .number(ms % 1000, 3)
        .text();
}

QString assTimeText(double seconds)
{
    const qint64 cs = wholeUnits(seconds, 100);
    const qint64 hours = cs / 360'000;
    return TimeText()
        .number(hours, 1).mark(':')
        .number(cs / 6000 - hours * 60, 2).mark(':')
        .number(cs / 100 - cs / 6000 * 60, 2).mark('.')
        .number(cs % 100, 2)
        .text();
}

QString precisionTimeText(double seconds)
{
    const qint64 cs = wholeUnits(seconds, 100);
    TimeText text;
    // The form is chosen after rounding, so 3599.996 s shows as "1:00:00.00" and not as 60
    // minutes.
    if (cs < 360'000) {
        text.number(cs / 6000, 1).mark(':');
    } else {
        text.number(cs / 360'000, 1).mark(':');
        text.number(cs / 6000 % 60, 2).mark(':');
    }
    return text.number(cs / 100 % 60, 2).mark('.').number(cs % 100, 2).text();
}

QString playTimeText(double seconds)
{
    const double clamped = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, longestTime);
    // 59.9 s shows 0:59, as a second counts only once it is complete.
    const auto s = qint64(std::floor(clamped));
    TimeText text;
    if (s < 3600)
        text.number(s / 60, 1);
    else
        text.number(s / 3600, 1).mark(':').number(s / 60 % 60, 2);
    return text.mark(':').number(s % 60, 2).text();
}
