#include "decoders.h"

#include <zbar.h>

using namespace zbar;

DecodedSymbol decodeWithZBar(const GreyImage& image) {
    DecodedSymbol decoded;
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_CODE128, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* zimage = zbar_image_create();
    zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage, static_cast<unsigned>(image.width), static_cast<unsigned>(image.height));
    // ZBar only reads the pixels; no cleanup handler, the vector owns them.
    zbar_image_set_data(zimage, image.pixels.data(), image.pixels.size(), nullptr);
    if (zbar_scan_image(scanner, zimage) > 0) {
        const zbar_symbol_t* symbol = zbar_image_first_symbol(zimage);
        if (symbol != nullptr) {
            decoded.found = true;
            decoded.bytes.assign(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
        }
    }
    zbar_image_destroy(zimage);
    zbar_image_scanner_destroy(scanner);
    return decoded;
}
