// SPDX-License-Identifier: GPL-3.0-or-later
// gtest entry for the headless tests: no application object here, a test
// that needs an event loop makes its own.
#include "support/test_source_selection.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!SelectTestsOfSources(argc, argv))
        return 1;
    return RUN_ALL_TESTS();
}
