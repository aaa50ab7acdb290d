// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/project_file.h"

#include "visualisation/default_project_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

const QString WindowSection = QStringLiteral("Window");
const QString ComponentsSection = QStringLiteral("Components");

// Sections are numbered from 0 within their kind, so the third bar is "dispBAR2".
QString SectionName(const ProjectSectionNames& kind, int index) {
    return QLatin1String(kind.Prefix) + QString::number(index);
}

// A missing or negative count becomes 0, so a kind's reading loop never runs for a negative count.
int StoredCount(const IniFile& ini, const ProjectSectionNames& kind) {
    return std::max(0, ini.ReadInteger(ComponentsSection, QString::fromLatin1(kind.CountKey), 0));
}

// The `io` of a section's Keys() for reading: a missing key keeps the default.
struct SectionReader {
    const IniFile& ini;
    QString section;
    // Each read passes the field's current value as the default, so a widget built with its
    // defaults keeps them for every key its section lacks.
    void Int(const char* key, int& value) const {
        value = ini.ReadInteger(section, QString::fromLatin1(key), value);
    }
    void Bool(const char* key, bool& value) const {
        value = ini.ReadBool(section, QString::fromLatin1(key), value);
    }
    void Text(const char* key, QString& value) const {
        value = ini.ReadString(section, QString::fromLatin1(key), value);
    }
};

// This is the writing half of the same Keys() list, so each key is read back under exactly the
// name it was written with.
struct SectionWriter {
    IniFile& ini;
    QString section;
    void Int(const char* key, int value) const {
        ini.WriteInteger(section, QString::fromLatin1(key), value);
    }
    void Bool(const char* key, bool value) const {
        ini.WriteBool(section, QString::fromLatin1(key), value);
    }
    void Text(const char* key, const QString& value) const {
        ini.WriteString(section, QString::fromLatin1(key), value);
    }
};

// Calls `f.template operator()<Section>()` for every kind of ProjectWidget, in its order.
template <class F> void ForEachKind(F&& f) {
    // Deduces the variant's alternatives from a null ProjectWidget pointer, which is never
    // dereferenced. The comma fold then calls f once per alternative in declaration order.
    [&f]<class... Section>(std::variant<Section...>*) {
        (f.template operator()<Section>(), ...);
    }(static_cast<ProjectWidget*>(nullptr));
}

// Both paths must exist and resolve, through links and "..", to one canonical path. A target that
// does not exist yet is never the same file.
bool SameFile(const QString& a, const QString& b) {
    const QFileInfo ia(a), ib(b);
    return ia.exists() && ib.exists() && ia.canonicalFilePath() == ib.canonicalFilePath();
}

} // namespace

// counts[k] follows ProjectWidget's order: index 0 holds the values and index 3 the gauges.
ProjectWidgetCounts StoredWidgetCounts(const IniFile& ini) {
    ProjectWidgetCounts counts{};
    std::size_t kind = 0;
    ForEachKind([&]<class Section>() { counts[kind++] = StoredCount(ini, Section::Names); });
    return counts;
}

// Sums in 64 bits because each count is an int taken from the file. Two counts of 2147483647 would
// overflow int but stay exact here.
qint64 TotalWidgets(const ProjectWidgetCounts& counts) {
    qint64 total = 0;
    for (const int count : counts)
        total += count;
    return total;
}

VisualisationProject ReadProject(const IniFile& ini) {
    VisualisationProject p;
    // The window keys are read first and are kept even when the widgets below are refused.
    p.Width = ini.ReadInteger(WindowSection, u"Width", p.Width);
    p.Height = ini.ReadInteger(WindowSection, u"Height", p.Height);
    p.ImageBackground =
        BackgroundFileName(ini.ReadString(WindowSection, u"ImageBackground", p.ImageBackground));
    const ProjectWidgetCounts counts = StoredWidgetCounts(ini);
    // Over the limit the project gets no widgets at all, not the first thousand.
    if (TotalWidgets(counts) > MaxProjectWidgets) return p;
    std::size_t kind = 0;
    ForEachKind([&]<class Section>() {
        const int count = counts[kind++];
        // Widgets are appended kind by kind, so the order read back differs from the child order
        // they were saved in.
        for (int n = 0; n < count; ++n) {
            Section w;
            const SectionReader reader{ini, SectionName(Section::Names, n)};
            Section::Keys(reader, w);
            // Repair runs after every key of the section has been read, so it sees the whole
            // widget. For example, a gauge with Min 50 and Max 10 becomes 10..50.
            w.Repair();
            p.Widgets.emplace_back(std::move(w));
        }
    });
    return p;
}

void WriteProject(IniFile& ini, const VisualisationProject& project) {
    // Each kind numbers its own sections from 0.
    std::array<int, std::variant_size_v<ProjectWidget>> counts{};
    for (const ProjectWidget& widget : project.Widgets) {
        std::visit(
            [&](const auto& w) {
                using Section = std::decay_t<decltype(w)>;
                const SectionWriter writer{ini,
                                           SectionName(Section::Names, counts[widget.index()]++)};
                Section::Keys(writer, w);
            },
            widget);
    }
    const SectionWriter components{ini, ComponentsSection};
    std::size_t kind = 0;
    // The counts are written in ProjectWidget order, the same order StoredWidgetCounts reads them
    // in.
    ForEachKind([&]<class Section>() { components.Int(Section::Names.CountKey, counts[kind++]); });
    const SectionWriter window{ini, WindowSection};
    window.Int("Width", project.Width);
    window.Int("Height", project.Height);
    window.Text("ImageBackground", project.ImageBackground);
}

bool NamesOwnPicture(const QString& imageBackground) {
    // Compares against a default-built project's ImageBackground, so changing that default changes
    // this test too.
    return !imageBackground.isEmpty() && imageBackground != VisualisationProject{}.ImageBackground;
}

QString BackgroundFileName(const QString& stored) {
    // lastIndexOf gives -1 when neither separator occurs, so cut + 1 is 0 and the whole string is
    // kept. "C:\pics\a.bmp" gives "a.bmp".
    const qsizetype cut =
        std::max(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')));
    return stored.mid(cut + 1);
}

QString BackgroundPathFor(const QString& projectPath, const QString& imageBackground) {
    return QFileInfo(projectPath).dir().filePath(BackgroundFileName(imageBackground));
}

BackgroundCopy BackgroundCopyFor(const QString& projectPath, const QString& backgroundPath) {
    const QFileInfo project(projectPath);
    const QString pictureName = BackgroundFileName(backgroundPath);
    BackgroundCopy copy;
    // Only this exact file name, case included, switches to the renamed copy.
    if (project.fileName() == QLatin1String(DefaultProjectFileName)) {
        // The project's path with the picture's extension ("" when it has none).
        const qsizetype dot = pictureName.lastIndexOf(QLatin1Char('.'));
        // The last dot is used, so "a.b.png" gives ".png" and "photo" gives no extension. For
        // "default.tvp" with "x.jpg", the stored name is "default.jpg".
        const QString extension = dot >= 0 ? pictureName.mid(dot) : QString();
        copy.StoredName = project.completeBaseName() + extension;
    } else {
        copy.StoredName = pictureName;
    }
    copy.Target = project.dir().filePath(copy.StoredName);
    return copy;
}

bool CopyBackground(const QString& from, const QString& to) {
    // A copy onto itself is refused before any temporary file is made.
    if (!QFileInfo(from).isFile() || SameFile(from, to)) return false;
    // Through a temporary file beside the target: a failed copy never leaves
    // a half picture, and the old one stays until the new one is whole.
    const QString temp = to + QStringLiteral(".tmp%1").arg(QRandomGenerator::global()->generate(),
                                                           8, 16, QLatin1Char('0'));
    if (!QFile::copy(from, temp)) return false;
    // Uses the C library's rename with names encoded for the file system. On failure the temporary
    // is removed so none is left beside the target.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

ProjectFileRead LoadProjectFile(const QString& path, VisualisationProject& project) {
    ProjectFileRead read;
    IniFile ini;
    read.File = IniFile::Load(path, ini);
    read.Counts = StoredWidgetCounts(ini);
    read.TooManyWidgets = TotalWidgets(read.Counts) > MaxProjectWidgets;
    // Ok needs both a readable file and an acceptable total count.
    read.Ok = read.File.Ok && !read.TooManyWidgets;
    // Testing the limit here, as well as in ReadProject, makes a refused file give a fully default
    // project, without its window settings.
    project = read.TooManyWidgets ? VisualisationProject{} : ReadProject(ini);
    return read;
}

FileResult SaveProjectFile(const QString& path, VisualisationProject project,
                           const QString& backgroundPath) {
    const BackgroundCopy copy = BackgroundCopyFor(path, backgroundPath);
    // The copy's name only for a picture that is there to be copied.
    const bool present = QFileInfo(backgroundPath).isFile();
    // For a missing picture only its file name is stored, so a later load looks for that name
    // beside the project.
    project.ImageBackground = present ? copy.StoredName : BackgroundFileName(backgroundPath);
    const FileResult written =
        IniFile::Update(path, [&project](IniFile& ini) { WriteProject(ini, project); });
    // The picture is copied only after the project was written. The copy's result is dropped, so
    // the returned result speaks for the project file alone.
    if (written.Ok && present) CopyBackground(backgroundPath, copy.Target);
    return written;
}
