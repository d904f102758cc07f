/*
 * Reads, finds and replaces entries of a workbook's zip archive through libzip, and turns pugixml
 * trees back into bytes. Reading and finding open the archive read-only and discard the handle
 * before returning. Writing works on a copy beside the workbook and renames it over the path only
 * after the archive has closed without error. No archive handle outlives a call.
 */
#include "core/xlsx/xlsx_package.h"

#include <QFile>

#include <zip.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace voran {

namespace {

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

}  // namespace

bool ReadXlsxPart(const QString& path, const QString& part, QByteArray& bytes, QString* error)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return fail(error, QStringLiteral("'%1' cannot be opened as a workbook.").arg(path));
    const QByteArray entry = part.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // The size is used below both to allocate and to check the read, so an entry that doesn't
    // report one counts as unreadable.
    bool ok = zip_stat(zip, entry.constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
    zip_file_t* file = ok ? zip_fopen(zip, entry.constData(), 0) : nullptr;
    if (file) {
        bytes.resize(qsizetype(st.size));
        ok = zip_fread(file, bytes.data(), st.size) == zip_int64_t(st.size);
        zip_fclose(file);
    } else {
        ok = false;
    }
    zip_discard(zip);
    return ok || fail(error, QStringLiteral("The part %1 of '%2' cannot be read.").arg(part, path));
}

bool HasXlsxPart(const QString& path, const QString& part)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return false;
    const bool found = zip_name_locate(zip, part.toUtf8().constData(), 0) >= 0;
    zip_discard(zip);
    return found;
}

bool WriteXlsxParts(const QString& path, const QMap<QString, QByteArray>& parts, QString* error)
{
    const QString temporary = path + QStringLiteral(".~new");
    // QFile::copy refuses to overwrite, so a leftover copy would make the next write fail.
    QFile::remove(temporary);
    if (!QFile::copy(path, temporary))
        return fail(error, QStringLiteral("'%1' cannot be written.").arg(temporary));
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(temporary).constData(), 0, &code);
    bool ok = zip != nullptr;
    for (auto it = parts.constBegin(); ok && it != parts.constEnd(); ++it) {
        // The final 0 leaves the buffer owned by `parts`; libzip neither copies nor frees it.
        zip_source_t* source = zip_source_buffer(zip, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        const QByteArray entry = it.key().toUtf8();
        ok = source && zip_file_add(zip, entry.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0;
        // zip_file_add takes over the source only when it succeeds, so after a failure it must be
        // freed here.
        if (!ok && source)
            zip_source_free(source);
    }
    // The buffers are read when the archive is closed, while `parts` lives.
    if (ok && zip_close(zip) != 0)
        ok = false;
    else if (!ok && zip)
        zip_discard(zip);
    if (!ok || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        return fail(error, QStringLiteral("'%1' cannot be written.").arg(path));
    }
    return true;
}

QByteArray XmlBytes(const pugi::xml_document& doc)
{
    ByteWriter out;
    // Raw format adds no indentation or line breaks, which would otherwise put extra white space
    // between the elements.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.bytes;
}

std::string XmlPrefixOf(const pugi::xml_node& node)
{
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    // The + 1 keeps the colon: for "x:row" it is at offset 1, so two characters, "x:", are
    // returned.
    return colon ? std::string(name, size_t(colon - name + 1)) : std::string();
}

}  // namespace voran
