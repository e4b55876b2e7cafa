// The Windows base types that the graphics platform and the text
// conversion use in their signatures, at global scope as on Windows.
#ifndef KVRA2_PLATFORM_WINDOWS_TYPES_H
#define KVRA2_PLATFORM_WINDOWS_TYPES_H

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using INT = std::int32_t;
using UINT = std::uint32_t;
using UINT32 = std::uint32_t;
using ULONG = std::uint32_t;
using BOOL = std::int32_t;
using LANGID = std::uint16_t;
using ULONG_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using CHAR = char;
// UTF-16 code unit: write literals as u"...".
using WCHAR = char16_t;

#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
using CLSID = GUID;

inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) return false;
    }
    return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }

#if defined(_WIN32)
#define GDIPLUS_STANDIN_API __declspec(dllexport)
#else
#define GDIPLUS_STANDIN_API __attribute__((visibility("default")))
#endif

#endif
