// The floor is the toolkit's own fill of an image of the surface's format and size; the
// layer's Surface fill is measured beside it.

#include "benchmarks.h"
#include "figures.h"
#include "platform/graphics.h"
#include "platform/window.h"

#include <QImage>

#include <memory>

// Times two fills of the same size, the toolkit's on a bare image and the layer's on its Surface.
// Returns the name of the first, which main hands on as the base of the paint, redraw and response
// figures, so this has to run before those are registered.
std::string RegisterFloorBenchmarks()
{
    const std::string floor = "Floor/QImage::fill RGB32 640x440";
    RegisterMeasured(floor,
                     [] {
                         // Held by a shared pointer, so that copies of the operation fill one and
                         // the same image and its allocation stays out of the timed part.
                         auto image = std::make_shared<QImage>(Window::ClientWidth, Window::ClientHeight,
                                                               QImage::Format_RGB32);
                         return [image, colour = 0xffc0c0c0u]() mutable {
                             const auto start = std::chrono::steady_clock::now();
                             // The xor flips the lowest bit of each colour channel: runs alternate
                             // between 0xc1c1c1 and 0xc0c0c0, so each has new pixels to write.
                             image->fill(colour ^= 0x00010101);
                             // Without this and the next line the compiler could drop stores that
                             // nothing reads.
                             benchmark::DoNotOptimize(image->constBits());
                             benchmark::ClobberMemory();
                             return Sample{SecondsSince(start)};
                         };
                     })
        ->MinTime(0.03)
        ->Repetitions(20)
        ->ReportAggregatesOnly();
    AddFigure({"Floor", floor, "", 0, ""});

    const std::string surfaceFill = "Floor/Surface::FillRect 640x440";
    RegisterMeasured(surfaceFill,
                     [] {
                         auto surface = std::make_shared<Surface>(Window::ClientWidth, Window::ClientHeight);
                         return [surface, colour = Colour{192, 192, 192}]() mutable {
                             const auto start = std::chrono::steady_clock::now();
                             colour.blue ^= 1;
                             surface->FillRect(surface->Bounds(), colour);
                             benchmark::DoNotOptimize(surface->Data());
                             benchmark::ClobberMemory();
                             return Sample{SecondsSince(start)};
                         };
                     })
        ->MinTime(0.03)
        ->Repetitions(20)
        ->ReportAggregatesOnly();
    AddFigure({"Floor", surfaceFill, floor, 0, ""});
    return floor;
}
