#include "visualisation/project_file.h"

#include "visualisation/default_project_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace {

const QString WindowSection = QStringLiteral("Window");
const QString ComponentsSection = QStringLiteral("Components");

struct KindNames {
    const char* prefix;
    const char* countKey;
};
constexpr KindNames ValueKind{"dispVAL", "DispVAL_Count"};
constexpr KindNames TextKind{"dispTEXT", "DispTEXT_Count"};
constexpr KindNames BarKind{"dispBAR", "DispBAR_Count"};
constexpr KindNames GaugeKindNames{"dispGAUGE", "DispGAUGE_Count"};

QString SectionName(const KindNames& kind, int index) {
    return QLatin1String(kind.prefix) + QString::number(index);
}

int StoredCount(const IniFile& ini, const KindNames& kind) {
    const int count = ini.ReadInteger(ComponentsSection, QString::fromLatin1(kind.countKey), 0);
    return std::clamp(count, 0, MaxWidgetsPerKind);
}

// One reader for the keys every kind shares.
struct SectionReader {
    const IniFile& ini;
    QString section;
    int Int(const char* key, int def) const {
        return ini.ReadInteger(section, QString::fromLatin1(key), def);
    }
    bool Bool(const char* key, bool def) const {
        return ini.ReadBool(section, QString::fromLatin1(key), def);
    }
    QString Text(const char* key, const QString& def) const {
        return ini.ReadString(section, QString::fromLatin1(key), def);
    }
};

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

ProjectValue ReadValue(const SectionReader& r) {
    ProjectValue w;
    w.Left = r.Int("posLeft", w.Left);
    w.Top = r.Int("posTop", w.Top);
    w.BackColor = r.Int("backColor", w.BackColor);
    w.FontColor = r.Int("fontColor", w.FontColor);
    w.FontSize = std::max(1, r.Int("fontSize", w.FontSize));
    w.RegisterName = r.Text("registerName", w.RegisterName);
    return w;
}

ProjectText ReadText(const SectionReader& r) {
    ProjectText w;
    w.Left = r.Int("posLeft", w.Left);
    w.Top = r.Int("posTop", w.Top);
    w.Text = r.Text("text", w.Text);
    w.BackColor = r.Int("backColor", w.BackColor);
    w.FontColor = r.Int("fontColor", w.FontColor);
    w.FontSize = std::max(1, r.Int("fontSize", w.FontSize));
    w.Transparent = r.Bool("transparent", w.Transparent);
    w.RegisterName = r.Text("registerName", w.RegisterName);
    return w;
}

ProjectBar ReadBar(const SectionReader& r) {
    ProjectBar w;
    w.Left = r.Int("posLeft", w.Left);
    w.Top = r.Int("posTop", w.Top);
    w.Orientation = r.Int("orientation", w.Orientation) == 0 ? 0 : 1;
    w.Width = r.Int("Width", w.Width);
    w.Height = r.Int("Height", w.Height);
    w.Max = std::max(0, r.Int("Max", w.Max));
    w.RegisterName = r.Text("registerName", w.RegisterName);
    return w;
}

ProjectGauge ReadGauge(const SectionReader& r) {
    ProjectGauge w;
    w.Left = r.Int("posLeft", w.Left);
    w.Top = r.Int("posTop", w.Top);
    w.Style = std::clamp(r.Int("Style", w.Style), 0, 4);
    w.Width = r.Int("Width", w.Width);
    w.Height = r.Int("Height", w.Height);
    w.Min = r.Int("Min", w.Min);
    w.Max = r.Int("Max", w.Max);
    if (w.Min > w.Max) std::swap(w.Min, w.Max);
    w.DisplayPercents = r.Bool("DisplayPercents", w.DisplayPercents);
    w.ForeColor = r.Int("foreColor", w.ForeColor);
    w.BackColor = r.Int("backColor", w.BackColor);
    w.RegisterName = r.Text("registerName", w.RegisterName);
    return w;
}

void Write(const SectionWriter& s, const ProjectValue& w) {
    s.Int("posLeft", w.Left);
    s.Int("posTop", w.Top);
    s.Int("backColor", w.BackColor);
    s.Int("fontColor", w.FontColor);
    s.Int("fontSize", w.FontSize);
    s.Text("registerName", w.RegisterName);
}

void Write(const SectionWriter& s, const ProjectText& w) {
    s.Int("posLeft", w.Left);
    s.Int("posTop", w.Top);
    s.Text("text", w.Text);
    s.Int("backColor", w.BackColor);
    s.Int("fontColor", w.FontColor);
    s.Int("fontSize", w.FontSize);
    s.Bool("transparent", w.Transparent);
    s.Text("registerName", w.RegisterName);
}

void Write(const SectionWriter& s, const ProjectBar& w) {
    s.Int("posLeft", w.Left);
    s.Int("posTop", w.Top);
    s.Int("orientation", w.Orientation);
    s.Int("Width", w.Width);
    s.Int("Height", w.Height);
    s.Int("Max", w.Max);
    s.Text("registerName", w.RegisterName);
}

void Write(const SectionWriter& s, const ProjectGauge& w) {
    s.Int("posLeft", w.Left);
    s.Int("posTop", w.Top);
    s.Int("Style", w.Style);
    s.Int("Width", w.Width);
    s.Int("Height", w.Height);
    s.Int("Min", w.Min);
    s.Int("Max", w.Max);
    s.Bool("DisplayPercents", w.DisplayPercents);
    s.Int("foreColor", w.ForeColor);
    s.Int("backColor", w.BackColor);
    s.Text("registerName", w.RegisterName);
}

template <class Widget, class Read>
void ReadKind(const IniFile& ini, const KindNames& kind, Read read,
              std::vector<ProjectWidget>& out) {
    const int count = StoredCount(ini, kind);
    for (int n = 0; n < count; ++n)
        out.emplace_back(read(SectionReader{ini, SectionName(kind, n)}));
}

bool SameFile(const QString& a, const QString& b) {
    const QFileInfo ia(a), ib(b);
    return ia.exists() && ib.exists() && ia.canonicalFilePath() == ib.canonicalFilePath();
}

} // namespace

VisualisationProject ReadProject(const IniFile& ini) {
    VisualisationProject p;
    p.Width = ini.ReadInteger(WindowSection, u"Width", p.Width);
    p.Height = ini.ReadInteger(WindowSection, u"Height", p.Height);
    p.ImageBackground =
        BackgroundFileName(ini.ReadString(WindowSection, u"ImageBackground", p.ImageBackground));
    ReadKind<ProjectValue>(ini, ValueKind, ReadValue, p.Widgets);
    ReadKind<ProjectText>(ini, TextKind, ReadText, p.Widgets);
    ReadKind<ProjectBar>(ini, BarKind, ReadBar, p.Widgets);
    ReadKind<ProjectGauge>(ini, GaugeKindNames, ReadGauge, p.Widgets);
    return p;
}

void WriteProject(IniFile& ini, const VisualisationProject& project) {
    int values = 0, texts = 0, bars = 0, gauges = 0;
    for (const ProjectWidget& widget : project.Widgets) {
        std::visit(
            [&](const auto& w) {
                using W = std::decay_t<decltype(w)>;
                if constexpr (std::is_same_v<W, ProjectValue>)
                    Write({ini, SectionName(ValueKind, values++)}, w);
                else if constexpr (std::is_same_v<W, ProjectText>)
                    Write({ini, SectionName(TextKind, texts++)}, w);
                else if constexpr (std::is_same_v<W, ProjectBar>)
                    Write({ini, SectionName(BarKind, bars++)}, w);
                else
                    Write({ini, SectionName(GaugeKindNames, gauges++)}, w);
            },
            widget);
    }
    const SectionWriter components{ini, ComponentsSection};
    components.Int(ValueKind.countKey, values);
    components.Int(TextKind.countKey, texts);
    components.Int(BarKind.countKey, bars);
    components.Int(GaugeKindNames.countKey, gauges);
    const SectionWriter window{ini, WindowSection};
    window.Int("Width", project.Width);
    window.Int("Height", project.Height);
    window.Text("ImageBackground", project.ImageBackground);
}

QString BackgroundFileName(const QString& stored) {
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
    if (project.fileName() == QLatin1String(DefaultProjectFileName)) {
        // The project's path with the picture's extension ("" when it has none).
        const qsizetype dot = pictureName.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot >= 0 ? pictureName.mid(dot) : QString();
        copy.StoredName = project.completeBaseName() + extension;
    } else {
        copy.StoredName = pictureName;
    }
    copy.Target = project.dir().filePath(copy.StoredName);
    return copy;
}

bool CopyBackground(const QString& from, const QString& to) {
    if (!QFileInfo(from).isFile() || SameFile(from, to)) return false;
    // Through a temporary file beside the target: a failed copy never leaves
    // a half picture, and the old one stays until the new one is whole.
    const QString temp = to + QStringLiteral(".tmp%1").arg(QRandomGenerator::global()->generate(),
                                                           8, 16, QLatin1Char('0'));
    if (!QFile::copy(from, temp)) return false;
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

FileResult LoadProjectFile(const QString& path, VisualisationProject& project) {
    IniFile ini;
    const FileResult read = IniFile::Load(path, ini);
    project = ReadProject(ini);
    return read;
}

FileResult SaveProjectFile(const QString& path, VisualisationProject project,
                           const QString& backgroundPath) {
    const BackgroundCopy copy = BackgroundCopyFor(path, backgroundPath);
    project.ImageBackground = copy.StoredName;
    const FileResult written =
        IniFile::Update(path, [&project](IniFile& ini) { WriteProject(ini, project); });
    if (written.Ok) CopyBackground(backgroundPath, copy.Target);
    return written;
}
