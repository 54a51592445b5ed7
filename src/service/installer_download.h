#pragma once

#include "service/update_state.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

class PartFile;
struct ServiceReply;

// The installer of one release on its way into the Downloads folder. The
// body goes into a part file of its own beside the destination, which takes
// the destination's place only once all of it has arrived: an older
// installer of that name stays until then, and a failed or abandoned
// download leaves nothing. Whatever has the destination's name (a link
// included) is replaced, never written through, so nothing outside the
// Downloads folder is touched.
class InstallerDownload {
public:
    InstallerDownload(UpdateRelease release, const QString& folder);
    ~InstallerDownload();
    InstallerDownload(const InstallerDownload&) = delete;
    InstallerDownload& operator=(const InstallerDownload&) = delete;

    const UpdateRelease& release() const { return release_; }

    // "Kelvo-<version>.AppImage", the name Linux users know a program in one
    // file by, or nothing when the version is not digits and dots, maybe
    // with letters after them: a version text from the service never becomes
    // a path of its own.
    static std::optional<QString> fileName(const QString& version);

    // False when the file can't be made there.
    bool open();
    // False when the piece can't be written; the download is then over.
    bool write(QByteArrayView piece);
    // What the download ends in: downloaded with the file, or failed with
    // the sentence for the user.
    UpdateState finish(const ServiceReply& reply);
    // Nothing is downloaded: the file could not be made.
    UpdateState cannotSave();
    // The program ends: what has arrived goes now, and no more is written.
    void abandon();

private:
    bool putInPlace();
    void discard();

    const UpdateRelease release_;
    const QString folder_;
    QString destination_;
    std::unique_ptr<PartFile> part_;
    QFile partial_;
    qint64 written_ = 0;
    bool writeFailed_ = false;
};
