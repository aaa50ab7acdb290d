// SPDX-License-Identifier: GPL-3.0-or-later
// The byte-order assistant on the bus simulator: the two registers read once
// through the session's one-off requests, the last reply held once the link
// is closed, and nothing without either.
#include "app/byte_order_source.h"
#include "app/core_session.h"
#include "registers/table_snapshot.h"
#include "registers/ui/byte_order_dialog.h"
#include "support/bus_simulator_process.h"
#include "support/live_bus.h"
#include "support/program_config.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Returns the cell at row 4 of Table_ByteOrder in the column numbered by the layout's enum value;
// the checks below read that row as the REAL values.
QTableWidgetItem* RealCell(ByteOrderDialog& dialog, ByteLayout layout) {
    return dialog.Table_ByteOrder->item(4, int(layout));
}

// Calls QApplication::processEvents on every try so the dialog's queued status updates are applied
// before the label is compared; returns whatever LiveBus::WaitUntil returns when the text never
// matches.
bool StatusBecomes(ByteOrderDialog& dialog, const QString& text) {
    return LiveBus::WaitUntil([&] {
        QApplication::processEvents();
        return dialog.Label_Status->text() == text;
    });
}

TEST(ByteOrderOnTheBus, ARealReplyThenTheHeldOneOnceTheLinkIsClosed) {
    BusSimulatorProcess sim({"--baud", "115200"});
    ASSERT_TRUE(sim.Started());
    CoreSession session;
    session.ChangeSettings([](ProgramSettings& s) { s.Baudrate = 4; });
    // Polled with the program's standard orders: the simulator keeps 123456.0
    // at address 22 as ABCD, so the value shown is wrong.
    session.List().Append(TestRegister("Moc", 1, 22, ValueType::Real));
    // The wait below holds until slot 0 shows a value, so a reply is stored in the table before
    // any dialog opens; the closed-link case further down depends on that stored reply.
    session.ApplyRegisterList();
    session.Connect(QString::fromStdString(sim.DevicePath()));
    ASSERT_TRUE(LiveBus::WaitUntil([&] {
        TableSnapshot snapshot;
        TakeTableSnapshot(session.Table(), snapshot);
        return !snapshot.Slots[0].ValueText.empty();
    }));

    // Slave 1 and address 22 match the polled register, so once the link is closed the dialog can
    // find that register's last reply in the table.
    RegisterDefinition reg;
    reg.Slave = 1;
    reg.Address = 22;
    reg.RegType = 3;
    {
        // Each dialog lives in its own block, so it is destroyed before the session changes state
        // and the next dialog is built.
        ByteOrderDialog dialog(reg, SessionRawBytesReader(session), Language::English, '.');
        ASSERT_TRUE(StatusBecomes(dialog, "Read now from device 1."))
            << dialog.Label_Status->text().toStdString();
        // The label ends with the bytes in the order the device sent them: 123456.0 stored as ABCD
        // is 47 F1 20 00.
        EXPECT_TRUE(dialog.Label_RawBytes->text().endsWith("47 F1 20 00"));
        EXPECT_EQ(RealCell(dialog, ByteLayout::ABCD)->text(), "123456");
        EXPECT_TRUE(RealCell(dialog, ByteLayout::ABCD)->flags() & Qt::ItemIsSelectable);
        // Read as CDAB these bytes become 20 00 47 F1, which is about 1.1e-19 as a float. The
        // table marks that value as not sensible, so its cell cannot be selected.
        EXPECT_FALSE(RealCell(dialog, ByteLayout::CDAB)->flags() & Qt::ItemIsSelectable);
    }

    // Stopping the poll closes the link, but the table keeps the last reply. The next dialog
    // therefore has no link and falls back to the held bytes.
    session.StopPolling();
    {
        ByteOrderDialog dialog(reg, SessionRawBytesReader(session), Language::English, '.');
        ASSERT_TRUE(StatusBecomes(dialog, "Link closed: the last reply of device 1."))
            << dialog.Label_Status->text().toStdString();
        EXPECT_EQ(RealCell(dialog, ByteLayout::ABCD)->text(), "123456")
            << "the polled register's last reply";
    }
    // Address 40 was never polled, so nothing is held for it and no link is open.
    reg.Address = 40; // never read
    ByteOrderDialog dialog(reg, SessionRawBytesReader(session), Language::English, '.');
    ASSERT_TRUE(StatusBecomes(dialog, "No link and no reply held: nothing to show."));
}

TEST(ByteOrderOnTheBus, ASlaveThatDoesNotAnswerIsSaid) {
    // Two slaves are simulated and slave 2 never replies. The one-off request to it must end in
    // the "did not answer" status instead of hanging.
    BusSimulatorProcess sim({"--baud", "115200", "--slaves", "1,2", "--silent", "2"});
    ASSERT_TRUE(sim.Started());
    CoreSession session;
    session.ChangeSettings([](ProgramSettings& s) { s.Baudrate = 4; });
    session.Connect(QString::fromStdString(sim.DevicePath()));
    // Waits until the link reports online, so the dialog's request goes out on an open link and
    // does not end in the no-link status.
    ASSERT_TRUE(LiveBus::WaitUntil([&] { return session.Link().Online.load() == 1; }));
    RegisterDefinition reg;
    reg.Slave = 2;
    ByteOrderDialog dialog(reg, SessionRawBytesReader(session), Language::English, '.');
    ASSERT_TRUE(StatusBecomes(dialog, "Device 2 did not answer."))
        << dialog.Label_Status->text().toStdString();
}

} // namespace
