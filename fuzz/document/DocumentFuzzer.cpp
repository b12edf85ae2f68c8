// Feeds arbitrary bytes to the room data file reader. Whatever the bytes, the document must
// keep a room; a file that was read must save, and what it saves must read again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../FuzzCheck.h"
#include "document/RoomDocument.h"
#include "engine/Room.h"
#include "services/Messages.h"
#include "services/Settings.h"

namespace {

// Keeps no messages: the reader's messages are part of the result, not of interest here.
class TQuietSink : public TMessageSink {
public:
    void Show(TMsgKind, const std::string &) override {}
    TAnswer Ask(const std::string &, TQuestion, TAnswer fallback) override { return fallback; }
};

struct TSetup {
    TQuietSink sink;
    TSetup()
    {
        // Every freed room writes its settings: keep them away from the user's.
        const auto folder = std::filesystem::temp_directory_path() / "kv-document-fuzz";
        std::filesystem::create_directories(folder);
        TSettingsStore::SetConfigFolder(folder);
        SetMessageSink(&sink);
    }
};

void start(TRoomDocument &doc)
{
    doc.Start(TSettingsStore::Program(), KV_COMMON_DATA_DIR "/", "");
    doc.NewDocument(TSettingsStore::Program());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static TSetup setup;
    TRoomDocument doc;
    start(doc);
    const TOpenResult r = doc.OpenFromBytes(std::string(reinterpret_cast<const char *>(data), size), "fuzz.kvd");
    check(doc.HasRoom());
    if (!r.ok()) {
        check(!r.Message.empty());
        return 0;
    }
    const std::string saved = doc.SaveToBytes();
    TRoomDocument again;
    start(again);
    const TOpenResult back = again.OpenFromBytes(saved, "again.kvd");
    checkWhy(back.ok(), back.Detail);
    check(again.Room().NodeCount() == doc.Room().NodeCount());
    check(again.Room().PathCount() == doc.Room().PathCount());
    check(again.IsSolved() == doc.IsSolved());
    return 0;
}
