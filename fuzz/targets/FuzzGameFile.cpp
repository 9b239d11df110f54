// The game-file reader against a game.bin of any bytes: what the recent games page reads, what
// hockeys-journal reads, and what resuming does with it (open, list the events from their blocks,
// view each, resend the undelivered ones, append the next event after whatever tail there was).
//
// Promised whatever the file holds: the only failures are the game file's and JSON's own errors;
// the blocks read are whole, in order and inside the file; every reader sees the same blocks; and
// after an append nothing that was readable before is lost, the file reads without damage and the
// tail that was cut sits in game.bin.damaged.

#include "FuzzTarget.h"

#include "backend/kestalAPI.h"
#include "game/EventList.h"
#include "game/GameFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// The backend as resending meets it: every event is taken, with an answer of two messages.
class TAcceptingTransport : public HttpTransport
{
  public:
    THttpResponse send(const THttpRequest &) override
    {
        return {200, "OK", R"(["Принято <b>1</b>", "2|второе\r\nсообщение"])"};
    }
};

void WriteFile(const std::string &path, const std::uint8_t *data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

std::uint64_t FileSize(const std::string &path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// The blocks lie one after the other from the first block's place, inside the file, and the
// damage (if any) begins where the last whole block ends and runs to the end of the file.
void CheckJournalShape(const TJournal &journal, std::uint64_t size)
{
    std::uint64_t at = FirstBlockOffset;
    for (const TBlockInfo &b : journal.Blocks) {
        FUZZ_CHECK(b.Offset == at);
        FUZZ_CHECK(b.Length >= BlockHeaderSize);
        FUZZ_CHECK(at + b.Length <= size);
        FUZZ_CHECK(!b.Record || b.BlockType == btSnapshot);
        at += b.Length;
    }
    if (journal.Damaged) {
        FUZZ_CHECK(journal.Damaged->Offset == at);
        FUZZ_CHECK(journal.Damaged->IgnoredBytes == size - at);
        FUZZ_CHECK(at < size);
    } else {
        FUZZ_CHECK(at == size);
    }
}

bool SameBlocks(const TJournal &a, const TJournal &b)
{
    if (a.Blocks.size() != b.Blocks.size() || a.Damaged.has_value() != b.Damaged.has_value())
        return false;
    for (std::size_t i = 0; i < a.Blocks.size(); ++i) {
        const TBlockInfo &x = a.Blocks[i], &y = b.Blocks[i];
        if (x.Offset != y.Offset || x.Length != y.Length || x.ParentOffset != y.ParentOffset ||
            x.BlockType != y.BlockType || x.GUID != y.GUID || x.Text != y.Text || x.Note != y.Note)
            return false;
    }
    return true;
}

} // namespace

HOCKEYS_FUZZ_ENTRY(FuzzGameFile)
{
    const std::string path = fuzz::ScratchFolder() + "/game.bin";
    std::filesystem::remove(path + ".damaged");
    WriteFile(path, data, size);
    const bool signed_ = size >= GameFileSignatureSize && std::memcmp(data, "GAME", 4) == 0;

    // The recent games page: a record that reads whole, or a reason.
    TGameRecord saved{};
    const TSavedGameRead read = ReadSavedGameRecord(path, saved);
    FUZZ_CHECK(read.Read == (size >= FirstBlockOffset));
    FUZZ_CHECK(read.Read || !read.Reason.empty());
    (void)saved.Team_a.Name.Get();
    (void)saved.Team_b.Players[MaxPlayers - 1].Name.Get();

    // hockeys-journal: every block with its snapshot.
    std::optional<TJournal> journal;
    try {
        TGameRecord r{};
        journal = ReadJournalFile(path, r);
        FUZZ_CHECK(signed_ && size >= FirstBlockOffset);
        CheckJournalShape(*journal, size);
    } catch (const EGameFileError &) {
        FUZZ_CHECK(!signed_ || size < FirstBlockOffset);
    }

    // Resuming.
    TGameRecord r{};
    std::unique_ptr<TGameFile> file;
    try {
        file = TGameFile::Open(path, r);
    } catch (const EGameFileError &) {
        FUZZ_CHECK(size < FirstBlockOffset);
        return 0;
    }
    FUZZ_CHECK(size >= FirstBlockOffset);
    const TJournal before = file->ReadBlocks();
    CheckJournalShape(before, size);
    FUZZ_CHECK(file->EndOffset() == (before.Damaged ? before.Damaged->Offset : size));
    if (journal)
        FUZZ_CHECK(SameBlocks(before, *journal));
    const TJournal texts = file->ReadTextBlocks();
    FUZZ_CHECK(texts.Blocks.size() == before.Blocks.size());

    for (const TBlockInfo &b : before.Blocks) {
        std::string guid, text;
        std::uint8_t type = 0;
        file->GetData(b.Offset, guid, text, type);
        FUZZ_CHECK(guid == b.GUID && type == b.BlockType && text == b.Text);
    }

    TAcceptingTransport transport;
    THttpClient http(transport);
    http.BaseAddress = "http://backend/";
    TEventList list(*file, http);
    list.LoadFromFile();
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TEventRow &row = list.Row(i);
        FUZZ_CHECK(row.Group == rgAnswer || row.Block >= FirstBlockOffset);
        try {
            (void)list.ViewEvent(i);
        } catch (const EJSONError &) {
            // a text that is not JSON, or nested too deep: the viewer shows the error
        }
    }
    // The resend, row by row: a row whose stored text is no event stays undelivered.
    const std::size_t rows = list.Count();
    for (std::size_t i = 0; i < rows && i < list.Count(); ++i) {
        try {
            list.UIUploadEvent(i);
        } catch (const EJSONError &) {
        }
        FUZZ_CHECK(!list.InUpload);
    }
    const std::uint32_t appended = list.AppendEvent("{00000000-0000-4000-8000-000000000000}", R"({"time":1})");
    const TJournal after = file->ReadBlocks();
    file.reset();

    // Reopened: every block readable before is still there, with the new ones behind them.
    TGameRecord again{};
    const auto reopened = TGameFile::Open(path, again);
    FUZZ_CHECK(std::memcmp(&again, &r, sizeof r) == 0);
    const TJournal last = reopened->ReadBlocks();
    FUZZ_CHECK(!last.Damaged);
    FUZZ_CHECK(SameBlocks(last, after));
    FUZZ_CHECK(last.Blocks.size() > before.Blocks.size());
    FUZZ_CHECK(last.Blocks.back().Offset == appended);
    for (std::size_t i = 0; i < before.Blocks.size(); ++i) {
        const TBlockInfo &x = before.Blocks[i], &y = last.Blocks[i];
        FUZZ_CHECK(x.Offset == y.Offset && x.Length == y.Length && x.Text == y.Text);
        FUZZ_CHECK(x.BlockType == y.BlockType || (x.BlockType == btAction && y.BlockType == btDelivered));
    }
    const std::uint64_t cut = before.Damaged ? before.Damaged->IgnoredBytes : 0;
    FUZZ_CHECK(FileSize(path + ".damaged") == cut);
    return 0;
}
