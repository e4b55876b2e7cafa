// A block that is never freed: LeakSanitizer must fail the run.
#include <cstdlib>

void* volatile kept;

int main() {
    kept = std::malloc(64);
    kept = nullptr;
    return 0;
}
