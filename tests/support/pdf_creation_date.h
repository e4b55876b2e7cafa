// A PDF records the second it was made: two writes of the same label may
// differ there and nowhere else.
#ifndef KVRA2_TESTS_PDF_CREATION_DATE_H
#define KVRA2_TESTS_PDF_CREATION_DATE_H

#include <regex>
#include <string>

// The file with its creation date blanked; other formats come back as they are.
inline std::string withoutCreationDate(const std::string& file) {
    static const std::regex stamp(R"(/CreationDate \(D:[0-9Z+'-]*\))");
    return std::regex_replace(file, stamp, "/CreationDate ()");
}

#endif
