#include "core/db/sqlite_pages.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace voran {

namespace {

// The layout of the file format: a header of 100 bytes at the start of the
// first page, and pages whose b-tree header gives the kind of page (13: the
// leaf of a table), its number of cells and the offsets of the cells.
constexpr int kFileHeader = 100;
constexpr int kTableLeaf = 13;

quint32 Be16(const uchar* p)
{
    return (quint32(p[0]) << 8) | p[1];
}

quint32 Be32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// A variable-length integer; the number of bytes it takes, 0 when it runs
// past `end`.
int ReadVarint(const uchar* p, const uchar* end, qint64& value)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return 0;
        if (i == 8) {
            value = qint64((v << 8) | p[i]);
            return 9;
        }
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) {
            value = qint64(v);
            return i + 1;
        }
    }
    return 0;
}

bool ValidPageSize(qint64 size)
{
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// True when the page (its b-tree header at `header`) has the form of a
// b-tree page whose cell offsets fit it.
bool LooksLikeBtreePage(const uchar* page, int header, int usable)
{
    const uchar* h = page + header;
    const int kind = h[0];
    if (kind != 2 && kind != 5 && kind != 10 && kind != kTableLeaf)
        return false;
    const int headerSize = kind == 2 || kind == 5 ? 12 : 8;
    const int cells = int(Be16(h + 3));
    int content = int(Be16(h + 5));
    if (content == 0)
        content = 65536;
    if (header + headerSize + 2 * cells > usable)
        return false;
    return cells == 0 || (content >= header + headerSize + 2 * cells && content <= usable);
}

// The page size of a file whose header does not give it: the smallest size
// at which most sampled pages have the form of b-tree pages (at twice the
// page size every other page is sampled, which looks as good).
int GuessPageSize(const uchar* data, qint64 size)
{
    double shares[17] = {};
    double best = 0;
    for (qint64 s = 512; s <= 65536; s *= 2) {
        if (size / s < 2)
            continue;
        const qint64 pages = size / s;
        const qint64 sample = std::min<qint64>(pages - 1, 4000);
        qint64 good = 0;
        for (qint64 i = 0; i < sample; ++i) {
            const qint64 page = 1 + i * (pages - 1) / sample;  // 0-based, never the first
            good += LooksLikeBtreePage(data + page * s, 0, int(s)) ? 1 : 0;
        }
        int bit = 9;
        while ((qint64(1) << bit) < s)
            ++bit;
        shares[bit] = double(good) / double(sample);
        best = std::max(best, shares[bit]);
    }
    if (best < 0.2)
        return 0;
    for (int bit = 9; bit <= 16; ++bit) {
        if (shares[bit] >= 0.75 * best)
            return 1 << bit;
    }
    return 0;
}

class PageReader {
public:
    PageReader(const uchar* data, qint64 size) : data_(data), size_(size) {}

    bool setUp()
    {
        const bool header = size_ >= kFileHeader && std::memcmp(data_, "SQLite format 3\0", 16) == 0;
        qint64 stored = size_ >= kFileHeader ? Be16(data_ + 16) : 0;
        if (stored == 1)
            stored = 65536;
        pageSize_ = header && ValidPageSize(stored) ? int(stored) : GuessPageSize(data_, size_);
        if (pageSize_ == 0)
            return false;
        pages_ = size_ / pageSize_;
        const int reserved = header ? data_[20] : 0;
        usable_ = pageSize_ - reserved >= 480 ? pageSize_ - reserved : pageSize_;
        if (header) {
            const quint32 encoding = Be32(data_ + 56);
            encoding_ = encoding >= 1 && encoding <= 3 ? int(encoding) : 1;
            markFreePages(Be32(data_ + 32));
        }
        return true;
    }

    void read(PageScan& scan)
    {
        scan.pageSize = pageSize_;
        scan.pages = pages_;
        for (qint64 n = 1; n <= pages_; ++n) {
            if (free_.contains(n))
                continue;
            const uchar* page = pageAt(n);
            const int header = n == 1 ? kFileHeader : 0;
            if (page[header] != kTableLeaf || !LooksLikeBtreePage(page, header, usable_))
                continue;
            ++scan.tablePages;
            readLeaf(page, header, scan.records);
        }
    }

private:
    const uchar* pageAt(qint64 n) const { return data_ + (n - 1) * pageSize_; }

    // The trunk and leaf pages of the free list hold no rows of the tables.
    void markFreePages(quint32 trunk)
    {
        while (trunk >= 1 && trunk <= pages_ && !free_.contains(trunk)) {
            free_.insert(trunk);
            const uchar* page = pageAt(trunk);
            const quint32 leaves = Be32(page + 4);
            if (leaves > quint32(usable_ / 4 - 2))
                return;
            for (quint32 i = 0; i < leaves; ++i)
                free_.insert(Be32(page + 8 + 4 * i));
            trunk = Be32(page);
        }
    }

    void readLeaf(const uchar* page, int header, QList<PageRecord>& records) const
    {
        const int cells = int(Be16(page + header + 3));
        const uchar* end = page + usable_;
        for (int i = 0; i < cells; ++i) {
            const int offset = int(Be16(page + header + 8 + 2 * i));
            if (offset < header + 8 + 2 * cells || offset >= usable_)
                continue;
            PageRecord record;
            QByteArray payload;
            if (readCell(page + offset, end, record.rowid, payload) && decode(payload, record.values))
                records.append(record);
        }
    }

    // The rowid and payload of a cell, following its overflow pages.
    bool readCell(const uchar* cell, const uchar* end, qint64& rowid, QByteArray& payload) const
    {
        qint64 length = 0;
        int n = ReadVarint(cell, end, length);
        if (n == 0 || length < 0 || length > (qint64(1) << 30))
            return false;
        cell += n;
        n = ReadVarint(cell, end, rowid);
        if (n == 0)
            return false;
        cell += n;
        const qint64 most = usable_ - 35;
        qint64 local = length;
        if (length > most) {
            const qint64 least = (qint64(usable_ - 12) * 32 / 255) - 23;
            const qint64 k = least + (length - least) % (usable_ - 4);
            local = k <= most ? k : least;
        }
        if (local > end - cell || (local < length && local + 4 > end - cell))
            return false;
        payload = QByteArray(reinterpret_cast<const char*>(cell), int(local));
        quint32 next = local < length ? Be32(cell + local) : 0;
        for (qint64 hops = 0; payload.size() < length; ++hops) {
            if (next < 1 || next > pages_ || hops > pages_)
                return false;
            const uchar* overflow = pageAt(next);
            const qint64 take = std::min<qint64>(length - payload.size(), usable_ - 4);
            payload.append(reinterpret_cast<const char*>(overflow + 4), int(take));
            next = Be32(overflow);
        }
        return true;
    }

    // A record: its header of serial types, then the values. Anything that
    // does not add up exactly is not a record.
    bool decode(const QByteArray& bytes, QVariantList& values) const
    {
        const auto* start = reinterpret_cast<const uchar*>(bytes.constData());
        const uchar* end = start + bytes.size();
        qint64 headerSize = 0;
        const int n = ReadVarint(start, end, headerSize);
        if (n == 0 || headerSize < n || headerSize > bytes.size())
            return false;
        QList<qint64> types;
        for (const uchar* p = start + n; p < start + headerSize;) {
            qint64 type = 0;
            const int m = ReadVarint(p, start + headerSize, type);
            if (m == 0 || type == 10 || type == 11 || type < 0)
                return false;
            types.append(type);
            p += m;
        }
        const uchar* body = start + headerSize;
        for (const qint64 type : types) {
            static const int kIntegerBytes[] = {0, 1, 2, 3, 4, 6, 8};
            const qint64 size = type <= 6 ? kIntegerBytes[type] : type == 7 ? 8 : type < 12 ? 0 : (type - 12) / 2;
            if (size > end - body)
                return false;
            if (type == 0) {
                values.append(QVariant());
            } else if (type <= 6) {
                qint64 v = qint8(body[0]);  // the sign of the first byte
                for (qint64 i = 1; i < size; ++i)
                    v = (v << 8) | body[i];
                values.append(QVariant(v));
            } else if (type == 7) {
                quint64 bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits = (bits << 8) | body[i];
                double d = 0;
                std::memcpy(&d, &bits, sizeof d);
                values.append(QVariant(d));
            } else if (type == 8 || type == 9) {
                values.append(QVariant(qlonglong(type - 8)));
            } else if (type % 2 == 0) {
                values.append(QVariant(QByteArray(reinterpret_cast<const char*>(body), int(size))));
            } else {
                values.append(QVariant(text(body, int(size))));
            }
            body += size;
        }
        return body == end;
    }

    QString text(const uchar* p, int size) const
    {
        if (encoding_ == 1)
            return QString::fromUtf8(reinterpret_cast<const char*>(p), size);
        QString s(size / 2, Qt::Uninitialized);
        for (int i = 0; i < size / 2; ++i)
            s[i] = QChar(encoding_ == 2 ? ushort(p[2 * i] | (p[2 * i + 1] << 8))
                                        : ushort((p[2 * i] << 8) | p[2 * i + 1]));
        return s;
    }

    const uchar* data_;
    qint64 size_;
    int pageSize_ = 0;
    int usable_ = 0;
    int encoding_ = 1;  // 1 UTF-8, 2 UTF-16 little-endian, 3 big-endian
    qint64 pages_ = 0;
    QSet<qint64> free_;
};

}  // namespace

PageScan ReadRecordsFromPages(const QString& path)
{
    PageScan scan;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 512)
        return scan;
    const qint64 size = file.size();
    const uchar* data = file.map(0, size);
    if (!data)
        return scan;
    PageReader reader(data, size);
    if (reader.setUp()) {
        scan.read = true;
        reader.read(scan);
    }
    file.unmap(const_cast<uchar*>(data));
    return scan;
}

}  // namespace voran
