// SPDX-License-Identifier: GPL-3.0-or-later
// The user manual as shipped: the two languages kept in step section by
// section, every link inside a page and every section it refers to there,
// every picture it shows in its folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

namespace {

// Each value runs every TEST_P of ManualPages once: `language` names the folder of the page, and
// `sectionWord` is matched as a regular expression in front of a number, case-sensitive, so
// "section 4" is checked but "Section 4" is not.
struct ManualPage {
    const char* language;
    const char* sectionWord; // how the text refers to a numbered section
};

const ManualPage Pages[] = {{"pl", "rozdział"}, {"en", "section"}};

// gtest calls PrintTo to show a parameter in failure messages; printing only the language keeps
// them short.
void PrintTo(const ManualPage& page, std::ostream* out) {
    *out << page.language;
}

QString PagePath(const char* language) {
    // TELMARO_MANUAL_DIR must expand to a string literal, joined with the rest at compile time;
    // "en" gives <dir>/en/index.html.
    return QStringLiteral(TELMARO_MANUAL_DIR "/%1/index.html").arg(QLatin1String(language));
}

QString ReadPage(const char* language) {
    QFile file(PagePath(language));
    // A page that cannot be opened reads as an empty string, which the isEmpty assertions report
    // together with the path.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QStringList AllCaptures(const QString& text, const QString& pattern) {
    QStringList found;
    // The pattern must have one capture group: group 1 of each non-overlapping match is collected
    // in page order.
    auto it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext()) found << it.next().captured(1);
    return found;
}

// "2 3 3 2 ...": the levels of the headings in page order.
std::string Outline(const QString& page) {
    // Only h2 and h3 count, and the "[ >]" requires a space or '>' after the digit, so "<h2
    // id=a>", "<h3>" and "<h3 >" give "2 3 3".
    return AllCaptures(page, QStringLiteral("<h([23])[ >]")).join(QLatin1Char(' ')).toStdString();
}

class ManualPages : public ::testing::TestWithParam<ManualPage> {};

TEST_P(ManualPages, LinksInsideThePageFindTheirPlace) {
    const QString page = ReadPage(GetParam().language);
    ASSERT_FALSE(page.isEmpty()) << PagePath(GetParam().language).toStdString();
    // Only an id preceded by a space is found; the set drops duplicates.
    const QStringList idList = AllCaptures(page, QStringLiteral(" id=\"([^\"]+)\""));
    const QSet<QString> ids(idList.begin(), idList.end());
    // Only links starting with "#" are checked, so links to other pages or sites are skipped.
    for (const QString& target : AllCaptures(page, QStringLiteral("href=\"#([^\"]+)\"")))
        EXPECT_TRUE(ids.contains(target)) << "#" << target.toStdString();
    // Every chapter is in the table of contents.
    const QString nav = page.section(QStringLiteral("<nav>"), 1).section(QStringLiteral("</nav>"), 0, 0);
    // Chapters are h2 headings whose first attribute is the id; each needs a link in the text
    // between the first <nav> and the next </nav>, and with no <nav> that text is empty, so every
    // chapter fails.
    for (const QString& chapter : AllCaptures(page, QStringLiteral("<h2 id=\"([^\"]+)\"")))
        EXPECT_TRUE(nav.contains("href=\"#" + chapter + "\"")) << chapter.toStdString();
}

TEST_P(ManualPages, ChaptersCountUpAndReferencesNameOne) {
    const QString page = ReadPage(GetParam().language);
    // A chapter number is the digits right after the id's '>' followed by ". ", so ">3. Usage"
    // gives "3".
    const QStringList numbers = AllCaptures(page, QStringLiteral("<h2 id=\"[^\"]+\">(\\d+)\\. "));
    ASSERT_FALSE(numbers.isEmpty());
    // Numbers must run 1, 2, 3 in page order; a gap or a repeat fails at that index.
    for (int i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i].toInt(), i + 1);
    const QString word = QString::fromUtf8(GetParam().sectionWord);
    for (const QString& n : AllCaptures(page, word + QStringLiteral("\\s+(\\d+)"))) {
        EXPECT_GE(n.toInt(), 1) << word.toStdString() << " " << n.toStdString();
        EXPECT_LE(n.toInt(), numbers.size()) << word.toStdString() << " " << n.toStdString();
    }
}

TEST_P(ManualPages, EveryPictureIsInItsFolder) {
    const QString page = ReadPage(GetParam().language);
    // Pictures resolve against the page's own folder, e.g. <dir>/pl.
    const QString folder = QFileInfo(PagePath(GetParam().language)).path();
    for (const QString& picture : AllCaptures(page, QStringLiteral("<img[^>]* src=\"([^\"]+)\"")))
        EXPECT_TRUE(QFileInfo::exists(folder + "/" + picture)) << picture.toStdString();
}

// The lambda names each run by language, e.g. Languages/ManualPages.EveryPictureIsInItsFolder/pl.
INSTANTIATE_TEST_SUITE_P(Languages, ManualPages, ::testing::ValuesIn(Pages),
                         [](const auto& info) { return std::string(info.param.language); });

// A section added or moved in one language only shows here.
TEST(ManualLanguages, SameSectionsAndPicturesInBoth) {
    const QString pl = ReadPage("pl");
    const QString en = ReadPage("en");
    ASSERT_FALSE(pl.isEmpty());
    ASSERT_FALSE(en.isEmpty());
    // The heading levels must match in order; the heading texts are not compared.
    EXPECT_EQ(Outline(pl), Outline(en));
    const QString picture = QStringLiteral("<img[^>]* src=\"([^\"]+)\"");
    // The same picture paths in the same order, so a picture moved in one language fails.
    EXPECT_EQ(AllCaptures(pl, picture).join(QLatin1Char(' ')).toStdString(),
              AllCaptures(en, picture).join(QLatin1Char(' ')).toStdString());
    // The group exists only because AllCaptures returns group 1; only the count of tables is
    // compared.
    const QString table = QStringLiteral("(<table)");
    EXPECT_EQ(AllCaptures(pl, table).size(), AllCaptures(en, table).size());
}

} // namespace
