#pragma once
// The event filter that passes every character typed into a text field
// through the field's key filter (core/util/key_filters.h): the character is
// typed, replaced (a capital, "." for ",") or dropped with the signal sound.
// Backspace goes through the filter too. Keys that type nothing (arrows, Enter,
// Escape, Tab) and shortcuts keep their usual meaning.

#include "core/util/key_filters.h"

#include <QObject>

class QLineEdit;

namespace voran {

class KeyFieldFilter : public QObject {
    Q_OBJECT
public:
    KeyFieldFilter(KeyFieldKind kind, const QString& extra, QObject* parent = nullptr);

    // Filters the keys typed into the field; the filter belongs to the field.
    static KeyFieldFilter* install(QLineEdit* field, KeyFieldKind kind, const QString& extra = QString());

    KeyFieldKind kind() const { return kind_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyFieldKind kind_;
    QString extra_;
};

// The character code the key filters see for a typed key: 8 for backspace,
// the character of a key that types one printable character, else 0 (the key
// is not filtered).
int TypedKeyCode(int key, const QString& text, Qt::KeyboardModifiers modifiers);

}  // namespace voran
