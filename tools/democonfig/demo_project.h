// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The visualisation project `make run` gives a new user: a plant drawn for
// the demo (two tanks, a pump, a heat exchanger and their pipes) with value,
// text, bargraph and gauge widgets bound to the demo registers.

#include "app/demo_configuration.h" // DemoProjectFileName
#include "visualisation/project_file.h"

#include <QImage>
#include <QString>

// The plant picture, the same every time.
QImage DemoPlantPicture();

// The widgets and the window size; ImageBackground is set when writing.
VisualisationProject DemoProject();

// Writes the picture (<project name>.png) and the project at `projectPath`
// (its folder is created).
// Refuses (false, `message` says why) when a project is already there.
// Needs a QGuiApplication (fonts).
bool WriteDemoProject(const QString& projectPath, QString& message);
