#include "cups_test_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <cups/cups.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vwtest {

namespace {

const QString CupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString CupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// cups-pdf reads the configuration of an instance (device URI cups-pdf:/NAME) from here.
const QString CupsPdfConfigDir = QStringLiteral("/etc/cups");
const QString InstancePrefix = QStringLiteral("vwtest");

QString findTool(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                     QStringLiteral("/usr/bin")});
    return path;
}

bool writeText(const QString& path, const QString& text, mode_t mode) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(text.toUtf8());
    f.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool makeDir(const QString& path, mode_t mode, gid_t group) {
    if (!QDir().mkpath(path)) return false;
    const QByteArray p = QFile::encodeName(path);
    return ::chown(p.constData(), 0, group) == 0 && ::chmod(p.constData(), mode) == 0;
}

// Instance files of earlier runs whose process has gone (a crashed test leaves one behind).
void removeStaleInstanceFiles() {
    static const QRegularExpression name(QStringLiteral("^cups-pdf-%1(\\d+)\\.conf$").arg(InstancePrefix));
    const QDir dir(CupsPdfConfigDir);
    for (const QString& f : dir.entryList({QStringLiteral("cups-pdf-%1*.conf").arg(InstancePrefix)}, QDir::Files)) {
        const auto m = name.match(f);
        if (m.hasMatch() && !QFileInfo::exists(QStringLiteral("/proc/%1").arg(m.captured(1))))
            QFile::remove(dir.filePath(f));
    }
}

}  // namespace

CupsTestServer::~CupsTestServer() { stop(); }

QString CupsTestServer::prerequisitesMissing() const {
    if (::geteuid() != 0)
        return QStringLiteral("cupsd and the cups-pdf backend need root; these tests run as root (as CI does)");
    QStringList missing;
    for (const char* tool : {"cupsd", "lpadmin", "lpstat", "gs"})
        if (findTool(QString::fromLatin1(tool)).isEmpty()) missing << QString::fromLatin1(tool);
    if (!QFileInfo::exists(CupsPdfBackend)) missing << CupsPdfBackend;
    if (!QFileInfo::exists(CupsPdfPpd)) missing << CupsPdfPpd;
    if (!missing.isEmpty())
        return QStringLiteral("missing %1 (Debian packages cups, cups-client, printer-driver-cups-pdf; "
                              "scripts/deps.sh test installs them)")
            .arg(missing.join(QStringLiteral(", ")));
    if (!::getgrnam("lp") || !::getpwnam("lp")) return QStringLiteral("no user or group lp for cupsd");
    if (!QFileInfo(CupsPdfConfigDir).isWritable())
        return QStringLiteral("%1 is not writable for the cups-pdf instance file").arg(CupsPdfConfigDir);
    return {};
}

QString CupsTestServer::outputDir() const { return dir_ ? dir_->filePath(QStringLiteral("pdf")) : QString(); }
QString CupsTestServer::clientRoot() const { return dir_ ? dir_->filePath(QStringLiteral("client")) : QString(); }

bool CupsTestServer::writeConfiguration() {
    const gid_t lp = ::getgrnam("lp")->gr_gid;
    const QString root = dir_->path();
    if (!makeDir(root, 0755, lp)) return false;
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd"})
        if (!makeDir(QDir(root).filePath(QString::fromLatin1(sub)), 0775, lp)) return false;
    for (const char* sub : {"pdf", "cups-pdf-spool", "gstmp", "client", "home"})
        if (!makeDir(QDir(root).filePath(QString::fromLatin1(sub)), 0755, 0)) return false;

    const QString files = QStringLiteral(
                              "ServerRoot %1\n"
                              "RequestRoot %1/spool\n"
                              "TempDir %1/spool/tmp\n"
                              "CacheDir %1/cache\n"
                              "StateDir %1/state\n"
                              "ErrorLog %1/log/error_log\n"
                              "AccessLog %1/log/access_log\n"
                              "PageLog %1/log/page_log\n"
                              "Printcap %1/printcap\n"
                              "User lp\n"
                              "Group lp\n"
                              "SystemGroup root\n"
                              "FileDevice No\n")
                              .arg(root);
    const QString server = QStringLiteral(
                               "Listen %1/cups.sock\n"
                               "LogLevel info\n"
                               "Browsing No\n"
                               "WebInterface No\n"
                               "DefaultAuthType None\n"
                               // printers.conf written at once, so that tests read what it keeps
                               "DirtyCleanInterval 0\n"
                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                               "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n")
                               .arg(root);
    // Output, spool and logs of cups-pdf stay in the folder too.
    const QString cupsPdf = QStringLiteral(
                                "Out %1/pdf\n"
                                "AnonDirName %1/pdf\n"
                                "Spool %1/cups-pdf-spool\n"
                                "Log %1/log\n"
                                "GSTmp %1/gstmp\n")
                                .arg(root);
    instance_ = InstancePrefix + QString::number(QCoreApplication::applicationPid());
    instanceConf_ = QDir(CupsPdfConfigDir).filePath(QStringLiteral("cups-pdf-%1.conf").arg(instance_));
    return writeText(dir_->filePath(QStringLiteral("cups-files.conf")), files, 0644) &&
           writeText(dir_->filePath(QStringLiteral("cupsd.conf")), server, 0644) &&
           writeText(instanceConf_, cupsPdf, 0644);
}

void CupsTestServer::setEnvironment() {
    const QByteArray socket = QFile::encodeName(dir_->filePath(QStringLiteral("cups.sock")));
    const std::map<QByteArray, std::optional<QByteArray>> wanted{
        {"CUPS_SERVER", socket},
        // The user's lpoptions: $HOME/.cups/lpoptions, and lpoptions of the client's server root.
        {"CUPS_SERVERROOT", QFile::encodeName(clientRoot())},
        {"HOME", QFile::encodeName(dir_->filePath(QStringLiteral("home")))},
        {"LPDEST", std::nullopt},
        {"PRINTER", std::nullopt},
    };
    for (const auto& [name, value] : wanted) {
        savedEnv_[name] = qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData()))
                                                                      : std::nullopt;
        if (value) qputenv(name.constData(), *value);
        else qunsetenv(name.constData());
    }
    cupsSetServer(socket.constData());
}

void CupsTestServer::restoreEnvironment() {
    for (const auto& [name, value] : savedEnv_) {
        if (value) qputenv(name.constData(), *value);
        else qunsetenv(name.constData());
    }
    savedEnv_.clear();
    cupsSetServer(nullptr);
}

bool CupsTestServer::waitForSocket(int timeoutMs) {
    const QByteArray socket = QFile::encodeName(dir_->filePath(QStringLiteral("cups.sock")));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (cupsd_->state() == QProcess::NotRunning) return false;
        if (QFileInfo::exists(QString::fromLocal8Bit(socket))) {
            if (http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                            1000, nullptr)) {
                httpClose(http);
                return true;
            }
        }
        QThread::msleep(50);
    }
    return false;
}

QByteArray CupsTestServer::runClient(const QString& program, const QStringList& args, int* exitCode) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(findTool(program), args);
    const bool done = p.waitForFinished(30000);
    if (exitCode) *exitCode = done && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

bool CupsTestServer::addQueue(const QString& name) {
    int rc = -1;
    runClient(QStringLiteral("lpadmin"),
              {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), pdfDeviceUri(),
               QStringLiteral("-P"), CupsPdfPpd},
              &rc);
    if (rc == 0) queues_ << name;
    return rc == 0;
}

CupsTestServer::State CupsTestServer::start() {
    if (state_ == State::Running) return state_;
    reason_ = prerequisitesMissing();
    if (!reason_.isEmpty()) return state_ = State::Unavailable;

    auto fail = [this](const QString& why) {
        reason_ = why + QStringLiteral("\n--- cupsd error log ---\n") + logTail();
        stop();
        return state_ = State::Failed;
    };

    removeStaleInstanceFiles();
    dir_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("vw-cups-XXXXXX")));
    if (qEnvironmentVariableIsSet("VW_KEEP_CUPS")) dir_->setAutoRemove(false);
    if (!dir_->isValid() || !writeConfiguration()) return fail(QStringLiteral("cannot write the server's files"));
    setEnvironment();

    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setStandardOutputFile(dir_->filePath(QStringLiteral("log/cupsd.out")));
    cupsd_->setStandardErrorFile(dir_->filePath(QStringLiteral("log/cupsd.out")), QIODevice::Append);
    cupsd_->start(findTool(QStringLiteral("cupsd")),
                  {QStringLiteral("-f"), QStringLiteral("-c"), dir_->filePath(QStringLiteral("cupsd.conf")),
                   QStringLiteral("-s"), dir_->filePath(QStringLiteral("cups-files.conf"))});
    if (!cupsd_->waitForStarted(5000)) return fail(QStringLiteral("cupsd did not start"));
    if (!waitForSocket(10000)) return fail(QStringLiteral("cupsd does not answer on its socket"));
    for (const char* q : {StickerQueue, OfficeQueue})
        if (!addQueue(QString::fromLatin1(q))) return fail(QStringLiteral("lpadmin could not add %1").arg(q));
    state_ = State::Running;
    return state_;
}

void CupsTestServer::stop() {
    if (cupsd_ && cupsd_->state() != QProcess::NotRunning) {
        for (const QString& q : std::as_const(queues_)) runClient(QStringLiteral("lpadmin"), {QStringLiteral("-x"), q});
        cupsd_->terminate();
        if (!cupsd_->waitForFinished(5000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(2000);
        }
    }
    queues_.clear();
    cupsd_.reset();
    if (!instanceConf_.isEmpty()) QFile::remove(instanceConf_);
    instanceConf_.clear();
    if (!savedEnv_.empty()) restoreEnvironment();
    dir_.reset();
    if (state_ == State::Running) state_ = State::Stopped;
}

std::map<int, QString> CupsTestServer::outputPdfs() const {
    static const QRegularExpression job(QStringLiteral("job_(\\d+)\\.pdf$"));
    std::map<int, QString> out;
    const QDir dir(outputDir());
    for (const QString& f : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
        const auto m = job.match(f);
        if (m.hasMatch()) out[m.captured(1).toInt()] = dir.filePath(f);
    }
    return out;
}

bool CupsTestServer::waitForOutput(int files, int timeoutMs) const {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        cups_job_t* jobs = nullptr;
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, jobs);
        if (active == 0 && static_cast<int>(outputPdfs().size()) >= files) return true;
        QThread::msleep(100);
    }
    return false;
}

int CupsTestServer::jobCount() const {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, jobs);
    return n;
}

QString CupsTestServer::printersConf() const {
    if (!dir_) return {};
    QFile f(dir_->filePath(QStringLiteral("printers.conf")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString CupsTestServer::accessLog() const {
    if (!dir_) return {};
    QFile f(dir_->filePath(QStringLiteral("log/access_log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString CupsTestServer::logTail(int lines) const {
    if (!dir_) return {};
    QFile f(dir_->filePath(QStringLiteral("log/error_log")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList all = QString::fromUtf8(f.readAll()).split(u'\n');
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join(u'\n');
}

}  // namespace vwtest
