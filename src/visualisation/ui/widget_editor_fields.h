// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the widget editor dialogs do alike: the font size list, choosing the
// register on showing, the integer fields, the refused-value message and
// centring on the main window.

#include "texts/message_table.h"

#include <QString>
#include <QStringList>

#include <utility>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QWidget;

// "6" .. "75": the sizes a value or text widget offers.
QStringList FontSizeItemTexts();
// Selects `size` in a font size list; a size the list lacks (a hand-edited
// project) is added in its numeric place first, so OK keeps it.
void SelectFontSize(QComboBox* sizes, int size);
// The selected size; 0 with none selected.
int SelectedFontSize(const QComboBox* sizes);

// "Nowy" (never bound) selects the first item ("???"); any other name selects
// the first item equal to it ignoring case or, when there is none, warns (in
// `language`) and selects the first item.
void ChooseRegister(QComboBox* registerNames, const QString& registerName, QWidget* dialog,
                    Language language);
inline const QString NewRegisterName = QStringLiteral("Nowy");

// The field's integer, or false with the focus moved to the field (its text
// selected).
bool ReadIntegerField(QLineEdit* field, int& value);

// A value the widget cannot take: the field turns light red and takes the
// focus, after a warning box (captioned in `language`) with `text`.
void RefuseField(QLineEdit* field, const QString& text, Language language);
// Back to the normal colour.
void ClearRefusal(QLineEdit* field);

// The OK (default) and cancel buttons at the right of a row added to
// `layout`, named `okName` and `cancelName`; the editor's text table
// captions them.
std::pair<QPushButton*, QPushButton*> AddOkCancelRow(QWidget* dialog, QBoxLayout* layout,
                                                     const char* okName, const char* cancelName);

// A label of a form row, captioned by the editor's text table.
QLabel* EditorLabel(const char* name, QWidget* parent);

// The keyed text of the visualisation's table in `language`.
QString VisualisationText(int key, Language language);

// Sizes `dialog` to its contents and centres it on `owner` (if any).
void CentreOn(QWidget* dialog, const QWidget* owner);
