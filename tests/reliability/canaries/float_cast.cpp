// A float far beyond int's range, cast to int: UBSan's float-cast-overflow
// check, which only clang has, must fail the run.
volatile float large = 1e30f;  // opaque, so that only UBSan can tell

int main() {
    int value = static_cast<int>(large);
    return value == 0 ? 1 : 0;
}
