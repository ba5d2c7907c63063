/*
 * Keeps a global list of loaded pictures, each registered under a path and a name, and lets
 * objects draw them through TDrawnImage. A TDrawnImage copies a picture's handle and size but
 * keeps its own frame and timer, so several drawables can share one picture and animate apart.
 * Entries live while tlLoadedImages holds them, and Destroy takes one out. Animated pictures are
 * loaded as frames of a cell size, which TDrawnImage then uses instead of the whole picture's
 * size.
 */
#include "Includes/ImageTypes.h"

#include "framework/Clock.h"
#include "framework/Fatal.h"
#include "framework/Numbers.h"
#include "framework/Text.h"

fw::TList<TLoadedImagePtr> tlLoadedImages;

namespace {
// Every picture of the game is drawn centred on its position, so centring is
// on before any image can be loaded.
const bool bMidHandleOn = [] {
    fw::AutoMidHandle(true);
    return true;
}();

// Names and paths are compared exactly here, while GetImage ignores case, so "Tree" and "tree" can
// both be registered and GetImage returns the first.
bool IsRegistered(const std::string& sPath, const std::string& sName) {
    for (const TLoadedImagePtr& entry : tlLoadedImages)
        if (entry->sName == sName && entry->sPath == sPath) return true;
    return false;
}

[[noreturn]] void PictureNotLoaded(const std::string& sPath) {
    fw::ThrowRuntimeException("Bild '" + sPath + "' konnte nicht geladen werden");
}
}  // namespace

TLoadedImagePtr TLoadedImage::New() {
    auto entry = std::make_shared<TLoadedImage>();
    tlLoadedImages.AddLast(entry);
    return entry;
}

// Compares addresses, so only this very entry is removed. Iteration stops right after Remove, and
// an entry not in the list is left alone.
void TLoadedImage::Destroy() {
    for (const TLoadedImagePtr& entry : tlLoadedImages)
        if (entry.get() == this) {
            tlLoadedImages.Remove(entry);
            return;
        }
}

TLoadedImagePtr TLoadedImage::Create(const std::string& sPath, const std::string& sName) {
    // A duplicate gives null, not the existing entry; GetImage finds that one.
    if (IsRegistered(sPath, sName)) return nullptr;
    TLoadedImagePtr entry = New();
    entry->sPath = sPath;
    entry->sName = sName;
    entry->bAnimated = false;
    entry->tiImage = fw::LoadImage(sPath);
    if (!entry->tiImage) PictureNotLoaded(sPath);
    entry->iWidth = fw::ImageWidth(entry->tiImage);
    entry->iHeight = fw::ImageHeight(entry->tiImage);
    return entry;
}

TLoadedImagePtr TLoadedImage::CreateAnimated(const std::string& sPath, const std::string& sName, int iCellWidth,
                                             int iCellHeight, int iFrameCount, int iTimer) {
    if (IsRegistered(sPath, sName)) return nullptr;
    TLoadedImagePtr entry = New();
    entry->sPath = sPath;
    entry->sName = sName;
    entry->bAnimated = true;
    // A strip without frames still has to be a readable picture.
    entry->tiImage = iFrameCount >= 1 ? fw::LoadAnimImage(sPath, iCellWidth, iCellHeight, 0, iFrameCount)
                                      : fw::LoadImage(sPath);
    if (!entry->tiImage) PictureNotLoaded(sPath);
    entry->iWidth = fw::ImageWidth(entry->tiImage);
    entry->iHeight = fw::ImageHeight(entry->tiImage);
    entry->iCellWidth = iCellWidth;
    entry->iCellHeight = iCellHeight;
    entry->iFramesInTotal = iFrameCount;
    entry->iTimer = iTimer;
    return entry;
}

TLoadedImagePtr TLoadedImage::GetImage(const std::string& sName) {
    const std::string sWanted = fw::Lower(sName);
    for (const TLoadedImagePtr& entry : tlLoadedImages)
        if (fw::Lower(entry->sName) == sWanted) return entry;
    return nullptr;
}

void TLoadedImage::Draw(const TVector2D& v2dPosition) const {
    if (tiImage) fw::DrawImage(tiImage, v2dPosition.Get_X(), v2dPosition.Get_Y(), 0);
}

// Animated pictures give the cell size and start at frame 0 with their timer running from now;
// others give the whole picture's size.
TDrawnImagePtr TDrawnImage::Create(const TLoadedImagePtr& pImage) {
    auto drawn = std::make_shared<TDrawnImage>();
    if (!pImage) return drawn;
    drawn->tiImage = pImage->tiImage;
    drawn->bAnimated = pImage->bAnimated;
    if (pImage->bAnimated) {
        drawn->iWidth = pImage->iCellWidth;
        drawn->iHeight = pImage->iCellHeight;
        drawn->iFramesInTotal = pImage->iFramesInTotal;
        drawn->iTimer = pImage->iTimer;
        drawn->iActiveFrame = 0;
        drawn->iLastUpDate = fw::MillisecondClock();
    } else {
        drawn->iWidth = pImage->iWidth;
        drawn->iHeight = pImage->iHeight;
    }
    return drawn;
}

// Makes a new unanimated image from the pixmap; a null pixmap leaves size 0 and nothing to draw.
TDrawnImagePtr TDrawnImage::CreateFromFrame(const fw::TPixmapPtr& pPixmap) {
    auto drawn = std::make_shared<TDrawnImage>();
    if (pPixmap) drawn->tiImage = fw::LoadImage(pPixmap);
    if (drawn->tiImage) {
        drawn->iWidth = drawn->tiImage->width;
        drawn->iHeight = drawn->tiImage->height;
    }
    drawn->bAnimated = false;
    return drawn;
}

// Steps at most one frame per call once iTimer milliseconds have passed since the last step, then
// counts again from now, not from when the step was due. With iTimer 100 and iLastUpDate 1000, a
// call at 1150 steps once, and the next step is due at 1250. Mod wraps the frame, e.g. frame 3 of
// 4 goes to 0.
void TDrawnImage::Animate() {
    if (!bAnimated || iFramesInTotal <= 0) return;
    const int32_t iNow = fw::MillisecondClock();
    const int32_t iDue = static_cast<int32_t>(static_cast<uint32_t>(iTimer) + static_cast<uint32_t>(iLastUpDate));
    if (fw::ClockPassed(iDue, iNow)) {
        iActiveFrame = fw::Mod(iActiveFrame + 1, iFramesInTotal);
        iLastUpDate = iNow;
    }
}

// Steps one frame regardless of the timer and leaves iLastUpDate unchanged.
void TDrawnImage::AnimateManual() {
    if (bAnimated && iFramesInTotal > 0) iActiveFrame = fw::Mod(iActiveFrame + 1, iFramesInTotal);
}

void TDrawnImage::Draw(const TVector2D& v2dPosition) const {
    // Unanimated drawables keep iActiveFrame at 0.
    if (tiImage) fw::DrawImage(tiImage, v2dPosition.Get_X(), v2dPosition.Get_Y(), iActiveFrame);
}
