#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <optional>

namespace vwtest {

// A CUPS server of the test's own: cupsd in a temporary folder with two cups-pdf queues.
// Clients of this process (and the programs it starts) talk to it through CUPS_SERVER; the
// user's default printer goes to an lpoptions file in the same folder. Every job's PDF lands
// in outputDir(). stop() removes the queues and everything else the server made; with
// VW_KEEP_CUPS set the folder stays, to look at its logs and PDFs.
class CupsTestServer {
public:
    static constexpr const char* StickerQueue = "VW_Sticker";
    static constexpr const char* OfficeQueue = "VW_Office";

    enum class State { Stopped, Running, Unavailable, Failed };

    CupsTestServer() = default;
    ~CupsTestServer();
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    // Running, Unavailable (this machine cannot run one: reason says why) or Failed.
    State start();
    void stop();
    State state() const { return state_; }
    QString reason() const { return reason_; }

    QString folder() const { return dir_ ? dir_->path() : QString(); }
    QString outputDir() const;
    QString clientRoot() const;
    // The PDFs the queues have written, by job number.
    std::map<int, QString> outputPdfs() const;
    // Waits until no job is pending or printing and at least `files` PDFs are there.
    bool waitForOutput(int files, int timeoutMs = 30000) const;
    // Jobs the server has taken, of any state.
    int jobCount() const;
    // The last lines of the server's error log, for failure messages.
    QString logTail(int lines = 30) const;
    // The queues as the server keeps them on disk (written as soon as they change).
    QString printersConf() const;
    // The server's access log: one line a request, naming its operation.
    QString accessLog() const;
    // The device URI of the queues: their PDFs land in outputDir().
    QString pdfDeviceUri() const { return QStringLiteral("cups-pdf:/") + instance_; }
    // Runs a CUPS client program against the server; its standard output.
    QByteArray runClient(const QString& program, const QStringList& args, int* exitCode = nullptr) const;
    // One more cups-pdf queue while the server runs; stop() removes it with the others.
    bool addQueue(const QString& name);

private:
    QString prerequisitesMissing() const;
    bool writeConfiguration();
    bool waitForSocket(int timeoutMs);
    void setEnvironment();
    void restoreEnvironment();

    State state_ = State::Stopped;
    QString reason_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> cupsd_;
    QString instance_;
    QString instanceConf_;
    QStringList queues_;
    std::map<QByteArray, std::optional<QByteArray>> savedEnv_;
};

}  // namespace vwtest

// Starts `server` for the test, skips the test where this machine cannot run one, and fails
// it where the server does not come up.
#define VW_START_CUPS_OR_SKIP(server)                                                                        \
    do {                                                                                                     \
        const auto vwCupsState = (server).start();                                                           \
        if (vwCupsState == vwtest::CupsTestServer::State::Unavailable)                                       \
            GTEST_SKIP() << (server).reason().toStdString();                                                 \
        ASSERT_EQ(vwCupsState, vwtest::CupsTestServer::State::Running) << (server).logTail().toStdString();  \
    } while (false)
