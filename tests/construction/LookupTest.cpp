#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <thread>

#include "SharedFolderFixture.h"
#include "construction/Composition.h"
#include "construction/DataFiles.h"
#include "construction/GlassType.h"
#include "services/IniFile.h"
#include "services/Messages.h"

using CompositionLookup = SharedFolderTest;
using GlassLookup = SharedFolderTest;

TEST_F(CompositionLookup, KeysReplaceTheCallersValuesAndMissingKeysKeepThem)
{
    writeFile("composition.dat", "; test\n[Full]\nUo=1.4943\nCw=42.2\ne=0.78\nLo=172.5\n"
                                 "[Partial]\nCw=8.4\ne=not a number\n");
    TCapturingSink sink;
    double uo = 9, cw = 9, e = 0.3;
    EXPECT_TRUE(ReadComposition("Full", uo, cw, e));
    EXPECT_DOUBLE_EQ(uo, 1.4943);
    EXPECT_DOUBLE_EQ(cw, 42.2);
    EXPECT_DOUBLE_EQ(e, 0.78);

    uo = 2.787, cw = 56.8, e = 0.581;
    EXPECT_TRUE(ReadComposition("partial", uo, cw, e)); // names compare without case
    EXPECT_DOUBLE_EQ(uo, 2.787);
    EXPECT_DOUBLE_EQ(cw, 8.4);
    EXPECT_DOUBLE_EQ(e, 0.581);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(CompositionLookup, MissingCompositionShowsTheMessageAndKeepsTheValues)
{
    writeFile("composition.dat", "[Other]\nUo=1\n");
    TCapturingSink sink;
    double uo = 1.5, cw = 42.2, e = 0.78;
    EXPECT_FALSE(ReadComposition("Rammed earth", uo, cw, e));
    EXPECT_EQ(uo, 1.5);
    EXPECT_EQ(cw, 42.2);
    EXPECT_EQ(e, 0.78);
    ASSERT_EQ(sink.texts().size(), 1u);
    EXPECT_EQ(sink.texts()[0], "Rammed earth does not exist in the composition file...\nUse the WallDesigner to create.");

    std::filesystem::remove(folder_ / "composition.dat"); // a missing file reads as empty
    EXPECT_FALSE(ReadComposition("Other", uo, cw, e));
    EXPECT_EQ(sink.texts().size(), 2u);
    EXPECT_TRUE(CompositionNames().empty());
}

TEST_F(CompositionLookup, NamesAreSortedWithoutRegardToCase)
{
    writeFile("composition.dat", "[dry wall]\n[Brick]\n[100mm Slab]\n[attic]\n");
    EXPECT_EQ(CompositionNames(), (std::vector<std::string>{"100mm Slab", "attic", "Brick", "dry wall"}));
}

TEST(ResistanceFraction, IsHeldAwayFromZeroAndOne)
{
    const struct {
        double in, out;
    } cases[] = {{0.0, 0.01}, {1.0, 0.99}, {-3.0, 0.01}, {7.0, 0.99}, {0.005, 0.01}, {0.01, 0.01},
                 {0.5, 0.5},  {0.78, 0.78}, {0.99, 0.99}, {std::numeric_limits<double>::quiet_NaN(), 0.5},
                 {std::numeric_limits<double>::infinity(), 0.99}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        const double e = ClampResistanceFraction(c.in);
        EXPECT_EQ(e, c.out);
        // what a conduction path does with it: both halves finite and in series giving K
        const double k = 0.02;
        EXPECT_NEAR(1.0 / (1.0 / (k / (1.0 - e)) + 1.0 / (k / e)), k, 1e-15);
    }
}

TEST_F(GlassLookup, ReadsUoAndSetsThePaneValues)
{
    writeFile("glass.dat", "[Uncoated Single Glazing, 3.2mm Clear]\nUo=6.0\nSC=1.0\n[No U]\nSC=0.55\n");
    TCapturingSink sink;
    double uo = 5.91, cw = 3, e = 0.2;
    EXPECT_TRUE(ReadGlassType("Uncoated Single Glazing, 3.2mm Clear", uo, cw, e));
    EXPECT_EQ(uo, 6.0);
    EXPECT_EQ(cw, 0.0);
    EXPECT_EQ(e, 0.5);

    uo = 4.2, cw = 3, e = 0.2;
    EXPECT_TRUE(ReadGlassType("No U", uo, cw, e));
    EXPECT_EQ(uo, 4.2);
    EXPECT_EQ(cw, 0.0);
    EXPECT_EQ(e, 0.5);
    EXPECT_TRUE(sink.messages.empty());

    EXPECT_EQ(GlassShadingCoefficientText("No U"), "0.55");
    EXPECT_EQ(GlassShadingCoefficientText("Uncoated Single Glazing, 3.2mm Clear"), "1.0");
}

TEST_F(GlassLookup, MissingTypeShowsTheMessageKeepsUoAndStillSetsThePane)
{
    writeFile("glass.dat", "[Clear]\nUo=5.8\n");
    TCapturingSink sink;
    double uo = 6.0, cw = 3, e = 0.2;
    EXPECT_FALSE(ReadGlassType("Smoked", uo, cw, e));
    EXPECT_EQ(uo, 6.0);
    EXPECT_EQ(cw, 0.0);
    EXPECT_EQ(e, 0.5);
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Smoked does not exist in the glass file...\nEdit the glass database to create."});
    EXPECT_EQ(GlassShadingCoefficientText("Clear"), "1.0"); // no "SC" key
}

TEST_F(GlassLookup, NamesAreSortedAndAMissingFileIsEmpty)
{
    EXPECT_TRUE(GlassTypeNames().empty());
    writeFile("glass.dat", "[Uncoated Double Glazing]\n[low-e double]\n[Bronze]\n");
    EXPECT_EQ(GlassTypeNames(), (std::vector<std::string>{"Bronze", "low-e double", "Uncoated Double Glazing"}));
}

// ---- the kept copies of the data files -------------------------------------------------

using DataFileCopies = SharedFolderTest;

namespace {

double CompositionUo(const std::string &name)
{
    double uo = -1, cw = -1, e = 0.5;
    ReadComposition(name, uo, cw, e);
    return uo;
}

// Sets a file's modification time (seconds since the epoch).
void SetModified(const std::filesystem::path &file, std::time_t when)
{
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

} // namespace

TEST_F(DataFileCopies, AChangedFileIsReadAgainAndTheNewValuesReturned)
{
    TCapturingSink sink;
    const auto file = folder_ / "composition.dat";
    const struct {
        const char *how;
        std::function<void(const std::string &)> write;
    } ways[] = {
        {"rewritten in place", [&](const std::string &text) { writeFile("composition.dat", text); }},
        {"replaced by a rename", [&](const std::string &text) { ASSERT_EQ(WriteFileAtomically(file, text), ""); }},
        {"rewritten with its old modification time",
         [&](const std::string &text) {
             writeFile("composition.dat", text);
             SetModified(file, 1000000000);
         }},
    };
    writeFile("composition.dat", "[Wall]\nUo=1.5\n");
    SetModified(file, 1000000000);
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        way.write("[Wall]\nUo=1.5\n");
        EXPECT_EQ(CompositionUo("Wall"), 1.5);
        // the same size, within the same clock tick
        way.write("[Wall]\nUo=2.5\n");
        EXPECT_EQ(CompositionUo("Wall"), 2.5);
    }

    writeFile("glass.dat", "[Clear]\nUo=5.8\n");
    double uo = 0, cw = 0, e = 0;
    ASSERT_TRUE(ReadGlassType("Clear", uo, cw, e));
    EXPECT_EQ(uo, 5.8);
    writeFile("glass.dat", "[Clear]\nUo=3.1\n[Low-e]\nUo=1.6\n");
    ASSERT_TRUE(ReadGlassType("Low-e", uo, cw, e));
    EXPECT_EQ(uo, 1.6);
    ASSERT_TRUE(ReadGlassType("Clear", uo, cw, e));
    EXPECT_EQ(uo, 3.1);
    EXPECT_EQ(GlassTypeNames(), (std::vector<std::string>{"Clear", "Low-e"}));

    // removed: empty; there again: read
    std::filesystem::remove(file);
    EXPECT_EQ(CompositionUo("Wall"), -1);
    writeFile("composition.dat", "[Wall]\nUo=0.9\n");
    EXPECT_EQ(CompositionUo("Wall"), 0.9);
    EXPECT_EQ(sink.texts().size(), 1u); // the one look-up while the file was missing
}

TEST_F(DataFileCopies, AnUnchangedFileIsParsedOnceAndACopyInUseStaysWhole)
{
    const std::string path = (folder_ / "composition.dat").string();
    writeFile("composition.dat", "[Wall]\nUo=1.5\n");
    const auto first = ReadDataFile(path);
    EXPECT_EQ(ReadDataFile(path).get(), first.get());

    writeFile("composition.dat", "[Wall]\nUo=2.5\n");
    const auto second = ReadDataFile(path);
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(second->ReadFloat("Wall", "Uo", 0), 2.5);
    EXPECT_EQ(first->ReadFloat("Wall", "Uo", 0), 1.5);
}

TEST_F(DataFileCopies, ABatchLooksAtEachFileOnceAndTheNextBatchSeesTheChange)
{
    writeFile("composition.dat", "[Wall]\nUo=1.5\n");
    {
        const TDataFileBatch batch;
        EXPECT_EQ(CompositionUo("Wall"), 1.5);
        writeFile("composition.dat", "[Wall]\nUo=2.5\n");
        {
            const TDataFileBatch inner; // nested: still the one batch
            EXPECT_EQ(CompositionUo("Wall"), 1.5);
        }
        EXPECT_EQ(CompositionUo("Wall"), 1.5);
    }
    EXPECT_EQ(CompositionUo("Wall"), 2.5);
    const TDataFileBatch batch;
    EXPECT_EQ(CompositionUo("Wall"), 2.5);
}

// A file written long before it is read is trusted on its size, times and identity alone.
TEST_F(DataFileCopies, AnOldFileIsSeenToChangeFromItsStamp)
{
    const std::string path = (folder_ / "composition.dat").string();
    writeFile("composition.dat", "[Wall]\nUo=1.5\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(2100)); // older than a clock tick of any file system
    const auto first = ReadDataFile(path);
    EXPECT_EQ(ReadDataFile(path).get(), first.get());
    writeFile("composition.dat", "[Wall]\nUo=2.5\n");
    EXPECT_EQ(ReadDataFile(path)->ReadFloat("Wall", "Uo", 0), 2.5);
}
