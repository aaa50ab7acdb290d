// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls that the editor panel and the register dialog build alike.

#include <QStringList>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

QLineEdit* MakeEditField(const char* name, const QString& text, QWidget* parent);
// A drop-down list (no free text) with its first item chosen.
QComboBox* MakeDropDownList(const char* name, const QStringList& items, QWidget* parent);
// A label whose caption the editor's text table gives.
QLabel* MakeFieldLabel(const char* name, QWidget* parent);
// A long list (the slave numbers) opens `items` items high with a scroll bar,
// in every style: Fusion and others show a menu-like popup that ignores the
// item count and may fill the screen, so the list asks for the plain list popup.
void OpenItemsHigh(QComboBox* box, int items = 20);

// The item lists of the editors, in code order.
QStringList RegTypeItemTexts();
QStringList ValTypeItemTexts();
QStringList ByteOrderItemTexts();
QStringList RegsOrderItemTexts();
QStringList DecpItemTexts();
// "first" .. "last" as decimal numbers.
QStringList NumberItemTexts(int first, int last);

// The widest factor or offset with one decimal, which the formula row's
// fields show whole at their normal font.
inline constexpr char WidestScalingText[] = "-999999.0";

// Two lines put "Wynik = (Rejestr +" above the fields, where one line is too
// narrow for the fields to show their numbers whole.
enum class FormulaLines { One, Two };

// The formula row: Wynik = (Rejestr + [Offset A]) x [Coef.] + [Offset B], each
// field with its name above it. "Wynik = " and "(Rejestr + " are the labels
// Label_FormulaResult and Label_FormulaRegister, captioned by the editor's
// text table.
QGridLayout* MakeScalingFormulaRow(QLineEdit* offsetA, QLineEdit* coef, QLineEdit* offsetB,
                                   QWidget* parent, FormulaLines lines = FormulaLines::One);

// `value` as an item index of `box`, -1 (no item) when it has no such item.
int ItemIndexOf(int value, const QComboBox* box);

// The text without its trailing blanks (names and units are stored padded).
QString WithoutTrailingBlanks(QString text);
