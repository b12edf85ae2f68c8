#include "services/DataFolders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "services/Messages.h"

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The part of the path before the first folder whose name is `name` (any case) + name.
std::optional<std::string> folderBefore(const std::string &path, const std::string &name, const std::string &spelling)
{
    const std::string up = upper(path);
    const std::string key = "/" + upper(name);
    for (std::size_t at = up.find(key); at != std::string::npos; at = up.find(key, at + 1)) {
        const std::size_t end = at + key.size();
        if (end == up.size() || up[end] == '/')
            return path.substr(0, at + 1) + spelling + "/";
    }
    return std::nullopt;
}

std::optional<TDataFolders> &current()
{
    static std::optional<TDataFolders> folders;
    return folders;
}

} // namespace

TDataFolders ComputeDataFolders(const fs::path &executable, const std::string &programName,
                                const std::string &documentsFolder)
{
    TDataFolders f;
    f.ProgramFolder = withSlash(executable.lexically_normal().parent_path().string());
    const std::string folder = f.ProgramFolder;
    if (auto m = folderBefore(folder, "Velquire", "Velquire"))
        f.MakerFolder = *m;
    else if (auto m7 = folderBefore(folder, "7vq", "7vq"))
        f.MakerFolder = *m7;
    else
        f.MakerFolder = "/opt/Velquire/";
    f.SharedDataFolder = f.MakerFolder + "Common Files/";
    f.UserFolder = documentsFolder.empty() ? std::string() : withSlash(documentsFolder) + "Velquire/" + programName + "/";
    return f;
}

std::string FindDocumentsFolder()
{
    if (const char *docs = std::getenv("XDG_DOCUMENTS_DIR"); docs && *docs == '/')
        return docs;
    const char *home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    // user-dirs.dirs holds lines like XDG_DOCUMENTS_DIR="$HOME/Documents"
    fs::path config = std::getenv("XDG_CONFIG_HOME") && *std::getenv("XDG_CONFIG_HOME") == '/'
                          ? fs::path(std::getenv("XDG_CONFIG_HOME"))
                          : fs::path(home) / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return (fs::path(home) / "Documents").string();
}

std::vector<std::string> SharedDataCandidates(const TDataFolders &folders, const std::string &xdgDataDirs)
{
    std::vector<std::string> out;
    auto add = [&out](const fs::path &folder) {
        const std::string f = withSlash(folder.lexically_normal().string());
        if (std::find(out.begin(), out.end(), f) == out.end())
            out.push_back(f);
    };
    const fs::path program(folders.ProgramFolder);
    const fs::path programDir = program.parent_path(); // without the trailing slash
    add(folders.MakerFolder + "Common Files");
    add(programDir.parent_path() / "Common Files");
    add(programDir / "Common Files");
    add(programDir.parent_path() / "share" / "Velquire" / "Common Files");
    std::string dirs = xdgDataDirs.empty() ? std::string("/usr/local/share:/usr/share") : xdgDataDirs;
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/')
            add(fs::path(dir) / "Velquire" / "Common Files");
        start = end + 1;
    }
    return out;
}

std::string SharedDataNotFoundMessage(const std::vector<std::string> &tried)
{
    std::string text = "The shared data files (materials, compositions, glass, ratings, refrigerants) were "
                       "not found. Kelvorin looked for ";
    text += SharedDataMarkerFile;
    text += " in:\n";
    for (const std::string &folder : tried)
        text += "  " + folder + "\n";
    text += "Kelvorin starts with the default room, but walls and glass have no data.\n"
            "Set KELVORIN_COMMON_DIR to the folder that holds the shared data files, for example:\n"
            "  KELVORIN_COMMON_DIR=\"/usr/local/Velquire/Common Files\" kelvorin";
    return text;
}

std::string UserCopyPath(const std::string &fileName) { return UserFolder() + fileName; }

std::string ProgramFilePath(const std::string &fileName)
{
    std::error_code ec;
    const std::string user = UserCopyPath(fileName);
    if (UserFolder() != ProgramFolder() && fs::is_regular_file(user, ec))
        return user;
    return ProgramFolder() + fileName;
}

const TDataFolders &InitDataFolders(const std::string &programName, const fs::path &executable)
{
    std::error_code ec;
    fs::path exe = executable.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::absolute(executable, ec);
    if (exe.empty())
        exe = fs::current_path(ec) / programName;
    const std::string documents = FindDocumentsFolder();
    if (documents.empty())
        ShowError("Could not find My Documents folder location.");
    TDataFolders f = ComputeDataFolders(exe, programName, documents);
    if (const char *common = std::getenv("KELVORIN_COMMON_DIR"); common && *common) {
        f.SharedDataFolder = withSlash(common);
        f.SharedDataTried = {f.SharedDataFolder};
    } else {
        const char *xdg = std::getenv("XDG_DATA_DIRS");
        f.SharedDataTried = SharedDataCandidates(f, xdg ? xdg : "");
        const auto found = std::find_if(f.SharedDataTried.begin(), f.SharedDataTried.end(), [&ec](const std::string &d) {
            return fs::is_regular_file(fs::path(d) / SharedDataMarkerFile, ec);
        });
        f.SharedDataFound = found != f.SharedDataTried.end();
        if (f.SharedDataFound)
            f.SharedDataFolder = *found;
        else
            ShowMessage(SharedDataNotFoundMessage(f.SharedDataTried), TMsgKind::Warning);
    }
    if (f.UserFolder.empty() || (fs::create_directories(f.UserFolder, ec), !fs::is_directory(f.UserFolder, ec)))
        f.UserFolder = f.ProgramFolder;
    current() = f;
    return *current();
}

const TDataFolders &DataFolders()
{
    if (!current())
        InitDataFolders("Kelvorin");
    return *current();
}
