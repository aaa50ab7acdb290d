// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/widget_editor_fields.h"

#include "numbers/number_parse.h"
#include "widgets/field_colours.h"
#include "widgets/message_boxes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace {

// Kept ascending, because SelectFontSize inserts a missing size before the first larger entry.
constexpr std::array<int, 24> FontSizes{6,  7,  8,  9,  10, 11, 12, 13, 14, 16, 18, 20,
                                        22, 24, 26, 28, 30, 36, 40, 44, 48, 52, 60, 75};

} // namespace

QStringList FontSizeItemTexts() {
    QStringList texts;
    for (int size : FontSizes)
        texts << QString::number(size);
    return texts;
}

void SelectFontSize(QComboBox* sizes, int size) {
    const QString text = QString::number(size);
    int index = sizes->findText(text, Qt::MatchExactly);
    if (index < 0) {
        index = 0;
        // Stops at the first item not numerically smaller: size 15 stops before "16" at index 9
        // and is inserted there, and a size above 75 goes at the end.
        while (index < sizes->count() && sizes->itemText(index).toInt() < size)
            ++index;
        sizes->insertItem(index, text);
    }
    sizes->setCurrentIndex(index);
}

int SelectedFontSize(const QComboBox* sizes) {
    // currentIndex is -1 when nothing is selected; otherwise the text is read as an int, which
    // toInt gives as 0 for text that is not a number.
    return sizes->currentIndex() < 0 ? 0 : sizes->currentText().toInt();
}

void ChooseRegister(QComboBox* registerNames, const QString& registerName, QWidget* dialog,
                    Language language) {
    // The never-bound name selects item 0 without any warning.
    if (registerName == NewRegisterName) {
        registerNames->setCurrentIndex(0);
        return;
    }
    // The list's own exact-match search, which ignores case.
    const int index = registerNames->findText(registerName, Qt::MatchFixedString);
    if (index >= 0) {
        registerNames->setCurrentIndex(index);
        return;
    }
    // A bound name missing from the list warns, then falls back to item 0 like an unbound widget.
    ShowWarningBox(dialog, VisualisationText(VisualisationMessages::RegisterNameCaption, language),
                   VisualisationText(VisualisationMessages::RegisterNameMissing, language));
    registerNames->setCurrentIndex(0);
}

bool ReadIntegerField(QLineEdit* field, int& value) {
    int32_t parsed = 0;
    // On a parse failure `value` is left untouched, so the caller keeps its previous number.
    if (!ParseInt32(QStringView(field->text()), parsed)) {
        // Selected for retyping, unless the user is typing in it.
        if (!field->hasFocus()) {
            field->setFocus();
            field->selectAll();
        }
        return false;
    }
    value = parsed;
    return true;
}

void RefuseField(QLineEdit* field, const QString& text, Language language) {
    // The colour is set before the warning box and the focus after it, so the field is already
    // marked while the message shows.
    SetFieldColour(field, RefusedFieldColour());
    ShowWarningBox(field, VisualisationText(VisualisationMessages::WarningCaption, language), text);
    field->setFocus();
}

void ClearRefusal(QLineEdit* field) {
    SetFieldColour(field, NormalFieldColour());
}

QLabel* EditorLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QString VisualisationText(int key, Language language) {
    // Builds a MessageTable over the visualisation entries on each call and looks the key up in
    // the given language.
    return MessageTable(VisualisationMessages::Entries()).Text(key, language);
}

void CentreOn(QWidget* dialog, const QWidget* owner) {
    // Sized first, so frameGeometry holds the final size before centring; without an owner the
    // dialog is only sized.
    dialog->adjustSize();
    if (!owner) return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    dialog->move(frame.topLeft());
}

std::pair<QPushButton*, QPushButton*> AddOkCancelRow(QWidget* dialog, QBoxLayout* layout,
                                                     const char* okName, const char* cancelName) {
    auto* row = new QHBoxLayout;
    // The stretch pushes both buttons to the right end of the row.
    row->addStretch(1);
    auto* ok = new QPushButton(dialog);
    ok->setObjectName(okName);
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    ok->setDefault(true);
    auto* cancel = new QPushButton(dialog);
    cancel->setObjectName(cancelName);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    return {ok, cancel};
}
