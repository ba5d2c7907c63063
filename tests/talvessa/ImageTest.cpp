/*
 * Tests loaded images, drawn images and tile sets on the GameTest fixture, using pictures made by
 * WritePicture. Each TLoadedImage::Create registers its name and path in the global tlLoadedImages
 * list. Create turns down an exact repeat of a name and path, while GetImage matches names in any
 * case and returns the first match. Drawn images share one loaded picture but each keeps its own
 * frame counter and timer. A picture that cannot be loaded ends the process with exit code 1 and a
 * German message naming the path.
 */
#include <cstdint>

#include "Includes/ImageTypes.h"
#include "Includes/TileSetClass.h"
#include "TestSupport.h"
#include "framework/Clock.h"

namespace {

using ImageTest = GameTest;

// Turns each registered entry into "name@path" in list order, so one comparison checks both the
// contents and the order of registration.
std::vector<std::string> RegisteredPaths() {
    std::vector<std::string> paths;
    for (const TLoadedImagePtr& entry : tlLoadedImages) paths.push_back(entry->sName + "@" + entry->sPath);
    return paths;
}

TEST_F(ImageTest, DuplicateTestIsExactButLookupIgnoresCase) {
    WritePicture("a.png", 32, 32);
    WritePicture("b.png", 32, 32);
    EXPECT_NE(TLoadedImage::Create("a.png", "TestSet"), nullptr);
    // The same path under the same name is already registered, so this second Create returns null
    // and adds nothing.
    EXPECT_EQ(TLoadedImage::Create("a.png", "TestSet"), nullptr);
    EXPECT_NE(TLoadedImage::Create("b.png", "TestSet"), nullptr);
    // "TESTSET" differs from "TestSet" only in case, yet Create counts it as a new entry and
    // registers it third.
    EXPECT_NE(TLoadedImage::Create("a.png", "TESTSET"), nullptr);
    EXPECT_EQ(RegisteredPaths(), (std::vector<std::string>{"TestSet@a.png", "TestSet@b.png", "TESTSET@a.png"}));
    for (const char* name : {"TestSet", "TESTSET", "testSET"})
        EXPECT_EQ(TLoadedImage::GetImage(name), tlLoadedImages.First()) << name;
    EXPECT_EQ(TLoadedImage::GetImage("Other"), nullptr);
}

TEST_F(ImageTest, DrawablesShareThePictureAndKeepTheirFrames) {
    WritePicture("strip.png", 64, 32);
    WritePicture("single.png", 32, 32);
    // A 64x32 strip cut into 32x32 frames gives 2 pixmaps, and iWidth is the width of one frame,
    // not of the strip.
    const TLoadedImagePtr strip = TLoadedImage::CreateAnimated("strip.png", "Strip", 32, 32, 2, 0);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->tiImage->pixmaps.size(), 2u);
    EXPECT_EQ(strip->iWidth, 32);

    const TDrawnImagePtr first = TDrawnImage::Create(strip), second = TDrawnImage::Create(strip);
    EXPECT_EQ(first->tiImage, second->tiImage);
    std::vector<int> frames;
    // Starting at frame 0, each AnimateManual call moves on one frame and wraps after the last
    // one, so four calls give 1, 0, 1, 0.
    for (int i = 0; i < 4; ++i) {
        first->AnimateManual();
        frames.push_back(first->iActiveFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(second->iActiveFrame, 0);

    const TDrawnImagePtr single = TDrawnImage::Create(TLoadedImage::Create("single.png", "Single"));
    single->AnimateManual();
    // A picture loaded with plain Create has no frame count, so AnimateManual leaves frame 0.
    EXPECT_EQ(single->iFramesInTotal, 0);
    EXPECT_EQ(single->iActiveFrame, 0);
}

TEST_F(ImageTest, NoFramesAndNoPictureAreHarmless) {
    // A default TDrawnImage forced to animate with 0 frames: both advance paths must return and
    // leave frame 0.
    TDrawnImage noFrames;
    noFrames.bAnimated = true;  // a strip of 0 frames
    noFrames.AnimateManual();
    noFrames.Animate();
    EXPECT_EQ(noFrames.iActiveFrame, 0);

    // GetImage returns null for an unknown name; the drawn image built on it keeps a null picture,
    // and Draw on it must return without drawing.
    const TDrawnImagePtr nothing = TDrawnImage::Create(TLoadedImage::GetImage("NeverRegistered"));
    nothing->Draw(TVector2D(10, 10));
    EXPECT_EQ(nothing->tiImage, nullptr);
}

struct AnimateCase {
    const char* name;
    int32_t msSinceUpdate;
    int32_t msPerFrame;
    int frame;  // after one Animate
};

TEST_F(ImageTest, AnimateWaitsForTheFrameTimeEvenPastTheClocksWrap) {
    // In the third row the due time, last update plus INT32_MAX, lies past the 32-bit range; only
    // 1 ms has passed, so Animate must still leave frame 0.
    const AnimateCase cases[] = {
        {"frame time passed", 50, 10, 1},
        {"frame time not passed", 0, 100000, 0},
        {"due time beyond the clock's wrap", 1, INT32_MAX, 0},
    };
    // The last update must lie above 0 for its sum with the frame time to wrap.
    while (fw::MillisecondClock() < 2) fw::SleepMillis(1);
    for (const AnimateCase& c : cases) {
        TDrawnImage image;
        image.bAnimated = true;
        image.iFramesInTotal = 2;
        image.iTimer = c.msPerFrame;
        // The last update is set back from the current clock by the row's delay, so each case's
        // elapsed time is independent of when the test runs.
        image.iLastUpDate = fw::MillisecondClock() - c.msSinceUpdate;
        image.Animate();
        EXPECT_EQ(image.iActiveFrame, c.frame) << c.name;
    }
}

// Three failures share one message: Key.png was never written, Broken.png holds text, and
// Small.png is too narrow for two 32-pixel frames.
TEST_F(ImageTest, PictureThatCannotBeLoadedIsAnOrderlyError) {
    WriteText("Data/gfx/Objects/Broken.png", "not a picture");
    WritePicture("Data/gfx/Objects/Small.png", 32, 32);
    EXPECT_EXIT(TLoadedImage::Create("Data/gfx/Objects/Key.png", "Key"), ::testing::ExitedWithCode(1),
                "^Bild 'Data/gfx/Objects/Key.png' konnte nicht geladen werden\n$");
    EXPECT_EXIT(TLoadedImage::Create("Data/gfx/Objects/Broken.png", "Broken"), ::testing::ExitedWithCode(1),
                "^Bild 'Data/gfx/Objects/Broken.png' konnte nicht geladen werden\n$");
    EXPECT_EXIT(TLoadedImage::CreateAnimated("Data/gfx/Objects/Small.png", "Small", 32, 32, 2, 0),
                ::testing::ExitedWithCode(1), "^Bild 'Data/gfx/Objects/Small.png' konnte nicht geladen werden\n$");
}

// A 64x64 picture holds a 2x2 grid of 32-pixel cells, and a set of 3 takes the first three of
// them.
TEST_F(ImageTest, TileSetCutsTheStripCellByCell) {
    WritePicture("Data/gfx/Map/TileSetInner.png", 64, 64);
    const TTileSetPtr tiles = TTileSet::Create("Data/gfx/Map/TileSetInner.png", "TestSet", 3);
    ASSERT_EQ(tiles->tdiaImages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const fw::TPixmapPtr& tile = tiles->tdiaImages[i]->tiImage->pixmaps.at(0);
        EXPECT_EQ(tile->width, 32);
        EXPECT_EQ(tile->ReadPixel(5, 5), 0xFF000000u + i + 1) << "tile " << i;  // cells left to right, then down
    }
}

TEST_F(ImageTest, TileNumberOutsideTheSetDrawsNothing) {
    // Map files may hold any tile number; the game's set holds a few.
    OpenGameScreen(64, 32);
    WritePicture("Data/gfx/Map/TileSetInner.png", 64, 32);
    const TTileSetPtr tiles = TTileSet::Create("Data/gfx/Map/TileSetInner.png", "TestSet", 2);
    // Every one of these numbers lies outside a set of 2 tiles: negative, just past the end, or
    // far beyond it.
    for (int number : {-1, 2, 3, 1000000, INT32_MIN}) tiles->Draw(number, TVector2D(16, 16));
    tiles->Draw(1, TVector2D(48, 16));
    const fw::TPixmapPtr frame = DrawnFrame();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(frame->ReadPixel(x, y), 0xFF000000u) << x << "," << y;
    // Drawn at (48, 16), tile 1 covers pixels 32 to 63 across and 0 to 31 down, so the given
    // position is the tile's centre.
    EXPECT_EQ(frame->ReadPixel(48, 16), 0xFF000002u) << "tile 1 beside it is drawn";
    EXPECT_EQ(frame->ReadPixel(32, 0), 0xFF000002u);
    EXPECT_EQ(frame->ReadPixel(63, 31), 0xFF000002u);
}

}  // namespace
