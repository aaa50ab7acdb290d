// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/ui/editor_controls.h"

#include "registers/register_definition.h"
#include "widgets/shrink_to_fit.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// Each C string of `table` becomes Latin-1 text, in table order, so item i of a list built from it
// stands for code i.
template <size_t N> QStringList Texts(const std::array<const char*, N>& table) {
    QStringList texts;
    for (const char* t : table)
        texts << QString::fromLatin1(t);
    return texts;
}

} // namespace

QLineEdit* MakeEditField(const char* name, const QString& text, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    return field;
}

QComboBox* MakeDropDownList(const char* name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    // An empty list leaves no item chosen, at index -1.
    box->setCurrentIndex(items.isEmpty() ? -1 : 0);
    return box;
}

QLabel* MakeFieldLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

void OpenItemsHigh(QComboBox* box, int items) {
    box->setMaxVisibleItems(items);
    // The style sheet property combobox-popup: 0 asks the style for the plain list popup, which
    // honours setMaxVisibleItems.
    box->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

QStringList RegTypeItemTexts() {
    return Texts(RegTypeItems);
}
QStringList ValTypeItemTexts() {
    return Texts(ValTypeNames);
}
QStringList ByteOrderItemTexts() {
    return Texts(ByteOrderItems);
}
QStringList RegsOrderItemTexts() {
    return Texts(RegsOrderItems);
}
QStringList DecpItemTexts() {
    return Texts(DecpItems);
}

// Both ends are included: (0, 15) gives the 16 items "0" to "15", and first > last gives an empty
// list.
QStringList NumberItemTexts(int first, int last) {
    QStringList texts;
    for (int n = first; n <= last; ++n)
        texts << QString::number(n);
    return texts;
}

QGridLayout* MakeScalingFormulaRow(QLineEdit* offsetA, QLineEdit* coef, QLineEdit* offsetB,
                                   QWidget* parent, FormulaLines lines) {
    auto* row = new QGridLayout;
    row->setHorizontalSpacing(3);
    row->setVerticalSpacing(1);
    const auto text = [parent](const char* t) { return new QLabel(QString::fromUtf8(t), parent); };
    // One line: Wynik = | (Rejestr + | A | ) x | Coef | + | B. On two lines the
    // start of the formula stands above the fields, which then have the width.
    const int top = lines == FormulaLines::Two ? 1 : 0;
    const int first = lines == FormulaLines::Two ? 0 : 2;
    if (lines == FormulaLines::Two) {
        auto* start = new QHBoxLayout;
        start->setSpacing(0);
        start->addWidget(MakeFieldLabel("Label_FormulaResult", parent));
        start->addWidget(MakeFieldLabel("Label_FormulaRegister", parent));
        start->addStretch(1);
        row->addLayout(start, 0, 0, 1, 5);
    } else {
        row->addWidget(MakeFieldLabel("Label_FormulaResult", parent), 1, 0);
        row->addWidget(MakeFieldLabel("Label_FormulaRegister", parent), 1, 1);
    }
    row->addWidget(text("Offset A"), top, first);
    row->addWidget(text("Coef."), top, first + 2);
    row->addWidget(text("Offset B"), top, first + 4);
    row->addWidget(offsetA, top + 1, first);
    row->addWidget(text(") x "), top + 1, first + 1);
    row->addWidget(coef, top + 1, first + 2);
    row->addWidget(text("+"), top + 1, first + 3);
    row->addWidget(offsetB, top + 1, first + 4);
    // Wide enough for the widest number with one decimal; more decimals shrink the font.
    for (QLineEdit* field : {offsetA, coef, offsetB}) {
        // `frame` is the part of the field's width not used for text. The minimum is ceil(text
        // width of "-999999.0") + 1 + frame; for example, 60.3 px of text and a 10 px frame give
        // 61 + 1 + 10 = 72.
        const int frame = field->width() - TextAreaWidth(field);
        const double widest = QFontMetricsF(field->font()).horizontalAdvance(WidestScalingText);
        field->setMinimumWidth(static_cast<int>(std::ceil(widest)) + 1 + frame);
        ShrinkFontToFit(field);
    }
    return row;
}

int ItemIndexOf(int value, const QComboBox* box) {
    // The index equals the value when it is in range. For example, value 5 in a four-item box
    // gives -1, and so does any negative value.
    return value >= 0 && value < box->count() ? value : -1;
}

QString WithoutTrailingBlanks(QString text) {
    // Only blanks at the end are removed; leading blanks and tabs stay. "ab  " gives "ab", and "
    // " gives "".
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}
