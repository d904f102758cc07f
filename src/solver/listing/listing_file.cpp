#include "solver/listing/listing_file.h"

#include "core/platform/platform.h"
#include "core/util/util.h"

namespace voran {

ListingFile ListingFile::create(const QString& path)
{
    ListingFile listing;
    auto file = std::make_unique<QFile>(path);
    if (!path.trimmed().isEmpty() && file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        listing.file_ = std::move(file);
    return listing;
}

ListingFile ListingFile::rewrite(const QString& path)
{
    ListingFile listing;
    auto file = std::make_unique<QFile>(path);
    if (path.trimmed().isEmpty())
        return listing;
    if (!file->open(QIODevice::ReadWrite))
        return create(path);  // a file that may be written but not read
    listing.file_ = std::move(file);
    listing.cutAtClose_ = true;
    return listing;
}

ListingFile ListingFile::append(const QString& path)
{
    ListingFile listing;
    auto file = std::make_unique<QFile>(path);
    if (!path.trimmed().isEmpty() && file->open(QIODevice::WriteOnly | QIODevice::Append))
        listing.file_ = std::move(file);
    return listing;
}

void ListingFile::fail()
{
    if (ok_)
        error_ = file_ ? file_->errorString() : QString();
    ok_ = false;
}

void ListingFile::line(const QString& text)
{
    if (!file_ || !ok_)
        return;
    // Every line is encoded into the one buffer of the listing.
    EncodeFileLine(text, bytes_);
    if (file_->write(bytes_) != bytes_.size())
        fail();
}

void ListingFile::underlined(const QString& text, const QString& fill)
{
    line(text);
    const QString trimmed = TrimBlanks(text);
    const QString f = TrimBlanks(fill);
    if (trimmed.isEmpty() || f.isEmpty())
        return;
    const qsizetype indent = text.size() - LTrimBlanks(text).size();
    line(QString(indent, QLatin1Char(' ')) + QString(trimmed.size(), f.at(0)));
}

void ListingFile::sectionHeading(const QString& heading)
{
    empty();
    line(QLatin1Char(' ') + SpaceOutText(heading));
    empty();
}

bool ListingFile::close()
{
    if (!file_)
        return ok_;
    if (ok_ && !file_->flush())
        fail();
    // What the file held beyond the new text goes; a failed write leaves the
    // file as far as it was written, as create() does.
    if (cutAtClose_ && !file_->resize(file_->pos()))
        fail();
    file_->close();
    file_.reset();
    return ok_;
}

}  // namespace voran
