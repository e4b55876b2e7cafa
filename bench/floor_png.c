/* The floor a one-label run is timed against: a static program that writes
 * one bilevel PNG of a label's size (bars and spaces, every row alike) with
 * libpng straight to the named file, and does nothing else. Usage:
 * kvra2_floor_png OUT.png [WIDTH HEIGHT] */
#include <png.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        fprintf(stderr, "usage: %s OUT.png [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const unsigned width = argc == 4 ? (unsigned)strtoul(argv[2], NULL, 10) : 792;
    const unsigned height = argc == 4 ? (unsigned)strtoul(argv[3], NULL, 10) : 463;
    if (width == 0 || height == 0 || width > 65536 || height > 65536) return 2;
    FILE* out = fopen(argv[1], "wb");
    if (out == NULL) return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
    const size_t rowBytes = (width + 7) / 8;
    png_bytep row = malloc(rowBytes);
    if (info == NULL || row == NULL || setjmp(png_jmpbuf(png))) {
        fclose(out);
        return 1;
    }
    for (size_t i = 0; i < rowBytes; ++i) row[i] = (png_byte)(i % 3 == 0 ? 0x0f : 0xf0);
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (unsigned y = 0; y < height; ++y) png_write_row(png, row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    free(row);
    return fclose(out) == 0 ? 0 : 1;
}
