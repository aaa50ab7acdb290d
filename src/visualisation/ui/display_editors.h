// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor dialogs the visualisation window was given, one per kind of
// widget and found by its class. A dialog that lists registers gets the
// register names before it opens.

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;

class DisplayEditors {
public:
    // Fills a dialog's list of registers: the window's names.
    std::function<void(QComboBox*)> FillRegisterNames;

    void Attach(QDialog* dialog) {
        if (dialog) dialogs_.push_back(dialog);
    }

    // Shows the window's `Dialog` modally, with the register names and then
    // `fill` put into it: the dialog on OK, otherwise (or when there is no
    // such dialog) nullptr.
    template <class Dialog, class Fill> Dialog* Ask(Fill&& fill) const {
        auto* dialog = Find<Dialog>();
        if (!dialog) return nullptr;
        if constexpr (requires { dialog->Cb_RegName; }) FillRegisterNames(dialog->Cb_RegName);
        fill(*dialog);
        return dialog->exec() == QDialog::Accepted ? dialog : nullptr;
    }

private:
    template <class Dialog> Dialog* Find() const {
        for (QDialog* dialog : dialogs_)
            if (auto* found = qobject_cast<Dialog*>(dialog)) return found;
        return nullptr;
    }

    std::vector<QDialog*> dialogs_;
};

// `widget`'s settings into its editor (Widget::Editor) and back on OK.
// False when cancelled or when the window has no such editor.
template <class Widget> bool EditInDialog(Widget& widget, const DisplayEditors& editors) {
    const auto* dialog = editors.Ask<typename Widget::Editor>(
        [&widget](typename Widget::Editor& d) { widget.ToEditor(d); });
    if (!dialog) return false;
    widget.FromEditor(*dialog);
    return true;
}
