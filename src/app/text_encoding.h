#pragma once
// Text of the program's INI files: written as UTF-8; read as UTF-8 when the
// bytes are valid UTF-8, otherwise as Windows-1250, the code page of the Polish
// Windows machines on which older list files were written.

#include <QByteArray>
#include <QString>

// UTF-8 (a leading byte order mark is skipped) or, failing that, Windows-1250.
QString DecodeFileText(const QByteArray& bytes);

// Windows-1250 to Unicode. The five bytes the code page leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98) map to the control characters of the same
// value, as Windows maps them.
QString DecodeWindows1250(const QByteArray& bytes);
