#include "captions/caption_file.h"
#include "support/legacy_encoded.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

QString srtOf(const QStringList& texts)
{
    QString srt;
    for (qsizetype i = 0; i < texts.size(); ++i)
        srt += QStringLiteral("%1\n00:00:%2,000 --> 00:00:%3,500\n%4\n\n").arg(i + 1).arg(i, 2, 10, QChar(u'0')).arg(i, 2, 10, QChar(u'0')).arg(texts[i]);
    return srt;
}

QStringList textsOf(const CaptionFile::Loaded& loaded)
{
    QStringList texts;
    for (const Captions::ImportedCue& cue : loaded.cues)
        texts << cue.text;
    return texts;
}

// Real sentences in the encodings caption files come in. Short lines of
// Chinese, Japanese and Korean whose bytes happen to form valid UTF-8
// (什么, 谢谢, 叽叽, 多分, 체크) stand among the others: the whole file is
// read in its encoding, never those lines alone as UTF-8, and the families
// whose members share most letters (ISO-8859-2 and Windows-1250, ISO-8859-1
// and -15, the Cyrillic code pages) are all there.
TEST(DecodedText, ReadsRealSentencesInEveryCommonEncoding)
{
    const struct {
        const char* encoding;
        QStringList sentences;
    } cases[] = {
        {"GB18030", {u"你在说什么？谢谢你。"_qs, u"什么"_qs, u"谢谢"_qs, u"我不知道他去哪里了。"_qs}},
        // 叽叽 alone reads as UTF-8 signs of another script (ߴߴ), which no
        // odd letters give away.
        {"GB18030", {u"小鸟叽叽喳喳地叫。"_qs, u"叽叽"_qs}},
        {"BIG5", {u"謝謝你，這是什麼？"_qs, u"我不知道他去哪裡了。"_qs, u"今天天氣很好。"_qs}},
        {"SHIFT_JIS", {u"多分、ありがとうございます。"_qs, u"どこへ行くの？"_qs, u"今日はいい天気ですね。"_qs}},
        {"EUC-JP", {u"今日はいい天気ですね。"_qs, u"多分"_qs, u"どこへ行くの？"_qs}},
        {"EUC-KR", {u"오늘 날씨가 정말 좋네요."_qs, u"체크"_qs, u"어디 가세요?"_qs}},
        {"ISO-8859-2", {u"Příliš žluťoučký kůň úpěl ďábelské ódy."_qs, u"Šťastný nový rok!"_qs}},
        // Letters that Vietnamese reads as well (Dobrư).
        {"ISO-8859-2", {u"Dobrý den, jak se máte?"_qs, u"Ahoj."_qs}},
        {"WINDOWS-1250", {u"Dziękuję"_qs, u"Dziękuję bardzo za pomoc."_qs, u"Zażółć gęślą jaźń."_qs}},
        {"ISO-8859-15", {u"Le cœur a ses raisons."_qs, u"Ça coûte 10 €."_qs, u"Schöne Grüße aus München."_qs}},
        {"WINDOWS-1252", {u"Où est la fenêtre ?"_qs, u"Don´t worry."_qs, u"¿Qué pasó?"_qs}},
        // Symbols on their own, which other encodings of the family or of
        // Chinese read as letters (Š 2020, œ past, 5 盜, 咕BC).
        {"WINDOWS-1252", {u"Subtitles © 2020 BBC Worldwide"_qs, u"Hello there."_qs, u"©BBC 2020"_qs, u"5 µs"_qs, u"½ past"_qs}},
        {"WINDOWS-1252", {u"Guten Tag."_qs, u"Copyright © 2021 Netflix, Inc."_qs}},
        {"WINDOWS-1251", {u"Доброе утро!"_qs, u"Всё хорошо, спасибо."_qs}},
        {"KOI8-R", {u"Съешь же ещё этих мягких французских булок."_qs, u"Всё хорошо."_qs}},
        {"WINDOWS-1253", {u"Καλημέρα, τι κάνεις;"_qs, u"Ευχαριστώ πολύ."_qs}},
        {"WINDOWS-1254", {u"Teşekkür ederim, iyiyim."_qs, u"Günaydın!"_qs}},
        // Icelandic letters in Windows-1252 (Ýþte).
        {"WINDOWS-1254", {u"İşte bu!"_qs, u"Evet."_qs}},
        {"WINDOWS-1255", {u"תודה רבה."_qs, u"שלום, מה שלומך?"_qs}},
        {"WINDOWS-1256", {u"شكرا جزيلا."_qs, u"مرحبا، كيف حالك؟"_qs}},
        {"WINDOWS-1257", {u"Ačiū labai, iki pasimatymo."_qs, u"Paldies, uz redzēšanos."_qs}},
        {"WINDOWS-1258", {u"Xin chào, cảm ơn bạn rất nhiều."_qs, u"Tôi không biết."_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        const QByteArray whole = legacyEncoded(srtOf(c.sentences), c.encoding);
        ASSERT_FALSE(isUtf8(whole));
        EXPECT_EQ(textsOf(CaptionFile::fromData(whole, u"srt")), c.sentences);
        // Each sentence alone, unless its bytes are valid UTF-8: the short
        // files below are those.
        for (const QString& sentence : c.sentences) {
            const QByteArray alone = legacyEncoded(srtOf({sentence}), c.encoding);
            if (!isUtf8(alone)) {
                EXPECT_EQ(textsOf(CaptionFile::fromData(alone, u"srt")), QStringList{sentence});
            }
        }
    }
}

// Short files of Chinese, Japanese or Korean whose every byte happens to
// form valid UTF-8, where the UTF-8 reading is garbled (什么 as ʲô, 多分 as
// ¿ʬ, 체크 as üũ, 聽覺 as ťı), and others of a line or two: read in their
// encoding, and saved back as UTF-8 they read the same.
TEST(DecodedText, ReadsShortChineseJapaneseAndKoreanFilesInTheirEncoding)
{
    const struct {
        const char* encoding;
        QStringList captions;
    } cases[] = {
        {"GB18030", {u"什么"_qs, u"谢谢"_qs}},
        {"GB18030", {u"为什么"_qs}},
        {"GB18030", {u"你好"_qs}},
        {"BIG5", {u"聽覺"_qs}},
        {"BIG5", {u"警覺"_qs, u"謝謝"_qs}},
        {"SHIFT_JIS", {u"多分"_qs}},
        {"SHIFT_JIS", {u"ありがとう"_qs}},
        {"EUC-JP", {u"多分"_qs}},
        {"EUC-JP", {u"友達"_qs, u"多分"_qs}},
        {"EUC-KR", {u"체크"_qs}},
        {"EUC-KR", {u"안녕"_qs, u"체크"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " " + c.captions.join(u' ').toStdString());
        const CaptionFile::Loaded loaded = CaptionFile::fromData(legacyEncoded(srtOf(c.captions), c.encoding), u"srt");
        EXPECT_EQ(textsOf(loaded), c.captions);
        EXPECT_NE(loaded.encoding, std::nullopt);
        const QByteArray saved = srtOf(textsOf(loaded)).toUtf8();
        EXPECT_EQ(textsOf(CaptionFile::fromData(saved, u"srt")), c.captions);
    }
}

// Files that are UTF-8 keep being read so, short ones and those holding
// something odd (a symbol, letters of several languages) among them.
TEST(DecodedText, ReadsUtf8FilesAsUtf8)
{
    const QStringList cases[] = {
        {u"你好"_qs},
        {u"你在说什么？"_qs, u"谢谢"_qs},
        {u"こんにちは"_qs},
        {u"안녕하세요"_qs},
        {u"Привет"_qs},
        {u"лл"_qs},
        {u"Доброе утро!"_qs, u"Всё хорошо."_qs},
        {u"Ελλάδα"_qs},
        {u"Café crème"_qs},
        {u"Zürich – Genève"_qs, u"Grüße, żółć"_qs},
        {u"Tôi không biết, người ơi."_qs},
        {u"😀 Party!"_qs, u"I❤NY"_qs},
        {u"Hello 你好 Привет Γειά"_qs},
        {u"© 2024 BBC"_qs},
        {u"½ off"_qs, u"¼ more"_qs},
        {u"«\u00a0Bonjour\u00a0»"_qs},
        {u"Ærøskøbing"_qs},
        {u"Hawaiʻi"_qs},
        {u"ｶﾀｶﾅ"_qs},
        {u"µm and °C"_qs},
        {u"/ˈhɛloʊ/"_qs, u"ʃʊd"_qs},
        {u"שָׁלוֹם"_qs},
        // Letters of languages whose UTF-8 happens to form characters of
        // Chinese or Korean in their encodings (İşte as 캅힊te, İçin as 陌莽in).
        {u"İşte bu!"_qs, u"İçeri gel."_qs},
        {u"İşte!"_qs},
        {u"İçin"_qs},
        {u"İşçi"_qs},
        {u"İĞNE"_qs},
        {u"İçki ister misin?"_qs},
        {u"İşıq"_qs},
        {u"İсланд"_qs},
        {u"Siġġiewi"_qs},
        {u"Łééh"_qs},
    };
    for (const QStringList& captions : cases) {
        SCOPED_TRACE(captions.join(u' ').toStdString());
        const CaptionFile::Loaded loaded = CaptionFile::fromData(srtOf(captions).toUtf8(), u"srt");
        EXPECT_EQ(textsOf(loaded), captions);
        EXPECT_EQ(loaded.encoding, std::nullopt);
    }
}

// Put together by two tools: lines of UTF-8 and lines of Latin-1 each read in
// their own encoding, where no one encoding reads the whole file as words.
TEST(DecodedText, ReadsLinesOfUtf8AmongLatin1LinesEachInItsOwn)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList texts;
    } cases[] = {
        {"accents", "1\n00:00:01,000 --> 00:00:02,000\nCaf\xc3\xa9 \xc3\xbc" "ber alles\n\n"
                    "2\n00:00:03,000 --> 00:00:04,000\nCaf\xe9 cr\xe8me\n\n",
         {u"Café über alles"_qs, u"Café crème"_qs}},
        {"a header of UTF-8", "1\n00:00:01,000 --> 00:00:02,000\n\xe2\x80\x9cQuoted\xe2\x80\x9d \xe2\x80\x94 said\n\n"
                              "2\n00:00:03,000 --> 00:00:04,000\nNa\xefve fa\xe7" "ade\n\n",
         {u"“Quoted” — said"_qs, u"Naïve façade"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CaptionFile::Loaded loaded = CaptionFile::fromData(c.bytes, u"srt");
        EXPECT_EQ(textsOf(loaded), c.texts);
        EXPECT_NE(loaded.encoding, std::nullopt);
    }
}

}  // namespace
