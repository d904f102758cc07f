#pragma once
// The event filter that passes every character typed into a text field
// through the field's key filter (core/util/key_filters.h): the character is
// typed, replaced (a capital, "." for ",") or dropped with the signal sound.
// Backspace goes through the filter too. Keys that type nothing (arrows, Enter,
// Escape, Tab) and shortcuts keep their usual meaning.

#include "core/util/util.h"

#include <QObject>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace voran {

// A window's own rule for a field: the typed character code and the field's
// text in, the filter's answer out.
using KeyFilterFunction = std::function<KeyFilterResult(int keyCode, const QString& text)>;

class KeyFieldFilter : public QObject {
    Q_OBJECT
public:
    KeyFieldFilter(KeyFieldKind kind, const QString& extra, QObject* parent = nullptr);
    KeyFieldFilter(KeyFilterFunction filter, QObject* parent = nullptr);

    // Filters the keys typed into the field; the filter belongs to the field.
    static KeyFieldFilter* install(QLineEdit* field, KeyFieldKind kind, const QString& extra = QString());
    static KeyFieldFilter* install(QLineEdit* field, KeyFilterFunction filter);
    // The same for a text box of several lines.
    static KeyFieldFilter* install(QPlainTextEdit* field, KeyFilterFunction filter);

    KeyFieldKind kind() const { return kind_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyFieldKind kind_ = KeyFieldKind::UpperCase;
    KeyFilterFunction filter_;
};

// The character code the key filters see for a typed key: 8 for backspace,
// the character of a key that types one printable character, else 0 (the key
// is not filtered).
int TypedKeyCode(int key, const QString& text, Qt::KeyboardModifiers modifiers);

}  // namespace voran
