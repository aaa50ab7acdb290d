// SPDX-License-Identifier: GPL-3.0-or-later
// Which file the help button opens, from the files that exist.
#include "app/help_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixed current and executable folders; every expected path below is built from them by hand.
const QString Cwd = "/home/tech/work";
const QString Exe = "/opt/telmaro/bin";
const QString CwdChm = "/home/tech/work/telmaro.chm";
const QString ExeChm = "/opt/telmaro/bin/telmaro.chm";
// The installed manual sits under share in the parent of the executable's folder, and the other
// manual sits in the executable's folder itself, one of each per language.
const QString InstalledPl = "/opt/telmaro/share/telmaro/manual/pl/index.html";
const QString InstalledEn = "/opt/telmaro/share/telmaro/manual/en/index.html";
const QString BesidePl = "/opt/telmaro/bin/manual/pl/index.html";
const QString BesideEn = "/opt/telmaro/bin/manual/en/index.html";

struct HelpCase {
    const char* what;
    Language active;
    std::vector<QString> existing;
    QString opened; // empty: nothing to open
};

class HelpLookup : public ::testing::TestWithParam<HelpCase> {};

// The existence check is answered from the case's set of files, so FindHelpFile sees exactly those
// files as present and opens the first candidate among them. An empty string means none was found.
TEST_P(HelpLookup, FirstExistingInOrder) {
    const HelpCase& c = GetParam();
    const std::set<QString> files(c.existing.begin(), c.existing.end());
    HelpFileInputs inputs{Cwd, Exe, c.active,
                          [&](const QString& path) { return files.count(path) > 0; }};
    EXPECT_EQ(FindHelpFile(inputs), c.opened) << c.what;
}

// The cases fix the order: the help file in the current folder, then the one beside the program,
// then the manual in the active language (installed before beside), then the other language in the
// same order.
INSTANTIATE_TEST_SUITE_P(
    Files, HelpLookup,
    ::testing::Values(HelpCase{"chm of the current folder wins",
                               Language::Polish,
                               {CwdChm, ExeChm, InstalledPl, BesidePl},
                               CwdChm},
                      HelpCase{"chm beside the program wins over the manual",
                               Language::English,
                               {ExeChm, InstalledEn, BesideEn},
                               ExeChm},
                      HelpCase{"installed manual before the one beside",
                               Language::Polish,
                               {InstalledPl, BesidePl, InstalledEn},
                               InstalledPl},
                      HelpCase{"beside the executable (build folder)",
                               Language::Polish,
                               {BesidePl, BesideEn},
                               BesidePl},
                      HelpCase{"active language beside before the other installed",
                               Language::English,
                               {InstalledPl, BesideEn},
                               BesideEn},
                      HelpCase{"other language when the active one is missing",
                               Language::Polish,
                               {InstalledEn},
                               InstalledEn},
                      HelpCase{"other language beside", Language::English, {BesidePl}, BesidePl},
                      HelpCase{"nothing there", Language::Polish, {}, QString()}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes an underscore.
        std::string name;
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// Trailing slashes leave no doubled separator, and the share folder is found from the parent of
// bin. With English active, both English manuals come before both Polish ones.
TEST(HelpLookup, PathsAreCleanedAndOrdered) {
    HelpFileInputs inputs{"/w/", "/opt/t/bin/", Language::English,
                          [](const QString&) { return false; }};
    EXPECT_EQ(HelpFileCandidates(inputs), QStringList({"/w/telmaro.chm", "/opt/t/bin/telmaro.chm",
                                                       "/opt/t/share/telmaro/manual/en/index.html",
                                                       "/opt/t/bin/manual/en/index.html",
                                                       "/opt/t/share/telmaro/manual/pl/index.html",
                                                       "/opt/t/bin/manual/pl/index.html"}));
}

} // namespace
