#include <kvra2/api.h>

#include <stdio.h>
#include <string.h>

/* Writes bytes to a file named name; 0 on success. */
static int save(const char* name, const unsigned char* bytes, size_t length) {
    FILE* out = fopen(name, "wb");
    if (out == NULL) return 1;
    int failed = fwrite(bytes, 1, length, out) != length;
    return fclose(out) != 0 || failed;
}

int main(void) {
    const char* data = "(00)106141411234567897";
    kvra2_request* request = NULL;
    if (kvra2_request_create(&request) != KVRA2_OK) return 1;
    kvra2_request_set_gs1(request, 1);
    kvra2_request_set_data(request, data, strlen(data));
    kvra2_request_set_dpi(request, 203); /* a label printer's dots */

    kvra2_symbol* symbol = NULL;
    kvra2_findings* findings = NULL;
    int status = kvra2_symbol_create(request, &symbol, &findings);
    for (size_t i = 0; i < kvra2_findings_count(findings); ++i) {
        const kvra2_finding* f = kvra2_findings_at(findings, i);
        fprintf(stderr, "%s: %s\n", f->severity == KVRA2_SEVERITY_ERROR ? "error" : "warning", f->message);
    }
    kvra2_findings_destroy(findings);
    if (status != KVRA2_OK) {
        fprintf(stderr, "no label: %s\n", kvra2_status_text(status));
        kvra2_request_destroy(request);
        return 1;
    }

    const int formats[] = {KVRA2_FORMAT_PNG, KVRA2_FORMAT_SVG, KVRA2_FORMAT_ZPL, KVRA2_FORMAT_PDF};
    const char* names[] = {"label.png", "label.svg", "label.zpl", "label.pdf"};
    int failed = 0;
    for (int i = 0; i < 4; ++i) {
        unsigned char* bytes = NULL;
        size_t length = 0;
        status = kvra2_write_memory(symbol, formats[i], &bytes, &length, NULL);
        if (status == KVRA2_OK) failed |= save(names[i], bytes, length);
        else fprintf(stderr, "%s: %s\n", names[i], kvra2_status_text(status));
        failed |= status != KVRA2_OK;
        kvra2_free(bytes);
    }
    kvra2_symbol_destroy(symbol);
    kvra2_request_destroy(request);
    return failed;
}
