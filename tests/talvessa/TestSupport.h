// Shared fixture of the game's tests: each test runs in a fresh temporary
// folder (the game's paths are relative) with all game state reset.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/Pixmap.h"

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file, making its folders.
    static void WriteText(const std::string& path, const std::string& text);
    static std::string ReadText(const std::string& path);
    // A PNG of w x h pixels; cell i of a 32-pixel strip gets the colour 0xFF000000 + i + 1.
    static void WritePicture(const std::string& path, int w, int h);
    // Registers every picture the player and the object kinds look up.
    static void RegisterGamePictures();
    // A w x h window (under Xvfb in the tests) drawing as the game does:
    // alpha blending, white, cleared to black. TearDown closes it.
    static void OpenGameScreen(int w, int h);
    // The frame drawn so far, read before the swap.
    static fw::TPixmapPtr DrawnFrame();

private:
    std::filesystem::path oldDir_;
    std::filesystem::path dir_;
};

// A 6 by 6 walkable current map, the game's pictures and a player on cell (1, 1).
class PlayTest : public GameTest {
protected:
    void SetUp() override;
};

// A map file built byte by byte: header, three layers in the file's cell
// order (x outer, y inner), then raw ints for the object records.
struct MapFile {
    int32_t w = 0, h = 0;
    uint8_t dark = 0;
    std::vector<int32_t> layers;  // [layer][x][y]
    std::vector<int32_t> records;

    MapFile(int32_t width, int32_t height);
    int32_t& At(int layer, int x, int y);
    MapFile& Object(int ident, int x, int y);
    std::vector<unsigned char> Bytes() const;
    void Save(const std::string& path) const;
};

std::vector<unsigned char> FileBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
