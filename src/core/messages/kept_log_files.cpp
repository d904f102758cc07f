#include "core/messages/kept_log_files.h"

#include <QFile>

#include <memory>
#include <unordered_map>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace voran {

namespace {

// A run writes a handful of logs; more are closed the oldest first.
constexpr int kMostKept = 16;

struct KeptFile {
    std::unique_ptr<QFile> file;
    quint64 device = 0;
    quint64 inode = 0;
    quint64 lastUse = 0;
};

struct KeptFiles {
    int runs = 0;
    quint64 uses = 0;
    std::unordered_map<QString, KeptFile> files;
};

KeptFiles& kept()
{
    static KeptFiles files;
    return files;
}

// The file at the path is still the one kept open.
bool samePlace(const QString& path, const KeptFile& file)
{
#ifdef Q_OS_UNIX
    struct stat at {};
    if (::stat(QFile::encodeName(path).constData(), &at) != 0)
        return false;
    return quint64(at.st_dev) == file.device && quint64(at.st_ino) == file.inode;
#else
    Q_UNUSED(path);
    Q_UNUSED(file);
    return false;
#endif
}

bool openKept(const QString& path, KeptFile& kept)
{
    kept.file = std::make_unique<QFile>(path);
    if (!kept.file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        kept.file.reset();
        return false;
    }
#ifdef Q_OS_UNIX
    struct stat at {};
    if (::fstat(kept.file->handle(), &at) != 0) {
        kept.file.reset();
        return false;
    }
    kept.device = quint64(at.st_dev);
    kept.inode = quint64(at.st_ino);
#endif
    return true;
}

void closeOldest(KeptFiles& files)
{
    auto oldest = files.files.begin();
    for (auto it = files.files.begin(); it != files.files.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse)
            oldest = it;
    if (oldest != files.files.end())
        files.files.erase(oldest);
}

}  // namespace

LogFilesKeptOpen::LogFilesKeptOpen()
{
    ++kept().runs;
}

LogFilesKeptOpen::~LogFilesKeptOpen()
{
    if (--kept().runs == 0)
        kept().files.clear();
}

bool AppendKeptBlock(const QString& path, const QByteArray& block)
{
    KeptFiles& files = kept();
#ifdef Q_OS_UNIX
    const bool keep = files.runs > 0;
#else
    const bool keep = false;
#endif
    if (!keep) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        return f.write(block) == block.size();
    }
    auto it = files.files.find(path);
    if (it != files.files.end() && !samePlace(path, it->second)) {
        files.files.erase(it);
        it = files.files.end();
    }
    if (it == files.files.end()) {
        if (files.files.size() >= size_t(kMostKept))
            closeOldest(files);
        KeptFile opened;
        if (!openKept(path, opened))
            return false;
        it = files.files.emplace(path, std::move(opened)).first;
    }
    it->second.lastUse = ++files.uses;
    // An unbuffered file: the block goes to the file now, in one write.
    return it->second.file->write(block) == block.size();
}

}  // namespace voran
