/*
 * Converts captions to and from JSON, all or nothing in both directions. When reading, absent or
 * null optional fields get defaults, but a wrong type, an unknown position name or a number that
 * is not finite rejects the whole document. A FieldReader gathers type errors, so the functions
 * read their fields first and check once at the end. Writing leaves out optional values that are
 * not set and gives nothing if a number is not finite.
 */
#include "captions/captions.h"

#include "platform/json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Reads the optional fields of one JSON object, remembering whether any of
// them had a wrong type.
class FieldReader {
public:
    explicit FieldReader(QJsonObject object) : object_(std::move(object)) {}

    bool failed() const { return failed_; }
    // For errors found outside field(), such as a nested object that was an object but had bad
    // contents.
    void fail() { failed_ = true; }

    // Nothing for an absent or null field; a field of another type also
    // marks the whole read as failed.
    template <typename T>
    std::optional<T> field(const QString& key)
    {
        const QJsonValue value = object_.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        std::optional<T> typed = jsonAs<T>(value);
        if (!typed)
            failed_ = true;
        return typed;
    }

private:
    const QJsonObject object_;
    // Stays set once a field has failed, so the check has to come after the last field is read.
    bool failed_ = false;
};

std::optional<LineInfo> lineInfoFromJson(const QJsonObject& object)
{
    FieldReader reader(object);
    LineInfo info;
    info.color = reader.field<QString>(QStringLiteral("color"));
    info.assStyle = reader.field<QString>(QStringLiteral("assStyle"));
    info.assTags = reader.field<QString>(QStringLiteral("assTags"));
    info.speaker = reader.field<QString>(QStringLiteral("speaker"));
    if (const std::optional<QJsonObject> fields = reader.field<QJsonObject>(QStringLiteral("assFields"))) {
        QMap<QString, QString> map;
        for (auto it = fields->begin(); it != fields->end(); ++it) {
            // Stricter than the named fields: a null in here is an error too, not an absent value.
            if (!it->isString())
                return std::nullopt;
            map.insert(it.key(), it->toString());
        }
        // An empty object gives an empty map, which differs from no map and is written back as an
        // empty object.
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
    const std::optional<QString> w = reader.field<QString>(QStringLiteral("w"));
    const std::optional<double> t = reader.field<double>(QStringLiteral("t"));
    word.e = reader.field<double>(QStringLiteral("e"));
    word.j = reader.field<bool>(QStringLiteral("j"));
    word.b = reader.field<bool>(QStringLiteral("b"));
    word.n = reader.field<bool>(QStringLiteral("n"));
    if (const std::optional<QJsonObject> a = reader.field<QJsonObject>(QStringLiteral("a"))) {
        word.a = lineInfoFromJson(*a);
        // Without this a damaged "a" would pass for an absent one, and the attributes would be
        // lost silently.
        if (!word.a)
            reader.fail();
    }
    // Only "w" and "t" are required. Unknown keys are ignored.
    if (reader.failed() || !w || !t)
        return std::nullopt;
    word.w = *w;
    word.t = *t;
    return word;
}

QJsonObject lineInfoToJson(const LineInfo& info)
{
    // Values that are not set are left out rather than written as null; lineInfoFromJson() reads
    // both the same way.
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
    // Tests whether the flag is set, not its value: a flag set to false is written as false and
    // reads back as set.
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
    // A document without "words" is valid and has no captions, but one unreadable word rejects all
    // of them.
    if (const std::optional<QJsonArray> words = reader.field<QJsonArray>(QStringLiteral("words"))) {
        captions.words.reserve(std::size_t(words->size()));
        for (const QJsonValue& value : *words) {
            std::optional<Word> word = wordFromJson(value);
            if (!word)
                return std::nullopt;
            captions.words.push_back(std::move(*word));
        }
    }
    // These defaults apply to absent fields. With a wrong type the default is filled in as well,
    // but the reader has noted the failure and the result is dropped at the end.
    captions.offset = reader.field<double>(QStringLiteral("offset")).value_or(1.5);
    captions.sound = reader.field<bool>(QStringLiteral("sound")).value_or(true);
    captions.fixedLines = reader.field<bool>(QStringLiteral("fixedLines")).value_or(false);
    // A readable name wins and "top" is then not looked at. A "position" of the wrong type takes
    // the other branch, yet still fails at the final check.
    if (const std::optional<QString> raw = reader.field<QString>(QStringLiteral("position"))) {
        const std::optional<Position> position = fromRawText(positions, *raw);
        if (!position)
            return std::nullopt;
        captions.position = *position;
    } else {
        // Documents saved before positions had names only said whether captions sat on top.
        captions.position = reader.field<bool>(QStringLiteral("top")).value_or(false) ? Position::top : Position::bottom;
    }
    captions.height = reader.field<double>(QStringLiteral("height"));
    captions.wordTimed = reader.field<bool>(QStringLiteral("wordTimed")).value_or(true);
    captions.showNames = reader.field<bool>(QStringLiteral("showNames")).value_or(true);
    if (reader.failed())
        return std::nullopt;
    return captions;
}

std::optional<Captions> Captions::fromJsonData(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // A valid document whose top level is an array is refused like a syntax error.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

std::optional<QJsonObject> Captions::toJson() const
{
    QJsonArray wordArray;
    for (const Word& word : words)
        wordArray.append(wordToJson(word));
    // The position is written by name alone; the older "top" field is read but not produced.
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
    // JSON has no form for infinity or NaN. Checking the finished object covers the word times,
    // the offset and the height together, and keeps out documents that fromJson() would refuse.
    if (!hasOnlyFiniteNumbers(object))
        return std::nullopt;
    return object;
}

std::optional<QByteArray> Captions::toJsonData() const
{
    // A failure of toJson() is passed on, so the caller gets no bytes instead of a partial
    // document.
    const std::optional<QJsonObject> object = toJson();
    if (!object)
        return std::nullopt;
    return QJsonDocument(*object).toJson(QJsonDocument::Compact);
}
