// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One test executable holds the cases of several test files; ctest runs each
// file as a test of its own with --sources=<file>[,<file>...]. Call after
// InitGoogleTest: it takes the option out of argv and narrows the run to the
// cases defined in those files (within any --gtest_filter given as well).
// Returns false, having said why, when the option names no case at all: a
// test entry that runs nothing must fail, not pass.
bool SelectTestsOfSources(int& argc, char** argv);
