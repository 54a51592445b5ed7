#pragma once

#include "media/conversion_failure.h"

#include <QString>

#include <exception>
#include <string>

// Why sign recognition can't start, or why the video can't be made playable
// for it, in one sentence for the user.
class SignEngineFailure : public std::exception {
public:
    explicit SignEngineFailure(const QString& description)
        : description_(description), utf8_(description.toStdString())
    {
    }
    // The transcription shows a failed playable copy like its own failures.
    explicit SignEngineFailure(const ConversionFailure& failure) : SignEngineFailure(failure.description()) {}

    static SignEngineFailure missingEngine()
    {
        return SignEngineFailure(QStringLiteral("Part of the app is missing. Reinstall Kelvo."));
    }

    const QString& description() const { return description_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString description_;
    std::string utf8_;
};
