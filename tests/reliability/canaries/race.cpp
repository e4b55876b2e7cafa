// Two threads write one int without a lock: ThreadSanitizer must fail the run.
#include <thread>

int shared;

int main() {
    std::thread other([] { shared = 1; });
    shared = 2;
    other.join();
    return 0;
}
