// Renders the default symbol through the installed library and headers,
// prints its size and resolution, and saves nothing.
#include <gdiplus.h>
#include <kvra2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main() {
    char data[] = "Installed";
    KVRA2setDataToEncode(data);
    char* modules = KVRA2bitpattern_code128(data);
    Gdiplus::Bitmap* bitmap = KVRA2createCode(300);
    if (modules == nullptr || bitmap == nullptr) return 1;
    std::printf("%zu modules, %u x %u pixels at %g dpi\n", std::strlen(modules), bitmap->GetWidth(),
                bitmap->GetHeight(), static_cast<double>(bitmap->GetHorizontalResolution()));
    std::free(modules);
    delete bitmap;
    return 0;
}
