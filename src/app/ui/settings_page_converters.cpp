// SPDX-License-Identifier: GPL-3.0-or-later
// TSettingsPage: the converter list, which the user may also type a device
// path into, the connection at start, and the link's state on the page.
#include "app/ui/settings_page.h"

#include "app/core_session.h"
#include "texts/message_table.h"
#include "widgets/field_colours.h"
#include "widgets/line_text.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

// ---- The converter list --------------------------------------------------------

QString TSettingsPage::SelectedConverter() const {
    return converters_->currentText().trimmed();
}

void TSettingsPage::SelectConverter(const QString& converter) {
    if (converter.isEmpty()) {
        converters_->setCurrentIndex(-1);
    } else {
        int index = converters_->findText(converter, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0) {
            converters_->insertItem(0, converter);
            index = 0;
        }
        converters_->setCurrentIndex(index);
    }
    ShowConvertersAttached(); // also when the box's signals are blocked
}

void TSettingsPage::FillConverterList() {
    const QStringList found = session_.ListConverters();
    listed_ = found;
    listedOnce_ = true;
    // With none found, or no list to be had, the box keeps what it holds.
    if (!found.isEmpty()) {
        // The converter chosen stays chosen (added at the top if it is no
        // longer listed) until the user picks another: leaving the list
        // without a choice must not leave nothing to connect to, nor an
        // empty ConverterName at exit.
        const QString chosen = SelectedConverter();
        converters_->clear();
        converters_->addItems(found);
        SelectConverter(chosen);
        return;
    }
    ShowConvertersAttached();
}

void TSettingsPage::ShowConvertersAttached() {
    const QString note = session_.Messages().Text(MainMessages::ConverterNotAttached);
    const QColor greyed = palette().color(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < converters_->count(); ++i) {
        const bool shown = ShownNotAttached(converters_->itemText(i));
        converters_->setItemData(i, shown ? QVariant(greyed) : QVariant(), Qt::ForegroundRole);
        converters_->setItemData(i, shown ? QVariant(note) : QVariant(), Qt::ToolTipRole);
    }
    ShowConverterChoice();
}

bool TSettingsPage::ShownNotAttached(const QString& converter) const {
    // Until the converters were first listed (a connection at start) nothing is known.
    return listedOnce_ && !converter.isEmpty() &&
           !CoreSession::ConverterAttached(converter, listed_);
}

void TSettingsPage::ShowConverterChoice() {
    // A long path shows its end in the box; the whole of it in the tooltip.
    const QString converter = SelectedConverter();
    const bool notAttached = ShownNotAttached(converter);
    converters_->setToolTip(notAttached
                                ? converter + '\n' +
                                      session_.Messages().Text(MainMessages::ConverterNotAttached)
                                : converters_->currentText());
    QPalette shown = converterPalette_;
    if (notAttached)
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            shown.setColor(group, QPalette::Text, shown.color(QPalette::Disabled, QPalette::Text));
    converters_->lineEdit()->setPalette(shown);
}

void TSettingsPage::ConnectOrListConverters() {
    const QString stored = session_.Settings().StoredConverterName;
    if (session_.Settings().AutoConnect) {
        // The stored name as item 0; showing the window again (from the
        // tray) does not add it a second time.
        if (converters_->count() == 0 || converters_->itemText(0) != stored)
            converters_->insertItem(0, stored);
        converters_->setCurrentIndex(0);
        session_.ConnectAtStart();
    } else {
        // Shown again from the tray, the converter chosen stays; at start the
        // stored one is preselected when it is attached, else the first.
        // A stored converter that is not attached stays the choice, shown so.
        FillConverterList();
        if (SelectedConverter().isEmpty() && converters_->count() > 0)
            converters_->setCurrentIndex(std::max(0, converters_->findText(stored)));
    }
}

void TSettingsPage::ShowConnection(const QString& text, const QColor& colour, bool connected) {
    baudRate_->setEnabled(!connected);
    converters_->setEnabled(!connected);
    ShowTextFromStart(connection_, text);
    SetStatusFieldColour(connection_, colour);
}

bool TSettingsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == converters_)
        return ConverterListEvent(event) || QWidget::eventFilter(watched, event);
    return QWidget::eventFilter(watched, event);
}

bool TSettingsPage::ConverterListEvent(QEvent* event) {
    // Focus also comes back to the list when its own drop-down closes and when
    // the window is activated again: that is no entering nor leaving.
    const auto byUser = [event] {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    };
    switch (event->type()) {
    case QEvent::FocusIn:
        if (byUser()) {
            converterOnEntry_ = SelectedConverter();
            emit converterListFocused();
            FillConverterList(); // keeps that choice
        }
        return false;
    case QEvent::FocusOut:
        if (byUser() && SelectedConverter().isEmpty()) SelectConverter(converterOnEntry_);
        return false;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        SelectConverter(converterOnEntry_); // the typing is dropped
        return true;
    default:
        return false;
    }
}
