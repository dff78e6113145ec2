// The floor is the toolkit's own fill of an image of the surface's format and size; the
// layer's Surface fill is measured beside it.

#include "benchmarks.h"
#include "figures.h"
#include "platform/graphics.h"
#include "platform/window.h"

#include <QImage>

std::string RegisterFloorBenchmarks()
{
    const std::string floor = "Floor/QImage::fill RGB32 640x440";
    benchmark::RegisterBenchmark(floor.c_str(),
                                 [](benchmark::State& state) {
                                     QImage image(Window::ClientWidth, Window::ClientHeight, QImage::Format_RGB32);
                                     unsigned colour = 0xffc0c0c0;
                                     for (auto _ : state) {
                                         image.fill(colour ^= 0x00010101);
                                         benchmark::DoNotOptimize(image.constBits());
                                         benchmark::ClobberMemory();
                                     }
                                 })
        ->MinTime(0.03)
        ->Repetitions(Length().repetitions)
        ->ReportAggregatesOnly();
    AddFigure({"Floor", floor, "", 0, ""});

    const std::string surfaceFill = "Floor/Surface::FillRect 640x440";
    benchmark::RegisterBenchmark(surfaceFill.c_str(),
                                 [](benchmark::State& state) {
                                     Surface surface(Window::ClientWidth, Window::ClientHeight);
                                     Colour colour{192, 192, 192};
                                     for (auto _ : state) {
                                         colour.blue ^= 1;
                                         surface.FillRect(surface.Bounds(), colour);
                                         benchmark::DoNotOptimize(surface.Data());
                                         benchmark::ClobberMemory();
                                     }
                                 })
        ->MinTime(0.03)
        ->Repetitions(Length().repetitions)
        ->ReportAggregatesOnly();
    AddFigure({"Floor", surfaceFill, floor, 0, ""});
    return floor;
}
