/*
 * Runs the whole application on a chosen history: the constructor installs the draws first, then
 * builds and starts the program on them, and Click and PaintFront drive it from there.
 */
#include "headless_program.h"

std::vector<DrawRecord> RepeatedBuiltInDraws(int count)
{
    InstallBuiltInHistory();
    std::vector<DrawRecord> draws(count);
    // The largest history, 9362 draws, comes out as nine whole copies and the first 227 draws of a
    // tenth.
    for (int index = 0; index < count; ++index)
        draws[index] = DrawArchive[index % HeadlessProgram::BuiltInDraws];
    return draws;
}

namespace {

void InstallDraws(int count)
{
    InstallBuiltInHistory();
    if (count != HeadlessProgram::BuiltInDraws)
        InstallHistory(RepeatedBuiltInDraws(count));
}

}  // namespace

HeadlessProgram::HeadlessProgram(int draws)
{
    static int argc = 1;
    static char name[] = "tallyhex";
    static char* argv[] = {name, nullptr};
    InstallDraws(draws);
    application_ = std::make_unique<TAnalyzerApp>(argc, argv, Application::Options{.headless = true});
    application_->Start();
}

HeadlessProgram::~HeadlessProgram() = default;

bool HeadlessProgram::Click(const std::vector<int>& buttons)
{
    for (int id : buttons) {
        if (!application_->ClickButton(id))
            return false;
        // Lets the click take effect before the next id is looked up in the window then in front.
        application_->ProcessPending();
    }
    return true;
}

void HeadlessProgram::PaintFront()
{
    Window& front = Front();
    front.InvalidateRect(front.GetSurface().Bounds(), false);
    front.PaintPending();
}
