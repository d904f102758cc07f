#include "support/damaged_files.h"

#include "core/db/db_access.h"

#include <QFile>

namespace voran::test {

bool DestroyIndexPage(const QString& path, const QString& index)
{
    qint64 page = 0;
    {
        Db db = Db::openFile(path, false, nullptr, true);
        const Recordset root = OpenRecordset(
            db, SqlStatement(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type='index' AND name=?"), {index}));
        if (!root.valid || root.recordCount() != 1)
            return false;
        page = root.rows[0].value(0).toLongLong();
    }
    QFile file(path);
    if (page < 2 || !file.open(QIODevice::ReadWrite))
        return false;
    // The page size is bytes 16 and 17 of the header, big-endian; 1 stands for 65536.
    const QByteArray header = file.read(18);
    if (header.size() < 18)
        return false;
    const int stored = (uchar(header[16]) << 8) | uchar(header[17]);
    const qint64 size = stored == 1 ? 65536 : stored;
    return file.seek((page - 1) * size) && file.write("\0", 1) == 1;
}

bool DestroyFileHeader(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.write(QByteArray(100, 'X')) == 100;
}

bool DestroyTableList(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(100) && file.write(QByteArray(12, '\0')) == 12;
}

}  // namespace voran::test
