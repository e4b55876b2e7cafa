/*
 * Keeps rendered glyphs between processes, tied to a description of the code that draws them. The
 * first lookup or keep() reads the store file for the current renderer identity, which is built
 * from FreeType's version and properties and the stamps of the loaded binaries. Lookups then hand
 * out a size only while its face file's stamp still matches. New sizes go to the front of the list
 * in memory and reach the disk only through saveKeptGlyphs(), which also destroys the shared
 * object.
 */
#include "kept_glyphs.h"

#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace standin {
namespace {

struct ModuleSearch {
    std::uintptr_t address = 0;
    std::string path;
    bool found = false;
};

// Callback for dl_iterate_phdr: a nonzero return ends the walk, so the first loaded segment
// containing the address decides the path.
int findModule(dl_phdr_info* info, std::size_t, void* data) {
    auto* search = static_cast<ModuleSearch*>(data);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        // Segment addresses are relative to the module's load base; the range is half-open, so its
        // end belongs to no segment.
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (search->address >= start && search->address < start + segment.p_memsz) {
            // The program itself has no name here.
            search->path =
                info->dlpi_name != nullptr && info->dlpi_name[0] != '\0' ? info->dlpi_name : "/proc/self/exe";
            search->found = true;
            return 1;
        }
    }
    return 0;
}

// The file the code at address was loaded from, and its stamp: rebuilding
// or updating it changes the stamp.
std::string moduleStamp(const void* address) {
    ModuleSearch search;
    search.address = reinterpret_cast<std::uintptr_t>(address);
    dl_iterate_phdr(findModule, &search);
    if (!search.found) return "unknown";
    const FileStamp stamp = stampOf(search.path);
    return search.path + ' ' + std::to_string(stamp.size) + ' ' + std::to_string(stamp.modifiedNs) + ' ' +
           std::to_string(stamp.changedNs) + ' ' + std::to_string(stamp.inode);
}

}  // namespace

std::string rendererIdentity() {
    std::string words = "freetype " + std::to_string(FREETYPE_MAJOR) + '.' + std::to_string(FREETYPE_MINOR) + '.' +
                        std::to_string(FREETYPE_PATCH);
    const char* properties = std::getenv("FREETYPE_PROPERTIES");
    // An unset variable and one set to nothing give different words, hence different identities.
    words += properties != nullptr ? std::string("\nproperties ") + properties : std::string("\nno properties");
    words += "\n" + moduleStamp(reinterpret_cast<const void*>(&FT_Load_Glyph));
    words += "\n" + moduleStamp(reinterpret_cast<const void*>(&rendererIdentity));
    return words;
}

namespace {

KeptGlyphs* kept = nullptr;

}  // namespace

KeptGlyphs& keptGlyphs() {
    if (kept == nullptr) kept = new KeptGlyphs();
    return *kept;
}

// The object is deleted even when saving throws, so references from keptGlyphs() and pointers from
// sizeFor() end here.
void saveKeptGlyphs() noexcept {
    try {
        if (kept != nullptr) kept->save();
    } catch (...) {
        // Glyphs not kept are only rendered again.
    }
    delete kept;
    kept = nullptr;
}

void KeptGlyphs::readOnce() {
    if (read) return;
    // Set before reading, so a failed read is not tried again by this object.
    read = true;
    path = glyphStorePath();
    renderer = rendererIdentity();
    // The other renderers' sections are left in the file until it is written.
    if (!readGlyphStore(path, renderer, &contents, false)) {
        contents = GlyphStoreContents();
        contents.renderer = renderer;
    }
}

// Each face path is stamped once per object; a file changed after that first check still counts as
// it was then.
bool KeptGlyphs::faceUnchanged(const KeptSize& size) {
    if (!size.face.present) return false;
    auto seen =
        std::find_if(facesNow.begin(), facesNow.end(), [&](const auto& face) { return face.first == size.key.path; });
    if (seen == facesNow.end()) {
        facesNow.emplace_back(size.key.path, stampOf(size.key.path));
        // emplace_back may reallocate, so the iterator is taken afresh.
        seen = facesNow.end() - 1;
    }
    return seen->second == size.face;
}

// The pointer leads into contents.sizes, which keep() rearranges: use it before the next keep().
const GlyphsOfSize* KeptGlyphs::sizeFor(const SizeKey& key) {
    readOnce();
    for (KeptSize& size : contents.sizes) {
        if (!(size.key == key)) continue;
        if (!faceUnchanged(size)) return nullptr;
        readKeptGlyphs(size);  // made on first use; what does not read is rendered again
        return &size.glyphs;
    }
    return nullptr;
}

bool KeptGlyphs::knowsFace(const std::string& facePath, int index) {
    readOnce();
    return std::any_of(contents.sizes.begin(), contents.sizes.end(), [&](const KeptSize& size) {
        return size.key.path == facePath && size.key.index == index && faceUnchanged(size);
    });
}

// Replaces an entry with the same key, so keys stay unique. Order follows keep() calls alone, as
// sizeFor() moves nothing.
void KeptGlyphs::keep(const SizeKey& key, const FileStamp& face, const GlyphsOfSize& glyphs) {
    readOnce();
    auto& sizes = contents.sizes;
    sizes.erase(std::remove_if(sizes.begin(), sizes.end(), [&](const KeptSize& size) { return size.key == key; }),
                sizes.end());
    KeptSize size;
    size.key = key;
    size.face = face;
    size.glyphs = glyphs;
    sizes.insert(sizes.begin(), std::move(size));
    if (sizes.size() > kMaxStoredSizes) sizes.pop_back();  // the least recently used
    changed = true;
}

void KeptGlyphs::save() const {
    if (!changed || path.empty()) return;
    // The other renderers' sections as the file holds them now, byte for byte.
    GlyphStoreContents written = contents;
    // Only the other sections are taken from this second read; this renderer's sizes come from
    // memory.
    GlyphStoreContents onDisk;
    if (readGlyphStore(path, renderer, &onDisk)) written.others = std::move(onDisk.others);
    writeGlyphStore(path, written);
}

}  // namespace standin
