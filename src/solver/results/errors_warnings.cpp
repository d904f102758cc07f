#include "solver/results/errors_warnings.h"

#include "analysis/listing/listing_blocks.h"
#include "analysis/listing/listing_file.h"
#include "core/config/app_state.h"
#include "core/messages/language_texts.h"

namespace voran {

void WriteErrorsWarnings(const QString& path, bool create, const QString& heading)
{
    const QString file = path.trimmed();
    if (file.isEmpty())
        return;
    ListingFile out = create ? ListingFile::create(file) : ListingFile::append(file);
    if (!out.isOpen())
        return;
    if (!create)
        out.empty();
    WriteListingTitle(out, QString());
    WriteBalanceHeader(out, QString());
    QString title = heading;
    if (title.isEmpty()) {
        title = GetText(455);
        if (title.isEmpty() || gAppState.LibraryMode)
            title = QStringLiteral("Errors/warnings");
    }
    out.underlined(title.toUpper(), QStringLiteral("="));
    out.empty();
    out.close();
}

}  // namespace voran
