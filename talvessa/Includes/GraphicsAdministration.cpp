/*
 * Manages the screen mode from a table of resolutions in Graphics.ini. Init reads the table and,
 * unless forced, zeroes the rows the hardware does not list. It then reads the saved standard,
 * falls back to the first row when that mode does not exist, creates the frame timer, sets the
 * driver and opens the screen through SetSolution. Dropped rows stay in place as 0×0, so index i
 * still belongs to ini row i+1. The other methods move v2dSolution and iCurrentSolution between
 * table, screen and file.
 */
#include "Includes/GraphicsAdministration.h"

#include "Includes/INIParser.h"
#include "Includes/INIWriter.h"
#include "framework/Console.h"
#include "framework/Draw2D.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "framework/Text.h"

std::string TMyGraphics::sGraphicsIniPath = "Data/bin/INIs/Graphics.ini";
TVector2DPtr TMyGraphics::v2dSolution;
int TMyGraphics::iMaxSolutions = 0;
std::vector<int> TMyGraphics::iaXSolutions;
std::vector<int> TMyGraphics::iaYSolutions;
int TMyGraphics::iCurrentSolution = 0;
bool TMyGraphics::bFullscreen = false;
fw::TTimerPtr TMyGraphics::ttFrameTimer;
int TMyGraphics::iLastTime = 0;
int TMyGraphics::iThisTime = 0;
int TMyGraphics::iDeltaTime = 0;
int TMyGraphics::iScreenWidth = 0;
int TMyGraphics::iScreenHeight = 0;
int TMyGraphics::iScreenHalfWidth = 0;
int TMyGraphics::iScreenHalfHeight = 0;

void TMyGraphics::SetSolution() {
    // The current image font is taken before EndGraphics and set again once the new screen is
    // open.
    const fw::TImageFontPtr font = fw::GetImageFont();
    fw::EndGraphics();
    fw::Print("Selected: " + fw::StringFromFloat(v2dSolution->Get_X()) + " | " +
              fw::StringFromFloat(v2dSolution->Get_Y()));
    // The depth argument is 32 when bFullscreen is set and 0 otherwise.
    fw::Graphics(fw::FloatToInt(v2dSolution->Get_X()), fw::FloatToInt(v2dSolution->Get_Y()), bFullscreen ? 32 : 0, 60,
                 0);
    fw::SetBlend(fw::ALPHABLEND);
    iScreenWidth = fw::GraphicsWidth();
    iScreenHeight = fw::GraphicsHeight();
    // IntDiv gives whole halves, e.g. a width of 1366 gives 683.
    iScreenHalfWidth = fw::IntDiv(iScreenWidth, 2);
    iScreenHalfHeight = fw::IntDiv(iScreenHeight, 2);
    fw::SetImageFont(font);
}

// Moves forward from iCurrentSolution past dropped rows (X of 0), wrapping with Mod, and copies
// the row it lands on into v2dSolution. It does not step on its own, so a caller moves
// iCurrentSolution first. With three rows and row 1 dropped, starting at 1 lands on 2.
void TMyGraphics::ChangeSolution() {
    if (iMaxSolutions <= 0 || iaXSolutions.empty()) return;
    const int iRows = static_cast<int>(iaXSolutions.size());
    // Stops after one round when every row is dropped.
    for (int i = 0; i < iRows && iaXSolutions[iCurrentSolution] == 0; ++i)
        iCurrentSolution = fw::Mod(iCurrentSolution + 1, iRows);
    v2dSolution->Set_X(static_cast<float>(iaXSolutions[iCurrentSolution]));
    v2dSolution->Set_Y(static_cast<float>(iaYSolutions[iCurrentSolution]));
}

void TMyGraphics::Update() {
    if (ttFrameTimer) fw::WaitTimer(ttFrameTimer);
    // On the first call iLastTime is 0, so iDeltaTime is the whole clock reading rather than a
    // frame's length.
    iLastTime = iThisTime;
    iThisTime = fw::MillisecondClock();
    // Wrapped like the clock itself, so the step across its wrap is no overflow.
    iDeltaTime = static_cast<int32_t>(static_cast<uint32_t>(iThisTime) - static_cast<uint32_t>(iLastTime));
}

// Sets iCurrentSolution to the last row whose size equals v2dSolution exactly; without a match it
// keeps its value.
void TMyGraphics::SearchCurrentSolutionnumber() {
    for (size_t i = 0; i < iaXSolutions.size(); ++i)
        if (static_cast<float>(iaXSolutions[i]) == v2dSolution->Get_X() &&
            static_cast<float>(iaYSolutions[i]) == v2dSolution->Get_Y())
            iCurrentSolution = static_cast<int>(i);
}

// Each WriteCompleteFile reads and rewrites the whole file, so saving rewrites it three times; the
// sizes are stored as integers.
void TMyGraphics::SaveStandard() {
    WriteCompleteFile("Standard", "XSolution", fw::StringFromInt(fw::FloatToInt(v2dSolution->Get_X())),
                      sGraphicsIniPath);
    WriteCompleteFile("Standard", "YSolution", fw::StringFromInt(fw::FloatToInt(v2dSolution->Get_Y())),
                      sGraphicsIniPath);
    WriteCompleteFile("Standard", "Fullscreen", bFullscreen ? "1" : "0", sGraphicsIniPath);
}

// Returns the first row matching the desktop size, or 0 when none does, which looks the same as a
// match on row 0.
int TMyGraphics::SearchCurrentSolution() {
    for (size_t i = 0; i < iaXSolutions.size(); ++i)
        if (iaXSolutions[i] == fw::DesktopPixelWidth() && iaYSolutions[i] == fw::DesktopPixelHeight())
            return static_cast<int>(i);
    return 0;
}

void TMyGraphics::Init(bool bForce) {
    ReadSolutionTable();
    if (!bForce) DropRowsNotOffered();

    // Both keys must exist, or SearchInFile ends the program.
    const float fY = fw::StringToFloat(SearchInFile("Standard", "YSolution", sGraphicsIniPath));
    const float fX = fw::StringToFloat(SearchInFile("Standard", "XSolution", sGraphicsIniPath));
    v2dSolution = TVector2D::Create(fX, fY);

    // With bForce the saved mode is kept even when the hardware does not list it.
    if (!bForce && !iaXSolutions.empty() &&
        !fw::GraphicsModeExists(fw::FloatToInt(v2dSolution->Get_X()), fw::FloatToInt(v2dSolution->Get_Y()), 0, 0)) {
        v2dSolution = TVector2D::Create(static_cast<float>(iaXSolutions[0]), static_cast<float>(iaYSolutions[0]));
        // The fallback is written back, so the next start reads it directly.
        SaveStandard();
    }

    bFullscreen = SearchInFile("Standard", "Fullscreen", sGraphicsIniPath) == "1";
    ttFrameTimer = fw::TTimer::Create(60.0);
    // The driver must be set before SetSolution opens the screen.
    fw::SetGraphicsDriver(fw::D3D9Draw2DDriver(), fw::GRAPHICS_BACKBUFFER);
    SetSolution();
}

// The ini numbers rows from 1 (X1, Y1, ...), stored at index r-1. A count of 0 or less leaves both
// tables empty. Every key opens and scans the file again.
void TMyGraphics::ReadSolutionTable() {
    iMaxSolutions = fw::StringToInt(SearchInFile("Maininfos", "Maxsolutions", sGraphicsIniPath));
    iaXSolutions.clear();
    iaYSolutions.clear();
    // Grown row by row: a huge count must not allocate before its rows exist.
    for (int64_t r = 1; r <= iMaxSolutions; ++r) {
        const std::string sRow = std::to_string(r);
        iaXSolutions.push_back(fw::StringToInt(SearchInFile("Possible Solutions", "X" + sRow, sGraphicsIniPath)));
        iaYSolutions.push_back(fw::StringToInt(SearchInFile("Possible Solutions", "Y" + sRow, sGraphicsIniPath)));
    }
}

// A row counts as offered when a listed mode has its size or when it equals the desktop size. That
// desktop test sits inside the mode loop, so with an empty mode list every row is dropped.
void TMyGraphics::DropRowsNotOffered() {
    const std::vector<fw::TGraphicsMode> modes = fw::GraphicsModes();
    for (size_t i = 0; i < iaXSolutions.size(); ++i) {
        bool bOffered = false;
        for (const fw::TGraphicsMode& mode : modes) {
            if (iaXSolutions[i] == mode.width && iaYSolutions[i] == mode.height) bOffered = true;
            if (iaXSolutions[i] == fw::DesktopPixelWidth() && iaYSolutions[i] == fw::DesktopPixelHeight())
                bOffered = true;
        }
        if (!bOffered) {
            iaXSolutions[i] = 0;
            iaYSolutions[i] = 0;
        }
    }
}
