#pragma once

#include "service/update_state.h"

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <optional>

struct ServiceReply;

// The installer of one release on its way into the Downloads folder. The
// body goes into a temporary file beside the destination, which takes the
// destination's place only once all of it has arrived: an older installer
// of that name stays until then, and a failed download leaves nothing.
class InstallerDownload {
public:
    InstallerDownload(UpdateRelease release, const QString& folder);

    const UpdateRelease& release() const { return release_; }

    // "Kelvo <version>.dmg", or nothing when the version is not digits and
    // dots, maybe with letters after them: a version text from the service
    // never becomes a path of its own.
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

private:
    void discard();

    const UpdateRelease release_;
    const QString folder_;
    QSaveFile file_;
    bool writeFailed_ = false;
};
