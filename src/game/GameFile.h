#pragma once

// game.bin: the signature "GAME", the current game record (rewritten in place) and a journal of
// blocks appended one after the other. A block is Length (u32, whole block), ParentOffset (u32),
// the GUID as 38 UTF-16LE code units, the type byte, then the payload: UTF-16LE text, or a game
// record for snapshots. Everything is little-endian.

#include "game/GameRecord.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

constexpr std::uint8_t btAction = 160, btDelivered = 161, btAnswer = 176, btRemoved = 192, btSnapshot = 208;

constexpr std::uint32_t GameFileSignatureSize = 4;
constexpr std::uint32_t GameRecordOffset = 4;
constexpr std::uint32_t FirstBlockOffset = GameRecordOffset + GameRecordSize; // 11396
constexpr std::uint32_t BlockHeaderSize = 85;
constexpr std::uint32_t BlockTypeOffset = 84;
constexpr std::uint32_t GuidChars = 38;
constexpr std::uint32_t SnapshotBlockLength = BlockHeaderSize + GameRecordSize; // 11477

struct TBlockInfo
{ // one block as read back
    std::uint32_t Offset, Length, ParentOffset;
    std::string GUID; // up to 38 chars, UTF-8 (trailing NULs of an empty GUID dropped)
    std::uint8_t BlockType;
    std::string Text; // payload as UTF-8 for text blocks (160/161/176/192), empty for snapshots
    std::shared_ptr<const TGameRecord> Record; // the snapshot of a 208 block, null otherwise
    // Why the payload was not read as the type says (an unknown type, a snapshot of the wrong
    // size, a text of odd length); empty for a sound block. Such a block is kept and passed over.
    std::string Note;
};
struct TDamage
{
    std::uint64_t Offset, IgnoredBytes;
    std::string Reason;
};
struct TJournal
{
    std::vector<TBlockInfo> Blocks;
    std::optional<TDamage> Damaged;
};

// File cannot be created, opened, locked, read or written; the message names the path.
class EGameFileError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// The file does not exist (as opposed to one that exists but cannot be opened or read).
class EGameFileMissing : public EGameFileError
{
  public:
    using EGameFileError::EGameFileError;
};

class TPlatformFile;
class IPlatformFileObserver;

class TGameFile
{ // the one writer of game.bin; owns the file handle, other writers denied
  public:
    ~TGameFile();
    TGameFile(const TGameFile &) = delete;
    TGameFile &operator=(const TGameFile &) = delete;

    static std::unique_ptr<TGameFile> Create(const std::string &path, const TGameRecord &r); // create/truncate
    static std::unique_ptr<TGameFile> Open(const std::string &path, TGameRecord &r);         // resume: reads record
    void WriteGameToStream(const TGameRecord &r);
    // When an appended block must be on the disk: at once, or together with the next block (one
    // flush for both: the event builder's snapshot, whose action block follows within the same
    // registration, which counts only once that block is flushed).
    enum class TFlush
    {
        Now,
        WithNextBlock
    };
    std::uint32_t WriteGameRecordToStream(std::uint32_t ParentOffset, const std::string &GUID, const TGameRecord &r,
                                          TFlush flush = TFlush::Now); // returns the block's offset
    std::uint32_t WriteActionToStream(std::uint32_t ParentOffset, const std::string &GUID, std::uint8_t BlockType,
                                      const std::string &DATA /*UTF-8*/);
    void GetData(std::uint32_t Offset, std::string &GUID, std::string &Data, std::uint8_t &BlockType);
    void SetBlockType(std::uint32_t Offset, std::uint8_t BlockType);
    TJournal ReadBlocks(); // all blocks after the record, stopping at the first damaged one
    // The same without reading the snapshots' records (Record stays null): what resuming needs.
    TJournal ReadTextBlocks();

    const std::string &Path() const { return FPath; }
    // Offset at which the next block goes: the end of the last whole block. A damaged tail found
    // when the file was opened is cut off by the first append, so new blocks stay readable; the
    // bytes cut are first appended to DamagedTailPath(), for support staff to look into.
    std::uint64_t EndOffset() const { return FEnd; }
    std::string DamagedTailPath() const; // the game file's path + ".damaged"
    // Hands the observer every write, truncation and flush of the file from now on (not owned).
    void SetFileObserver(IPlatformFileObserver *Observer);

  private:
    TGameFile(std::string path, std::unique_ptr<TPlatformFile> file);
    struct TBlock
    { // a whole block of the file, as found by the opening walk or appended since
        std::uint32_t Offset, Length, ParentOffset;
        std::uint8_t BlockType;
    };
    std::uint32_t Append(const std::string &bytes, TFlush flush);
    void KeepDamagedTail(std::uint64_t size);
    TBlock *FindBlock(std::uint32_t Offset);
    TJournal ReadKnownBlocks(bool snapshots);

    std::string FPath;
    std::unique_ptr<TPlatformFile> FFile;
    std::uint64_t FEnd = 0;
    std::vector<TBlock> FBlocks;     // every whole block, ascending: the only offsets GetData/SetBlockType take
    std::optional<TDamage> FDamaged; // the damaged tail found on opening, until an append cuts it
};

// The saved game's record for the main window's recent games page. Read: the record was filled.
// Otherwise the record is all zeros, and Reason is empty when there is simply no file (no game
// saved yet: the page stays silent) or says why an existing file could not be read (held open by
// a running game, not a game file, no permission), for the page to show.
struct TSavedGameRead
{
    bool Read = false;
    std::string Reason;
};
TSavedGameRead ReadSavedGameRecord(const std::string &path, TGameRecord &r);
bool ReadGameRecord(const std::string &path, TGameRecord &r);      // ReadSavedGameRecord(...).Read
TJournal ReadJournalFile(const std::string &path, TGameRecord &r); // for hockeys-journal; throws if not a game file

// UTF-8 <-> UTF-16LE bytes, as block texts are stored; malformed input becomes U+FFFD.
std::string Utf8ToUtf16le(const std::string &utf8);
std::string Utf16leToUtf8(const std::string &bytes);
