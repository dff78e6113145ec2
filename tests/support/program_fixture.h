#pragma once

// A fixture that runs the whole program headless: the main window on a history of the test's
// choosing, input given as a user gives it, and the front window's surface and texts to look at.

#include "app/analyzer_app.h"
#include "app/headless_run.h"
#include "framework/globals.h"
#include "framework/ids.h"
#include "history/draw_history.h"
#include "history/history_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A complete draw: six regular numbers and the bonus number.
inline DrawRecord Draw(std::uint8_t n1, std::uint8_t n2, std::uint8_t n3, std::uint8_t n4, std::uint8_t n5,
                       std::uint8_t n6, std::uint8_t bonus)
{
    return DrawRecord{{n1, n2, n3, n4, n5, n6, bonus}};
}

// The commands of a menu and of its popups, greyed or not.
inline void CollectCommands(const std::vector<MenuItem>& items, std::vector<int>& commands)
{
    for (const MenuItem& item : items)
        if (item.IsPopup())
            CollectCommands(item.items, commands);
        else
            commands.push_back(item.command);
}

// The buttons that open each view from the main window, one list a view: the ten of the board
// and the three second-level views.
inline const std::vector<std::vector<int>>& EveryView()
{
    static const std::vector<std::vector<int>> views{
        {id_FrequencyAnalyses},
        {id_RegressionAnalyses},
        {id_ConjunctionAnalyses},
        {id_OverdueChart},
        {id_FrequencyChart},
        {id_FrequencyChart, id_OpenSubView},
        {id_Patterns},
        {id_EnterData},
        {id_EnterData, id_OpenSubView},
        {id_Archives},
        {id_Archives, id_OpenSubView},
        {id_SkippingTable},
        {id_RandomGenerator},
    };
    return views;
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override { StartWithBuiltInHistory(); }
    void TearDown() override
    {
        application_.reset();
        KeptHistoryFile = {};
        SaveFailed = false;
    }

    void StartWithBuiltInHistory()
    {
        application_.reset();
        InstallBuiltInHistory();
        Start();
    }

    // A crafted history of draws from index 0 on.
    void StartWith(const std::vector<DrawRecord>& draws)
    {
        application_.reset();
        InstallHistory(draws);
        Start();
    }

    // Two draws, 1 to 6 with the bonus 7 and 8 to 13 with the bonus 1; number 1 tested, the
    // bonus numbers counted.
    void StartWithTwoDraws()
    {
        StartWith({Draw(1, 2, 3, 4, 5, 6, 7), Draw(8, 9, 10, 11, 12, 13, 1)});
        TestedNumber = 1;
        BonusMode = 7;
    }

    // The history installed already, as by InstallStartHistory.
    void StartWithInstalledHistory()
    {
        application_.reset();
        Start();
    }

    // Whether the windows say what they show in words, as while a screen reader listens; read
    // as the program starts.
    bool speech = true;
    // Whether the texts are drawn in the high-contrast palette; read as the program starts.
    bool highContrast = false;

    Application& App() { return *application_; }
    Window& Front() { return *application_->FrontWindow(); }

    void Click(int id)
    {
        ASSERT_TRUE(application_->ClickButton(id)) << "no button " << id;
        application_->ProcessPending();
    }
    void Choose(int command)
    {
        ASSERT_TRUE(application_->ChooseMenuItem(command)) << "no menu item " << command;
        application_->ProcessPending();
    }
    void LeftPress(int x, int y) { Press(MessageKind::LeftButtonDown, x, y); }
    void RightPress(int x, int y) { Press(MessageKind::RightButtonDown, x, y); }

    // A key by its name, as an event file names it.
    void PressKey(const std::string& name)
    {
        const std::optional<KeyPress> press = KeyNamed(name);
        ASSERT_TRUE(press) << "no key " << name;
        application_->PressKey(*press);
        application_->ProcessPending();
    }

    // The events of an events file's text, applied as the headless run applies them; source
    // names the file in the errors.
    void PlayEvents(const std::string& text, const std::string& source = "events")
    {
        std::string error;
        const auto events = ParseEvents(text, source, error);
        ASSERT_TRUE(events) << error;
        for (const PlayEvent& event : *events)
            ASSERT_TRUE(ApplyEvent(*application_, event, error)) << EventLine(event) << ": " << error;
    }

    // Whether the main window's menu has the item enabled.
    bool MainMenuEnabled(int command) { return App().MainWindow()->GetMenu()->FindCommand(command)->enabled; }

    Colour Pixel(int x, int y) { return Front().GetSurface().PixelAt(x, y); }
    // Whether two surfaces hold the same picture, pixel for pixel.
    static bool SamePixels(const Surface& a, const Surface& b)
    {
        return a.HoldsPixels() && b.HoldsPixels() && a.DeviceWidth() == b.DeviceWidth()
            && a.DeviceHeight() == b.DeviceHeight() && std::equal(a.Data(), a.Data() + a.PixelCount(), b.Data());
    }
    const std::vector<DrawnText>& Texts() { return Front().Texts(); }

    // The last text drawn at (x, y) since the front window's last Paint began, or nullptr.
    const DrawnText* TextAt(int x, int y)
    {
        const auto& texts = Texts();
        auto found = std::find_if(texts.rbegin(), texts.rend(),
                                  [&](const DrawnText& text) { return text.x == x && text.y == y; });
        return found == texts.rend() ? nullptr : &*found;
    }
    // How many texts were drawn at (x, y) since the last Paint began: a redraw that runs
    // without a Paint adds one each time.
    int TextsDrawnAt(int x, int y)
    {
        const auto& texts = Texts();
        return int(std::count_if(texts.begin(), texts.end(),
                                 [&](const DrawnText& text) { return text.x == x && text.y == y; }));
    }
    std::string TextStringAt(int x, int y)
    {
        const DrawnText* text = TextAt(x, y);
        return text ? text->text : std::string("<nothing drawn>");
    }

private:
    void Start()
    {
        static int argc = 1;
        static char name[] = "tallyhex";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<TAnalyzerApp>(
            argc, argv, Application::Options{.headless = true, .speech = speech, .highContrast = highContrast});
        ASSERT_TRUE(application_->Start());
    }
    void Press(MessageKind button, int x, int y)
    {
        application_->PressMouse(button, {x, y});
        application_->ProcessPending();
    }

    std::unique_ptr<TAnalyzerApp> application_;
};
