// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Visualisation project files (".tvp"): an INI file with the window's size,
// the file name of its background picture and every widget with its
// settings. The picture itself lies beside the project file; saving copies
// it there.
//
// [Window]     Width, Height, ImageBackground
// [Components] DispVAL_Count, DispTEXT_Count, DispBAR_Count, DispGAUGE_Count
// [dispVAL<n>], [dispTEXT<n>], [dispBAR<n>], [dispGAUGE<n>]: one section per
// widget, numbered within its kind from 0. Saving replaces the keys it writes
// and removes nothing, so sections of widgets that are gone stay unread.

#include "files/file_io.h"
#include "files/ini_file.h"
#include "visualisation/tcolor.h"

#include <QString>

#include <algorithm>
#include <array>
#include <utility>
#include <variant>
#include <vector>

// How a kind's sections are named: "<Prefix><n>", with their number in
// [Components] under CountKey.
struct ProjectSectionNames {
    const char* Prefix;
    const char* CountKey;
};

// The stored settings of each widget kind, with the defaults of a missing key.
// Keys(io, section) lists the keys of its section in the order they are
// written; `io` reads or writes each one. Repair() makes right, after reading,
// what its widget cannot take.
struct ProjectValue {
    static constexpr ProjectSectionNames Names{"dispVAL", "DispVAL_Count"};
    int Left = 10;
    int Top = 10;
    TColor BackColor = TColors::White;
    TColor FontColor = TColors::Black;
    int FontSize = 9; // points; the widget is 5 x this wide
    QString RegisterName = QStringLiteral("0");

    static void Keys(auto& io, auto& w) {
        io.Int("posLeft", w.Left);
        io.Int("posTop", w.Top);
        io.Int("backColor", w.BackColor);
        io.Int("fontColor", w.FontColor);
        io.Int("fontSize", w.FontSize);
        io.Text("registerName", w.RegisterName);
    }
    void Repair() { FontSize = std::max(1, FontSize); }
    bool operator==(const ProjectValue&) const = default;
};

struct ProjectText {
    static constexpr ProjectSectionNames Names{"dispTEXT", "DispTEXT_Count"};
    int Left = 10;
    int Top = 10;
    QString Text = QStringLiteral("text");
    TColor BackColor = TColors::White;
    TColor FontColor = TColors::Black;
    int FontSize = 9;
    bool Transparent = false;
    QString RegisterName = QStringLiteral("0"); // kept, never shown

    static void Keys(auto& io, auto& w) {
        io.Int("posLeft", w.Left);
        io.Int("posTop", w.Top);
        io.Text("text", w.Text);
        io.Int("backColor", w.BackColor);
        io.Int("fontColor", w.FontColor);
        io.Int("fontSize", w.FontSize);
        io.Bool("transparent", w.Transparent);
        io.Text("registerName", w.RegisterName);
    }
    void Repair() { FontSize = std::max(1, FontSize); }
    bool operator==(const ProjectText&) const = default;
};

struct ProjectBar {
    static constexpr ProjectSectionNames Names{"dispBAR", "DispBAR_Count"};
    int Left = 10;
    int Top = 10;
    int Orientation = 1; // 0 horizontal, 1 vertical
    int Width = 20;
    int Height = 20;
    int Max = 20; // the minimum is always 0
    QString RegisterName = QStringLiteral("0");

    static void Keys(auto& io, auto& w) {
        io.Int("posLeft", w.Left);
        io.Int("posTop", w.Top);
        io.Int("orientation", w.Orientation);
        io.Int("Width", w.Width);
        io.Int("Height", w.Height);
        io.Int("Max", w.Max);
        io.Text("registerName", w.RegisterName);
    }
    // A side below 1 (a hand-edited file) loads as this, big enough to be
    // found, clicked and deleted.
    static constexpr int MinSide = 10;
    void Repair() {
        Orientation = Orientation == 0 ? 0 : 1;
        Max = std::max(0, Max);
        if (Width < 1) Width = MinSide;
        if (Height < 1) Height = MinSide;
    }
    bool operator==(const ProjectBar&) const = default;
};

struct ProjectGauge {
    static constexpr ProjectSectionNames Names{"dispGAUGE", "DispGAUGE_Count"};
    int Left = 10;
    int Top = 10;
    int Style = 0; // the gauge kind, 0..4
    int Width = 100;
    int Height = 100;
    int Min = 0;
    int Max = 200;
    bool DisplayPercents = true;
    TColor ForeColor = TColors::White;
    TColor BackColor = TColors::Black;
    QString RegisterName = QStringLiteral("0");

    static void Keys(auto& io, auto& w) {
        io.Int("posLeft", w.Left);
        io.Int("posTop", w.Top);
        io.Int("Style", w.Style);
        io.Int("Width", w.Width);
        io.Int("Height", w.Height);
        io.Int("Min", w.Min);
        io.Int("Max", w.Max);
        io.Bool("DisplayPercents", w.DisplayPercents);
        io.Int("foreColor", w.ForeColor);
        io.Int("backColor", w.BackColor);
        io.Text("registerName", w.RegisterName);
    }
    static constexpr int MinSide = 10; // as a bar's
    void Repair() {
        Style = std::clamp(Style, 0, 4);
        if (Min > Max) std::swap(Min, Max);
        if (Width < 1) Width = MinSide;
        if (Height < 1) Height = MinSide;
    }
    bool operator==(const ProjectGauge&) const = default;
};

// Every kind a project holds, in the order of their sections' counts in
// [Components] and of reading.
using ProjectWidget = std::variant<ProjectValue, ProjectText, ProjectBar, ProjectGauge>;

struct VisualisationProject {
    int Width = 1024; // the window's outer size
    int Height = 768;
    QString ImageBackground = QStringLiteral("default.bmp"); // a file name, no folder
    // Saving: in the window's child order. Reading: all value widgets, then
    // the texts, the bars and the gauges, each kind in index order.
    std::vector<ProjectWidget> Widgets;
};

// The widgets a project's [Components] announces, kind by kind in the order
// of ProjectWidget; a count that is negative or no number is 0.
using ProjectWidgetCounts = std::array<int, std::variant_size_v<ProjectWidget>>;
ProjectWidgetCounts StoredWidgetCounts(const IniFile& ini);
qint64 TotalWidgets(const ProjectWidgetCounts& counts);

// The most widgets a project may hold, all kinds together. A full-HD screen
// has room for about a thousand widgets of 45 x 45 pixels; a count beyond
// that is a slip or a damaged file, and creating tens of thousands of
// widgets takes the program down. At this limit a project loads and paints
// in about an eighth of a second of CPU and its widgets take about 3 MB;
// reading and writing a file's sections grows faster than their number
// (bench_visualisation).
inline constexpr int MaxProjectWidgets = 1000;

// The project in `ini`, defaults for what is missing. What the widgets cannot
// take is repaired: a gauge range given upside down is swapped, a negative
// bar maximum becomes 0, a style outside 0..4 the nearer end, a font size
// below 1 becomes 1, a bar's or gauge's side below 1 its kind's MinSide;
// ImageBackground keeps only its file name. Counts above MaxProjectWidgets
// together give no widget at all.
VisualisationProject ReadProject(const IniFile& ini);

// Writes every key of `project` into `ini` in the order the program has
// always written them: the widgets' sections, [Components], then [Window].
void WriteProject(IniFile& ini, const VisualisationProject& project);

// Whether a stored ImageBackground names a picture of the project's own: not
// empty and not "default.bmp", the name a project without a picture has
// always stored (the key's default).
bool NamesOwnPicture(const QString& imageBackground);

// The file name part of a stored ImageBackground ("/" and "\" both separate
// folders), so a project only ever names a file in its own folder.
QString BackgroundFileName(const QString& stored);

// Full path of the background a project at `projectPath` names.
QString BackgroundPathFor(const QString& projectPath, const QString& imageBackground);

// Where saving a project to `projectPath` copies the background at
// `backgroundPath`, and the name stored for it: beside a project named
// exactly "default.tvp" it is "default" with the picture's extension, beside
// any other project the picture's own file name.
struct BackgroundCopy {
    QString Target;
    QString StoredName;
};
BackgroundCopy BackgroundCopyFor(const QString& projectPath, const QString& backgroundPath);

// Copies `from` over `to` through a temporary file. Nothing happens when both
// name the same file. False when it did not copy (no such file, no access).
bool CopyBackground(const QString& from, const QString& to);

// What reading a project file came to.
struct ProjectFileRead {
    bool Ok = true;
    FileResult File; // a file that could not be read
    // Refused for its widget counts (above MaxProjectWidgets together): no
    // widget was read. Counts holds them as the file gives them.
    bool TooManyWidgets = false;
    ProjectWidgetCounts Counts{};
};

// Reads the project at `path`; a missing file reads as an empty project. The
// counts are read first: a project with too many widgets is refused before
// any of them is read, and `project` is left empty.
ProjectFileRead LoadProjectFile(const QString& path, VisualisationProject& project);

// Writes `project` into the file at `path` (keeping its other content; the
// file is replaced whole or not at all), with ImageBackground naming the copy
// of `backgroundPath`, then copies the picture there. A picture that is not
// there is not copied, and the project names it as it is named (its file
// name), never a copy that would not exist. A failed copy is not reported;
// after a failed write nothing is copied.
FileResult SaveProjectFile(const QString& path, VisualisationProject project,
                           const QString& backgroundPath);
