#include "registers/ui/editor_controls.h"

#include "app/ui/shrink_to_fit.h"
#include "link/register_definition.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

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
    box->setCurrentIndex(items.isEmpty() ? -1 : 0);
    return box;
}

QLabel* MakeFieldLabel(const QString& caption, QWidget* parent) {
    return new QLabel(caption, parent);
}

void OpenItemsHigh(QComboBox* box, int items) {
    box->setMaxVisibleItems(items);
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

QStringList NumberItemTexts(int first, int last) {
    QStringList texts;
    for (int n = first; n <= last; ++n)
        texts << QString::number(n);
    return texts;
}

QGridLayout* MakeScalingFormulaRow(QLineEdit* offsetA, QLineEdit* coef, QLineEdit* offsetB,
                                   QWidget* parent) {
    auto* row = new QGridLayout;
    row->setHorizontalSpacing(3);
    row->setVerticalSpacing(1);
    const auto text = [parent](const char* t) { return new QLabel(QString::fromUtf8(t), parent); };
    row->addWidget(text("Offset A"), 0, 2);
    row->addWidget(text("Coef."), 0, 4);
    row->addWidget(text("Offset B"), 0, 6);
    row->addWidget(text("Wynik = "), 1, 0);
    row->addWidget(text("(Rejestr + "), 1, 1);
    row->addWidget(offsetA, 1, 2);
    row->addWidget(text(") x "), 1, 3);
    row->addWidget(coef, 1, 4);
    row->addWidget(text("+"), 1, 5);
    row->addWidget(offsetB, 1, 6);
    // Wide enough for the widest number with one decimal; more decimals shrink the font.
    for (QLineEdit* field : {offsetA, coef, offsetB}) {
        const int frame = field->width() - TextAreaWidth(field);
        const double widest = QFontMetricsF(field->font()).horizontalAdvance(WidestScalingText);
        field->setMinimumWidth(static_cast<int>(std::ceil(widest)) + 1 + frame);
        ShrinkFontToFit(field);
    }
    return row;
}

int ItemIndexOf(int value, const QComboBox* box) {
    return value >= 0 && value < box->count() ? value : -1;
}

QString WithoutTrailingBlanks(QString text) {
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}
