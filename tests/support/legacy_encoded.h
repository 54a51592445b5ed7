#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <iconv.h>

// The text in a legacy encoding (an iconv name), as another program would
// have written it.
inline QByteArray legacyEncoded(const QString& text, const char* encoding)
{
    const iconv_t converter = iconv_open(encoding, "UTF-8");
    EXPECT_NE(converter, iconv_t(-1)) << encoding;
    if (converter == iconv_t(-1))
        return {};
    QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 4 + 16, '\0');
    char* from = in.data();
    size_t fromLeft = size_t(in.size());
    char* to = out.data();
    size_t toLeft = size_t(out.size());
    EXPECT_NE(iconv(converter, &from, &fromLeft, &to, &toLeft), size_t(-1)) << encoding;
    iconv(converter, nullptr, nullptr, &to, &toLeft);
    iconv_close(converter);
    out.truncate(out.size() - qsizetype(toLeft));
    return out;
}
