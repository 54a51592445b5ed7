/*
 * Checks where the word timing and signing sidecars are stored, what the signing file holds byte
 * for byte, and how a save path is settled before a file is replaced. The signing tests share a
 * fixture that makes a small clip with fixed content and a fixed modification time, because the
 * sidecar's name is derived from both. The sidecars lie under Folders::appData(), not in the
 * clip's temporary folder, so removing that folder doesn't remove them.
 */
#include "captions/sidecar_files.h"

#include "platform/folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using CaptionFile::SigningSpan;

// A failed ASSERT here ends only this helper, and the calling test goes on. Opening with WriteOnly
// empties an existing file, and the file is closed on return, so a later setModified() isn't
// undone by a late write.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Sets the modification time to `seconds` + `nanoseconds` after 1970.
void setModified(const QString& path, time_t seconds, long nanoseconds)
{
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
    // modification time.
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

class SigningSidecar : public testing::Test {
protected:
    void SetUp() override
    {
        video = folder.filePath(QStringLiteral("clip.mp4"));
        writeFile(video, "abc");
        setModified(video, 1, 500'000'000);
    }

    QTemporaryDir folder;
    QString video;
};

TEST(WordTimingURL, NamesTheFileByTheTextsDigest)
{
    const QString path = CaptionFile::wordTimingURL(QStringLiteral("abc"));
    // SHA-256 of "abc" begins ba7816bf8f01cfea414140de5dae2223.
    EXPECT_EQ(path, Folders::appData() + QStringLiteral("/Word timing/ba7816bf8f01cfea414140de5dae2223.json"));
    EXPECT_TRUE(QFileInfo(path).dir().exists());
    // A leading byte order mark counts as part of the text, so it must change the digest.
    EXPECT_NE(CaptionFile::wordTimingURL(QStringLiteral("\uFEFFabc")), path);
}

TEST_F(SigningSidecar, IsKeyedByNameSizeAndModificationTime)
{
    // The key joins name, size in bytes and modification time in seconds: "abc" is 3 bytes, and 1
    // s + 500,000,000 ns is 1.5. The first 12 bytes of its digest give 24 hex digits.
    const QByteArray digest = QCryptographicHash::hash("clip.mp4|3|1.5", QCryptographicHash::Sha256);
    EXPECT_EQ(CaptionFile::signingURL(video),
              Folders::appData() + QStringLiteral("/Signing/") + QString::fromLatin1(digest.first(12).toHex())
                  + QStringLiteral(".json"));

    // Another video of the same name, size and time shares the sidecar.
    QDir(folder.path()).mkdir(QStringLiteral("copy"));
    const QString twin = folder.filePath(QStringLiteral("copy/clip.mp4"));
    writeFile(twin, "xyz");
    setModified(twin, 1, 500'000'000);
    EXPECT_EQ(CaptionFile::signingURL(twin), CaptionFile::signingURL(video));
    // One nanosecond more must give another name, which a time rounded to milliseconds would miss.
    setModified(twin, 1, 500'000'001);
    EXPECT_NE(CaptionFile::signingURL(twin), CaptionFile::signingURL(video));

    EXPECT_EQ(CaptionFile::signingURL(folder.filePath(QStringLiteral("missing.mp4"))), std::nullopt);
}

TEST_F(SigningSidecar, WholeSecondsAreWrittenWithAPointZero)
{
    // The digest covers the time's exact spelling: "1700000000" without ".0" would name a
    // different file, and sidecars already saved would no longer be found.
    setModified(video, 1'700'000'000, 0);
    const QByteArray digest = QCryptographicHash::hash("clip.mp4|3|1700000000.0", QCryptographicHash::Sha256);
    EXPECT_TRUE(CaptionFile::signingURL(video)->contains(QString::fromLatin1(digest.first(12).toHex())));
}

TEST_F(SigningSidecar, SpansReadBackAsWritten)
{
    // These numbers are exact in binary, so comparing them for equality after the trip through
    // text is sound. The span {3, 3} has no length and is still kept.
    const std::vector<SigningSpan> spans{{0.5, 2.25}, {3, 3}, {10, 71.125}};
    CaptionFile::writeSigning(spans, video);
    EXPECT_EQ(CaptionFile::readSigning(video), spans);
    QFile file(*CaptionFile::signingURL(video));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[[0.5,2.25],[3,3],[10,71.125]]"));
    file.close();

    // Spans that JSON can't hold leave the sidecar as it was.
    CaptionFile::writeSigning({{0, std::numeric_limits<double>::infinity()}}, video);
    EXPECT_EQ(CaptionFile::readSigning(video), spans);

    CaptionFile::writeSigning({}, video);
    EXPECT_TRUE(CaptionFile::readSigning(video).empty());
    // Nothing is written for a video that can't be found.
    CaptionFile::writeSigning(spans, folder.filePath(QStringLiteral("missing.mp4")));
}

TEST_F(SigningSidecar, ReadsOnlyListsOfNumberLists)
{
    struct Case {
        const char* json;
        std::vector<SigningSpan> spans;
    };
    // A list of numbers that isn't a pair, or that ends before it starts, is dropped alone: the
    // first case keeps {1, 2} and {9, 9}. An entry that isn't a list, or holds something other
    // than numbers, empties the whole result, even after a good [1, 2].
    const Case cases[] = {
        {"[[1, 2], [5, 4], [3], [6, 7, 8], [9, 9]]", {{1, 2}, {9, 9}}},
        {"[[1e0, 2.5E1]]", {{1, 25}}},
        {"\"a string\"", {}},
        {"[[1, 2], 3]", {}},
        {"[[1, 2], [\"3\", 4]]", {}},
        {"[[1, 2]", {}},
        {"{}", {}},
    };
    const QString path = *CaptionFile::signingURL(video);
    for (const Case& c : cases) {
        writeFile(path, c.json);
        EXPECT_EQ(CaptionFile::readSigning(video), c.spans) << c.json;
    }
    QFile::remove(path);
    EXPECT_TRUE(CaptionFile::readSigning(video).empty());
}

TEST(ConfirmedSaveURL, TakesADoubledExtensionForOneAndAsksBeforeReplacing)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("Interview.ass"));
    writeFile(existing, "");
    std::vector<CaptionFile::ReplaceQuestion> asked;
    bool replace = false;
    // The prompt captures by reference, so setting `replace` later changes its answer.
    const CaptionFile::ReplacePrompt prompt = [&](const CaptionFile::ReplaceQuestion& question) {
        asked.push_back(question);
        return replace;
    };
    const auto confirmed = [&](const QString& name) {
        return CaptionFile::confirmedSaveURL(folder.filePath(name), prompt);
    };

    EXPECT_EQ(CaptionFile::confirmedSaveURL(std::nullopt, prompt), std::nullopt);
    EXPECT_EQ(confirmed(QStringLiteral("Talk.srt")), folder.filePath(QStringLiteral("Talk.srt")));
    EXPECT_EQ(confirmed(QStringLiteral("Talk")), folder.filePath(QStringLiteral("Talk")));
    EXPECT_EQ(confirmed(QStringLiteral("Talk.srt.ass")), folder.filePath(QStringLiteral("Talk.srt.ass")));
    // Dropping the second extension here would leave a name that is nothing but an extension.
    EXPECT_EQ(confirmed(QStringLiteral(".srt.srt")), folder.filePath(QStringLiteral(".srt.srt")));
    // Extensions are compared without regard to case, and the last one goes, so the first keeps
    // its spelling.
    EXPECT_EQ(confirmed(QStringLiteral("Talk.SRT.srt")), folder.filePath(QStringLiteral("Talk.SRT")));
    EXPECT_TRUE(asked.empty());

    // The doubled extension is dropped before the check for an existing file, so the question is
    // about Interview.ass. Refusing gives no path.
    EXPECT_EQ(confirmed(QStringLiteral("Interview.ass.ass")), std::nullopt);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, QStringLiteral("\u201CInterview.ass\u201D already exists. Replace it?"));
    EXPECT_EQ(asked[0].replaceButton, QStringLiteral("Replace"));
    EXPECT_EQ(asked[0].cancelButton, QStringLiteral("Cancel"));
    replace = true;
    EXPECT_EQ(confirmed(QStringLiteral("Interview.ass.ASS")), existing);
    EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
