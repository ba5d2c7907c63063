// TMyGraphics: the screen settings from Graphics.ini, the screen itself and
// the frame timer.
#pragma once
#include <string>
#include <vector>

#include "Includes/VectorClass.h"
#include "framework/Clock.h"

class TMyGraphics {
public:
    static std::string sGraphicsIniPath;
    static TVector2DPtr v2dSolution;
    static int iMaxSolutions;
    static std::vector<int> iaXSolutions;
    static std::vector<int> iaYSolutions;
    static int iCurrentSolution;
    static bool bFullscreen;
    static fw::TTimerPtr ttFrameTimer;
    static int iLastTime;
    static int iThisTime;
    static int iDeltaTime;
    static int iScreenWidth;
    static int iScreenHeight;
    static int iScreenHalfWidth;
    static int iScreenHalfHeight;

    // Closes the screen and opens it again at v2dSolution.
    static void SetSolution();
    static void ChangeSolution();
    // Waits for the next frame tick.
    static void Update();
    static void SearchCurrentSolutionnumber();
    static void SaveStandard();
    static int SearchCurrentSolution();
    static void Init(bool bForce);

private:
    static void ReadSolutionTable();
    static void DropRowsNotOffered();
};
