// A signed overflow: UBSan must fail the run, not only print a report.
#include <climits>

int main() {
    volatile int large = INT_MAX;
    int sum = large + 1;
    return sum == 0 ? 1 : 0;
}
