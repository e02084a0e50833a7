/*
 * Opens, creates, replaces and removes data files by bare name in the current directory, matching
 * names without regard to case. FindDataFile turns a name into its spelling on disk, and the other
 * functions work on that result. An open FileHandle holds an exclusive lock until Close, and a
 * failed try for the lock is noted in a process-wide list that DataFileFoundHeld reads.
 */
#include "engine/file_handle.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Refusing both kinds of slash, "." and ".." keeps the file functions inside the current
// directory.
bool IsPlainFileName(const char* name) {
    if (name == nullptr || name[0] == '\0') return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    return std::strpbrk(name, "/\\") == nullptr;
}

// The files whose last open found them held by another handle.
std::vector<std::string> heldPaths;

void NoteHeld(const std::string& path, bool held) {
    // Erasing first keeps a path in the list at most once.
    std::erase(heldPaths, path);
    if (held) heldPaths.push_back(path);
}

// Opens the file and takes the exclusive hold on it; -1 when either fails.
int OpenHeld(const char* path, int flags) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    // LOCK_NB makes a held file fail at once instead of waiting. The lock belongs to this one
    // open, so a second handle in the same process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only EWOULDBLOCK means that another handle has the file; other errors leave the list as
        // it was.
        if (errno == EWOULDBLOCK) NoteHeld(path, true);
        ::close(fd);
        return -1;
    }
    NoteHeld(path, false);
    return fd;
}

}  // namespace

bool FindDataFile(const char* name, std::string* onDisk) {
    if (!IsPlainFileName(name)) return false;
    struct stat st;
    // The exact spelling wins. Otherwise the first match in directory order is taken, so
    // "SAVE.DAT" finds "save.dat".
    if (::stat(name, &st) == 0) {
        *onDisk = name;
        return true;
    }
    DIR* dir = ::opendir(".");
    if (dir == nullptr) return false;
    bool found = false;
    while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name) == 0) {
            *onDisk = entry->d_name;
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

FileHandle::~FileHandle() { Close(); }

int FileHandle::Open(const char* name, int mode) {
    if (IsOpen()) return 0;
    std::string path;
    if (!FindDataFile(name, &path)) return 0;
    int flags = O_RDONLY;
    // An unknown mode opens the file read-only but grants neither right, so Read and Write both
    // return 0.
    canRead_ = mode == READ || mode == READ_WRITE;
    canWrite_ = mode == WRITE || mode == READ_WRITE;
    if (mode == WRITE) flags = O_WRONLY;
    if (mode == READ_WRITE) flags = O_RDWR;
    fd_ = OpenHeld(path.c_str(), flags);
    if (fd_ < 0) canRead_ = canWrite_ = false;
    return fd_ >= 0 ? 1 : 0;
}

int FileHandle::Create(const char* name) {
    if (IsOpen()) return 0;
    if (!IsPlainFileName(name)) return 0;
    std::string path;
    // An existing file keeps its spelling, so creating "SAVE.DAT" reuses "save.dat" instead of
    // adding a second file.
    if (!FindDataFile(name, &path)) path = name;
    // Truncate only once the file is held, so a file another copy holds
    // open is left alone.
    fd_ = OpenHeld(path.c_str(), O_RDWR | O_CREAT);
    if (fd_ < 0) return 0;
    if (::ftruncate(fd_, 0) != 0) {
        Close();
        return 0;
    }
    canRead_ = canWrite_ = true;
    return 1;
}

void FileHandle::Close() {
    // The hold goes with the handle: a close alone releases it only with the
    // last reference to the open file, and another process reading this
    // one's descriptors (/proc/PID/fd) may hold one a moment longer.
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    // Marks the handle closed, so calling Close again, as the destructor may, does nothing.
    fd_ = -1;
    canRead_ = canWrite_ = false;
}

int FileHandle::Read(void* buffer, uint32_t n) {
    if (!IsOpen() || !canRead_) return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    // One read may bring less than asked, so it repeats until n bytes, the end or an error. With
    // 40 bytes left, asking for 100 returns 40.
    while (done < n) {
        ssize_t got = ::read(fd_, out + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += uint32_t(got);
    }
    return int(done);
}

int FileHandle::Write(const void* buffer, uint32_t n) {
    if (!IsOpen() || !canWrite_) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd_, in + done, n - done);
        if (put < 0 && errno == EINTR) continue;
        // Stops on an error and returns the bytes written so far; callers must compare the result
        // with n.
        if (put <= 0) break;
        done += uint32_t(put);
    }
    return int(done);
}

int FileHandle::Seek(int32_t distance, int origin) {
    if (!IsOpen()) return -1;
    // Any other origin counts from the start of the file.
    int whence = origin == FROM_CURRENT ? SEEK_CUR : origin == FROM_END ? SEEK_END : SEEK_SET;
    off_t at = ::lseek(fd_, off_t(distance), whence);
    if (at < 0 || at > 0x7FFFFFFF) return -1;
    return int(at);
}

int FileHandle::ReadAt(uint32_t offset, void* buffer, uint32_t n) {
    if (!IsOpen()) return 0;
    // This moves the handle's one position, so a later Read goes on after these bytes.
    if (::lseek(fd_, off_t(offset), SEEK_SET) != off_t(offset)) return 0;
    return Read(buffer, n);
}

int FileHandle::Flush() {
    if (!IsOpen()) return 0;
    // Write keeps no buffer of its own; this asks the system to put what it has onto the disk.
    return ::fsync(fd_) == 0 ? 1 : 0;
}

bool DataFileFoundHeld(const char* name) {
    std::string path;
    // Answers from the last open attempt in this process and does not try the lock again.
    return FindDataFile(name, &path) && std::find(heldPaths.begin(), heldPaths.end(), path) != heldPaths.end();
}

int ReplaceDataFile(const char* from, const char* to) {
    std::string source;
    if (!FindDataFile(from, &source) || !IsPlainFileName(to)) return 0;
    std::string target;
    if (!FindDataFile(to, &target)) target = to;
    // Within one directory the rename swaps the file in as one step, so `to` names either the old
    // file or the new one. It does not flush the contents; that is for Flush beforehand.
    if (::rename(source.c_str(), target.c_str()) != 0) return 0;
    // The rename itself reaches the disk with the directory.
    int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // Still 1 when the directory could not be synced, as the rename is done.
    return 1;
}

int RemoveDataFile(const char* name) {
    std::string path;
    if (!FindDataFile(name, &path)) return 0;
    return ::unlink(path.c_str()) == 0 ? 1 : 0;
}
