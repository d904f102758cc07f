/*
 * Turns a basis code into a caption of language texts, where codes 10 to 12 reuse the main texts
 * of 0 to 2 with another note.
 */
#include "core/units/basis_caption.h"

#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"

namespace voran {

namespace {

// No space is put before the bracket.
QString withNote(int text, int note)
{
    return GetText(text) + QLatin1Char('(') + GetText(note) + QLatin1Char(')');
}

}  // namespace

QString GetBasisCaption(int basis)
{
    switch (basis) {
    case 0:
        return GetText(2111);
    case 1:
        return GetText(2112);
    case 2:
        return withNote(2113, 1323);
    case 10:
        return withNote(2111, 2109);
    case 11:
        return withNote(2112, 2109);
    case 12:
        Beep();
        return withNote(2113, 2109);
    default:
        return QString();
    }
}

}  // namespace voran
