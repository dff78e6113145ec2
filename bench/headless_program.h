#pragma once

#include "app/analyzer_app.h"

#include "history/draw_history.h"

#include <memory>
#include <vector>

// The built-in draws over and over, up to the given count: a large history of the built-in
// one's shape.
std::vector<DrawRecord> RepeatedBuiltInDraws(int count);

// The whole program without a display, as the tests run it, on the built-in history or on the
// largest history the calendar serves.
class HeadlessProgram {
public:
    static constexpr int BuiltInDraws = 1015;
    static constexpr int LargestDraws = 9362;

    explicit HeadlessProgram(int draws);
    ~HeadlessProgram();
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    Application& App() { return *application_; }
    Window& Front() { return *application_->FrontWindow(); }

    // Clicks each button in turn on the window then in front, letting its paints happen;
    // false when a button is missing.
    bool Click(const std::vector<int>& buttons);
    // One full paint of the front window's client area, as the window system asks for it.
    void PaintFront();

private:
    std::unique_ptr<TAnalyzerApp> application_;
};
