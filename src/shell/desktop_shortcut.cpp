#include "desktop_shortcut.h"

#include "platform/core/error.h"
#include "platform/core/file_ops.h"

#include <QDir>
#include <QFile>

namespace vw::shell {

QString ShortcutName() { return QStringLiteral("riduraduzirัizิudada์"); }

namespace {

// One argument of Exec: quoted, with the characters the quoting reserves escaped, then the
// string escapes of the file format applied over that.
QString execArgument(const QString& arg) {
    QString quoted;
    for (QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    return quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
}

QString stringValue(const QString& s) {
    QString out;
    for (QChar c : s) {
        if (c == u'\\') out += QStringLiteral("\\\\");
        else if (c == u'\n') out += QStringLiteral("\\n");
        else if (c == u'\r') out += QStringLiteral("\\r");
        else if (c == u'\t') out += QStringLiteral("\\t");
        else out += c;
    }
    return out;
}

}  // namespace

QString DesktopEntryText(const QString& name, const QString& program, const QStringList& arguments) {
    QStringList exec{execArgument(program)};
    for (const QString& a : arguments) exec << execArgument(a);
    return QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=%1\nExec=%2\nTerminal=false\n")
        .arg(stringValue(name), exec.join(u' '));
}

QString WriteDesktopShortcut(const QString& desktopFolder, const QString& program, const QString& appFolder,
                             const QString& defaultAppFolder) {
    if (!QDir().mkpath(desktopFolder)) raiseRuntime(err::PathFileAccess, desktopFolder);
    QStringList args;
    if (QDir::cleanPath(appFolder) != QDir::cleanPath(defaultAppFolder)) args << QStringLiteral("--folder") << appFolder;
    const QString path = QDir(desktopFolder).filePath(ShortcutName() + QStringLiteral(".desktop"));
    writeFileAtomically(path, DesktopEntryText(ShortcutName(), program, args).toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return path;
}

}  // namespace vw::shell
