// The verification for programs: every line's values and grades.
#include "verify/iso_grades.h"
#include "verify/verification.h"

#include <cstdio>
#include <string>
#include <utility>

namespace kvra2 {

namespace {

void appendString(std::string& json, const std::string& text) {
    json += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte >= 0x80) {
            // Bytes above ASCII are Latin-1 in Code 128: \u00XX is their code point.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    json += '"';
}

void appendNumber(std::string& json, const char* name, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "\"%s\":%.4g", name, value);
    json += text;
}

// A graded value with the digits that keep it in its grade (at least four).
void appendGradedNumber(std::string& json, const char* name, double value, int (*gradeOf)(double)) {
    if (gradeOf == nullptr) {
        appendNumber(json, name, value);
        return;
    }
    json += '"';
    json += name;
    json += "\":";
    json += gradedFigure(value, 4, gradeOf);
}

void appendStrings(std::string& json, const char* name, const std::vector<std::string>& texts) {
    json += '"';
    json += name;
    json += "\":[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) json += ',';
        appendString(json, texts[i]);
    }
    json += ']';
}

void appendPrintFault(std::string& json, const PrintLineFault& fault, double dpi) {
    json += "{\"kind\":";
    json += fault.white ? "\"white\"" : "\"lighter\"";
    json += ",\"bars\":";
    json += fault.alongBars ? "\"along\"" : "\"across\"";
    json += ",\"edge\":";
    json += fault.fromTop ? "\"top\"" : "\"left\"";
    // Dots and elements whole, however many.
    json += ",\"dot\":" + std::to_string(fault.dot);
    if (fault.element >= 0) json += ",\"element\":" + std::to_string(fault.element);
    const std::pair<const char*, double> numbers[] = {{"position_px", fault.position},
                                                      {"width_px", fault.widthPixels},
                                                      {"head_dpi", fault.headDpi},
                                                      {"reflectance", fault.reflectance},
                                                      {"bar_reflectance", fault.barReflectance}};
    for (const auto& [name, value] : numbers) {
        json += ',';
        appendNumber(json, name, value);
    }
    json += ",\"text\":";
    appendString(json, printLineFaultText(fault, dpi));
    json += '}';
}

void appendLine(std::string& json, const ScanLine& line) {
    json += '{';
    appendNumber(json, "grade", line.grade);
    json += ",\"decoded\":";
    json += line.decode.decoded ? "true" : "false";
    json += ',';
    struct Field {
        const char* name;
        double value;
        int grade;
        int (*gradeOf)(double);
    };
    const Field fields[] = {
        {"symbol_contrast", line.parameters.symbolContrast, line.grades.symbolContrast, symbolContrastGrade},
        {"minimum_reflectance", line.parameters.rmin, line.grades.minimumReflectance, nullptr},
        {"minimum_edge_contrast", line.modulation * line.parameters.symbolContrast, line.grades.minimumEdgeContrast,
         minimumEdgeContrastGrade},
        {"modulation", line.modulation, line.grades.modulation, modulationGrade},
        {"defects", line.defects, line.grades.defects, defectsGrade},
        {"decodability", line.decode.decoded ? line.decode.decodability : 0, line.grades.decodability,
         decodabilityGrade},
        {"decode", line.decode.decoded ? 1.0 : 0.0, line.grades.decode, nullptr},
    };
    for (const Field& field : fields) {
        json += '"';
        json += field.name;
        json += "\":{";
        appendGradedNumber(json, "value", field.value, field.gradeOf);
        json += ",\"grade\":\"";
        json += gradeLetter(field.grade);
        json += "\"},";
    }
    json += "\"quiet_zones\":{";
    appendNumber(json, "left_x", line.quietLeft);
    json += ',';
    appendNumber(json, "right_x", line.quietRight);
    json += ",\"grade\":\"";
    json += gradeLetter(line.grades.quietZones);
    json += "\"}}";
}

}  // namespace

std::string jsonReport(const Verification& verification) {
    std::string json = "{";
    if (!verification.file.empty()) {
        json += "\"file\":";
        appendString(json, verification.file);
        json += ',';
    }
    json += "\"found\":";
    json += verification.found ? "true" : "false";
    if (!verification.found) {
        json += ",\"problem\":";
        appendString(json, verification.problem);
        return json + "}\n";
    }
    json += ',';
    appendNumber(json, "grade", verification.grade);
    json += ",\"grade_text\":";
    appendString(json, verification.gradeText);
    json += ",\"grade_letter\":\"";
    json += symbolGradeLetter(verification.grade);
    json += "\",";
    appendNumber(json, "module_px", verification.modulePixels);
    json += ',';
    appendNumber(json, "aperture_px", verification.aperturePixels);
    json += ',';
    appendNumber(json, "worst_line", static_cast<double>(verification.worstLine + 1));
    json += ",\"gs1\":";
    json += verification.gs1 ? "true" : "false";
    json += ",\"data\":";
    appendString(json, verification.data);
    if (verification.gs1) {
        json += ",\"element_strings\":";
        appendString(json, verification.bracketed);
    }
    json += ',';
    appendStrings(json, "data_findings", verification.dataFindings);
    if (verification.expectedMatch >= 0) {
        json += ",\"expected_data\":";
        json += verification.expectedMatch == 1 ? "true" : "false";
    }
    if (verification.measures) {
        const SymbolMeasures& measures = *verification.measures;
        json += ",\"size\":{";
        appendNumber(json, "dpi", verification.dpi);
        json += ',';
        appendNumber(json, "module_mm", measures.moduleMm);
        json += ',';
        appendNumber(json, "bar_height_mm", measures.barHeightMm);
        json += ',';
        appendNumber(json, "length_mm", measures.lengthMm);
        json += ',';
        appendNumber(json, "bar_growth_mm", measures.barGrowthMm);
        json += ',';
        appendStrings(json, "findings", verification.sizeFindings);
        json += '}';
    }
    json += ",\"print_faults\":[";
    for (std::size_t i = 0; i < verification.printFaults.size(); ++i) {
        if (i > 0) json += ',';
        appendPrintFault(json, verification.printFaults[i], verification.dpi);
    }
    json += ']';
    json += ",\"lines\":[";
    for (std::size_t i = 0; i < verification.lines.size(); ++i) {
        if (i > 0) json += ',';
        appendLine(json, verification.lines[i]);
    }
    json += "],";
    appendStrings(json, "causes", verification.causes);
    return json + "}\n";
}

}  // namespace kvra2
