// kelvorin-cli report: the text report of a room file, its exit codes and messages.
#include <gtest/gtest.h>

#include <filesystem>

#include "../cli/CliRun.h"
#include "reports/RoomReport.h"

namespace {

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

TEST(CliReport, SolvedRoomUnsolvedRoomMissingFile)
{
    const auto dir = std::filesystem::temp_directory_path() / "kv-cli-report";
    std::filesystem::create_directories(dir);
    const std::string solved = KV_SOURCE_DIR "/tests/fixtures/reports/corner-office-solved.kvd";

    const TRun detailed = RunCli(dir, {"report", solved});
    EXPECT_EQ(detailed.code, 0) << detailed.err;
    std::size_t last = 0;
    for (const char *part : {"Kelvorin Report", "Corner office", "Network", "Room Node", "Conduction Paths",
                             "Load Calculations", "Design"}) {
        const std::size_t at = detailed.out.find(part);
        EXPECT_NE(at, std::string::npos) << part;
        EXPECT_GE(at, last) << part;
        last = at;
    }
    EXPECT_TRUE(contains(detailed.out, ReportFooterText()));

    const TRun summary = RunCli(dir, {"report", solved, "--executive"});
    EXPECT_EQ(summary.code, 0);
    EXPECT_LT(summary.out.size(), detailed.out.size());
    EXPECT_FALSE(contains(summary.out, "Conduction Paths"));

    const TRun unsolved = RunCli(dir, {"report", KV_SOURCE_DIR "/tests/fixtures/reports/corner-office.kvd"});
    EXPECT_EQ(unsolved.code, 1);
    EXPECT_TRUE(contains(unsolved.err, MustBeSolvedMessage));
    EXPECT_TRUE(unsolved.out.empty());

    EXPECT_EQ(RunCli(dir, {"report", "missing.kvd"}).code, 3);
    EXPECT_EQ(RunCli(dir, {"report"}).code, 2);
    std::filesystem::remove_all(dir);
}

} // namespace
