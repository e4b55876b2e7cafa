#include "decoders.h"

#include <ZXing/ReadBarcode.h>

DecodedSymbol decodeWithZXing(const GreyImage& image) {
    ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code128);
    hints.setTryHarder(true);
    ZXing::Result result = ZXing::ReadBarcode(view, hints);
    DecodedSymbol decoded;
    if (!result.isValid()) return decoded;
    decoded.found = true;
    const ZXing::ByteArray& bytes = result.bytes();
    decoded.bytes.assign(bytes.begin(), bytes.end());
    decoded.symbologyIdentifier = result.symbologyIdentifier();
    return decoded;
}
