// KVRA2createCode on the default symbol with its pixels locked once, as a
// host reads them (the platform may leave rows described until then),
// beside a malloc and memset of the bitmap's pixels, the two in turns.
#include "against_limit.h"
#include "kvra2.h"

#include <gdiplus.h>

#include <cstddef>
#include <string>

namespace {

struct RenderSettings {
    float dpi;
    bool humanReadable;
    bool gs1;
};

void applySettings(const RenderSettings& settings) {
    KVRA2resetToDefaults();
    KVRA2setHumanReadable(settings.humanReadable);
    if (settings.gs1) {
        std::string data = "(01)09501101530003(10)LOT42";
        KVRA2setDataToEncode(data.data());
        KVRA2setGs1(true);
    }
}

std::size_t pixelBytes(float dpi) {
    Gdiplus::Bitmap* bitmap = KVRA2createCode(dpi);
    std::size_t bytes = static_cast<std::size_t>(bitmap->GetWidth()) * bitmap->GetHeight() * 4;
    delete bitmap;
    return bytes;
}

void renderSymbol(benchmark::State& state, RenderSettings settings, double goalRatio) {
    applySettings(settings);
    const std::size_t bytes = pixelBytes(settings.dpi);  // also finds the fonts
    runAgainstLimit(state, bytes, goalRatio, [&] {
        Gdiplus::Bitmap* bitmap = KVRA2createCode(settings.dpi);
        Gdiplus::BitmapData pixels{};
        bitmap->LockBits(nullptr, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &pixels);
        benchmark::DoNotOptimize(pixels.Scan0);
        bitmap->UnlockBits(&pixels);
        delete bitmap;
    });
    KVRA2resetToDefaults();
}

BENCHMARK_CAPTURE(renderSymbol, text96dpi, RenderSettings{96, true, false}, 4.0)->UseManualTime();
BENCHMARK_CAPTURE(renderSymbol, text300dpi, RenderSettings{300, true, false}, 1.3)->UseManualTime();
BENCHMARK_CAPTURE(renderSymbol, text600dpi, RenderSettings{600, true, false}, 0.0)->UseManualTime();
BENCHMARK_CAPTURE(renderSymbol, bars96dpi, RenderSettings{96, false, false}, 0.0)->UseManualTime();
BENCHMARK_CAPTURE(renderSymbol, bars300dpi, RenderSettings{300, false, false}, 1.5)->UseManualTime();
BENCHMARK_CAPTURE(renderSymbol, bars600dpi, RenderSettings{600, false, false}, 0.0)->UseManualTime();
BENCHMARK_CAPTURE(renderSymbol, gs1Text96dpi, RenderSettings{96, true, true}, 0.0)->UseManualTime();
BENCHMARK_CAPTURE(renderSymbol, gs1Text300dpi, RenderSettings{300, true, true}, 0.0)->UseManualTime();
BENCHMARK_CAPTURE(renderSymbol, gs1Text600dpi, RenderSettings{600, true, true}, 0.0)->UseManualTime();
BENCHMARK_CAPTURE(renderSymbol, gs1Bars96dpi, RenderSettings{96, false, true}, 0.0)->UseManualTime();
BENCHMARK_CAPTURE(renderSymbol, gs1Bars300dpi, RenderSettings{300, false, true}, 0.0)->UseManualTime();
BENCHMARK_CAPTURE(renderSymbol, gs1Bars600dpi, RenderSettings{600, false, true}, 0.0)->UseManualTime();

}  // namespace
