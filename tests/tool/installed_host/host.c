/* A C host of the installed library: writes one GS1 label in every format
   into memory and prints what each file starts with, then prints the
   findings of flawed GS1 data as values. Only <kvra2/...> headers, beside
   a header of the host's own named as one of the library's: status.h. */
#include <kvra2/api.h>

#include "status.h"

#include <stdio.h>
#include <string.h>

struct format_case {
    int format;
    const char* name;
    const char* start; /* what the file begins with */
};

static const struct format_case formats[] = {
    {KVRA2_FORMAT_PNG, "png", "\x89PNG\r\n"},   {KVRA2_FORMAT_SVG, "svg", "<?xml"},
    {KVRA2_FORMAT_PBM, "pbm", "P4\n"},          {KVRA2_FORMAT_ZPL, "zpl", "^XA"},
    {KVRA2_FORMAT_PDF, "pdf", "%PDF-"},         {KVRA2_FORMAT_EPS, "eps", "%!PS-Adobe-3.0 EPSF-3.0"},
    {KVRA2_FORMAT_PS, "ps", "%!PS-Adobe-3.0\n"}};

/* A request for GS1 data at a label printer's 203 dpi, or null. */
static kvra2_request* gs1_request(const char* data) {
    kvra2_request* request = NULL;
    if (kvra2_request_create(&request) != KVRA2_OK) return NULL;
    if (kvra2_request_set_gs1(request, 1) != KVRA2_OK ||
        kvra2_request_set_data(request, data, strlen(data)) != KVRA2_OK ||
        kvra2_request_set_dpi(request, 203) != KVRA2_OK) {
        kvra2_request_destroy(request);
        return NULL;
    }
    return request;
}

/* One line per finding: kind, severity, AI, position, and whether it has a message. */
static void print_findings(const kvra2_findings* findings) {
    size_t i;
    for (i = 0; i < kvra2_findings_count(findings); ++i) {
        const kvra2_finding* f = kvra2_findings_at(findings, i);
        printf("finding kind %d severity %d ai '%s' position %ld message %s\n", f->kind, f->severity, f->ai,
               f->position, f->message != NULL && f->message[0] != '\0' ? "yes" : "no");
    }
}

static int write_label(void) {
    kvra2_request* request = gs1_request("(00)106141411234567897");
    kvra2_symbol* symbol = NULL;
    kvra2_findings* findings = NULL;
    int failed = 0;
    size_t i;
    if (request == NULL) return 1;
    if (kvra2_symbol_create(request, &symbol, &findings) != KVRA2_OK) {
        print_findings(findings);
        kvra2_findings_destroy(findings);
        kvra2_request_destroy(request);
        return 1;
    }
    print_findings(findings);
    kvra2_findings_destroy(findings);
    for (i = 0; i < sizeof formats / sizeof formats[0]; ++i) {
        unsigned char* bytes = NULL;
        size_t length = 0;
        const size_t start = strlen(formats[i].start);
        int status = kvra2_write_memory(symbol, formats[i].format, &bytes, &length, NULL);
        if (status != KVRA2_OK) {
            printf("%s: %s\n", formats[i].name, kvra2_status_text(status));
            failed = 1;
        } else {
            printf("%s: %s\n", formats[i].name,
                   length > start && memcmp(bytes, formats[i].start, start) == 0 ? "written" : "unexpected bytes");
        }
        kvra2_free(bytes);
    }
    /* No descriptor: an argument error, nothing written. */
    printf("fd -1: %s\n", kvra2_write_fd(symbol, KVRA2_FORMAT_PNG, -1, NULL) == KVRA2_ERROR_ARGUMENT
                              ? "argument error"
                              : "unexpected status");
    kvra2_symbol_destroy(symbol);
    kvra2_request_destroy(request);
    return failed;
}

/* A GTIN whose check digit is wrong and a date in a 13th month. */
static int report_flawed_data(void) {
    kvra2_request* request = gs1_request("(01)09501101530004(17)261399");
    kvra2_symbol* symbol = NULL;
    kvra2_findings* findings = NULL;
    int status;
    if (request == NULL) return 1;
    status = kvra2_symbol_create(request, &symbol, &findings);
    printf("flawed: %s\n", kvra2_status_text(status));
    print_findings(findings);
    kvra2_findings_destroy(findings);
    kvra2_symbol_destroy(symbol);
    kvra2_request_destroy(request);
    return status == KVRA2_ERROR_GS1 ? 0 : 1;
}

int main(void) {
    enum host_status failed = write_label() != 0 ? HOST_FAILED : HOST_OK;
    if (report_flawed_data() != 0) failed = HOST_FAILED;
    return failed == HOST_OK ? 0 : 1;
}
