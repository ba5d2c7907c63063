// The image registry: pictures loaded once under a name, and drawables that
// share a loaded picture but keep their own frame.
#pragma once
#include <memory>
#include <string>

#include "Includes/VectorClass.h"
#include "framework/Draw2D.h"
#include "framework/TList.h"

class TLoadedImage;
using TLoadedImagePtr = std::shared_ptr<TLoadedImage>;
class TDrawnImage;
using TDrawnImagePtr = std::shared_ptr<TDrawnImage>;

extern fw::TList<TLoadedImagePtr> tlLoadedImages;

class TLoadedImage {
public:
    fw::TImagePtr tiImage;
    std::string sPath;
    std::string sName;
    int iWidth = 0;
    int iHeight = 0;
    bool bAnimated = false;
    int iCellWidth = 0;
    int iCellHeight = 0;
    int iFramesInTotal = 0;
    int iTimer = 0;

    void Destroy();
    // Null when an entry of exactly this name and path exists. A picture that
    // cannot be loaded ends the program with a message naming its path.
    static TLoadedImagePtr Create(const std::string& sPath, const std::string& sName);
    static TLoadedImagePtr CreateAnimated(const std::string& sPath, const std::string& sName, int iCellWidth,
                                          int iCellHeight, int iFrameCount, int iTimer);
    // The first entry whose name matches, ignoring case; null when none does.
    static TLoadedImagePtr GetImage(const std::string& sName);
    void Draw(const TVector2D& v2dPosition) const;

private:
    static TLoadedImagePtr New();
};

class TDrawnImage {
public:
    fw::TImagePtr tiImage;
    int iWidth = 0;
    int iHeight = 0;
    bool bAnimated = false;
    int iFramesInTotal = 0;
    int iActiveFrame = 0;
    int iTimer = 0;
    int iLastUpDate = 0;

    // A null entry gives a drawable without a picture, which draws nothing.
    static TDrawnImagePtr Create(const TLoadedImagePtr& pImage);
    static TDrawnImagePtr CreateFromFrame(const fw::TPixmapPtr& pPixmap);
    void Animate();
    void AnimateManual();
    void Draw(const TVector2D& v2dPosition) const;
};
