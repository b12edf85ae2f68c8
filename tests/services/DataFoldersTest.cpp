#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "services/DataFolders.h"
#include "services/Messages.h"

TEST(DataFolders, MakerFolderFromTheExecutablePath)
{
    struct Case {
        const char *exe, *program, *maker;
    };
    const Case cases[] = {
        {"/opt/Velquire/Kelvorin/kelvorin", "/opt/Velquire/Kelvorin/", "/opt/Velquire/"},
        {"/home/a/build/VELQUIRE/Kelvorin/kelvorin", "/home/a/build/VELQUIRE/Kelvorin/", "/home/a/build/Velquire/"},
        {"/srv/7VQ/bin/kelvorin", "/srv/7VQ/bin/", "/srv/7vq/"},
        {"/usr/velquirex/bin/kelvorin", "/usr/velquirex/bin/", "/opt/Velquire/"},
        {"/usr/local/bin/kelvorin", "/usr/local/bin/", "/opt/Velquire/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exe);
        const TDataFolders f = ComputeDataFolders(c.exe, "Kelvorin", "/home/a/Documents");
        EXPECT_EQ(f.ProgramFolder, c.program);
        EXPECT_EQ(f.MakerFolder, c.maker);
        EXPECT_EQ(f.SharedDataFolder, std::string(c.maker) + "Common Files/");
        EXPECT_EQ(f.UserFolder, "/home/a/Documents/Velquire/Kelvorin/");
    }
}

TEST(DataFolders, InitCreatesTheUserFolderOrFallsBackToTheProgramFolder)
{
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("kv-folders-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    ::setenv("XDG_DOCUMENTS_DIR", (home / "Docs").c_str(), 1);
    ::setenv("KELVORIN_COMMON_DIR", "/data/common", 1);
    const TDataFolders &f = InitDataFolders("Kelvorin", "/opt/Velquire/Kelvorin/kelvorin");
    EXPECT_EQ(f.UserFolder, (home / "Docs" / "Velquire" / "Kelvorin").string() + "/");
    EXPECT_TRUE(fs::is_directory(f.UserFolder));
    EXPECT_EQ(f.SharedDataFolder, "/data/common/");

    // a documents folder under a plain file cannot be created
    std::ofstream(home / "file") << "x";
    ::setenv("XDG_DOCUMENTS_DIR", (home / "file" / "Docs").c_str(), 1);
    EXPECT_EQ(InitDataFolders("Kelvorin", "/opt/Velquire/Kelvorin/kelvorin").UserFolder, "/opt/Velquire/Kelvorin/");

    // no home at all: the message, and the program folder
    ::unsetenv("XDG_DOCUMENTS_DIR");
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::unsetenv("HOME");
    TCapturingSink sink;
    EXPECT_EQ(InitDataFolders("Kelvorin", "/opt/Velquire/Kelvorin/kelvorin").UserFolder, "/opt/Velquire/Kelvorin/");
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Could not find My Documents folder location."});
    ::setenv("HOME", savedHome.c_str(), 1);
    fs::remove_all(home);
}

TEST(DataFolders, SharedDataCandidatesInOrderWithoutDuplicates)
{
    const TDataFolders f = ComputeDataFolders("/home/a/kv/bin/kelvorin", "Kelvorin", "/home/a/Documents");
    EXPECT_EQ(SharedDataCandidates(f, "/usr/share:relative:/home/a/kv/share/"),
              (std::vector<std::string>{"/opt/Velquire/Common Files/", "/home/a/kv/Common Files/",
                                        "/home/a/kv/bin/Common Files/", "/home/a/kv/share/Velquire/Common Files/",
                                        "/usr/share/Velquire/Common Files/"}));
    EXPECT_EQ(SharedDataCandidates(f, "").back(), "/usr/share/Velquire/Common Files/"); // the XDG default
}

// A copy of the program in a folder without "Velquire": the data beside it is found; with no
// data anywhere, one message names every folder tried and the program runs on.
TEST(DataFolders, CopiedProgramFindsItsDataOrSaysOnceWhereItLooked)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kv-copy-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "app" / "Kelvorin");
    const std::string savedCommon = std::getenv("KELVORIN_COMMON_DIR");
    ::unsetenv("KELVORIN_COMMON_DIR");
    ::setenv("XDG_DATA_DIRS", (root / "xdg").c_str(), 1);
    const fs::path exe = root / "app" / "Kelvorin" / "kelvorin";

    {
        TCapturingSink sink;
        const TDataFolders &f = InitDataFolders("Kelvorin", exe);
        EXPECT_FALSE(f.SharedDataFound);
        ASSERT_EQ(sink.texts().size(), 1u);
        for (const std::string &folder : f.SharedDataTried)
            EXPECT_NE(sink.texts()[0].find(folder), std::string::npos) << folder;
        EXPECT_NE(sink.texts()[0].find("KELVORIN_COMMON_DIR"), std::string::npos);
        EXPECT_NE(sink.texts()[0].find((root / "xdg" / "Velquire" / "Common Files").string()), std::string::npos);
    }
    fs::create_directories(root / "app" / "Common Files");
    std::ofstream(root / "app" / "Common Files" / SharedDataMarkerFile) << "[Brick]\n";
    {
        TCapturingSink sink;
        const TDataFolders &f = InitDataFolders("Kelvorin", exe);
        EXPECT_TRUE(f.SharedDataFound);
        EXPECT_EQ(f.SharedDataFolder, (root / "app" / "Common Files").string() + "/");
        EXPECT_TRUE(sink.texts().empty());
    }
    ::unsetenv("XDG_DATA_DIRS");
    ::setenv("KELVORIN_COMMON_DIR", savedCommon.c_str(), 1);
    InitDataFolders("Kelvorin");
    fs::remove_all(root);
}

// Files the user may change are written to the user folder and read from there first; the
// shipped copy in the program folder is never written.
TEST(DataFolders, UserCopiesOfProgramFiles)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kv-usercopy-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Kelvorin");
    ::setenv("XDG_DOCUMENTS_DIR", (root / "Docs").c_str(), 1);
    InitDataFolders("Kelvorin", root / "Kelvorin" / "kelvorin");
    std::ofstream(root / "Kelvorin" / "People.dft") << "shipped";

    EXPECT_EQ(ProgramFilePath("People.dft"), (root / "Kelvorin" / "People.dft").string());
    EXPECT_EQ(UserCopyPath("People.dft"), (root / "Docs" / "Velquire" / "Kelvorin" / "People.dft").string());
    std::ofstream(UserCopyPath("People.dft")) << "mine";
    EXPECT_EQ(ProgramFilePath("People.dft"), UserCopyPath("People.dft"));

    InitDataFolders("Kelvorin");
    fs::remove_all(root);
}
