#pragma once

#include <QByteArray>

#include <chrono>

// One entry of the stand-in service's event log: what a client did, as the
// service saw it. Tokens are never logged, only whether one was accepted.
struct ServiceEvent {
    enum class Kind {
        handshake,  // a WebSocket handshake was accepted
        refused,    // a handshake was refused; `code` holds the HTTP status
        hello,      // `data` holds the hello's text
        command,    // `data` holds the command's text
        message,    // any other text message; `data` holds it
        movement,   // `data` holds the data message's bytes
        ping,       // `data` holds the ping's payload
        pong,       // `data` holds the pong's payload
        closed,     // the client closed; `code` holds its close code (1005 when it gave none)
        dropped,    // the connection ended without a close from the client
        request,    // an HTTP request; `data` holds the method and the path
    };

    Kind kind;
    int connection = 0;  // numbered from 1 in the order of arrival
    std::chrono::milliseconds at{0};  // since the service started
    QByteArray data;
    int code = 0;
};
