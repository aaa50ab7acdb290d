// SPDX-License-Identifier: GPL-3.0-or-later
// gtest entry for widget tests: one QApplication for the whole run.
#include "support/test_source_selection.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    if (!SelectTestsOfSources(argc, argv))
        return 1;
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
