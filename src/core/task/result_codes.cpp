#include "core/task/result_codes.h"

#include "core/messages/language_texts.h"
#include "core/util/text_basics.h"

namespace voran {

namespace {

struct ResultCode {
    const char* code;
    int position;    // in the selectable list, 0 = not selectable
    int textNumber;  // language text of the code
    int listText;    // language text of its list position
};

// Indexed by code number - 1.
constexpr ResultCode kCodes[] = {
    {"QMIN", 1, 555, 555},  {"CHI", 0, 1117, 0},     {"IT", 3, 1125, 1600},  {"STAT", 4, 1621, 1621},
    {"FREE", 0, 2027, 0},   {"RED", 6, 2028, 286},   {"UO", 7, 1073, 2029},  {"VARI", 8, 2051, 2051},
    {"QMIN2", 2, 18, 18},   {"INDEP", 5, 1030, 1214},
};
constexpr int kCodeCount = static_cast<int>(std::size(kCodes));

}  // namespace

QString GetResultCode(int n, int& position)
{
    position = 0;
    if (n < 1 || n > kCodeCount)
        return QString();
    position = kCodes[n - 1].position;
    return QLatin1String(kCodes[n - 1].code);
}

int FindResultCode(const QString& code)
{
    for (int n = 1; n <= kCodeCount; ++n)
        if (EqualsIgnoreCase(QLatin1String(kCodes[n - 1].code), code))
            return n;
    return 0;
}

int GetResultCodeCount()
{
    return kCodeCount;
}

int GetResultCodeTextNumber(int n)
{
    return n >= 1 && n <= kCodeCount ? kCodes[n - 1].textNumber : 0;
}

int GetResultListTextNumber(int position, int& codeNumber)
{
    codeNumber = 0;
    for (int n = 1; n <= kCodeCount; ++n) {
        if (position >= 1 && kCodes[n - 1].position == position) {
            codeNumber = n;
            return kCodes[n - 1].listText;
        }
    }
    return 0;
}

QString GetResultCodeText(int n)
{
    const int text = GetResultCodeTextNumber(n);
    return text == 0 ? QString() : GetText(text);
}

QString GetResultCodeTextAndGroup(int position, int& codeNumber)
{
    const int text = GetResultListTextNumber(position, codeNumber);
    return text == 0 ? QString() : GetText(text);
}

int FindResultCodeByText(const QString& text)
{
    for (int position = 1;; ++position) {
        int codeNumber = 0;
        const QString listText = GetResultCodeTextAndGroup(position, codeNumber);
        if (listText.isEmpty())
            return 0;
        if (EqualsIgnoreCase(listText, text))
            return position;
    }
}

}  // namespace voran
