#include "output/ending_signals.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::mutex registryLock;
std::vector<std::string> registered;  // guarded by registryLock
sigset_t watched;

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

void startWatcher() {
    sigemptyset(&watched);
    for (int signal : kEndingSignals) {
        if (!ignoredAtStart(signal)) sigaddset(&watched, signal);
    }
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
}

void forget(const std::string& path) {
    auto at = std::find(registered.begin(), registered.end(), path);
    if (at != registered.end()) registered.erase(at);
}

}  // namespace

void watchEndingSignals() {
    static std::once_flag once;
    std::call_once(once, startWatcher);
}

int createRegisteredFile(char* pattern) {
    watchEndingSignals();
    std::lock_guard<std::mutex> hold(registryLock);
    // Room for the name first: a failure to allocate comes before the file exists.
    std::string name(pattern);
    registered.reserve(registered.size() + 1);
    int fd = mkstemp(pattern);
    if (fd >= 0) {
        name.assign(pattern);  // same length: no allocation
        registered.push_back(std::move(name));
    }
    return fd;
}

bool renameRegisteredFile(const std::string& path, const std::string& target) {
    std::lock_guard<std::mutex> hold(registryLock);
    if (std::rename(path.c_str(), target.c_str()) != 0) return false;
    forget(path);
    return true;
}

void removeRegisteredFile(const std::string& path) {
    std::lock_guard<std::mutex> hold(registryLock);
    unlink(path.c_str());
    forget(path);
}
