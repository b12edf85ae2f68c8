#pragma once
// Where the program finds its files. Every folder ends with "/".
//
//   program folder      the folder of the executable
//   maker folder        the part of the executable's path before a folder named
//                       "Velquire" (any case) + "Velquire/", else before "7vq" + "7vq/",
//                       else "/opt/Velquire/"
//   shared data folder  maker folder + "Common Files/"; $KELVORIN_COMMON_DIR overrides it.
//                       When the maker folder holds no shared data (a copy of the program
//                       whose path has no "Velquire" folder), the places a Linux program's
//                       data lives are searched: see SharedDataCandidates.
//   user folder         the XDG documents folder + "Velquire/" + program name, created
//                       by InitDataFolders; the program folder when it cannot be created
#include <filesystem>
#include <string>
#include <vector>

struct TDataFolders {
    std::string ProgramFolder;
    std::string MakerFolder;
    std::string SharedDataFolder;
    std::string UserFolder;
    // Every folder looked in for the shared data, in order, and whether one held it.
    std::vector<std::string> SharedDataTried;
    bool SharedDataFound = true;
};

// The file whose presence marks a folder as holding the shared data.
inline constexpr const char *SharedDataMarkerFile = "composition.dat";

// The folders that may hold the shared data, first choice first: the maker folder's
// "Common Files/", then "Common Files/" beside and inside the program folder, then
// "share/Velquire/Common Files/" of the prefix the program is installed under and of each
// folder of the XDG data path (xdgDataDirs as in $XDG_DATA_DIRS, empty for its default
// "/usr/local/share:/usr/share"). No duplicates.
std::vector<std::string> SharedDataCandidates(const TDataFolders &folders, const std::string &xdgDataDirs);

// The message shown once when no candidate holds the shared data.
std::string SharedDataNotFoundMessage(const std::vector<std::string> &tried);

// Works the folders out from the executable's path (pure: no file is touched, no
// environment read); documentsFolder is the user's documents folder.
TDataFolders ComputeDataFolders(const std::filesystem::path &executable, const std::string &programName,
                                const std::string &documentsFolder);

// The user's documents folder: $XDG_DOCUMENTS_DIR, else the DOCUMENTS entry of
// user-dirs.dirs, else ~/Documents. Empty when no home folder is known.
std::string FindDocumentsFolder();

// Works the folders out for this process (executable from /proc/self/exe unless given),
// applies $KELVORIN_COMMON_DIR (taken as it is) or else searches SharedDataCandidates for
// the first folder that holds SharedDataMarkerFile, and creates the user folder. When no
// folder holds the data, shows SharedDataNotFoundMessage once and keeps the maker folder's
// "Common Files/" (the program runs on without its data). Call once at start.
const TDataFolders &InitDataFolders(const std::string &programName, const std::filesystem::path &executable = {});

// The folders of this process (InitDataFolders("Kelvorin") on first use).
const TDataFolders &DataFolders();
inline const std::string &ProgramFolder() { return DataFolders().ProgramFolder; }
inline const std::string &SharedDataFolder() { return DataFolders().SharedDataFolder; }
inline const std::string &UserFolder() { return DataFolders().UserFolder; }
inline bool SharedDataFound() { return DataFolders().SharedDataFound; }

// Files of the program folder that the user may change (default summaries, the profile
// library, Kelvorin.dat, exports of an unnamed room) are written to the user folder, so the
// shipped copies are never overwritten; reading takes the user's copy when there is one.
std::string UserCopyPath(const std::string &fileName);   // where the program writes it
std::string ProgramFilePath(const std::string &fileName); // where the program reads it
