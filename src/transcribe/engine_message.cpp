/*
 * Turns raw engine output into messages in two stages. EngineLineBuffer joins byte chunks and
 * hands out whole lines, keeping an unfinished one for the next call; EngineMessage::parse() reads
 * a line as JSON and picks the kind by its type, leaving frames to a stricter helper.
 */
#include "transcribe/engine_message.h"

#include "platform/json.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <utility>

namespace {

std::optional<EngineMessage> frame(const QJsonObject& line)
{
    const std::optional<QString> data = jsonAs<QString>(line.value(u"d"));
    if (!data)
        return std::nullopt;
    const QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(data->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The lookup is strict: one invalid character or a length other than recordSize refuses the
    // whole frame.
    if (!decoded || decoded.decoded.size() != EngineMessage::recordSize)
        return std::nullopt;

    // "f" must fit the flag byte; a whole number beyond it has no meaning.
    const double flag = jsonAs<double>(line.value(u"f")).value_or(0);
    // A fraction counts as no flag: 2.5 passes and becomes 0, while 256 refuses the frame.
    const bool isInteger = std::trunc(flag) == flag;
    if (isInteger && (flag < 0 || flag > std::numeric_limits<quint8>::max()))
        return std::nullopt;

    EngineMessage message;
    message.kind = EngineMessage::Kind::frame;
    message.record = decoded.decoded;
    message.time = jsonAs<double>(line.value(u"t")).value_or(0);
    message.flag = isInteger ? quint8(flag) : 0;
    return message;
}

}  // namespace

std::optional<EngineMessage> EngineMessage::parse(QByteArrayView line)
{
    // Broken JSON gives an empty object, so it ends as an unknown type.
    const QJsonObject object = QJsonDocument::fromJson(line.toByteArray()).object();
    const QString type = jsonAs<QString>(object.value(u"type")).value_or(QString());
    if (type == u"ready") {
        EngineMessage message;
        message.sandboxed = object.value(u"sandboxed").toBool(false);
        return message;
    }
    if (type == u"frame")
        return frame(object);
    return std::nullopt;
}

QList<QByteArray> EngineLineBuffer::take(QByteArrayView bytes)
{
    partial_ += bytes;
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype end = partial_.indexOf('\n'); end >= 0; end = partial_.indexOf('\n', start)) {
        // The first line feed after an overflow only ends the dropped line, so that tail isn't
        // returned.
        if (!std::exchange(dropping_, false))
            lines.append(partial_.sliced(start, end - start));
        start = end + 1;
    }
    partial_.remove(0, start);
    if (partial_.size() > longestLine) {
        partial_.clear();
        dropping_ = true;
    }
    return lines;
}
