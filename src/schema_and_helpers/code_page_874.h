#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Code page 874 (Thai Windows), the one-byte code of the texts that passwords and INI
// files were written in. Every one of the 256 codes stands for a character of its own:
// the codes the code page leaves unassigned map into the Private Use Area at U+E000 + code,
// so any byte string converts to text and back unchanged.
namespace vw::cp874 {

// The character of a code.
QChar charOf(quint8 code);
// The code of a character, or -1 when the code page has none for it.
int codeOf(QChar ch);
// Whether the code page leaves the code unassigned.
bool isUnassigned(quint8 code);

QString decode(const QByteArray& bytes);
// A character without a code becomes the substitute, as the system's ANSI conversion does.
QByteArray encode(const QString& text, char substitute = '?');

}  // namespace vw::cp874
