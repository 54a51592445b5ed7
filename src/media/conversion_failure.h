#pragma once

#include <QString>

#include <exception>
#include <string>

// Why no playable copy of a video could be made, in one sentence for the user.
// The transcription and the editor show it as they show the sign engine's
// failures.
class ConversionFailure : public std::exception {
public:
    explicit ConversionFailure(const QString& description)
        : description_(description)
        , utf8_(description.toStdString())
    {
    }

    const QString& description() const { return description_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString description_;
    std::string utf8_;
};
