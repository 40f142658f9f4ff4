// Makes a file or folder refuse every write for the length of a test, root's included where the file
// system has the immutable flag, and gives it back afterwards.
#pragma once

#include <QtCore/QFile>
#include <QtCore/QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavlorin::testing {

class Unwritable {
public:
    explicit Unwritable(QString path)
        : path_(std::move(path))
        , permissions_(QFile::permissions(path_))
    {
        QFile::setPermissions(path_, permissions_ & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
        if (writable())
            immutable_ = setImmutable(true);
    }
    ~Unwritable()
    {
        if (immutable_)
            setImmutable(false);
        QFile::setPermissions(path_, permissions_);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    // False where neither the permissions nor the flag keep this user out; the test then has nothing to show.
    bool holds() const { return !writable(); }

private:
    bool writable() const { return ::access(QFile::encodeName(path_).constData(), W_OK) == 0; }
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString path_;
    QFile::Permissions permissions_;
    bool immutable_ = false;
};

} // namespace tavlorin::testing
