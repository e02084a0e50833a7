// The single-instance lock: an exclusive lock on a file in the user's
// runtime directory, and beside it a socket on which the running copy hears
// a later start asking it to come to the front.
#pragma once

#include <string>

namespace platform::detail {

// $XDG_RUNTIME_DIR, or /tmp when it is not set (the lock names then carry the user id).
std::string DefaultLockDirectory();

// Takes the lock NAME.lock in `directory` and listens on NAME.sock. When
// another process holds the lock, tells it to come forward and returns false.
bool AcquireLockIn(const std::string& directory, const std::string& name);

// True when a later start has asked since the last call (never waits).
bool PollInstanceRequests();

// From now on a thread listens on the socket and calls `handler` (from that
// thread) at each knock, so that the program need not poll: the real backend
// wakes its event wait with it. The lock is kept until the process ends.
void SetInstanceKnockHandler(void (*handler)());

// Gives the lock up and removes the socket (at exit, and in tests).
void ReleaseInstanceLock();

}  // namespace platform::detail
