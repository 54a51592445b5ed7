/*
 * Carries the kind of a failure, its reason and a finished sentence, all set at construction,
 * which goes through the two named functions because the constructor is private.
 */
#pragma once

#include <QString>

#include <exception>
#include <string>

// Why a video can't be played, with the one sentence the user sees.
class VideoFailure : public std::exception {
public:
    enum class Kind { cannotRead, noVideoTrack };

    static VideoFailure cannotRead(const QString& reason) { return {Kind::cannotRead, reason}; }
    static VideoFailure noVideoTrack() { return {Kind::noVideoTrack, {}}; }

    Kind kind() const { return kind_; }
    const QString& reason() const { return reason_; }
    const QString& description() const { return description_; }
    // Points into a member, so the text lasts as long as the exception and nothing is allocated
    // here.
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    VideoFailure(Kind kind, const QString& reason)
        : kind_(kind)
        , reason_(reason)
        , description_(kind == Kind::noVideoTrack
                           ? QStringLiteral("This file has no video in it.")
                           : QStringLiteral("The video can't be read (") + reason + QStringLiteral(")."))
        , utf8_(description_.toStdString())
    {
    }

    // The order matters: members are initialised as declared, and utf8_ is made from description_.
    Kind kind_;
    QString reason_;
    QString description_;
    std::string utf8_;
};
