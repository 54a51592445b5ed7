#pragma once

class QProcess;

// Makes the process, once started, end with this program however the
// program ends (a quit, a crash, a kill): the kernel kills it when the
// thread that started it is gone, also when that happened before the child
// could ask for it. The child also gets the default SIGPIPE back, which this
// program ignores and a child would otherwise inherit.
// Call before start(); the starting thread must live as long as the child
// should.
void endWithThisProgram(QProcess& process);
