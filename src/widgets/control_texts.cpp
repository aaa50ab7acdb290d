// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/control_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace {

// The root itself is matched by name before its children are searched; among same-named
// descendants, findChild picks one.
QObject* FindControl(QWidget& root, const std::string& name) {
    const QString n = QString::fromStdString(name);
    if (root.objectName() == n) return &root;
    return root.findChild<QObject*>(n);
}

// A page of a tab widget: its text is the tab's.
bool SetTabCaption(QWidget* page, const QString& text) {
    // A tab widget keeps its pages in an inner stacked widget, so a page's grandparent is the tab
    // widget.
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(page) : -1;
    // A widget that is not a tab page is left unchanged.
    if (index < 0) return false;
    tabs->setTabText(index, text);
    return true;
}

// The first type that matches wins. A widget of no listed type only gets a text if it is a tab
// page; any other object is passed over.
void SetCaption(QObject* o, const QString& text) {
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(text);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(o))
        m->setTitle(text);
    else if (auto* w = qobject_cast<QWidget*>(o))
        SetTabCaption(w, text);
}

// A QAction is not a QWidget, so it is tried separately.
void SetHint(QObject* o, const QString& text) {
    if (auto* w = qobject_cast<QWidget*>(o))
        w->setToolTip(text);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setToolTip(text);
}

void SetItems(QObject* o, const QString& items) {
    auto* box = qobject_cast<QComboBox*>(o);
    if (!box) return;
    // The same choice stays chosen, and no change is reported: only words changed.
    const QSignalBlocker block(box);
    // Items are separated by newlines; an empty text still gives one empty item.
    const QStringList texts = items.split('\n');
    // With 5 items and 3 texts, the first three are renamed and the last two keep theirs. With 2
    // items and 3 texts, the list is rebuilt, losing icons and item data.
    if (box->count() >= texts.size()) {
        // In place: the items keep their icons and data, and items the
        // window added after these keep their texts.
        for (int i = 0; i < texts.size(); ++i)
            box->setItemText(i, texts[i]);
        return;
    }
    const int index = box->currentIndex();
    box->clear();
    box->addItems(texts);
    // The index chosen before the clear is chosen again, so the rebuilt list shows the same
    // position.
    box->setCurrentIndex(index);
}

void SetText(QObject* o, const QString& text) {
    // A drop-down list's text is its chosen item, which a language switch must
    // not change; only edit fields take the text.
    if (auto* e = qobject_cast<QLineEdit*>(o)) e->setText(text);
}

// Only a text still equal to the Polish or English entry is replaced, so a value the user typed
// survives a language switch.
void SetDefault(QObject* o, const TranslatedText& entry, const QString& text) {
    const auto isDefault = [&entry](const QString& shown) {
        return shown == QString::fromStdString(entry.Polish) ||
               shown == QString::fromStdString(entry.English);
    };
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        if (isDefault(e->text())) e->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        if (isDefault(l->text())) l->setText(text);
    }
}

// The property is set only if the object's class declares it; no dynamic property is created.
void SetNamedProperty(QObject* o, const char* property, const QString& text) {
    if (o->metaObject()->indexOfProperty(property) >= 0) o->setProperty(property, text);
}

void SetWindowTitle(QObject* o, const QString& text) {
    if (auto* w = qobject_cast<QWidget*>(o)) w->setWindowTitle(text);
}

} // namespace

void ApplyControlTexts(QWidget& root, std::span<const TranslatedText> texts, Language language) {
    for (const TranslatedText& entry : texts) {
        // A null text means this entry has nothing for the language, and the entry is skipped
        // without looking up its control.
        const std::string* text = TextFor(entry, language);
        QObject* control = text ? FindControl(root, entry.Control) : nullptr;
        if (!control) continue;
        const QString t = QString::fromStdString(*text);
        switch (entry.Property) {
        case TextProperty::Caption:
            SetCaption(control, t);
            break;
        case TextProperty::Hint:
            SetHint(control, t);
            break;
        case TextProperty::Items:
            SetItems(control, t);
            break;
        case TextProperty::Text:
            SetText(control, t);
            break;
        case TextProperty::Title:
            SetNamedProperty(control, "title", t);
            break;
        case TextProperty::Label:
            SetNamedProperty(control, "label", t);
            break;
        case TextProperty::Window:
            SetWindowTitle(control, t);
            break;
        case TextProperty::Default:
            SetDefault(control, entry, t);
            break;
        }
    }
}

void ApplyControlFonts(QWidget& root, std::span<const TranslatedFont> fonts, Language language) {
    for (const TranslatedFont& entry : fonts) {
        // Non-widget objects with the control's name are skipped, since only widgets have a font.
        auto* w = qobject_cast<QWidget*>(FindControl(root, entry.Control));
        if (!w) continue;
        // Only the family changes; size and weight stay as designed.
        QFont f = w->font();
        // The family comes from FontFor, which gives a string for every entry, unlike TextFor.
        f.setFamily(QString::fromStdString(FontFor(entry, language)));
        w->setFont(f);
    }
}
