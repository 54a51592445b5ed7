// Makes the playable copy of a video as the application does, in a process
// of its own that a test can kill:
//   playable_copy_tool <converter> <video>
// prints the copy's path, or the failure on standard error.

#include "media/conversion_failure.h"
#include "media/playable_copy.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    try {
        std::puts(qPrintable(compatibleCopy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[1]))));
        return 0;
    } catch (const ConversionFailure& failure) {
        std::fputs(failure.what(), stderr);
        return 1;
    }
}
