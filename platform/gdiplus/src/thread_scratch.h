// State a thread keeps between calls (converters, room for texts), reached
// through a plain pointer so that the thread_local itself is trivial: glibc
// registers the destructor of a non-trivial thread_local with an allocation
// whose failure aborts the process. A pthread key's destructor releases the
// state when its thread ends, and the thread that ends the process releases
// its own at exit.
#ifndef KVRA2_PLATFORM_THREAD_SCRATCH_H
#define KVRA2_PLATFORM_THREAD_SCRATCH_H

#include <pthread.h>

#include <new>

namespace standin {

template <typename T>
class ThreadScratch {
public:
    // This thread's state, made on first use; null when there is no memory
    // for it. T's default constructor must not throw.
    static T* get() noexcept {
        T*& mine = current();
        if (mine != nullptr) return mine;
        const Key& key = processKey();
        if (!key.made) return nullptr;
        T* made = new (std::nothrow) T();
        if (made == nullptr) return nullptr;
        if (pthread_setspecific(key.key, made) != 0) {
            delete made;
            return nullptr;
        }
        mine = made;
        static ExitRelease releaseAtExit;  // registered once; a failed registration only leaks at exit
        return made;
    }

private:
    struct Key {
        pthread_key_t key{};
        bool made = false;
    };
    struct ExitRelease {
        ~ExitRelease() {
            T*& mine = current();
            if (mine == nullptr) return;
            pthread_setspecific(processKey().key, nullptr);
            delete mine;
            mine = nullptr;
        }
    };

    static T*& current() noexcept {
        static thread_local T* state = nullptr;
        return state;
    }
    static void release(void* state) noexcept {
        delete static_cast<T*>(state);
        current() = nullptr;
    }
    static const Key& processKey() noexcept {
        static const Key key = [] {
            Key made;
            made.made = pthread_key_create(&made.key, release) == 0;
            return made;
        }();
        return key;
    }
};

}  // namespace standin

#endif
