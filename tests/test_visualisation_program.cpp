// SPDX-License-Identifier: GPL-3.0-or-later
// The visualisation window within the program: shown by the main window's
// button or at start, mirroring the connection state, keeping its layout
// when the program ends.
#include "app/program_settings.h"
#include "app/ui/main_window.h"
#include "app/ui/telmaro_program.h"
#include "support/fake_serial_driver.h"
#include "support/fake_time_source.h"
#include "support/main_window_controls.h"
#include "support/message_box_recorder.h"
#include "support/modal_answer.h"
#include "support/program_config.h"
#include "support/qt_printers.h"
#include "visualisation/ui/display_val.h"
#include "visualisation/ui/edit_display_bargraph.h"
#include "visualisation/ui/edit_display_gauge.h"
#include "visualisation/ui/edit_display_text.h"
#include "visualisation/ui/edit_display_val.h"
#include "visualisation/ui/visualisation_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder holding config.ini and the visualisation project beside
// it.
class VisualisationInProgram : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Each program's fake serial driver is built on this shared time source.
    FakeTimeSource clock;

    QString ConfigFile() const { return dir.filePath("config.ini"); }
    // The default project, which the program loads at start and writes at its end, lies in a
    // Visualisation folder next to the configuration file.
    QString DefaultProject() const { return dir.filePath("Visualisation/default.tvp"); }

    // Builds a whole program on this test's configuration path, with the fake driver in place of
    // real serial ports.
    std::unique_ptr<TelmaroProgram> Start() {
        return std::make_unique<TelmaroProgram>(ConfigFile(),
                                                std::make_unique<FakeSerialDriver>(clock));
    }
    void WriteProject(const QString& path, const QByteArray& text) {
        // Parent folders are created first, because the open would fail without them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(VisualisationInProgram, ButtonShowsTheWindow) {
    auto program = Start();
    program->Main().show();
    TFVisualisation& vis = program->Visualisation();
    // Without AutoStartVisualisation set in a configuration, the window stays hidden.
    EXPECT_FALSE(vis.isVisible()) << "not asked for at start";
    QTest::mouseClick(Control<QToolButton>(program->Main(), "Btn_DataVisualisation"),
                      Qt::LeftButton);
    EXPECT_TRUE(vis.isVisible());
    EXPECT_TRUE(program->Main().isVisible()) << "not modal";
}

TEST_F(VisualisationInProgram, ShownAtStartWhenConfigured) {
    ProgramSettings settings;
    settings.AutoConnect = false;
    settings.AutoStartVisualisation = true;
    ASSERT_TRUE(WriteConfig(ConfigFile(), settings).Ok);
    auto program = Start();
    EXPECT_TRUE(Control<QCheckBox>(program->Main(), "Cb_AutoShowVisualisation")->isChecked());
    // The window appears only once the main window is shown, not when the program is built.
    EXPECT_FALSE(program->Visualisation().isVisible());
    program->Main().show();
    EXPECT_TRUE(program->Visualisation().isVisible());
}

TEST_F(VisualisationInProgram, AddingOpensTheProgramsEditors) {
    auto program = Start();
    TFVisualisation& vis = program->Visualisation();
    vis.SpeedBtn_BlockEdit->click(); // unlocked
    struct Case {
        QAction* command;
        QDialog* editor;
    };
    for (const Case& c : {Case{vis.Action_AddDispVal, &program->ValueEditor()},
                          Case{vis.Action_AddDispText, &program->TextEditor()},
                          Case{vis.Action_AddDispBar, &program->BargraphEditor()},
                          Case{vis.Action_AddGauge, &program->GaugeEditor()}}) {
        QWidget* shown = nullptr;
        // ModalAnswer records which dialog opened and rejects it, so trigger returns and no widget
        // is added.
        ModalAnswer answer([&shown](QWidget* modal) {
            shown = modal;
            static_cast<QDialog*>(modal)->reject();
        });
        c.command->trigger();
        // The dialog shown must be the program's own editor for that widget type.
        EXPECT_EQ(shown, c.editor) << c.command->text().toStdString();
    }
}

TEST_F(VisualisationInProgram, StatusMirrorsTheLinkReactions) {
    auto program = Start();
    TFMain& main = program->Main();
    QLineEdit* status = program->Visualisation().Edit_ComStatus;
    // Both the text and the base colour of the window's status field must follow the main status
    // bar.
    main.ShowLinkConnected();
    EXPECT_EQ(status->text(), Control<QLineEdit>(main, "StatusBar_ConnectionStatus")->text());
    EXPECT_EQ(
        status->palette().color(QPalette::Base),
        Control<QLineEdit>(main, "StatusBar_ConnectionStatus")->palette().color(QPalette::Base));
    const QColor connected = status->palette().color(QPalette::Base);
    main.ShowLinkNotFound();
    EXPECT_EQ(status->text(), Control<QLineEdit>(main, "StatusBar_ConnectionStatus")->text());
    // The not-found state shows a colour different from the connected one.
    EXPECT_NE(status->palette().color(QPalette::Base), connected);
}

TEST_F(VisualisationInProgram, LoadsTheDefaultProjectBesideTheConfiguration) {
    // A project with one value display placed at left 33.
    WriteProject(DefaultProject(), "[Components]\nDispVAL_Count=1\n[dispVAL0]\nposLeft=33\n");
    auto program = Start();
    const auto values = program->Visualisation().Image1->findChildren<TDisplayVAL*>();
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0]->x(), 33);
    // A project loaded at start opens with editing locked.
    EXPECT_FALSE(program->Visualisation().EditUnlocked);
}

TEST_F(VisualisationInProgram, ChangesAreSavedWhenTheProgramEnds) {
    // Two value displays in a project outside the default folder.
    WriteProject(dir.filePath("other/plant.tvp"), "[Components]\nDispVAL_Count=2\n");
    {
        auto program = Start();
        program->Main().show();
        program->Visualisation().show();
        // At the program's end the loaded layout is written to the default project, not back to
        // plant.tvp.
        program->Visualisation().LoadProject(dir.filePath("other/plant.tvp"));
        // Leaving the block destroys the program, which is when the save happens.
        program->Main().close(); // the window is still open
    }
    VisualisationProject saved;
    ASSERT_TRUE(LoadProjectFile(DefaultProject(), saved).Ok);
    EXPECT_EQ(saved.Widgets.size(), 2u);

    // Nothing changed: nothing written.
    QFile::remove(DefaultProject());
    {
        auto program = Start();
        program->Main().show();
        program->Main().close();
    }
    // With nothing changed, the removed default project is not written again.
    EXPECT_FALSE(QFileInfo::exists(DefaultProject()));
}

// A default project with more widgets than a screen can show, and the window
// shown at start: the program starts, says why the project was not loaded,
// and leaves the file as it was through its end.
TEST_F(VisualisationInProgram, ProjectWithTooManyWidgetsIsRefusedAndKeptThroughTheEnd) {
    // Counts far beyond what a screen can show, one of them at the int maximum 2147483647.
    const QByteArray hostile = "[Components]\nDispVAL_Count=2000000000\nDispTEXT_Count=99999999\n"
                               "DispBAR_Count=2147483647\nDispGAUGE_Count=1000000\n";
    WriteProject(DefaultProject(), hostile);
    ProgramSettings settings;
    settings.AutoConnect = false;
    settings.AutoStartVisualisation = true;
    ASSERT_TRUE(WriteConfig(ConfigFile(), settings).Ok);
    {
        MessageBoxRecorder boxes;
        auto program = Start();
        program->Main().show();
        TFVisualisation& vis = program->Visualisation();
        EXPECT_TRUE(vis.isVisible());
        // None of the project's widgets was created on the image.
        EXPECT_TRUE(
            vis.Image1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].Text.contains(QDir::toNativeSeparators(DefaultProject())));
        // The box names the file and quotes the line it refused.
        EXPECT_TRUE(boxes.Boxes()[0].Text.contains("DispBAR_Count=2147483647"));
        // A change the program would otherwise save at its end.
        vis.SpeedBtn_BlockEdit->click();
        vis.SetOuterSize(640, 480);
        program->Main().close();
    }
    QFile file(DefaultProject());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is unchanged byte for byte: the program's end does not overwrite a project it
    // refused.
    EXPECT_EQ(file.readAll(), hostile);
}

} // namespace
