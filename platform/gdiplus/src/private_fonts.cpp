// Private font collections: faces a host hands over in memory, read by
// FreeType in place. Their families are the collection's alone, found by
// name without fontconfig, and their faces live in the font catalog's
// FreeType library like the installed ones.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "flat_api_guard.h"
#include "font_catalog.h"
#include "platform_state.h"
#include "private_fonts.h"
#include "recycled_memory.h"

using namespace Gdiplus;
using standin::FaceFile;
using standin::FamilyEntry;

namespace {

struct CollectionObject : GpFontCollection, standin::Recycled {
    std::vector<std::unique_ptr<FaceFile>> files;
    std::vector<std::unique_ptr<FamilyEntry>> families;
};

CollectionObject* asCollection(GpFontCollection* collection) { return static_cast<CollectionObject*>(collection); }

// Case-insensitive in ASCII, as family names are matched elsewhere.
bool sameFamilyName(const std::string& a, const std::string& b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

FamilyEntry* familyIn(CollectionObject& collection, const std::string& name) {
    for (auto& family : collection.families) {
        if (sameFamilyName(family->name, name)) return family.get();
    }
    return nullptr;
}

// Adds the face at index; the number of faces the memory holds in *count.
GpStatus addFace(CollectionObject& collection, const unsigned char* memory, std::size_t length, int index,
                 long* count) {
    auto file = std::make_unique<FaceFile>();
    file->memory = memory;
    file->memorySize = length;
    file->index = index;
    standin::renewFreeTypeAfterFailure();
    standin::registerMemoryFace(*file);
    FT_Face face = nullptr;
    try {
        face = standin::openFace(*file);
    } catch (...) {
        standin::forgetMemoryFace(*file);
        throw;
    }
    if (face == nullptr || face->family_name == nullptr) {
        standin::forgetMemoryFace(*file);
        return FileNotFound;  // GDI+'s answer for bytes that are no font
    }
    *count = face->num_faces;
    // fontconfig's scale, as the installed faces carry it.
    file->weight = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 200 : 80;
    file->slant = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? 100 : 0;
    const std::string name = face->family_name;
    try {
        FamilyEntry* family = familyIn(collection, name);
        if (family == nullptr) {
            collection.families.push_back(std::make_unique<FamilyEntry>());
            family = collection.families.back().get();
            family->name = name;
        }
        family->faces.push_back(file.get());
        collection.files.push_back(std::move(file));
    } catch (...) {
        standin::forgetMemoryFace(*file);
        throw;
    }
    return Ok;
}

}  // namespace

namespace standin {

const FamilyEntry* findPrivateFamily(GpFontCollection* collection, const std::string& utf8Name) {
    return familyIn(*asCollection(collection), utf8Name);
}

}  // namespace standin

namespace Gdiplus {
namespace DllExports {

extern "C" GpStatus GdipNewPrivateFontCollection(GpFontCollection** fontCollection) {
    if (fontCollection == nullptr) return InvalidParameter;
    *fontCollection = nullptr;
    if (!standin::platformStarted()) return GdiplusNotInitialized;
    auto* made = new (std::nothrow) CollectionObject;
    if (made == nullptr) return standin::outOfMemory();
    *fontCollection = made;
    return Ok;
}

extern "C" GpStatus GdipDeletePrivateFontCollection(GpFontCollection** fontCollection) {
    if (fontCollection == nullptr || *fontCollection == nullptr) return InvalidParameter;
    CollectionObject* collection = asCollection(*fontCollection);
    {
        auto lock = standin::fontLock();
        for (auto& file : collection->files) standin::forgetMemoryFace(*file);
    }
    delete collection;
    *fontCollection = nullptr;
    return Ok;
}

// Every face the memory holds (a TrueType collection holds several).
extern "C" GpStatus GdipPrivateAddMemoryFont(GpFontCollection* fontCollection, const void* memory, INT length) {
    if (fontCollection == nullptr || memory == nullptr || length <= 0) return InvalidParameter;
    return standin::guarded([&] {
        auto lock = standin::fontLock();
        CollectionObject& collection = *asCollection(fontCollection);
        const auto* bytes = static_cast<const unsigned char*>(memory);
        long count = 1;
        for (long index = 0; index < count; ++index) {
            const GpStatus status =
                addFace(collection, bytes, static_cast<std::size_t>(length), static_cast<int>(index), &count);
            if (status != Ok) return status;
        }
        return Ok;
    });
}

}  // namespace DllExports
}  // namespace Gdiplus
