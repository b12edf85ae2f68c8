// What an atomic save may replace: a regular file the user can write, a new file, or the file
// a symbolic link names; never a folder, device, FIFO or socket, and a read-only file only
// when the caller allows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "services/IniFile.h"

namespace fs = std::filesystem;

namespace {

class SaveTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("kv-save-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        for (int fd : sockets_)
            ::close(fd);
        fs::remove_all(dir_);
    }
    fs::path path(const std::string &name) const { return dir_ / name; }

    static void write(const fs::path &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }
    static std::string read(const fs::path &p)
    {
        std::string text;
        ReadWholeFile(p, text);
        return text;
    }
    // Names in the folder, so that a test sees a temporary file left behind.
    int entries() const
    {
        return static_cast<int>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    // A listening UNIX socket bound at `p`.
    bool makeSocket(const fs::path &p)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        sockets_.push_back(fd);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (p.string().size() >= sizeof addr.sun_path)
            return false;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
        return ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    }

    fs::path dir_;
    std::vector<int> sockets_;
};

} // namespace

TEST_F(SaveTarget, ThingsThatAreNoRegularFileAreRefusedAndStayAsTheyWere)
{
    struct Case {
        const char *name;
        std::function<bool(const fs::path &)> make; // false: cannot be made here, skipped
        const char *reason;
        fs::file_type type;
    };
    const Case cases[] = {
        {"folder", [](const fs::path &p) { return fs::create_directory(p); }, " is a folder", fs::file_type::directory},
        {"fifo", [](const fs::path &p) { return ::mkfifo(p.c_str(), 0666) == 0; }, " is a FIFO (named pipe)",
         fs::file_type::fifo},
        {"socket", [this](const fs::path &p) { return makeSocket(p); }, " is a socket", fs::file_type::socket},
        // The null device's numbers; only the superuser may make device nodes.
        {"device", [](const fs::path &p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         " is a device", fs::file_type::character},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = path(c.name);
        if (!c.make(target)) {
            // Device nodes need the superuser (and a system that lets it make them).
            EXPECT_EQ(c.type, fs::file_type::character) << "cannot make a " << c.name;
            std::printf("note: no %s case, a %s cannot be made here\n", c.name, c.name);
            continue;
        }
        const int before = entries();
        EXPECT_EQ(InspectSaveTarget(target).Kind, TSaveTargetKind::Refused);
        for (TReadOnlyFiles mode : {TReadOnlyFiles::Refuse, TReadOnlyFiles::Replace}) {
            const std::string why = WriteFileAtomically(target, "data", mode);
            EXPECT_EQ(why, target.string() + c.reason);
        }
        EXPECT_EQ(fs::symlink_status(target).type(), c.type);
        EXPECT_EQ(entries(), before) << "no temporary file left";

        // A link to it is refused as well, and stays a link.
        const fs::path link = path(std::string("link-to-") + c.name);
        fs::create_symlink(c.name, link);
        EXPECT_EQ(WriteFileAtomically(link, "data"),
                  target.string() + " (named by the link " + link.string() + ")" + c.reason);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::symlink_status(target).type(), c.type);
    }
}

TEST_F(SaveTarget, ReadOnlyFileIsRefusedUnlessReplacingIsAllowed)
{
    // No write bit for anyone, and the user's own file without the owner's write bit: both
    // are read-only, for the superuser too.
    for (const fs::perms perms : {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                                  fs::perms::owner_read | fs::perms::group_read | fs::perms::group_write}) {
        SCOPED_TRACE(static_cast<int>(perms));
        const fs::path file = path("locked.kvd");
        write(file, "old");
        fs::permissions(file, perms);
        const TSaveTarget t = InspectSaveTarget(file);
        EXPECT_EQ(t.Kind, TSaveTargetKind::ReadOnly);
        EXPECT_EQ(t.Reason, file.string() + " is read-only");

        EXPECT_EQ(WriteFileAtomically(file, "new"), file.string() + " is read-only");
        EXPECT_EQ(read(file), "old");
        EXPECT_EQ(entries(), 1);

        // Allowed explicitly (the user said Yes): replaced, and still read-only.
        EXPECT_EQ(WriteFileAtomically(file, "new", TReadOnlyFiles::Replace), "");
        EXPECT_EQ(read(file), "new");
        EXPECT_EQ(fs::status(file).permissions(), perms);
        EXPECT_EQ(entries(), 1);

        // An INI file saves the same way.
        TIniFile ini(file);
        ini.WriteString("S", "K", "v");
        EXPECT_FALSE(ini.UpdateFile());
        EXPECT_EQ(ini.error(), file.string() + " is read-only");
        EXPECT_TRUE(ini.UpdateFile(false, TReadOnlyFiles::Replace));
        EXPECT_EQ(read(file), "new\n[S]\nK=v\n");
        fs::remove(file);
    }
}

TEST_F(SaveTarget, WritableFileIsReplacedKeepingItsPermissions)
{
    const fs::path file = path("room.kvd");
    write(file, "old");
    const fs::perms perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(file, perms);
    EXPECT_EQ(InspectSaveTarget(file).Kind, TSaveTargetKind::Writable);
    EXPECT_EQ(WriteFileAtomically(file, "new"), "");
    EXPECT_EQ(read(file), "new");
    EXPECT_EQ(fs::status(file).permissions(), perms);

    EXPECT_EQ(InspectSaveTarget(path("fresh.kvd")).Kind, TSaveTargetKind::Missing);
    EXPECT_EQ(WriteFileAtomically(path("fresh.kvd"), "x"), "");
    EXPECT_EQ(read(path("fresh.kvd")), "x");
    EXPECT_EQ(entries(), 2);
}

TEST_F(SaveTarget, SymbolicLinksAreFollowedAndStayLinks)
{
    fs::create_directories(path("jobs"));
    const fs::path file = path("jobs/room.kvd");
    write(file, "old");
    // a relative link, and a chain of two links through an absolute one
    fs::create_symlink("jobs/room.kvd", path("current.kvd"));
    fs::create_symlink(path("current.kvd"), path("chain.kvd"));

    const TSaveTarget t = InspectSaveTarget(path("chain.kvd"));
    EXPECT_EQ(t.Kind, TSaveTargetKind::Writable);
    EXPECT_EQ(t.File, path("jobs") / "room.kvd");

    EXPECT_EQ(WriteFileAtomically(path("current.kvd"), "one"), "");
    EXPECT_EQ(WriteFileAtomically(path("chain.kvd"), "two"), "");
    EXPECT_TRUE(fs::is_symlink(path("current.kvd")));
    EXPECT_TRUE(fs::is_symlink(path("chain.kvd")));
    EXPECT_EQ(fs::read_symlink(path("current.kvd")), fs::path("jobs/room.kvd"));
    EXPECT_EQ(read(file), "two");
    EXPECT_EQ(std::distance(fs::directory_iterator(path("jobs")), fs::directory_iterator()), 1)
        << "the temporary file went beside the target and is gone";

    // A link to a read-only file is refused like the file, naming both.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(WriteFileAtomically(path("current.kvd"), "three"),
              file.string() + " (named by the link " + path("current.kvd").string() + ") is read-only");
    EXPECT_EQ(read(file), "two");

    // A link to a file not there yet: the file is created where the link points.
    fs::create_symlink("jobs/later.kvd", path("later.kvd"));
    EXPECT_EQ(WriteFileAtomically(path("later.kvd"), "new"), "");
    EXPECT_TRUE(fs::is_symlink(path("later.kvd")));
    EXPECT_EQ(read(path("jobs/later.kvd")), "new");

    // A link that names itself is refused.
    fs::create_symlink("loop.kvd", path("loop.kvd"));
    EXPECT_EQ(WriteFileAtomically(path("loop.kvd"), "x"), path("loop.kvd").string() + " is a chain of too many links");
    EXPECT_TRUE(fs::is_symlink(path("loop.kvd")));
}

TEST_F(SaveTarget, SameFileIsDecidedByIdentityNotByName)
{
    fs::create_directories(path("sub"));
    write(path("room.ini"), "x");
    fs::create_symlink("room.ini", path("alias.ini"));
    fs::create_hard_link(path("room.ini"), path("hard.ini"));
    write(path("other.ini"), "x");
    EXPECT_TRUE(IsSameFile(path("room.ini"), path("sub/../room.ini")));
    EXPECT_TRUE(IsSameFile(path("room.ini"), path("alias.ini")));
    EXPECT_TRUE(IsSameFile(path("hard.ini"), path("room.ini")));
    EXPECT_FALSE(IsSameFile(path("room.ini"), path("other.ini")));
    EXPECT_FALSE(IsSameFile(path("room.ini"), path("missing.ini")));
    EXPECT_FALSE(IsSameFile(path("missing.ini"), path("missing.ini")));
}
