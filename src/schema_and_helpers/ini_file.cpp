#include "ini_file.h"

#include "code_page_874.h"
#include "platform/core/error.h"
#include "platform/core/file_errors.h"
#include "platform/core/file_ops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Vantrel_Module {

namespace {

// Only the Latin letters have case in the code page.
QString lowered(const QString& s) {
    QString out = s;
    for (QChar& ch : out)
        if (ch >= u'A' && ch <= u'Z') ch = QChar(ch.unicode() + 32);
    return out;
}

// Said in Thai, with the classic numbers: 76 no such folder, 70 no right, 75 any other.
[[noreturn]] void raiseFileError(const QString& path, QFileDevice::FileError error) {
    if (!QFileInfo(path).absoluteDir().exists()) vw::raiseFileError(vw::file_error::PathNotFound, path);
    if (error == QFileDevice::PermissionsError || error == QFileDevice::OpenError)
        vw::raiseFileError(vw::err::PermissionDenied, path);
    vw::raiseFileError(vw::err::PathFileAccess, path);
}

// Creates a missing file empty and clears a read-only mode, as "archive alone" does.
void prepareFile(const QString& path) {
    QFile f(path);
    if (!f.exists()) {
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) raiseFileError(path, f.error());
        f.close();
    }
    const auto perms = f.permissions();
    if (!(perms & QFileDevice::WriteOwner) && !f.setPermissions(perms | QFileDevice::WriteOwner))
        vw::raiseFileError(vw::err::PermissionDenied, path);
}

QString readWhole(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) raiseFileError(path, f.error());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) raiseFileError(path, f.error());
    return vw::cp874::decode(bytes);
}

// Positions are counted from 1; 0 is "not found", as the writer's searches count them.
qsizetype find(const QString& hay, const QString& needle, qsizetype from) {
    const qsizetype at = hay.indexOf(needle, from - 1);
    return at < 0 ? 0 : at + 1;
}

// The writer holds positions as 16-bit signed whole numbers.
qsizetype position(qsizetype p) {
    if (p > 32767) vw::raiseOverflow();
    return p;
}

}  // namespace

QString GetIniValue(const QString& path, const QString& section, const QString& key) {
    prepareFile(path);
    const QString text = readWhole(path);
    const QString header = QLatin1Char('[') + lowered(section) + QLatin1Char(']');
    const QString prefix = lowered(key) + QLatin1Char('=');
    bool inSection = false;
    // A line ends at CR or CR LF, as the file's lines are read.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\r', start);
        if (end < 0) end = text.size();
        const QString line = text.mid(start, end - start);
        start = end + 1;
        if (start < text.size() && text[start] == u'\n') ++start;

        const QString copy = lowered(line);
        const bool bracket = copy.contains(u'[');
        if (bracket) inSection = false;
        if (copy == header) inSection = true;
        if (bracket) continue;
        if (inSection && copy.startsWith(prefix)) return line.mid(prefix.size());
    }
    return QString();
}

void SetIniValue(const QString& path, const QString& section, const QString& key, const QString& value) {
    const QString crlf = QStringLiteral("\r\n");
    const QString headerPattern = crlf + QLatin1Char('[') + lowered(section) + QStringLiteral("]\r");
    const QString keyPattern = QLatin1Char('\n') + lowered(key) + QLatin1Char('=');

    prepareFile(path);
    const QString work = crlf + readWhole(path) + QStringLiteral("[]");
    const QString copy = lowered(work);
    const QString body = work.left(work.size() - 2);  // without the end mark
    const QString keyLine = key + QLatin1Char('=') + value;

    QString next;
    const qsizetype p = position(find(copy, headerPattern, 1));
    if (p == 0) {
        next = body + crlf + crlf + QLatin1Char('[') + section + QLatin1Char(']') + crlf + keyLine;
    } else {
        const qsizetype s = position(p + headerPattern.size());  // the LF that ends the header line
        const qsizetype b = position(find(copy, QStringLiteral("["), s));
        const qsizetype k = position(find(copy, keyPattern, p));
        if (k == 0 || k > b) {
            next = body.left(s) + keyLine + crlf + body.mid(s);
        } else {
            const qsizetype e = position(find(body, QStringLiteral("\r"), k));
            // A last line without a line break is replaced to the end of the file.
            next = body.left(k) + keyLine + (e == 0 ? QString() : body.mid(e - 1));
        }
    }

    next.remove(0, 1);
    const QString three = crlf + crlf + crlf;
    const QString two = crlf + crlf;
    while (next.contains(three)) next.replace(three, two);
    while (!next.isEmpty() && next.back().unicode() <= 13) next.chop(1);
    qsizetype lead = 0;
    while (lead < next.size() && next[lead].unicode() <= 13) ++lead;
    next.remove(0, lead);

    vw::writeFileAtomically(path, vw::cp874::encode(next + crlf));
}

}  // namespace Vantrel_Module
