// "kelvorin-cli aci", run as a user runs it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "../cli/CliRun.h"
#include "plant/ACSpec.h"
#include "plant/RefrigLib.h"

namespace fs = std::filesystem;

namespace {

class CliAci : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("kv-cli-aci-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(CliAci, NewThenPrintGivesTheFiguresOfTheFile)
{
    TRun r = RunCli(dir_, {"aci", "--new", "spec.aci"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(dir_ / "spec.aci"));

    // A specification edited and saved as the window saves it prints with its own figures.
    TACSpec s = DefaultACSpec();
    std::string message;
    ASSERT_TRUE(ReadACSpecFile(s, dir_ / "spec.aci", TRefrigLib::Instance(), message));
    EditFreshAir(s, 0.25);
    EditTotalDuty(s, 180);
    ASSERT_EQ(WriteACSpecFile(s, dir_ / "spec.aci"), "");
    TACSpec saved = DefaultACSpec();
    ASSERT_TRUE(ReadACSpecFile(saved, dir_ / "spec.aci", TRefrigLib::Instance(), message));

    r = RunCli(dir_, {"aci", "spec.aci", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_NEAR(j["freshAirFraction"].get<double>(), 0.25, 1e-9);
    EXPECT_NEAR(j["totalDuty_kW"].get<double>(), saved.Qt, 1e-9);
    EXPECT_NEAR(j["waterFlow_kg_per_s"].get<double>(), saved.Mw, 1e-9);
    EXPECT_EQ(j["states"]["onCoil"]["text"], SpecStateText(saved.OnCoil));
    EXPECT_NEAR(j["states"]["adp"]["dryBulb_C"].get<double>(), saved.ADP, 1e-9);

    r = RunCli(dir_, {"aci", "spec.aci"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Fresh air                 0.250"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("onCoil"), std::string::npos);
}

TEST_F(CliAci, UnreadableFilesAndDamagedFiles)
{
    TRun r = RunCli(dir_, {"aci", "missing.aci"});
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("missing.aci"), std::string::npos);
    EXPECT_EQ(RunCli(dir_, {"aci"}).code, 2);
    EXPECT_EQ(RunCli(dir_, {"aci", "--new"}).code, 2);
    EXPECT_EQ(RunCli(dir_, {"aci", "--new", "."}).code, 3); // a folder is never replaced

    std::ofstream(dir_ / "bad.aci") << "[Fresh Air]\nFraction=lots\n";
    r = RunCli(dir_, {"aci", "bad.aci", "--json"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("Fraction"), std::string::npos);
    EXPECT_NEAR(nlohmann::json::parse(r.out)["freshAirFraction"].get<double>(), 0.12, 1e-12);
}

} // namespace
