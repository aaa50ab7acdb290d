// SPDX-License-Identifier: GPL-3.0-or-later
// The list fuzz target over a fixed set of inputs: the fixtures, and mutations
// of them from a seeded generator, so every run checks the same inputs (and
// the sanitizer build runs them too). `make fuzz` explores further with libFuzzer.
#include "fuzz/list_fuzz_target.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<QByteArray> Seeds() {
    std::vector<QByteArray> seeds;
    const QDir data(QStringLiteral(TELMARO_TEST_DATA_DIR));
    for (const QString& name : data.entryList({"*.ini"}, QDir::Files, QDir::Name)) {
        QFile f(data.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        seeds.push_back(f.readAll());
    }
    return seeds;
}

// Pieces that steer mutations into the interesting corners of the formats.
const char* const Tokens[] = {"[",       "]",      "=",          "\r",       "\n",     "\r\n",
                              " ",       "\t",     "\xC5",       "\xBF",     "\xEF\xBB\xBF",
                              "[Node0]", "[Node1]", "NodeNumbers=", "$",    "0x",     "-",
                              ",",       ".",      "e",          "E+99",     "[Slave:",
                              "OFF",     "9999999999", "2147483648", "Slave nr: ", ";"};

QByteArray Mutate(QByteArray input, std::mt19937& rng) {
    const auto pick = [&rng](qsizetype n) {
        return n <= 0 ? qsizetype{0}
                      : static_cast<qsizetype>(std::uniform_int_distribution<long long>(0, n - 1)(rng));
    };
    const int steps = 1 + static_cast<int>(pick(4));
    for (int s = 0; s < steps; ++s) {
        switch (pick(5)) {
        case 0: // change a byte
            if (!input.isEmpty())
                input[pick(input.size())] = static_cast<char>(pick(256));
            break;
        case 1: // insert a token
            input.insert(pick(input.size() + 1), Tokens[pick(std::size(Tokens))]);
            break;
        case 2: { // cut a piece out
            const qsizetype at = pick(input.size() + 1);
            input.remove(at, pick(64));
            break;
        }
        case 3: { // repeat a piece
            const qsizetype at = pick(input.size() + 1);
            input.insert(pick(input.size() + 1), input.mid(at, pick(200)));
            break;
        }
        default: // cut the end off
            input.truncate(pick(input.size() + 1));
            break;
        }
    }
    return input;
}

TEST(ListFuzzInputs, EveryCheckHolds) {
    const std::vector<QByteArray> seeds = Seeds();
    ASSERT_FALSE(seeds.empty());
    std::mt19937 rng(20240611);
    std::vector<QByteArray> inputs = seeds;
    inputs.push_back({});
    for (int i = 0; i < 1500; ++i)
        inputs.push_back(Mutate(seeds[static_cast<size_t>(i) % seeds.size()], rng));
    for (size_t i = 0; i < inputs.size(); ++i) {
        const auto* data = reinterpret_cast<const uint8_t*>(inputs[i].constData());
        const std::string failure = CheckListInput(data, static_cast<size_t>(inputs[i].size()));
        ASSERT_EQ(failure, "") << "input " << i << ":\n" << inputs[i].toStdString();
    }
}

} // namespace
