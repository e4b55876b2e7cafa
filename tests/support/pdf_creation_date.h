// A PDF, EPS or PostScript file records the second it was made: two writes
// of the same label may differ there and nowhere else.
#ifndef KVRA2_TESTS_PDF_CREATION_DATE_H
#define KVRA2_TESTS_PDF_CREATION_DATE_H

#include <regex>
#include <string>

// The file with its creation date blanked (PDF's /CreationDate, the
// PostScript comment %%CreationDate); other formats come back as they are.
inline std::string withoutCreationDate(const std::string& file) {
    static const std::regex pdfStamp(R"(/CreationDate \(D:[0-9Z+'-]*\))");
    static const std::regex postScriptStamp(R"(%%CreationDate: [^\r\n]*)");
    return std::regex_replace(std::regex_replace(file, pdfStamp, "/CreationDate ()"), postScriptStamp,
                              "%%CreationDate:");
}

#endif
