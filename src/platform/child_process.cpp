/*
 * Installs a modifier that runs in the forked child before exec, comparing its parent with the id
 * taken beforehand.
 */
#include "platform/child_process.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

void endWithThisProgram(QProcess& process)
{
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        std::signal(SIGPIPE, SIG_DFL);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
    });
}
