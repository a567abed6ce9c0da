#pragma once
// A folder on a disk with `freeBytes` of room: a small tmpfs mounted over it
// where the machine lets a test mount one (it takes root), filled up once
// `layOut` has put the test's files on it; else the durable writer's own write
// call taking bytes until the room is used up and then failing as a full disk
// does (ENOSPC). A separate process sees the full disk only when mounted().

#include "DurableFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class SmallDisk {
public:
    static constexpr qint64 kSize = 8192;  // tmpfs counts whole pages of 4 KB

    SmallDisk(const QString& folder, qint64 freeBytes, qint64 size = kSize,
              const std::function<void()>& layOut = {})
        : m_folder(folder)
    {
        const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0755";
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
        if (layOut)
            layOut();
        if (m_mounted) {
            struct statvfs room {};
            if (::statvfs(QFile::encodeName(folder).constData(), &room) != 0)
                qFatal("the small disk cannot be measured");
            const qint64 fill = qint64(room.f_bavail) * qint64(room.f_frsize) - freeBytes;
            QFile filler(fillerPath());
            if (!filler.open(QIODevice::WriteOnly) || (fill > 0 && filler.write(QByteArray(fill, 'x')) != fill)
                || !filler.flush())
                qFatal("the small disk cannot be filled");
            return;
        }
        qInfo("no tmpfs can be mounted here: the write call stands in for a full disk");
        m_room = freeBytes;
        DurableFile::setSystemCallsForTests({[this](int fd, const char* data, std::size_t count) -> ssize_t {
                                                 if (m_room <= 0) {
                                                     errno = ENOSPC;
                                                     return -1;
                                                 }
                                                 const ssize_t n =
                                                     ::write(fd, data, std::min<std::size_t>(count, m_room));
                                                 if (n > 0)
                                                     m_room -= n;
                                                 return n;
                                             },
                                             {}});
    }
    ~SmallDisk()
    {
        DurableFile::setSystemCallsForTests({});
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }

    void makeRoom()
    {
        if (m_mounted)
            QFile::remove(fillerPath());
        else
            m_room = INT_MAX;
    }
    // What the disk holds besides the test's files.
    QString filler() const { return m_mounted ? QString(".filler") : QString(); }

private:
    QString fillerPath() const { return m_folder + "/.filler"; }
    QString m_folder;
    bool m_mounted = false;
    qint64 m_room = 0;
};
