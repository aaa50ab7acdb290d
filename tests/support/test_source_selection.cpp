// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_source_selection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fnmatch.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Empty pieces are dropped: "a,,b," gives a and b, and an empty text gives nothing. When find
// returns npos, end is clamped to the size, so the last piece is taken and start then passes the
// end.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// "tests/x.cpp" gives "x.cpp"; a path without a slash is returned whole.
std::string_view BaseName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool MatchesAny(const std::vector<std::string>& patterns, const std::string& name) {
    for (const std::string& pattern : patterns)
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            return true;
    return false;
}

// gtest's own filter syntax: positive patterns, then '-' and negative ones.
bool PassesFilter(const std::string& filter, const std::string& name) {
    // Example: "A.*:B.*-A.slow" admits A.* or B.* but not A.slow. An empty positive half, as in
    // "-X", admits every name.
    const size_t dash = filter.find('-');
    const std::string positive = filter.substr(0, dash);
    const std::vector<std::string> wanted = Split(positive, ':');
    if (!wanted.empty() && !MatchesAny(wanted, name))
        return false;
    return dash == std::string::npos || !MatchesAny(Split(filter.substr(dash + 1), ':'), name);
}

} // namespace

bool SelectTestsOfSources(int& argc, char** argv) {
    static constexpr std::string_view option = "--sources=";
    std::vector<std::string> files;
    // Every argument other than the option is moved to the front, in order; argv[0] stays.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(option))
            files = Split(arg.substr(option.size()), ',');
        else
            argv[kept++] = argv[i];
    }
    // Nothing was removed, so the option was absent.
    if (kept == argc)
        return true; // no option: every case of the executable
    argc = kept;
    // Keeps the shortened argv null-terminated.
    argv[argc] = nullptr;

    const std::string filter = GTEST_FLAG_GET(filter);
    std::string selected;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            const std::string name = std::string(suite.name()) + "." + info.name();
            bool ours = false;
            for (const std::string& file : files)
                ours = ours || BaseName(info.file()) == BaseName(file);
            if (ours && PassesFilter(filter, name))
                selected += (selected.empty() ? "" : ":") + name;
        }
    }
    // This is also reached when the option names no file at all.
    if (selected.empty()) {
        std::string names;
        for (const std::string& file : files)
            names += (names.empty() ? "" : ", ") + file;
        std::fprintf(stderr, "%s: no test case of %s is selected\n", argv[0], names.c_str());
        return false;
    }
    // The exact names, joined by ':', replace the user's filter, which PassesFilter has already
    // applied.
    GTEST_FLAG_SET(filter, selected);
    return true;
}
