#pragma once

#include <QString>

// One key of one section of an INI file, read and written by the application's own rules
// (not the system's profile functions). The file is text in code page 874 with CR LF line
// ends. Failures are raised to the caller as vw::Error.
namespace Vantrel_Module {

// The rest of the first line of the key in the section, or "" when either is missing.
// A missing file is created empty; the file is made writable by its owner.
QString GetIniValue(const QString& path, const QString& section, const QString& key);

// Puts key=value into the section: the key's line replaced, or added as the section's first
// line, or the section added at the end of the file. The whole file is rewritten, through
// a temporary file and a rename. Raises Overflow (6), writing nothing, when a position it
// needs lies beyond character 32,767.
void SetIniValue(const QString& path, const QString& section, const QString& key, const QString& value);

}  // namespace Vantrel_Module
