#include "captions/captions.h"

#include "platform/json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Reads optional fields of one JSON object: absent and null give nothing, a
// value of another type marks the whole read as failed (QJsonValue's own
// accessors would quietly give a default instead).
class FieldReader {
public:
    explicit FieldReader(const QJsonObject& object) : object_(object) {}

    bool failed() const { return failed_; }
    void fail() { failed_ = true; }

    std::optional<QString> string(const QString& key)
    {
        const std::optional<QJsonValue> v = present(key, QJsonValue::String);
        return v ? std::optional(v->toString()) : std::nullopt;
    }
    std::optional<double> number(const QString& key)
    {
        const std::optional<QJsonValue> v = present(key, QJsonValue::Double);
        return v ? std::optional(v->toDouble()) : std::nullopt;
    }
    std::optional<bool> boolean(const QString& key)
    {
        const std::optional<QJsonValue> v = present(key, QJsonValue::Bool);
        return v ? std::optional(v->toBool()) : std::nullopt;
    }
    std::optional<QJsonObject> object(const QString& key)
    {
        const std::optional<QJsonValue> v = present(key, QJsonValue::Object);
        return v ? std::optional(v->toObject()) : std::nullopt;
    }
    std::optional<QJsonArray> array(const QString& key)
    {
        const std::optional<QJsonValue> v = present(key, QJsonValue::Array);
        return v ? std::optional(v->toArray()) : std::nullopt;
    }

private:
    std::optional<QJsonValue> present(const QString& key, QJsonValue::Type type)
    {
        const QJsonValue value = object_.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (value.type() != type) {
            failed_ = true;
            return std::nullopt;
        }
        return value;
    }

    const QJsonObject& object_;
    bool failed_ = false;
};

std::optional<LineInfo> lineInfoFromJson(const QJsonObject& object)
{
    FieldReader reader(object);
    LineInfo info;
    info.color = reader.string(QStringLiteral("color"));
    info.assStyle = reader.string(QStringLiteral("assStyle"));
    info.assTags = reader.string(QStringLiteral("assTags"));
    info.speaker = reader.string(QStringLiteral("speaker"));
    if (const std::optional<QJsonObject> fields = reader.object(QStringLiteral("assFields"))) {
        QMap<QString, QString> map;
        for (auto it = fields->begin(); it != fields->end(); ++it) {
            if (!it->isString())
                return std::nullopt;
            map.insert(it.key(), it->toString());
        }
        info.assFields = map;
    }
    if (reader.failed())
        return std::nullopt;
    return info;
}

std::optional<Word> wordFromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    FieldReader reader(json.toObject());
    Word word;
    const std::optional<QString> w = reader.string(QStringLiteral("w"));
    const std::optional<double> t = reader.number(QStringLiteral("t"));
    word.e = reader.number(QStringLiteral("e"));
    word.j = reader.boolean(QStringLiteral("j"));
    word.b = reader.boolean(QStringLiteral("b"));
    word.n = reader.boolean(QStringLiteral("n"));
    if (const std::optional<QJsonObject> a = reader.object(QStringLiteral("a"))) {
        word.a = lineInfoFromJson(*a);
        if (!word.a)
            reader.fail();
    }
    if (reader.failed() || !w || !t)
        return std::nullopt;
    word.w = *w;
    word.t = *t;
    return word;
}

QJsonObject lineInfoToJson(const LineInfo& info)
{
    QJsonObject object;
    if (info.color)
        object.insert(QStringLiteral("color"), *info.color);
    if (info.assStyle)
        object.insert(QStringLiteral("assStyle"), *info.assStyle);
    if (info.assFields) {
        QJsonObject fields;
        for (auto it = info.assFields->begin(); it != info.assFields->end(); ++it)
            fields.insert(it.key(), it.value());
        object.insert(QStringLiteral("assFields"), fields);
    }
    if (info.assTags)
        object.insert(QStringLiteral("assTags"), *info.assTags);
    if (info.speaker)
        object.insert(QStringLiteral("speaker"), *info.speaker);
    return object;
}

QJsonObject wordToJson(const Word& word)
{
    QJsonObject object{{QStringLiteral("w"), word.w}, {QStringLiteral("t"), word.t}};
    if (word.e)
        object.insert(QStringLiteral("e"), *word.e);
    if (word.j)
        object.insert(QStringLiteral("j"), *word.j);
    if (word.b)
        object.insert(QStringLiteral("b"), *word.b);
    if (word.n)
        object.insert(QStringLiteral("n"), *word.n);
    if (word.a)
        object.insert(QStringLiteral("a"), lineInfoToJson(*word.a));
    return object;
}

}  // namespace

std::optional<Captions> Captions::fromJson(const QJsonValue& json)
{
    // A number beyond a double's range parses as infinity; such a document is as
    // unreadable as one with a wrong type.
    if (!json.isObject() || !hasOnlyFiniteNumbers(json))
        return std::nullopt;
    const QJsonObject object = json.toObject();
    FieldReader reader(object);
    Captions captions;
    if (const std::optional<QJsonArray> words = reader.array(QStringLiteral("words"))) {
        captions.words.reserve(std::size_t(words->size()));
        for (const QJsonValue& value : *words) {
            std::optional<Word> word = wordFromJson(value);
            if (!word)
                return std::nullopt;
            captions.words.push_back(std::move(*word));
        }
    }
    captions.offset = reader.number(QStringLiteral("offset")).value_or(1.5);
    captions.sound = reader.boolean(QStringLiteral("sound")).value_or(true);
    captions.fixedLines = reader.boolean(QStringLiteral("fixedLines")).value_or(false);
    if (const std::optional<QString> raw = reader.string(QStringLiteral("position"))) {
        const std::optional<Position> position = fromRawText(positions, *raw);
        if (!position)
            return std::nullopt;
        captions.position = *position;
    } else {
        // Documents saved before positions had names only said whether captions sat on top.
        captions.position = reader.boolean(QStringLiteral("top")).value_or(false) ? Position::top : Position::bottom;
    }
    captions.height = reader.number(QStringLiteral("height"));
    captions.wordTimed = reader.boolean(QStringLiteral("wordTimed")).value_or(true);
    captions.showNames = reader.boolean(QStringLiteral("showNames")).value_or(true);
    if (reader.failed())
        return std::nullopt;
    return captions;
}

std::optional<Captions> Captions::fromJsonData(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

std::optional<QJsonObject> Captions::toJson() const
{
    QJsonArray wordArray;
    for (const Word& word : words)
        wordArray.append(wordToJson(word));
    QJsonObject object{
        {QStringLiteral("words"), wordArray},
        {QStringLiteral("offset"), offset},
        {QStringLiteral("sound"), sound},
        {QStringLiteral("fixedLines"), fixedLines},
        {QStringLiteral("position"), rawText(positions, position)},
        {QStringLiteral("wordTimed"), wordTimed},
        {QStringLiteral("showNames"), showNames},
    };
    if (height)
        object.insert(QStringLiteral("height"), *height);
    if (!hasOnlyFiniteNumbers(object))
        return std::nullopt;
    return object;
}

std::optional<QByteArray> Captions::toJsonData() const
{
    const std::optional<QJsonObject> object = toJson();
    if (!object)
        return std::nullopt;
    return QJsonDocument(*object).toJson(QJsonDocument::Compact);
}
