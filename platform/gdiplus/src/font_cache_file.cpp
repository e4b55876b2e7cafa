// One record per line, fields separated by tabs, the last field free text:
//
//   kvra2-font-cache 2
//   env     NAME  set(0|1)  value
//   path    present  size  mtime-ns  ctime-ns  inode  path
//   cache   present  size  mtime-ns  ctime-ns  inode  path   (fontconfig's cache folders)
//   family  faces  name                 (followed by that many face lines)
//   face    index  weight  slant  width  present  size  mtime-ns  ctime-ns  inode  path
//   missing name
//   generic name | generic-none
//   end
//
// A file without the closing "end" is incomplete and ignored.
#include "font_cache_file.h"

#include "cache_folder.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string_view>
#include <utility>

namespace standin {
namespace {

// Version 1 had no cache folders: its answers may be stale.
constexpr const char* kHeader = "kvra2-font-cache 2";
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxFacesPerFamily = 256;

// --- reading ---------------------------------------------------------------

// Read through views of the file's text: a cache of a few hundred lines
// is parsed without a string per field.
using Fields = std::vector<std::string_view>;

void splitFields(std::string_view line, Fields* fields) {
    fields->clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields->push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return;
        start = tab + 1;
    }
}

// Digits with an optional minus sign, nothing else (the writer's form).
template <typename Number>
bool numberOf(std::string_view text, Number* value) {
    if (text.empty() || text.size() > 20) return false;
    const char* end = text.data() + text.size();
    auto [stopped, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc() && stopped == end;
}

bool integerOf(std::string_view text, long long low, long long high, long long* value) {
    long long parsed = 0;
    if (!numberOf(text, &parsed) || parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

template <typename Int>
bool readInteger(std::string_view text, long long low, long long high, Int* value) {
    long long parsed = 0;
    if (!integerOf(text, low, high, &parsed)) return false;
    *value = static_cast<Int>(parsed);
    return true;
}

bool readUnsigned(std::string_view text, std::uint64_t* value) {
    unsigned long long parsed = 0;
    if (!numberOf(text, &parsed)) return false;
    *value = parsed;
    return true;
}

// Five fields from first on: present, size, mtime, ctime, inode.
bool readStamp(const Fields& fields, std::size_t first, FileStamp* stamp) {
    int present = 0;
    if (!readInteger(fields[first], 0, 1, &present)) return false;
    stamp->present = present == 1;
    return readInteger(fields[first + 1], 0, LLONG_MAX, &stamp->size) &&
           readInteger(fields[first + 2], LLONG_MIN, LLONG_MAX, &stamp->modifiedNs) &&
           readInteger(fields[first + 3], LLONG_MIN, LLONG_MAX, &stamp->changedNs) &&
           readUnsigned(fields[first + 4], &stamp->inode);
}

bool readFace(const Fields& fields, CachedFace* face) {
    if (fields.size() != 11 || fields[0] != "face" || fields[10].empty()) return false;
    face->file.path = std::string(fields[10]);
    return readInteger(fields[1], 0, INT_MAX, &face->index) &&
           readInteger(fields[2], INT_MIN, INT_MAX, &face->weight) &&
           readInteger(fields[3], INT_MIN, INT_MAX, &face->slant) &&
           readInteger(fields[4], INT_MIN, INT_MAX, &face->width) && readStamp(fields, 5, &face->file.stamp);
}

bool parse(std::string_view text, FontCacheContents* contents) {
    if (text.find('\0') != std::string_view::npos) return false;  // no name or path holds one
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return false;  // every line ends with a line break
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 2 || lines.front() != kHeader || lines.back() != "end") return false;
    Fields fields;
    Fields faceFields;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        splitFields(lines[i], &fields);
        const std::string_view kind = fields[0];
        if (kind == "env" && fields.size() == 4) {
            EnvironmentValue value;
            value.name = std::string(fields[1]);
            int set = 0;
            if (value.name.empty() || !readInteger(fields[2], 0, 1, &set)) return false;
            value.set = set == 1;
            value.value = std::string(fields[3]);
            contents->environment.push_back(std::move(value));
        } else if ((kind == "path" || kind == "cache") && fields.size() == 7) {
            StampedPath path;
            path.path = std::string(fields[6]);
            if (path.path.empty() || !readStamp(fields, 1, &path.stamp)) return false;
            (kind == "path" ? contents->configuration : contents->cacheFolders).push_back(std::move(path));
        } else if (kind == "family" && fields.size() == 3) {
            CachedFamily family;
            family.installed = true;
            family.name = std::string(fields[2]);
            std::size_t faces = 0;
            if (family.name.empty() || !readInteger(fields[1], 1, kMaxFacesPerFamily, &faces)) return false;
            if (faces > lines.size() - 2 - i) return false;
            for (std::size_t n = 0; n < faces; ++n) {
                CachedFace face;
                splitFields(lines[++i], &faceFields);
                if (!readFace(faceFields, &face)) return false;
                family.faces.push_back(std::move(face));
            }
            contents->families.push_back(std::move(family));
        } else if (kind == "missing" && fields.size() == 2 && !fields[1].empty()) {
            CachedFamily family;
            family.name = std::string(fields[1]);
            contents->families.push_back(std::move(family));
        } else if (kind == "generic" && fields.size() == 2 && !fields[1].empty()) {
            contents->genericKnown = true;
            contents->genericName = std::string(fields[1]);
        } else if (kind == "generic-none" && fields.size() == 1) {
            contents->genericKnown = true;
            contents->genericName.clear();
        } else {
            return false;
        }
    }
    return true;
}

// --- writing ---------------------------------------------------------------

// A field the format can hold: no tab, no line break.
bool holdable(const std::string& text) { return text.find_first_of("\t\n") == std::string::npos; }

void appendStamp(std::string* out, const FileStamp& stamp) {
    *out += std::to_string(stamp.present ? 1 : 0) + '\t' + std::to_string(stamp.size) + '\t' +
            std::to_string(stamp.modifiedNs) + '\t' + std::to_string(stamp.changedNs) + '\t' +
            std::to_string(stamp.inode) + '\t';
}

bool format(const FontCacheContents& contents, std::string* out) {
    *out = std::string(kHeader) + '\n';
    for (const EnvironmentValue& value : contents.environment) {
        if (value.name.empty() || !holdable(value.name) || !holdable(value.value)) return false;
        *out += "env\t" + value.name + '\t' + (value.set ? "1" : "0") + '\t' + value.value + '\n';
    }
    for (const auto* list : {&contents.configuration, &contents.cacheFolders}) {
        for (const StampedPath& path : *list) {
            if (path.path.empty() || !holdable(path.path)) return false;
            *out += list == &contents.configuration ? "path\t" : "cache\t";
            appendStamp(out, path.stamp);
            *out += path.path + '\n';
        }
    }
    for (const CachedFamily& family : contents.families) {
        if (family.name.empty() || !holdable(family.name)) return false;
        if (!family.installed) {
            *out += "missing\t" + family.name + '\n';
            continue;
        }
        if (family.faces.empty() || family.faces.size() > kMaxFacesPerFamily) return false;
        *out += "family\t" + std::to_string(family.faces.size()) + '\t' + family.name + '\n';
        for (const CachedFace& face : family.faces) {
            if (face.file.path.empty() || !holdable(face.file.path) || face.index < 0) return false;
            *out += "face\t" + std::to_string(face.index) + '\t' + std::to_string(face.weight) + '\t' +
                    std::to_string(face.slant) + '\t' + std::to_string(face.width) + '\t';
            appendStamp(out, face.file.stamp);
            *out += face.file.path + '\n';
        }
    }
    if (contents.genericKnown) {
        if (!holdable(contents.genericName)) return false;
        *out +=
            contents.genericName.empty() ? std::string("generic-none\n") : "generic\t" + contents.genericName + '\n';
    }
    *out += "end\n";
    return true;
}

}  // namespace

std::string fontCachePath() { return cacheFilePath("fonts.cache"); }

bool readFontCache(const std::string& path, FontCacheContents* contents) {
    std::string text;
    FontCacheContents parsed;
    if (!readCacheFile(path, kMaxFileBytes, &text) || !parse(text, &parsed)) return false;
    *contents = std::move(parsed);
    return true;
}

bool writeFontCache(const std::string& path, const FontCacheContents& contents) {
    std::string text;
    return format(contents, &text) && writeCacheFile(path, text);
}

}  // namespace standin
