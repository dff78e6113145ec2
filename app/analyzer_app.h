#pragma once

#include "platform/application.h"

// The application object: one main window, and none when another copy of the program runs.
class TAnalyzerApp : public Application {
public:
    TAnalyzerApp(int& argc, char** argv, Options options) : Application("HX", argc, argv, options) {}
    void InitMainWindow() override;
};
