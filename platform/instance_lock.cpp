#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <poll.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform::detail {
namespace {

int lockFd = -1;
int listenFd = -1;
std::string socketPath;

// Knocks taken by the watcher thread and not yet reported; the watcher runs
// once a knock handler is set, so that the program's loop wakes only when asked.
std::atomic<int> knocks{0};
std::atomic<bool> watching{false};
void (*knockHandler)() = nullptr;

void Watch(int fd) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, -1) < 0) continue;
        bool taken = false;
        for (int client; (client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            close(client);
            taken = true;
        }
        if (taken) {
            knocks.fetch_add(1);
            if (knockHandler) knockHandler();
        }
    }
}

void StartWatcher() {
    if (listenFd < 0 || !knockHandler || watching.exchange(true)) return;
    std::thread(Watch, listenFd).detach();
}

std::string BaseName(const std::string& directory, const std::string& name) {
    std::string base = directory + "/" + name;
    if (directory == "/tmp") {  // shared folder: one lock per user
        base += '-';
        base += std::to_string(getuid());
    }
    return base;
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path) return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

void AskRunningCopy(const std::string& path) {
    sockaddr_un address;
    if (!FillAddress(path, &address)) return;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        static const char kRequest[] = "raise\n";
        // The running copy may hang up at once: no SIGPIPE for that.
        [[maybe_unused]] ssize_t n = send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL);
    }
    close(fd);
}

void Listen(const std::string& path) {
    sockaddr_un address;
    if (!FillAddress(path, &address)) return;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    unlink(path.c_str());  // left by an earlier copy; we hold the lock, so it is stale
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return;
    }
    listenFd = fd;
    socketPath = path;
    StartWatcher();
}

}  // namespace

std::string DefaultLockDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime ? runtime : "/tmp";
}

bool AcquireLockIn(const std::string& directory, const std::string& name) {
    if (lockFd >= 0) return true;
    std::string base = BaseName(directory, name);
    int fd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;  // no place for a lock: run rather than refuse
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        AskRunningCopy(base + ".sock");
        return false;
    }
    lockFd = fd;
    Listen(base + ".sock");
    return true;
}

void SetInstanceKnockHandler(void (*handler)()) {
    knockHandler = handler;
    StartWatcher();
}

bool PollInstanceRequests() {
    if (watching) return knocks.exchange(0) > 0;
    if (listenFd < 0) return false;
    bool asked = false;
    for (;;) {
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) break;
        asked = true;
        close(fd);
    }
    return asked;
}

void ReleaseInstanceLock() {
    if (listenFd >= 0) {
        unlink(socketPath.c_str());
        if (!watching) close(listenFd);  // the watcher keeps its socket until the process ends
        listenFd = -1;
    }
    if (lockFd >= 0) {
        close(lockFd);
        lockFd = -1;
    }
}

}  // namespace platform::detail
