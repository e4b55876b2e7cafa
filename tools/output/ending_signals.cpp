#include "output/ending_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::mutex registryLock;
std::vector<std::string> registered;  // guarded by registryLock
sigset_t watched;
bool watcherRunning = false;  // set once, before any worker starts
sigset_t maskBeforeHolding;   // the thread's mask while signals are held

bool ignoredAtStart(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

[[noreturn]] void endBy(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    _exit(128 + signal);  // only if the default action did not end the process
}

extern "C" void* watchSignals(void*) {
    int signal = 0;
    while (sigwait(&watched, &signal) != 0) {}
    // The lock is kept to the end: no file is made, renamed or removed after this.
    registryLock.lock();
    for (const std::string& path : registered) unlink(path.c_str());
    endBy(signal);
}

void findWatchedSignals() {
    sigemptyset(&watched);
    for (int signal : kEndingSignals) {
        if (!ignoredAtStart(signal)) sigaddset(&watched, signal);
    }
}

const sigset_t& watchedSignals() {
    static std::once_flag once;
    std::call_once(once, findWatchedSignals);
    return watched;
}

void startWatcher() {
    watchedSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &watched, &previous);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t watcher;
    bool started = pthread_create(&watcher, &attributes, watchSignals, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    // Without a watcher the signals keep their usual effect.
    if (!started) pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    watcherRunning = started;
}

// Without a watcher (one label, written by this thread alone) the signals
// are held from the temporary file's creation to its rename or removal: a
// second thread would cost a one-label run more than drawing the label.
// One that comes meanwhile takes effect once the file is gone. Called under
// the registry's lock.
void holdSignals() {
    if (watcherRunning || !registered.empty()) return;
    pthread_sigmask(SIG_BLOCK, &watchedSignals(), &maskBeforeHolding);
}

void releaseSignals() {
    if (watcherRunning || !registered.empty()) return;
    pthread_sigmask(SIG_SETMASK, &maskBeforeHolding, nullptr);  // a held signal is taken now
}

// The held signal that came first among those waiting, or 0.
int heldSignal() {
    if (watcherRunning) return 0;
    sigset_t pending;
    if (sigpending(&pending) != 0) return 0;
    for (int signal : kEndingSignals) {
        if (sigismember(&watched, signal) == 1 && sigismember(&pending, signal) == 1) return signal;
    }
    return 0;
}

// Six letters or digits for a hidden name, as mkstemp picks them, without
// making the file: they need only differ between tries and processes, as
// a name found taken is picked again.
void fillNameSuffix(char* suffix) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<std::uint64_t> tries{0};
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t bits = (tries.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(getpid()) << 32) ^
                         static_cast<std::uint64_t>(now.tv_nsec);
    for (int i = 0; i < 6; ++i) {
        suffix[i] = kLetters[bits % (sizeof kLetters - 1)];
        bits /= sizeof kLetters - 1;
    }
}

void forget(const std::string& path) {
    auto at = std::find(registered.begin(), registered.end(), path);
    if (at != registered.end()) registered.erase(at);
}

}  // namespace

void removeRegisteredFilesNow() noexcept {
    if (!registryLock.try_lock()) return;
    for (const std::string& path : registered) unlink(path.c_str());
    registered.clear();
    registryLock.unlock();
}

void watchEndingSignals() {
    static std::once_flag once;
    std::call_once(once, startWatcher);
}

int createRegisteredFile(char* pattern) {
    std::lock_guard<std::mutex> hold(registryLock);
    // Room for the name first: a failure to allocate comes before the file exists.
    std::string name(pattern);
    registered.reserve(registered.size() + 1);
    holdSignals();
    int fd = mkstemp(pattern);
    if (fd >= 0) {
        name.assign(pattern);  // same length: no allocation
        registered.push_back(std::move(name));
    } else {
        const int failure = errno;
        releaseSignals();
        errno = failure;
    }
    return fd;
}

bool replaceByLink(const char* source, char* pattern, const std::string& target) {
    std::lock_guard<std::mutex> hold(registryLock);
    holdSignals();
    char* suffix = pattern + std::strlen(pattern) - std::strlen("XXXXXX");
    bool replaced = false;
    int failure = EEXIST;
    // A name another writer holds makes us pick again.
    for (int attempt = 0; attempt < 100 && failure == EEXIST; ++attempt) {
        fillNameSuffix(suffix);
        if (linkat(AT_FDCWD, source, AT_FDCWD, pattern, AT_SYMLINK_FOLLOW) != 0) {
            failure = errno;
            continue;
        }
        replaced = std::rename(pattern, target.c_str()) == 0;
        failure = errno;
        if (!replaced) unlink(pattern);
        break;
    }
    releaseSignals();
    errno = failure;
    return replaced;
}

bool renameRegisteredFile(const std::string& path, const std::string& target) {
    std::lock_guard<std::mutex> hold(registryLock);
    // A run ended while its file was written leaves no file, as with the watcher.
    if (int signal = heldSignal(); signal != 0) {
        unlink(path.c_str());
        endBy(signal);
    }
    if (std::rename(path.c_str(), target.c_str()) != 0) return false;
    forget(path);
    releaseSignals();
    return true;
}

void removeRegisteredFile(const std::string& path) {
    std::lock_guard<std::mutex> hold(registryLock);
    unlink(path.c_str());
    forget(path);
    releaseSignals();
}
