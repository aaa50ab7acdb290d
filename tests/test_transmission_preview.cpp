// SPDX-License-Identifier: GPL-3.0-or-later
// The frame monitor window: lines, colours, count, the 500-line rule, clearing,
// and nothing while hidden or inactive.
#include "link/ui/transmission_preview.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using K = PreviewLineKind;

// Sample lines as the poll cycle formats them; only their text and kind matter to the window.
const std::string TxText = "Register A        Tx:01 03 00 00 00 01 84 0A ";
const std::string RxText = "Register A        Rx:01 03 02 01 2C B8 09 ";

class Preview : public ::testing::Test {
protected:
    // Showing the window and ticking the box together make the sink active;
    // NothingIsMadeWhileInactiveOrHidden undoes each in turn.
    void SetUp() override {
        preview.show();
        preview.CheckBox_FramePreview->setChecked(true);
    }
    // What the poll cycle does for each line.
    void Poll(K kind, const std::string& text) {
        // Lines are offered only while the sink is active, so nothing is queued while the window
        // is hidden or the box is unticked.
        if (preview.Sink().IsActive()) preview.Sink().AddLine(kind, text);
    }
    // Each pair adds two lines and one valid reply to the read count.
    void PollPairs(int pairs) {
        for (int i = 0; i < pairs; ++i) {
            Poll(K::Tx, TxText);
            Poll(K::RxValid, RxText);
        }
    }
    // Each line of the box is one block of its document, so n counts lines from zero.
    QTextBlock Line(int n) const { return preview.DataPreview->document()->findBlockByNumber(n); }
    QColor LineColour(int n) const {
        // The colour of the first fragment, which holds the whole line.
        return Line(n).begin().fragment().charFormat().foreground().color();
    }
    QString Text() const { return preview.DataPreview->toPlainText(); }

    TFComPreview preview;
};

TEST_F(Preview, StartsAsDesigned) {
    TFComPreview fresh;
    EXPECT_EQ(fresh.windowTitle(), "Podgląd transmisji");
    EXPECT_EQ(fresh.size(), QSize(399, 370));
    EXPECT_FALSE(fresh.CheckBox_FramePreview->isChecked());
    EXPECT_EQ(fresh.CheckBox_FramePreview->text(), "Aktywny");
    EXPECT_EQ(fresh.Label1->text(), "Oczytanych rejestrów:");
    EXPECT_EQ(fresh.LabelReadCount->text(), "0");
    EXPECT_EQ(fresh.Btn_Clear->text(), "Wyczyść");
    EXPECT_EQ(fresh.DataPreview->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(fresh.DataPreview->palette().color(QPalette::Text), QColor(3, 84, 218));
    EXPECT_TRUE(fresh.DataPreview->font().fixedPitch());
    // A fresh window is never shown, so its sink stays inactive.
    EXPECT_FALSE(fresh.Sink().IsActive()); // hidden
}

TEST_F(Preview, LinesKeepTheirOrderAndColours) {
    Poll(K::Tx, TxText);
    Poll(K::Timeout, "Register A        Rx: Timeout");
    Poll(K::Tx, TxText);
    Poll(K::RxValid, RxText);
    Poll(K::Tx, TxText);
    Poll(K::RxBad, "Register A        Rx:01 03 02 01 2C B8 08   (ERR)");
    Poll(K::RxLate, "Register A        Rx:01 03 02 01 2C B8 09   (LATE 45 ms)");
    // Lines added by Poll only wait in the sink until AppendWaitingLines moves them into the box.
    preview.AppendWaitingLines();

    ASSERT_EQ(preview.LineCount(), 7);
    EXPECT_EQ(Line(0).text().toStdString(), TxText);
    EXPECT_EQ(Line(1).text(), "Register A        Rx: Timeout");
    EXPECT_EQ(Line(3).text().toStdString(), RxText);
    EXPECT_EQ(Line(5).text(), "Register A        Rx:01 03 02 01 2C B8 08   (ERR)");
    const QColor tx(0, 165, 255), valid(2, 123, 38), bad(253, 124, 102), late(176, 96, 0);
    // A timeout line takes the same colour as a bad reply.
    const QColor expected[] = {tx, bad, tx, valid, tx, bad, late};
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(LineColour(n), expected[n]) << "line " << n;
    EXPECT_EQ(preview.ReadCount(), 1u); // neither the bad nor the late reply counts
    EXPECT_EQ(preview.LabelReadCount->text(), "1");
}

TEST_F(Preview, FiveHundredLinesStayTheNextTxLineEmptiesTheBox) {
    // 250 pairs give exactly 500 lines, the limit, so nothing is removed yet.
    PollPairs(250);
    preview.AppendWaitingLines();
    EXPECT_EQ(preview.LineCount(), 500);
    EXPECT_EQ(preview.DataPreview->document()->blockCount(), 500);

    // A Tx line arriving with 500 lines already in the box empties it, and that Tx line is not
    // shown afterwards.
    Poll(K::Tx, TxText);
    preview.AppendWaitingLines();
    EXPECT_EQ(preview.LineCount(), 0);
    EXPECT_TRUE(Text().isEmpty());

    Poll(K::RxValid, RxText);
    preview.AppendWaitingLines();
    EXPECT_EQ(Text().toStdString(), RxText);
    // Emptying the box does not reset the read count: 250 earlier valid replies plus this one make
    // 251.
    EXPECT_EQ(preview.ReadCount(), 251u);
    EXPECT_EQ(preview.LabelReadCount->text(), "251");
}

TEST_F(Preview, OnlyTxLinesCheckSoAReplyMayMake501) {
    // 249 pairs, a Tx and a Timeout make 500 lines before the last Tx arrives.
    PollPairs(249);
    Poll(K::Tx, TxText);
    Poll(K::Timeout, "Register A        Rx: Timeout");
    Poll(K::Tx, TxText); // 501 lines with this one: the box empties
    preview.AppendWaitingLines();
    EXPECT_EQ(preview.LineCount(), 0);

    PollPairs(249);
    Poll(K::Tx, TxText);
    preview.AppendWaitingLines(); // in two batches: the box holds 499
    Poll(K::Timeout, "Register A        Rx: Timeout");
    Poll(K::Timeout, "Register A        Rx: Timeout");
    preview.AppendWaitingLines();
    // 499 lines plus two Timeout lines make 501, since replies never trigger the check.
    EXPECT_EQ(preview.LineCount(), 501);
}

TEST_F(Preview, ClearEmptiesTheBoxAndTheLabelWaitsForTheNextReply) {
    PollPairs(3);
    preview.AppendWaitingLines();
    EXPECT_EQ(preview.LabelReadCount->text(), "3");
    PollPairs(2); // made before the click, not yet shown
    // The click clears the box and drops the two pairs still waiting.
    QTest::mouseClick(preview.Btn_Clear, Qt::LeftButton);
    preview.AppendWaitingLines();
    EXPECT_TRUE(Text().isEmpty());
    EXPECT_EQ(preview.ReadCount(), 0u);
    // The label keeps its old count until the next valid reply, although ReadCount is already 0.
    EXPECT_EQ(preview.LabelReadCount->text(), "3");

    PollPairs(1);
    preview.AppendWaitingLines();
    // Counting restarts from the click, so one valid reply gives 1.
    EXPECT_EQ(preview.LabelReadCount->text(), "1");
    EXPECT_EQ(preview.LineCount(), 2);
}

TEST_F(Preview, NothingIsMadeWhileInactiveOrHidden) {
    preview.CheckBox_FramePreview->setChecked(false);
    PollPairs(2);
    preview.CheckBox_FramePreview->setChecked(true);
    preview.hide();
    PollPairs(2);
    preview.AppendWaitingLines();
    // Lines made while unticked or hidden were never queued.
    EXPECT_TRUE(Text().isEmpty());
    EXPECT_EQ(preview.ReadCount(), 0u);

    preview.show(); // content and count come back with the window
    PollPairs(1);
    preview.AppendWaitingLines();
    preview.close();
    // Closing hides the window, which makes the sink inactive again.
    EXPECT_FALSE(preview.Sink().IsActive());
    preview.show();
    // Reopening shows the kept lines and count.
    EXPECT_EQ(preview.LineCount(), 2);
    EXPECT_EQ(preview.ReadCount(), 1u);
}

TEST_F(Preview, LinesFromThePollThreadArriveInOrder) {
    // AddLine is called from another thread; the sink must keep the lines in call order.
    std::thread poll([this] {
        for (int i = 0; i < 300; ++i)
            preview.Sink().AddLine(K::Timeout, "line " + std::to_string(i));
    });
    poll.join();
    preview.AppendWaitingLines();
    ASSERT_EQ(preview.LineCount(), 300);
    // Every 37th line is sampled, covering the whole range.
    for (int i = 0; i < 300; i += 37)
        EXPECT_EQ(Line(i).text(), QString("line %1").arg(i));
}

} // namespace
