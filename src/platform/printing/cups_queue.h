#pragma once

#include <QString>

namespace vw::printing {

// A print queue as CUPS-Add-Modify-Printer sets it up.
struct CupsQueue {
    QString name;       // the queue's name, also the last part of its printer-uri
    QString deviceUri;  // device-uri: where the backend sends the jobs ("socket://host", "cups-pdf:/")
    QString ppdName;    // ppd-name: a driver the server lists (lpinfo -m), copied by the server itself
    QString info;       // printer-info: the description the queue shows
};

// True when the server's scheduler would take the name: 1 to 127 bytes of UTF-8 without
// control characters, blank, DEL, '/', '\', '?', '\'', '"' or '#'.
bool cupsQueueNameAccepted(const QString& name);

// Adds the queue to the CUPS server, or modifies the queue of that name the server already
// has, and leaves it enabled, accepting jobs and not shared. `server` is a socket path or
// host[:port]; empty, the server this process prints on (CUPS_SERVER, client.conf, the local
// one). True once the server has the queue. False, with the server's queues as they were:
// on a name the scheduler would refuse (nothing is sent), a server that cannot be reached,
// a driver the server does not have (asked first), and any refusal of the request (a device
// scheme without a backend, missing rights). Nothing is shown and no password is asked for:
// root on the local socket is known by its peer credentials.
bool addCupsQueue(const QString& server, const CupsQueue& queue);

}  // namespace vw::printing
