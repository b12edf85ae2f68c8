#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "reports/GifFile.h"

namespace {

TEST(GifFile, WritesAndReadsBackAPicture)
{
    TRgbPicture p;
    p.Width = 30;
    p.Height = 1200; // taller than wide, as stacked pages are
    p.Pixels.assign(static_cast<std::size_t>(p.Width) * p.Height, 0xFFFFFFFFu);
    for (int x = 0; x < p.Width; ++x) {
        p.Pixels[static_cast<std::size_t>(10 * p.Width + x)] = 0xFF000000u; // black rule
        p.Pixels[static_cast<std::size_t>(20 * p.Width + x)] = 0xFF808080u; // grey
        p.Pixels[static_cast<std::size_t>(30 * p.Width + x)] = 0xFFCC0000u; // red (logo)
    }
    const auto file = std::filesystem::temp_directory_path() / "kv-gif-test.gif";
    ASSERT_EQ(WriteGif(file, p), "");
    const TRgbPicture back = ReadGif(file);
    ASSERT_EQ(back.Width, 30);
    ASSERT_EQ(back.Height, 1200);
    auto at = [&](int y) { return back.Pixels[static_cast<std::size_t>(y * back.Width + 5)] & 0xFFFFFFu; };
    EXPECT_EQ(at(0), 0xFFFFFFu);
    EXPECT_EQ(at(10), 0x000000u);
    const unsigned grey = at(20);
    EXPECT_NEAR(double(grey & 0xFF), 128.0, 4.0);
    EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF); // stays grey
    EXPECT_EQ(at(30), 0xCC0000u);
    std::filesystem::remove(file);
}

TEST(GifFile, RefusesNothingToWriteAndReadsGarbageAsEmpty)
{
    EXPECT_NE(WriteGif(std::filesystem::temp_directory_path() / "kv-empty.gif", TRgbPicture{}), "");
    const auto file = std::filesystem::temp_directory_path() / "kv-not-a.gif";
    std::ofstream(file) << "GIF89a but not really";
    EXPECT_EQ(ReadGif(file).Width, 0);
    EXPECT_EQ(ReadGif(std::filesystem::temp_directory_path() / "kv-missing.gif").Width, 0);
    std::filesystem::remove(file);
}

} // namespace
