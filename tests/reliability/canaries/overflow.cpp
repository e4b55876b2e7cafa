// A read one byte past a heap block: AddressSanitizer must fail the run.
#include <cstdlib>

volatile char sink;

int main() {
    volatile std::size_t size = 8;  // opaque, so that only ASan can tell
    char* block = static_cast<char*>(std::calloc(size, 1));
    sink = block[size];
    std::free(block);
    return 0;
}
