// The glyphs kept from earlier processes (glyph_store_file.h), as this
// process reads them and adds its own. A size is handed out only while the
// renderer is the one that drew it (the FreeType code, the platform's own,
// FreeType's properties from the environment) and its face file is as it
// was; anything else is rendered again and kept anew. Callers hold
// fontLock().
#ifndef KVRA2_PLATFORM_KEPT_GLYPHS_H
#define KVRA2_PLATFORM_KEPT_GLYPHS_H

#include <string>
#include <utility>
#include <vector>

#include "glyph_store_file.h"

namespace standin {

class KeptGlyphs {
public:
    // The kept glyphs of that size, or null when none hold.
    const GlyphsOfSize* sizeFor(const SizeKey& key);

    // Whether some size of the face is kept and holds: the face opened then
    // and its file is unchanged.
    bool knowsFace(const std::string& path, int index);

    // A size this process worked on, rendered from the face file as stamped;
    // kept ahead of the others when saved.
    void keep(const SizeKey& key, const FileStamp& face, const GlyphsOfSize& glyphs);

    // Writes the file when something was kept.
    void save() const;

private:
    void readOnce();
    bool faceUnchanged(const KeptSize& size);

    bool read = false;
    bool changed = false;
    std::string path;
    std::string renderer;
    GlyphStoreContents contents;  // this renderer's sizes (the others' sections are read when saving)
    std::vector<std::pair<std::string, FileStamp>> facesNow;
};

KeptGlyphs& keptGlyphs();

// Saves what was kept and forgets it all: the next use reads the file
// again. Called from the font catalog's own exit handler, whatever the
// order of the others.
void saveKeptGlyphs() noexcept;

// The words for this process's renderer.
std::string rendererIdentity();

}  // namespace standin

#endif
