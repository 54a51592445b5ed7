#pragma once

#include <QString>

#include <exception>
#include <string>

namespace CaptionExporter {

// Why a captioned video couldn't be made, in one sentence for the user.
class Failure : public std::exception {
public:
    explicit Failure(const QString& message)
        : message_(message)
        , utf8_(message.toStdString())
    {
    }

    static Failure noPicture() { return Failure(QStringLiteral("The video file has no picture.")); }
    static Failure cannotMake() { return Failure(QStringLiteral("This computer can't make the video.")); }
    static Failure frameNotMade() { return Failure(QStringLiteral("A frame couldn't be made.")); }
    static Failure cancelled() { return Failure(QStringLiteral("Saving the video was stopped.")); }
    static Failure overSource()
    {
        return Failure(QStringLiteral("The captioned video can't replace the video it is made from."));
    }
    static Failure notWritten(const QString& reason)
    {
        return Failure(QStringLiteral("The captioned video couldn't be written (") + reason + QStringLiteral(")."));
    }

    const QString& message() const { return message_; }
    // The same sentence, under the name every failure shown to the user has.
    const QString& description() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

}  // namespace CaptionExporter
