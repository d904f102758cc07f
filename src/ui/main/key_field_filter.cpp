#include "ui/main/key_field_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace voran {

KeyFieldFilter::KeyFieldFilter(KeyFieldKind kind, const QString& extra, QObject* parent)
    : QObject(parent), kind_(kind),
      filter_([kind, extra](int code, const QString& text) { return FilterKey(kind, code, text, extra); })
{
}

KeyFieldFilter::KeyFieldFilter(KeyFilterFunction filter, QObject* parent) : QObject(parent), filter_(std::move(filter))
{
}

KeyFieldFilter* KeyFieldFilter::install(QLineEdit* field, KeyFieldKind kind, const QString& extra)
{
    auto* filter = new KeyFieldFilter(kind, extra, field);
    field->installEventFilter(filter);
    return filter;
}

KeyFieldFilter* KeyFieldFilter::install(QLineEdit* field, KeyFilterFunction filter)
{
    auto* keyFilter = new KeyFieldFilter(std::move(filter), field);
    field->installEventFilter(keyFilter);
    return keyFilter;
}

KeyFieldFilter* KeyFieldFilter::install(QPlainTextEdit* field, KeyFilterFunction filter)
{
    auto* keyFilter = new KeyFieldFilter(std::move(filter), field);
    field->installEventFilter(keyFilter);
    return keyFilter;
}

int TypedKeyCode(int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Backspace)
        return kBackspace;
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier))
        return 0;
    if (text.size() != 1 || text.at(0).category() == QChar::Other_Control)
        return 0;
    return text.at(0).unicode();
}

bool KeyFieldFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* field = qobject_cast<QLineEdit*>(watched);
    auto* box = qobject_cast<QPlainTextEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = TypedKeyCode(key->key(), key->text(), key->modifiers());
    if ((!field && !box) || code == 0)
        return false;
    const int typed = ApplyKeyFilter(filter_(code, field ? field->text() : box->toPlainText()));
    if (typed == code)
        return false;
    if (typed != 0) {
        const QString character = QString(QChar(char16_t(typed)));
        if (field)
            field->insert(character);
        else
            box->insertPlainText(character);
    }
    return true;
}

}  // namespace voran
