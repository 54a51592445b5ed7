#pragma once

#include <QString>

// A file written next to its destination under a hidden name of its own,
// which takes the destination's place only once it is complete, so that a
// failed or stopped write leaves an earlier file of that name untouched.
// Without a call to replaceDestination() the part is removed when this goes.
// A process that is killed can't remove its part: the part holds a lock
// while its process lives, and the next part made in the same folder removes
// the parts nobody holds any more.
class PartFile {
public:
    // Creates the empty part; check error() afterwards.
    explicit PartFile(const QString& destination);
    ~PartFile();

    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const QString& path() const { return path_; }
    // The system's reason when the part couldn't be made; empty otherwise.
    const QString& error() const { return error_; }

    // Moves the part over the destination in one step; a file it replaces
    // hands on its permissions. The system's reason when it can't.
    QString replaceDestination();

private:
    QString destination_;
    QString path_;
    QString error_;
    int lock_ = -1;  // the open part, locked while this lives
    bool placed_ = false;
};
