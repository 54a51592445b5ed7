#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The text of a file made by any program: read by its byte-order mark, as
// UTF-8 when its bytes are valid UTF-8 (unless they read as garbled letters
// there and as words of mostly common characters in an encoding of Chinese,
// Japanese or Korean), else in
// the legacy encoding under which it reads best as words among those
// detection names and their families (see legacy_encodings.h), and as
// Windows-1252 when none is named.
struct DecodedText {
    QString text;  // a byte-order mark stays at its start, as U+FEFF
    // The encoding the file was read in when it was not UTF-8 (plain ASCII is UTF-8 too).
    std::optional<QString> encoding;
};

DecodedText decodedText(const QByteArray& data);
