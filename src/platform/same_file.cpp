/*
 * Compares the files two paths lead to; with an error_code, equivalent() returns false instead of
 * throwing.
 */
#include "platform/same_file.h"

#include <QFile>

#include <filesystem>

bool sameFile(const QString& first, const QString& second)
{
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(first).toStdString(), QFile::encodeName(second).toStdString(),
                                       error);
}
