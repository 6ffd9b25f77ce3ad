#include "cups_queue.h"

#include <QByteArray>
#include <QFile>
#include <cups/cups.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace vw::printing {

namespace {

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;
using Response = std::unique_ptr<ipp_t, IppDelete>;

constexpr int kConnectTimeoutMs = 10000;

// Where to connect: a socket path, [v6 address]:port, host:port, or a host on the IPP port.
struct Endpoint {
    QByteArray host;
    int port = 0;
};

Endpoint endpointOf(const QString& server) {
    if (server.isEmpty()) return {QByteArray(cupsServer()), ippPort()};
    if (server.startsWith(u'/')) return {QFile::encodeName(server), 0};
    const QByteArray text = server.toUtf8();
    auto withPort = [&](qsizetype hostEnd, qsizetype colon) {
        bool ok = false;
        const int port = text.mid(colon + 1).toInt(&ok);
        return Endpoint{text.left(hostEnd), ok ? port : ippPort()};
    };
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        if (close > 0 && text.mid(close + 1).startsWith(':')) {
            Endpoint e = withPort(close, close + 1);
            e.host.remove(0, 1);
            return e;
        }
        return {text.mid(1, close > 0 ? close - 1 : -1), ippPort()};
    }
    if (text.count(':') == 1) return withPort(text.indexOf(':'), text.indexOf(':'));
    return {text, ippPort()};  // a host name, or a bare IPv6 address
}

// CUPS asks the password callback when the server wants a password; its default one reads
// it from the terminal. Here no password is given, so such a server refuses quietly. The
// application sets no callback of its own, so CUPS's default is put back after.
class NoPasswordPrompt {
public:
    NoPasswordPrompt() {
        cupsSetPasswordCB2([](const char*, http_t*, const char*, const char*, void*) -> const char* { return nullptr; },
                           nullptr);
    }
    ~NoPasswordPrompt() { cupsSetPasswordCB2(nullptr, nullptr); }
    NoPasswordPrompt(const NoPasswordPrompt&) = delete;
    NoPasswordPrompt& operator=(const NoPasswordPrompt&) = delete;
};

ipp_t* modifyRequest(const char* printerUri) {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// Sends the request (and frees it); true when the server carried it out.
bool succeeded(http_t* http, ipp_t* request, const char* resource = "/admin/") {
    const Response response(cupsDoRequest(http, request, resource));
    return response && ippGetStatusCode(response.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// True when the server can hand out the driver (CUPS-Get-PPD), as it must to set it up. The
// driver's file that comes with the answer is read to /dev/null.
bool serverHasDriver(http_t* http, const QString& ppdName) {
    if (ppdName.isEmpty()) return false;
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink < 0) return false;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PPD);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "ppd-name", nullptr, ppdName.toUtf8().constData());
    const Response response(cupsDoIORequest(http, request, "/", -1, sink));
    ::close(sink);
    return response && ippGetStatusCode(response.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The description of the queue; none when the server has no such queue.
std::optional<QByteArray> queueInfo(http_t* http, const char* printerUri) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-info");
    const Response response(cupsDoRequest(http, request, "/"));
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) return std::nullopt;
    ipp_attribute_t* info = ippFindAttribute(response.get(), "printer-info", IPP_TAG_TEXT);
    return QByteArray(info ? ippGetString(info, 0, nullptr) : "");
}

}  // namespace

bool cupsQueueNameAccepted(const QString& name) {
    const QByteArray bytes = name.toUtf8();
    if (bytes.isEmpty() || bytes.size() > 127) return false;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 127 || c == '/' || c == '\\' || c == '?' || c == '\'' || c == '"' || c == '#')
            return false;
    }
    return true;
}

bool addCupsQueue(const QString& server, const CupsQueue& queue) {
    if (!cupsQueueNameAccepted(queue.name)) return false;

    const Endpoint endpoint = endpointOf(server);
    NoPasswordPrompt noPrompt;
    Connection http(httpConnect2(endpoint.host.constData(), endpoint.port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 kConnectTimeoutMs, nullptr));
    if (!http) return false;

    char uri[HTTP_MAX_URI];
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                         queue.name.toUtf8().constData()) != HTTP_URI_STATUS_OK)
        return false;

    // The scheduler applies a request's attributes one by one and keeps, on an existing
    // queue, those it applied before a refusal: a driver it cannot copy comes last, after the
    // new device, state and description. So the driver is asked for first, and the
    // description, which comes before the device's check, is put back after a refusal.
    if (!serverHasDriver(http.get(), queue.ppdName)) return false;
    const std::optional<QByteArray> oldInfo = queueInfo(http.get(), uri);

    ipp_t* request = modifyRequest(uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "ppd-name", nullptr, queue.ppdName.toUtf8().constData());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, queue.deviceUri.toUtf8().constData());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, queue.info.toUtf8().constData());
    // A queue the scheduler makes starts stopped and refusing jobs, and shared when the
    // server shares by default; as lpadmin -E does, it is started and opened here.
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-shared", 0);
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    if (succeeded(http.get(), request)) return true;

    if (oldInfo) {  // a new queue that was refused is gone already
        ipp_t* putBack = modifyRequest(uri);
        ippAddString(putBack, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, oldInfo->constData());
        succeeded(http.get(), putBack);
    }
    return false;
}

}  // namespace vw::printing
