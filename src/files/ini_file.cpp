// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ini_file.h"

#include "files/text_encoding.h"
#include "numbers/number_parse.h"

namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only spaces and tabs are trimmed, so any other whitespace stays part of a name or value.
QStringView TrimBlanks(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool SameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsQuote(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Both ends must be the same quote character: 'a' and "a" count as quoted, while a value opened
// with ' and closed with " does not, and neither does a lone quote.
bool IsQuoted(QStringView value) {
    return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

// A value as it is read: trimmed, and one pair of enclosing quotes removed.
QString ValueOf(QStringView raw) {
    const QStringView value = TrimBlanks(raw);
    // Blanks outside the quotes go first, then one pair of quotes; a value wrapped in two pairs
    // keeps its inner pair.
    return (IsQuoted(value) ? value.sliced(1, value.size() - 2) : value).toString();
}

// A value as it is written: quoted only when reading would otherwise change
// it (blanks at an end, or enclosing quotes of its own).
QString Stored(const QString& value) {
    const bool edgeBlank = !value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back()));
    // This undoes ValueOf: a value of a blank then cm is stored in double quotes, and a value
    // already in quotes gains one more pair, which reading strips off again.
    return edgeBlank || IsQuoted(value) ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

} // namespace

IniFile::Line IniFile::MakeLine(const QString& text) {
    Line line{text, {}, -1};
    const QStringView trimmed = TrimBlanks(text);
    // A comment line keeps Eq at -1, so no lookup, write or removal ever matches it, even when it
    // holds an equals sign.
    if (trimmed.startsWith(QLatin1Char(';'))) return line;
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    // A line that starts with = or has only blanks before it has no key. Eq is a position in the
    // untrimmed text, so the value always begins at Eq + 1.
    if (eq > 0) {
        const QStringView key = TrimBlanks(QStringView(text).first(eq));
        if (!key.isEmpty()) {
            line.Key = key.toString();
            line.Eq = eq;
        }
    }
    return line;
}

FileResult IniFile::Load(const QString& path, IniFile& ini) {
    QByteArray bytes;
    const FileResult result = ReadWholeFile(path, bytes);
    // ini is set even when the read fails; bytes are then empty, so the caller gets an empty file
    // together with the failure.
    ini = FromBytes(bytes);
    return result;
}

IniFile IniFile::FromBytes(const QByteArray& bytes) {
    return FromText(DecodeFileText(bytes));
}

IniFile IniFile::FromText(const QString& text) {
    IniFile ini;
    // A line ends at CR LF, LF or a lone CR; the first ending decides how
    // the file is written back.
    std::vector<QString> lines;
    qsizetype start = 0;
    bool firstBreakSeen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
        lines.push_back(text.sliced(start, i - start));
        const bool crlf =
            c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        if (!firstBreakSeen) {
            ini.crlf_ = crlf;
            firstBreakSeen = true;
        }
        // A CR followed directly by LF is one break, so the LF is skipped; a lone CR or LF ends a
        // line by itself. For a CR LF b LF c the lines are a, b and c, and crlf_ is true.
        if (crlf) ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.sliced(start)); // a last line without its break
    for (const QString& raw : lines) {
        const QStringView trimmed = TrimBlanks(raw);
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (trimmed.startsWith(QLatin1Char('[')) && close > 0) {
            Section section;
            section.Name = TrimBlanks(trimmed.sliced(1, close - 1)).toString();
            section.HasHeader = true;
            section.Header = raw;
            ini.sections_.push_back(std::move(section));
        } else {
            // Lines before any header go to the headerless section every IniFile starts with, so
            // back() always exists.
            ini.sections_.back().Lines.push_back(MakeLine(raw));
        }
    }
    return ini;
}

QString IniFile::ToText() const {
    const QLatin1String eol(crlf_ ? "\r\n" : "\n");
    QString text;
    for (const Section& section : sections_) {
        // Every line is followed by the file's break, so a last line that had none gains one; the
        // headerless section is written first.
        if (section.HasHeader) text += section.Header + eol;
        for (const Line& line : section.Lines)
            text += line.Text + eol;
    }
    return text;
}

FileResult IniFile::Save(const QString& path) const {
    return WriteFileAtomically(path, ToBytes());
}

FileResult IniFile::Update(const QString& path, const std::function<void(IniFile&)>& write) {
    IniFile ini;
    // The file is read to keep its other keys; a failure there is still a
    // failed write to the user, with the read's reason.
    if (FileResult result = Load(path, ini); !result.Ok) {
        result.Write = true;
        return result;
    }
    write(ini);
    return ini.Save(path);
}

int IniFile::SectionIndex(QStringView name) const {
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].HasHeader && SameName(sections_[i].Name, name)) return static_cast<int>(i);
    return -1;
}

const IniFile::Line* IniFile::FindKey(QStringView section, QStringView key) const {
    const int index = SectionIndex(section);
    if (index < 0) return nullptr;
    for (const Line& line : sections_[static_cast<size_t>(index)].Lines)
        if (line.Eq > 0 && SameName(line.Key, key)) return &line;
    return nullptr;
}

bool IniFile::HasKey(QStringView section, QStringView key) const {
    return FindKey(section, key) != nullptr;
}

QStringList IniFile::SectionNames() const {
    QStringList names;
    for (const Section& section : sections_)
        if (section.HasHeader) names.push_back(section.Name);
    return names;
}

QString IniFile::ReadString(QStringView section, QStringView key, const QString& def) const {
    const Line* line = FindKey(section, key);
    if (!line) return def;
    return ValueOf(QStringView(line->Text).sliced(line->Eq + 1));
}

int32_t IniFile::ReadInteger(QStringView section, QStringView key, int32_t def) const {
    const Line* line = FindKey(section, key);
    if (!line) return def;
    int32_t value = def;
    if (!ParseInt32(QStringView(ValueOf(QStringView(line->Text).sliced(line->Eq + 1))), value))
        return def;
    return value;
}

bool IniFile::ReadBool(QStringView section, QStringView key, bool def) const {
    // Through ReadInteger, 2 and -1 read as true and 0 as false, and text that does not convert
    // gives back the default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::RemoveKey(QStringView section, QStringView key) {
    const int index = SectionIndex(section);
    if (index < 0) return;
    auto& lines = sections_[static_cast<size_t>(index)].Lines;
    // Every line with the key goes, not only the first one that reads and writes use.
    std::erase_if(lines, [&](const Line& line) { return line.Eq > 0 && SameName(line.Key, key); });
}

void IniFile::WriteString(QStringView section, QStringView key, const QString& value) {
    QString oneLine = value;
    // Breaks are replaced before quoting, so a value ending in a break ends in a blank and is then
    // written in double quotes.
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    oneLine = Stored(oneLine);

    int index = SectionIndex(section);
    if (index < 0) {
        Section added;
        added.Name = section.toString();
        added.HasHeader = true;
        // A new section is written as [name] with the name as given, at the end of the file.
        added.Header = QLatin1Char('[') + added.Name + QLatin1Char(']');
        sections_.push_back(std::move(added));
        index = static_cast<int>(sections_.size()) - 1;
    }
    Section* target = &sections_[static_cast<size_t>(index)];
    for (Line& line : target->Lines) {
        if (line.Eq > 0 && SameName(line.Key, key)) {
            // Everything up to and including = is kept, so the key's own spelling stays: Name =
            // old becomes Name =new, which reads the same.
            line.Text = line.Text.first(line.Eq + 1) + oneLine;
            return;
        }
    }
    // After the section's last non-blank line, so blank lines between sections stay between them.
    auto at = target->Lines.end();
    // For the lines a=1, blank, blank the new key goes in at position 1, before the blanks; a
    // section with no lines gets it as its first line.
    while (at != target->Lines.begin() && TrimBlanks((at - 1)->Text).isEmpty())
        --at;
    target->Lines.insert(at, MakeLine(key.toString() + QLatin1Char('=') + oneLine));
}

void IniFile::WriteInteger(QStringView section, QStringView key, int32_t value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(QStringView section, QStringView key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
