// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// INI files as the program has always kept them, worked on in memory: a file
// is read once, changed, and written once.
//
// - Sections and keys are matched without regard to case; the first of two
//   equal sections or keys is the one read and written.
// - A value is the text after the first "=", blanks (space, tab) at both ends
//   removed on reading, then one pair of enclosing quotes (" or '), as the
//   Windows profile reader does. A value is written as it is, except one with
//   a blank at either end or enclosing quotes of its own, which is written in
//   double quotes: what is written is exactly what is read back (a unit of one
//   blank, a name starting with blanks), and the Windows program reads it the same.
// - Writing a key replaces its value in place, or adds "key=value" after the
//   last non-blank line of its section; a new section goes at the end of the
//   file. Nothing is ever removed, and lines the reader does not understand
//   (comments, stray text) are written back as they were.
// - Integers are written in decimal and read through ParseInt32 (so "0x1F" and
//   "$1F" read too); a value that does not convert reads as the default.
//   Booleans are written "1"/"0" and read as true for a non-zero integer.
// - A line ends at CR LF, LF or a lone CR. Files are written as UTF-8 with
//   the line end the file began with (LF for a new file); see text_encoding.h
//   for reading.

#include "files/file_io.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class IniFile {
public:
    // Reads `path` into `ini`; a missing file gives an empty `ini` and no error.
    static FileResult Load(const QString& path, IniFile& ini);
    static IniFile FromBytes(const QByteArray& bytes);
    static IniFile FromText(const QString& text);

    // Writes the whole text to `path` in one go (WriteFileAtomically).
    FileResult Save(const QString& path) const;
    // Loads `path`, lets `write` change it and saves it, so keys that `write`
    // does not touch stay; a file that cannot be read is not written (and the
    // result is a failed write, with the read's reason).
    static FileResult Update(const QString& path, const std::function<void(IniFile&)>& write);
    QByteArray ToBytes() const { return ToText().toUtf8(); }
    QString ToText() const;

    bool HasKey(QStringView section, QStringView key) const;
    QStringList SectionNames() const;

    QString ReadString(QStringView section, QStringView key, const QString& def) const;
    int32_t ReadInteger(QStringView section, QStringView key, int32_t def) const;
    bool ReadBool(QStringView section, QStringView key, bool def) const;

    // Line breaks in `value` are written as blanks: one key, one line.
    // Every other value reads back exactly as written.
    void WriteString(QStringView section, QStringView key, const QString& value);
    void WriteInteger(QStringView section, QStringView key, int32_t value);
    void WriteBool(QStringView section, QStringView key, bool value);
    // Removes every line of `key` in `section`; the section stays.
    void RemoveKey(QStringView section, QStringView key);

private:
    struct Line {
        QString Text;
        QString Key;       // empty unless a key line
        qsizetype Eq = -1; // position of its "="
    };
    struct Section {
        QString Name; // empty for the lines before the first section
        bool HasHeader = false;
        QString Header; // the header line as it was
        std::vector<Line> Lines;
    };

    static Line MakeLine(const QString& text);
    int SectionIndex(QStringView name) const; // -1 when there is none
    const Line* FindKey(QStringView section, QStringView key) const;

    std::vector<Section> sections_{Section{}};
    bool crlf_ = false;
};
