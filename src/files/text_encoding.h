// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text of the program's INI files: written as UTF-8; read line by line, each
// line as UTF-8 when its bytes are valid UTF-8, otherwise as Windows-1250, the
// code page of the Polish Windows machines on which older list files were
// written (and which writes its keys into our files in that code page). So one
// stray byte spoils only its own line, never the names on the others.

#include <QByteArray>
#include <QString>

// Each line (ended by LF, CR LF or a lone CR, which are kept) as UTF-8 or, if
// it is not valid UTF-8, as Windows-1250. A leading byte order mark is skipped.
QString DecodeFileText(const QByteArray& bytes);

// Windows-1250 to Unicode. The five bytes the code page leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98) map to the control characters of the same
// value, as Windows maps them.
QString DecodeWindows1250(const QByteArray& bytes);
