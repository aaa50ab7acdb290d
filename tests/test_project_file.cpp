// SPDX-License-Identifier: GPL-3.0-or-later
// Visualisation project files: the format, the defaults and repairs on
// reading, saving over an older project, and where the background goes.
#include "support/qt_printers.h"
#include "visualisation/default_project_path.h"
#include "visualisation/project_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString DataDir = QStringLiteral(TELMARO_TEST_DATA_DIR);

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one; the golden-file comparisons below depend on the reference files being present in
// DataDir.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so pictures and projects can be placed at nested paths such as
// pics/hall.jpg. The ASSERT_TRUE inside this void helper returns only from the helper, so the
// calling test goes on after a failed open.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Uses EXPECT_TRUE because ASSERT cannot be used in a function that returns a value. On a failed
// load the test continues with whatever the load left in p.
VisualisationProject ReadFixture(const QString& name) {
    VisualisationProject p;
    EXPECT_TRUE(LoadProjectFile(DataDir + "/" + name, p).Ok);
    return p;
}

// at() throws on an index past the end, and std::get throws when the widget at i is of another
// kind. Either way a wrong position or kind fails the test rather than reading the wrong fields.
template <class W> const W& WidgetAt(const VisualisationProject& p, size_t i) {
    return std::get<W>(p.Widgets.at(i));
}

// Two value widgets and a gauge saved over a project that held five value
// widgets: the counts say 2 and 1, keys are replaced where they stand, the
// sections dispVAL2..4 stay unread, comments and line ends survive.
TEST(ProjectFile, SavedOverAnOlderProjectMatchesTheGoldenFile) {
    // The fixture is copied into a temporary folder so the save overwrites an existing project
    // while the fixture itself stays untouched.
    QTemporaryDir dir;
    const QString path = dir.filePath("plant.tvp");
    WriteBytes(path, ReadBytes(DataDir + "/project_five_values.tvp"));

    VisualisationProject p;
    p.Width = 1280;
    p.Height = 882;
    ProjectValue first;
    first.Left = 120;
    first.Top = 80;
    first.BackColor = TColors::BtnFaceColour;
    first.FontColor = TColors::Rgb(255, 0, 0);
    first.FontSize = 12;
    first.RegisterName = "Temperatura";
    ProjectGauge gauge;
    gauge.Left = 400;
    gauge.Top = 30;
    gauge.Style = 3;
    gauge.Width = 140;
    gauge.Height = 140;
    gauge.Min = -50;
    gauge.Max = 150;
    gauge.DisplayPercents = false;
    gauge.ForeColor = TColors::System(TColors::HotLight);
    gauge.BackColor = TColors::System(TColors::GradientActiveCaption);
    gauge.RegisterName = "Poziom";
    ProjectValue second;
    // A negative position and a name with leading and trailing spaces are checked after reading
    // back, so both must be written and parsed verbatim, without trimming or clamping.
    second.Left = -5;
    second.RegisterName = " Moc chwilowa ";
    // They are saved as value, gauge, value, but the checks below find both values at 0 and 1 and
    // the gauge at 2. Reading therefore groups widgets by kind, values before gauges, rather than
    // keeping the list's order.
    p.Widgets = {first, gauge, second};

    // The picture path /pics/hall.jpg does not exist here, yet the save succeeds and only
    // "hall.jpg" is stored, as the read-back shows.
    ASSERT_TRUE(SaveProjectFile(path, p, "/pics/hall.jpg").Ok);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(path)),
              QString::fromUtf8(ReadBytes(DataDir + "/project_saved_over.ref")));

    // And it reads back as saved.
    VisualisationProject back;
    ASSERT_TRUE(LoadProjectFile(path, back).Ok);
    EXPECT_EQ(back.Width, 1280);
    EXPECT_EQ(back.ImageBackground, "hall.jpg");
    ASSERT_EQ(back.Widgets.size(), 3u);
    EXPECT_EQ(WidgetAt<ProjectValue>(back, 0).BackColor, TColors::BtnFaceColour);
    EXPECT_EQ(WidgetAt<ProjectValue>(back, 1).RegisterName, " Moc chwilowa ");
    EXPECT_EQ(WidgetAt<ProjectValue>(back, 1).Left, -5);
    EXPECT_EQ(WidgetAt<ProjectGauge>(back, 2).ForeColor, TColors::System(TColors::HotLight));
    EXPECT_EQ(WidgetAt<ProjectGauge>(back, 2).Min, -50);
    EXPECT_FALSE(WidgetAt<ProjectGauge>(back, 2).DisplayPercents);
}

TEST(ProjectFile, MissingFileGivesEveryDefault) {
    QTemporaryDir dir;
    VisualisationProject p;
    // The bar put in beforehand shows that loading replaces the widget list instead of appending
    // to it. A missing file counts as a successful load with 1024 by 768 and "default.bmp".
    p.Widgets.push_back(ProjectBar{});
    ASSERT_TRUE(LoadProjectFile(dir.filePath("none.tvp"), p).Ok);
    EXPECT_EQ(p.Width, 1024);
    EXPECT_EQ(p.Height, 768);
    EXPECT_EQ(p.ImageBackground, "default.bmp");
    EXPECT_TRUE(p.Widgets.empty());
}

// Names in any case, "0x" and "$" numbers, missing keys and sections,
// values the widgets cannot take.
TEST(ProjectFile, HandEditedProjectReadsWithDefaultsAndRepairs) {
    const VisualisationProject p = ReadFixture("project_hand_edited.tvp");
    EXPECT_EQ(p.Width, 640);
    EXPECT_EQ(p.Height, 768);
    EXPECT_EQ(p.ImageBackground, "hall.gif") << "the folder part is dropped";
    // Two values, one text, two bars and three gauges, in that order of kinds. These are indices
    // 0–1, 2, 3–4 and 5–7 below.
    ASSERT_EQ(p.Widgets.size(), 2u + 1u + 2u + 3u);

    const auto& v0 = WidgetAt<ProjectValue>(p, 0);
    EXPECT_EQ(v0.Left, 32);
    EXPECT_EQ(v0.Top, 10);
    EXPECT_EQ(v0.BackColor, 255) << "pure red";
    EXPECT_EQ(v0.FontColor, TColors::System(TColors::WindowText));
    EXPECT_EQ(v0.FontSize, 9) << "an empty value gives the default";
    EXPECT_EQ(v0.RegisterName, "Temperatura");
    const auto& v1 = WidgetAt<ProjectValue>(p, 1);
    EXPECT_EQ(v1.Top, 10);
    // A value widget without a register name loads with "0", the same default the bar without a
    // section gets.
    EXPECT_EQ(v1.RegisterName, "0");

    const auto& t = WidgetAt<ProjectText>(p, 2);
    EXPECT_EQ(t.Text, "Zbiornik wody");
    EXPECT_TRUE(t.Transparent) << "any non-zero integer is true";
    EXPECT_EQ(t.BackColor, TColors::White);

    const auto& bar0 = WidgetAt<ProjectBar>(p, 3);
    EXPECT_EQ(bar0.Orientation, 0);
    EXPECT_EQ(bar0.Max, 0) << "a negative maximum is clamped";
    const auto& bar1 = WidgetAt<ProjectBar>(p, 4); // no section: all defaults
    EXPECT_EQ(bar1.Left, 10);
    EXPECT_EQ(bar1.Top, 10);
    EXPECT_EQ(bar1.Orientation, 1);
    EXPECT_EQ(bar1.Width, 20);
    EXPECT_EQ(bar1.Height, 20);
    EXPECT_EQ(bar1.Max, 20);
    EXPECT_EQ(bar1.RegisterName, "0");

    const auto& g0 = WidgetAt<ProjectGauge>(p, 5);
    EXPECT_EQ(g0.Style, 4);
    EXPECT_EQ(g0.Min, 300) << "an upside-down range is swapped";
    EXPECT_EQ(g0.Max, 500);
    EXPECT_FALSE(g0.DisplayPercents);
    const auto& g1 = WidgetAt<ProjectGauge>(p, 6);
    // With five styles numbered 0 to 4, a larger stored style loads as 4, the highest.
    EXPECT_EQ(g1.Style, 4) << "a style beyond the five kinds";
    EXPECT_EQ(g1.Min, 300);
    EXPECT_EQ(g1.Max, 500);
    const auto& g2 = WidgetAt<ProjectGauge>(p, 7);
    EXPECT_EQ(g2.Style, 0);
    EXPECT_EQ(g2.Width, 100);
    EXPECT_EQ(g2.Max, 200);
    EXPECT_TRUE(g2.DisplayPercents);
    EXPECT_EQ(g2.ForeColor, TColors::White);
    EXPECT_EQ(g2.BackColor, TColors::Black);
}

TEST(ProjectFile, CountsThatAreNoNumberOrNegativeCreateNothing) {
    // Each text is used for both the value and gauge counts. A negative, non-numeric, empty or
    // zero count all give no widgets. ReadProject works on an in-memory IniFile, so no file is
    // involved.
    for (const char* count : {"-3", "many", "", "0"}) {
        const IniFile ini = IniFile::FromText(QString("[Components]\nDispVAL_Count=%1\n"
                                                      "DispGAUGE_Count=%1\n")
                                                  .arg(count));
        EXPECT_TRUE(ReadProject(ini).Widgets.empty()) << count;
    }
}

// The widget counts of [Components] are read before any widget: together
// above MaxProjectWidgets the project is refused whole, with the counts.
struct CountCase {
    // what names the case in failure messages, components holds the [Components] lines, refused is
    // the expected outcome, and counts holds the per-kind numbers the read must report.
    const char* what;
    QByteArray components;
    bool refused;
    ProjectWidgetCounts counts;
};
// Lets gtest print a case by its description instead of dumping the struct's bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.what;
}

class WidgetCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(WidgetCounts, AboveTheLimitTogetherTheProjectIsRefused) {
    const CountCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("plant.tvp");
    // Width=900 and the gauge section are there so the test can see whether anything of the file
    // was taken.
    const QByteArray text =
        "[Window]\nWidth=900\n[Components]\n" + c.components + "[dispGAUGE0]\nStyle=3\n";
    WriteBytes(path, text);
    VisualisationProject p;
    // The bar put in beforehand shows that a refused read still empties the widget list.
    p.Widgets.push_back(ProjectBar{});
    const ProjectFileRead read = LoadProjectFile(path, p);
    // The file itself reads fine in every case. Refusal is reported apart from I/O, through
    // TooManyWidgets and Ok.
    EXPECT_TRUE(read.File.Ok);
    EXPECT_EQ(read.TooManyWidgets, c.refused) << c.what;
    EXPECT_EQ(read.Ok, !c.refused) << c.what;
    EXPECT_EQ(read.Counts, c.counts) << c.what;
    if (c.refused) {
        EXPECT_TRUE(p.Widgets.empty()) << c.what;
        EXPECT_EQ(p.Width, 1024) << "nothing of a refused project is taken";
    } else {
        // An accepted project makes one widget per counted entry even without sections, so "at the
        // limit" yields exactly MaxProjectWidgets widgets.
        EXPECT_EQ(qint64(p.Widgets.size()), TotalWidgets(c.counts)) << c.what;
        EXPECT_EQ(p.Width, 900);
    }
    // Reading never writes.
    EXPECT_EQ(ReadBytes(path), text);
    // Nor does ReadProject make the widgets of a refused project.
    const IniFile ini = IniFile::FromText(QString::fromUtf8(text));
    EXPECT_EQ(ReadProject(ini).Widgets.empty(), c.refused) << c.what;
}

// Four kinds each at a quarter add up exactly to the limit. The static_assert stops the build if
// MaxProjectWidgets is not divisible by four, since the "at the limit" row would then be below it.
constexpr int Quarter = MaxProjectWidgets / 4;
static_assert(Quarter * 4 == MaxProjectWidgets);

// The first row adds up to 2000000000 + 99999999 + 2147483647 + 1000000 = 4247483646, past the int
// range, so the total must not wrap round to a small or negative number. The last row shows
// hexadecimal 0x7FFFFFFF read as 2147483647. Case names come from the index because the
// descriptions contain spaces, which test names cannot hold.
INSTANTIATE_TEST_SUITE_P(
    Table, WidgetCounts,
    ::testing::Values(
        CountCase{"the hostile project",
                  "DispVAL_Count=2000000000\nDispTEXT_Count=99999999\n"
                  "DispBAR_Count=2147483647\nDispGAUGE_Count=1000000\n",
                  true,
                  {2000000000, 99999999, 2147483647, 1000000}},
        CountCase{"one kind far above", "DispTEXT_Count=2000000000\n", true, {0, 2000000000, 0, 0}},
        CountCase{"one above the limit",
                  "DispVAL_Count=" + QByteArray::number(Quarter) +
                      "\nDispTEXT_Count=" + QByteArray::number(Quarter) +
                      "\nDispBAR_Count=" + QByteArray::number(Quarter) +
                      "\nDispGAUGE_Count=" + QByteArray::number(Quarter + 1) + "\n",
                  true,
                  {Quarter, Quarter, Quarter, Quarter + 1}},
        CountCase{"at the limit",
                  "DispVAL_Count=" + QByteArray::number(Quarter) +
                      "\nDispTEXT_Count=" + QByteArray::number(Quarter) +
                      "\nDispBAR_Count=" + QByteArray::number(Quarter) +
                      "\nDispGAUGE_Count=" + QByteArray::number(Quarter) + "\n",
                  false,
                  {Quarter, Quarter, Quarter, Quarter}},
        CountCase{"all of one kind at the limit",
                  "DispGAUGE_Count=" + QByteArray::number(MaxProjectWidgets) + "\n",
                  false,
                  {0, 0, 0, MaxProjectWidgets}},
        CountCase{"a negative count takes nothing from the others",
                  "DispVAL_Count=-2000000000\nDispBAR_Count=" +
                      QByteArray::number(MaxProjectWidgets) + "\n",
                  false,
                  {0, 0, MaxProjectWidgets, 0}},
        CountCase{"hexadecimal counts", "DispVAL_Count=0x7FFFFFFF\n", true, {2147483647, 0, 0, 0}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A bar's or gauge's side below 1 loads as its kind's minimum, so the
// widget can be found and deleted; a side of 1 or more stays.
TEST(ProjectFile, SidesBelowOneLoadAtTheKindsMinimum) {
    // Zero, negative and the most negative int all load as MinSide; the last one checks that no
    // arithmetic on it overflows. Sides of 1 or more are kept even when small.
    const IniFile ini = IniFile::FromText("[Components]\nDispBAR_Count=2\nDispGAUGE_Count=2\n"
                                          "[dispBAR0]\nWidth=0\nHeight=-5\n"
                                          "[dispBAR1]\nWidth=1\nHeight=3\n"
                                          "[dispGAUGE0]\nWidth=-2147483648\nHeight=0\n"
                                          "[dispGAUGE1]\nWidth=2\nHeight=1\n");
    const VisualisationProject p = ReadProject(ini);
    ASSERT_EQ(p.Widgets.size(), 4u);
    EXPECT_EQ(WidgetAt<ProjectBar>(p, 0).Width, ProjectBar::MinSide);
    EXPECT_EQ(WidgetAt<ProjectBar>(p, 0).Height, ProjectBar::MinSide);
    EXPECT_EQ(WidgetAt<ProjectBar>(p, 1).Width, 1);
    EXPECT_EQ(WidgetAt<ProjectBar>(p, 1).Height, 3);
    EXPECT_EQ(WidgetAt<ProjectGauge>(p, 2).Width, ProjectGauge::MinSide);
    EXPECT_EQ(WidgetAt<ProjectGauge>(p, 2).Height, ProjectGauge::MinSide);
    EXPECT_EQ(WidgetAt<ProjectGauge>(p, 3).Width, 2);
    EXPECT_EQ(WidgetAt<ProjectGauge>(p, 3).Height, 1);
    // The minimum is kept at least 5 so a repaired widget stays large enough to be found and
    // deleted.
    EXPECT_GE(ProjectBar::MinSide, 5);
    EXPECT_GE(ProjectGauge::MinSide, 5);
}

// A new project file: the widgets' sections in the window's order, then
// [Components], then [Window], each key in its place.
TEST(ProjectFile, NewFileMatchesTheGoldenFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("new.tvp");
    ProjectValue value;
    value.Left = 12;
    value.Top = 34;
    value.RegisterName = "Temperatura";
    ProjectText text;
    text.Text = "Zbiornik 1";
    text.Transparent = true;
    ProjectBar bar;
    bar.Orientation = 0;
    bar.Width = 150;
    bar.Max = 300;
    ProjectGauge gauge;
    gauge.Style = 4;
    gauge.Min = -10;
    VisualisationProject p;
    p.Width = 1000;
    p.Height = 682;
    // The order is gauge, value, text, bar, default value, so the golden file also checks that
    // each widget's section follows this list's order and that a default-constructed widget is
    // written in full.
    p.Widgets = {gauge, value, text, bar, ProjectValue{}};
    ASSERT_TRUE(SaveProjectFile(path, p, "/pics/hall.png").Ok);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(path)),
              QString::fromUtf8(ReadBytes(DataDir + "/project_new.ref")));
}

TEST(ProjectFile, OwnPictureNames) {
    // Only the exact name "default.bmp", the missing-file default, and the empty name count as no
    // picture of the project's own. The comparison is case-sensitive, so "Default.bmp" is a
    // picture of its own.
    EXPECT_TRUE(NamesOwnPicture("hall.jpg"));
    EXPECT_TRUE(NamesOwnPicture("default.png"));
    EXPECT_TRUE(NamesOwnPicture("Default.bmp")) << "case counts, as in the file name";
    EXPECT_FALSE(NamesOwnPicture("default.bmp")) << "what a project without one names";
    EXPECT_FALSE(NamesOwnPicture(""));
}

TEST(ProjectFile, BackgroundNamesKeepOnlyTheFileName) {
    struct Case {
        const char* stored;
        const char* name;
    };
    // Both "/" and "\" are taken as separators, so only the last component is kept. A trailing
    // separator gives an empty name, and ".." stays as it is.
    const Case cases[] = {
        {"hall.jpg", "hall.jpg"},  {"../hall.jpg", "hall.jpg"},
        {"/etc/passwd", "passwd"}, {"..\\..\\win\\hall.bmp", "hall.bmp"},
        {"pics/sub/", ""},         {"..", ".."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackgroundFileName(c.stored), c.name) << c.stored;
    // The stored name is reduced to its file name before being joined with the project's folder,
    // so "../../etc/x.gif" beside /p/plant.tvp resolves to /p/x.gif.
    EXPECT_EQ(BackgroundPathFor("/p/plant.tvp", "../../etc/x.gif"), "/p/x.gif");
}

TEST(ProjectFile, BackgroundCopyTargets) {
    struct Case {
        const char* project;
        const char* background;
        const char* target;
        const char* stored;
    };
    // Only a project named exactly "default.tvp" renames its copy, and the folder does not matter.
    // Then the copy is "default" plus the picture's last extension: hall.tar.gz gives default.gz
    // and noext gives default. "Default.tvp" and "default.TVP" keep the picture's name, so the
    // match is case-sensitive in both parts.
    const Case cases[] = {
        {"/p/plant.tvp", "/pics/hall.jpg", "/p/hall.jpg", "hall.jpg"},
        {"/v/Visualisation/default.tvp", "/pics/hall.jpg", "/v/Visualisation/default.jpg",
         "default.jpg"},
        {"/v/Visualisation/default.tvp", "/v/Visualisation/default.jpg",
         "/v/Visualisation/default.jpg", "default.jpg"},
        {"/v/Default.tvp", "/pics/hall.jpg", "/v/hall.jpg", "hall.jpg"}, // case counts
        {"/v/default.TVP", "/pics/hall.png", "/v/hall.png", "hall.png"},
        {"/v/default.tvp", "/pics/hall.tar.gz", "/v/default.gz", "default.gz"},
        {"/v/default.tvp", "/pics/noext", "/v/default", "default"},
    };
    for (const Case& c : cases) {
        const BackgroundCopy copy = BackgroundCopyFor(c.project, c.background);
        EXPECT_EQ(copy.Target, c.target) << c.project << " " << c.background;
        EXPECT_EQ(copy.StoredName, c.stored) << c.project << " " << c.background;
    }
}

TEST(ProjectFile, SaveCopiesTheBackgroundBesideTheProject) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("pics/hall.jpg");
    WriteBytes(picture, "JPEG bytes");

    // The project's folder p does not exist yet; the save creates it and puts the copy beside the
    // project.
    ASSERT_TRUE(SaveProjectFile(dir.filePath("p/plant.tvp"), {}, picture).Ok);
    EXPECT_EQ(ReadBytes(dir.filePath("p/hall.jpg")), "JPEG bytes");

    // The default project: the copy is named after it, and a later picture replaces it.
    const QString def = dir.filePath("Visualisation/default.tvp");
    ASSERT_TRUE(SaveProjectFile(def, {}, picture).Ok);
    EXPECT_EQ(ReadBytes(dir.filePath("Visualisation/default.jpg")), "JPEG bytes");
    WriteBytes(picture, "newer JPEG");
    ASSERT_TRUE(SaveProjectFile(def, {}, picture).Ok);
    EXPECT_EQ(ReadBytes(dir.filePath("Visualisation/default.jpg")), "newer JPEG");

    // A background that already is the copy: the file stays as it is.
    ASSERT_TRUE(SaveProjectFile(def, {}, dir.filePath("Visualisation/default.jpg")).Ok);
    EXPECT_EQ(ReadBytes(dir.filePath("Visualisation/default.jpg")), "newer JPEG");
    // Only default.tvp and default.jpg remain, so saving with the copy itself as the picture
    // neither duplicates it nor leaves other files.
    EXPECT_EQ(QDir(dir.filePath("Visualisation")).entryList(QDir::Files).size(), 2)
        << "no temporary file left behind";

    // A picture that is gone: the project is still saved, naming it.
    ASSERT_TRUE(SaveProjectFile(dir.filePath("q/plant.tvp"), {}, dir.filePath("gone.bmp")).Ok);
    VisualisationProject back;
    ASSERT_TRUE(LoadProjectFile(dir.filePath("q/plant.tvp"), back).Ok);
    EXPECT_EQ(back.ImageBackground, "gone.bmp");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("q/gone.bmp")));
}

// The default project names its copy of the picture ("default" and the
// picture's extension) only when there was a picture to copy; one that is not
// there keeps its own name, never the name of a copy that was not made.
TEST(ProjectFile, DefaultProjectNamesAPictureThatIsNotThereByItsOwnName) {
    QTemporaryDir dir;
    const QString def = dir.filePath("Visualisation/default.tvp");
    // An older default.png already sits where the copy would go. The first save, made while
    // hall.png does not exist yet, must leave it alone and store "hall.png".
    WriteBytes(dir.filePath("Visualisation/default.png"), "an older picture");
    ASSERT_TRUE(SaveProjectFile(def, {}, dir.filePath("plant/hall.png")).Ok);
    VisualisationProject back;
    ASSERT_TRUE(LoadProjectFile(def, back).Ok);
    EXPECT_EQ(back.ImageBackground, "hall.png");
    EXPECT_EQ(ReadBytes(dir.filePath("Visualisation/default.png")), "an older picture");

    WriteBytes(dir.filePath("plant/hall.png"), "PNG");
    // Once the picture exists, the save overwrites the older default.png with it and stores the
    // copy's name.
    ASSERT_TRUE(SaveProjectFile(def, {}, dir.filePath("plant/hall.png")).Ok);
    ASSERT_TRUE(LoadProjectFile(def, back).Ok);
    EXPECT_EQ(back.ImageBackground, "default.png");
    EXPECT_EQ(ReadBytes(dir.filePath("Visualisation/default.png")), "PNG");
}

TEST(ProjectFile, MissingFolderIsCreated) {
    QTemporaryDir dir;
    const QString path = dir.filePath("exe/Visualisation/default.tvp");
    // An empty picture path still gives a successful save, creating every missing folder down to
    // the project.
    ASSERT_TRUE(SaveProjectFile(path, {}, QString()).Ok);
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST(ProjectFile, FailedSaveKeepsTheOldFileAndCopiesNothing) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("hall.jpg");
    WriteBytes(picture, "JPEG");
    // A project path under a plain file cannot be written.
    WriteBytes(dir.filePath("blocker"), "x");
    // The project's parent is a plain file, so its folder cannot be made. The result must fail,
    // have Write set and carry a non-empty message.
    const FileResult r = SaveProjectFile(dir.filePath("blocker/plant.tvp"), {}, picture);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Write);
    EXPECT_FALSE(r.Message().isEmpty());

    // A folder in the way of the file itself: the old content stays whole.
    const QString path = dir.filePath("p/plant.tvp");
    WriteBytes(path, ReadBytes(DataDir + "/project_five_values.tvp"));
    // Making the old project read-only should make the save fail. Root ignores file permissions,
    // so the checks run only for other users. The picture is not copied either, which shows the
    // copy is made only after the project is written.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    if (::geteuid() != 0) {
        EXPECT_FALSE(SaveProjectFile(path, {}, picture).Ok);
        EXPECT_EQ(ReadBytes(path), ReadBytes(DataDir + "/project_five_values.tvp"));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("p/hall.jpg")));
    }
}

TEST(DefaultProjectPath, BesideAWritableExecutableElseInTheUserDataFolder) {
    QTemporaryDir exe;
    // The three strings are the executable's folder, a data folder and a home folder. An existing
    // executable folder gets the project beside it, a missing one falls back to the data folder,
    // and an empty executable folder with a relative data folder falls back to .local/share under
    // the home folder.
    EXPECT_EQ(DefaultProjectPath({exe.path(), "/xdg", "/home/jan"}),
              exe.filePath("Visualisation/default.tvp"));
    EXPECT_EQ(DefaultProjectPath({exe.filePath("missing"), "/xdg", "/home/jan"}),
              "/xdg/telmaro/Visualisation/default.tvp");
    EXPECT_EQ(DefaultProjectPath({"", "relative", "/home/jan"}),
              "/home/jan/.local/share/telmaro/Visualisation/default.tvp");
    // The project goes into a Visualisation folder beside the given file, whatever that file is
    // named.
    EXPECT_EQ(DefaultProjectPathBeside("/x/y/config.ini"), "/x/y/Visualisation/default.tvp");
}

TEST(DefaultProjectPath, AnInstalledCopyKeepsItInTheUserDataFolder) {
    QTemporaryDir prefix;
    // With bin and share/telmaro under one prefix, the executable counts as installed. The project
    // then goes to the data folder even though bin exists and can be written.
    ASSERT_TRUE(QDir(prefix.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(prefix.path()).mkpath("share/telmaro"));
    EXPECT_EQ(DefaultProjectPath({prefix.filePath("bin"), "/xdg", "/home/jan"}),
              "/xdg/telmaro/Visualisation/default.tvp");
}

} // namespace
