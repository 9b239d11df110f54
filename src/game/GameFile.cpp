#include "game/GameFile.h"

#include "game/GameFilePlatform.h"
#include "game/Utf8.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr char Signature[GameFileSignatureSize] = {'G', 'A', 'M', 'E'};

std::uint32_t LoadU32(const unsigned char *p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void StoreU32(std::string &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool IsTextType(std::uint8_t t)
{
    return t == btAction || t == btDelivered || t == btAnswer || t == btRemoved;
}

bool IsKnownType(std::uint8_t t)
{
    return IsTextType(t) || t == btSnapshot;
}

// The GUID field: exactly 38 UTF-16LE code units; a shorter text is padded with zero units.
std::string GuidField(const std::string &guid)
{
    std::string units = Utf8ToUtf16le(guid);
    units.resize(GuidChars * 2, '\0');
    return units;
}

std::string GuidText(const unsigned char *field)
{
    std::string bytes(reinterpret_cast<const char *>(field), GuidChars * 2);
    while (bytes.size() >= 2 && bytes[bytes.size() - 1] == '\0' && bytes[bytes.size() - 2] == '\0')
        bytes.resize(bytes.size() - 2);
    return Utf16leToUtf8(bytes);
}

// The fixed fields of a block header; the GUID is decoded only by those who show it.
struct THeader
{
    std::uint32_t Length, ParentOffset;
    std::uint8_t BlockType;
};

THeader ParseHeader(const unsigned char *h)
{
    return {LoadU32(h), LoadU32(h + 4), h[BlockTypeOffset]};
}

// Reads the file forward in big pieces: walking thousands of blocks costs a few reads instead of
// one or more per block. A piece never goes past the end of the file, and is only larger than
// `chunk` for a payload that is, so the buffer never outgrows the file.
class TChunkReader
{
  public:
    TChunkReader(const TPlatformFile &file, std::uint64_t size, std::size_t chunk)
        : FFile(file), FSize(size), FChunk(chunk)
    {
    }

    // `count` bytes at `offset`, or null when the file gives fewer; valid until the next call.
    const unsigned char *At(std::uint64_t offset, std::size_t count)
    {
        if (offset >= FStart && offset - FStart + count <= FLength)
            return FBuffer.get() + (offset - FStart);
        if (offset >= FSize || count > FSize - offset)
            return nullptr;
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(std::max(count, FChunk), FSize - offset));
        if (want > FCapacity) {
            FBuffer.reset(new unsigned char[want]); // no zero-filling of what is read over at once
            FCapacity = want;
        }
        FStart = offset;
        FLength = FFile.ReadAt(offset, FBuffer.get(), want);
        return FLength >= count ? FBuffer.get() : nullptr;
    }

  private:
    const TPlatformFile &FFile;
    std::uint64_t FSize;
    std::size_t FChunk;
    std::unique_ptr<unsigned char[]> FBuffer;
    std::size_t FCapacity = 0;
    std::uint64_t FStart = 0;
    std::size_t FLength = 0;
};

constexpr std::size_t WalkChunk = 1 << 20;
constexpr std::size_t PayloadChunk = 64 << 10;

// Walks the blocks from the first one to the end of the file. Each block is checked before its
// payload is touched, so nothing outside the file is read and no allocation exceeds the file.
// `onBlock` gets the offset, the header fields and the raw header (its GUID field); it reads the
// payload itself if it wants it.
//
// Only a header cut off, or a Length below the header or past the end of the file, is damage: a
// block whose Length fits is passed on whatever its type or payload, so that a block of a type we
// do not know (or one spoilt inside) never hides the events written after it.
template <typename OnBlock>
std::optional<TDamage> WalkBlocks(const TPlatformFile &file, std::uint64_t size, OnBlock onBlock)
{
    TChunkReader reader(file, size, WalkChunk);
    std::uint64_t offset = FirstBlockOffset;
    const auto damage = [&](std::string reason) {
        return std::optional<TDamage>(TDamage{offset, size - offset, std::move(reason)});
    };
    while (offset < size) {
        const std::uint64_t remaining = size - offset;
        if (remaining < BlockHeaderSize)
            return damage("block header cut short: " + std::to_string(remaining) + " of " +
                          std::to_string(BlockHeaderSize) + " bytes");
        const unsigned char *raw = reader.At(offset, BlockHeaderSize);
        if (!raw)
            return damage("block header could not be read");
        const THeader h = ParseHeader(raw);
        if (h.Length < BlockHeaderSize)
            return damage("block length " + std::to_string(h.Length) + " is below the header size " +
                          std::to_string(BlockHeaderSize));
        if (h.Length > remaining)
            return damage("block length " + std::to_string(h.Length) + " runs past the end of the file (" +
                          std::to_string(remaining) + " bytes left)");
        if (offset + h.Length > 0xFFFFFFFFull)
            return damage("block lies beyond the 4 GiB that block offsets can address");
        onBlock(static_cast<std::uint32_t>(offset), h);
        offset += h.Length;
    }
    return std::nullopt;
}

// Why a block that lies whole in the file is not read as its type says, or empty.
std::string BlockNote(const THeader &h)
{
    const std::uint32_t payload = h.Length - BlockHeaderSize;
    if (!IsKnownType(h.BlockType))
        return "unknown block type " + std::to_string(h.BlockType) + ": its " + std::to_string(payload) +
               " bytes are kept, not read";
    if (h.BlockType == btSnapshot && h.Length != SnapshotBlockLength)
        return "snapshot of " + std::to_string(payload) + " bytes instead of " + std::to_string(GameRecordSize) +
               ": kept, not read";
    if (h.BlockType != btSnapshot && payload % 2 != 0)
        return "text of odd length " + std::to_string(payload) + ": its last byte is not read";
    return {};
}

// One block as read back, from its place in the file and the bytes there.
TBlockInfo ReadBlock(TChunkReader &reader, std::uint32_t offset, const THeader &h, bool snapshots)
{
    TBlockInfo b{offset, h.Length, h.ParentOffset, {}, h.BlockType, {}, nullptr, BlockNote(h)};
    const bool record = h.BlockType == btSnapshot && h.Length == SnapshotBlockLength;
    const bool text = IsTextType(h.BlockType);
    // The header and, when it is wanted, the payload, in one piece.
    const std::size_t want = BlockHeaderSize + ((record && snapshots) || text ? h.Length - BlockHeaderSize : 0);
    const unsigned char *bytes = reader.At(offset, want);
    if (!bytes)
        throw EGameFileError("Cannot read the block at offset " + std::to_string(offset));
    b.GUID = GuidText(bytes + 8);
    const unsigned char *payload = bytes + BlockHeaderSize;
    if (record && snapshots) {
        auto r = std::make_shared<TGameRecord>();
        std::memcpy(static_cast<void *>(r.get()), payload, sizeof(TGameRecord));
        b.Record = std::move(r);
    } else if (text) {
        // Whole code units only: an odd last byte is left out.
        b.Text = Utf16leToUtf8(std::string(reinterpret_cast<const char *>(payload), h.Length - BlockHeaderSize));
    }
    return b;
}

TJournal ReadJournal(const TPlatformFile &file, std::uint64_t size)
{
    TJournal journal;
    TChunkReader reader(file, size, PayloadChunk);
    journal.Damaged = WalkBlocks(file, size, [&](std::uint32_t offset, const THeader &h) {
        journal.Blocks.push_back(ReadBlock(reader, offset, h, true));
    });
    return journal;
}

void ReadRecordAt(const TPlatformFile &file, const std::string &path, TGameRecord &r)
{
    const std::uint64_t size = file.Size();
    if (size < FirstBlockOffset)
        throw EGameFileError("\"" + path + "\" is not a game file: " + std::to_string(size) +
                             " bytes, shorter than the signature and the game record (" +
                             std::to_string(FirstBlockOffset) + ")");
    TGameRecord read;
    if (file.ReadAt(GameRecordOffset, &read, sizeof read) != sizeof read)
        throw EGameFileError("Cannot read the game record of \"" + path + "\"");
    r = read;
}

} // namespace

TGameFile::TGameFile(std::string path, std::unique_ptr<TPlatformFile> file)
    : FPath(std::move(path)), FFile(std::move(file))
{
}

TGameFile::~TGameFile() = default;

std::unique_ptr<TGameFile> TGameFile::Create(const std::string &path, const TGameRecord &r)
{
    std::unique_ptr<TGameFile> gf(
        new TGameFile(path, TPlatformFile::Open(path, TPlatformFile::TMode::CreateExclusive)));
    std::string head(Signature, sizeof Signature);
    head.append(reinterpret_cast<const char *>(&r), sizeof r);
    gf->FFile->WriteAt(0, head.data(), head.size());
    gf->FFile->Flush();
    gf->FEnd = FirstBlockOffset;
    return gf;
}

std::unique_ptr<TGameFile> TGameFile::Open(const std::string &path, TGameRecord &r)
{
    std::unique_ptr<TGameFile> gf(new TGameFile(path, TPlatformFile::Open(path, TPlatformFile::TMode::OpenExclusive)));
    // The signature is not checked: a record that reads whole is resumed.
    ReadRecordAt(*gf->FFile, path, r);
    // The one walk over the headers: what it finds serves GetData, SetBlockType and ReadBlocks.
    const std::uint64_t size = gf->FFile->Size();
    std::uint64_t end = FirstBlockOffset;
    gf->FDamaged = WalkBlocks(*gf->FFile, size, [&](std::uint32_t offset, const THeader &h) {
        gf->FBlocks.push_back({offset, h.Length, h.ParentOffset, h.BlockType});
        end = offset + std::uint64_t{h.Length};
    });
    gf->FEnd = end;
    return gf;
}

void TGameFile::WriteGameToStream(const TGameRecord &r)
{
    FFile->WriteAt(GameRecordOffset, &r, sizeof r);
    FFile->Flush();
}

std::uint32_t TGameFile::Append(const std::string &bytes, TFlush flush)
{
    if (FEnd + bytes.size() > 0xFFFFFFFFull)
        throw EGameFileError("Game file \"" + FPath + "\" is full: block offsets cannot pass 4 GiB");
    // A damaged tail left by a crash, or a block cut short by a failed write, would hide every
    // block written after it: the new block takes its place. What is cut may still hold whole
    // blocks behind one spoilt byte, so it is kept aside first; if it cannot be, nothing is cut.
    if (const std::uint64_t size = FFile->Size(); size != FEnd) {
        if (size > FEnd)
            KeepDamagedTail(size);
        FFile->Truncate(FEnd);
    }
    const auto offset = static_cast<std::uint32_t>(FEnd);
    FDamaged.reset();
    FFile->WriteAt(FEnd, bytes.data(), bytes.size());
    if (flush == TFlush::Now)
        FFile->Flush();
    FEnd += bytes.size();
    FBlocks.push_back({offset, static_cast<std::uint32_t>(bytes.size()),
                       LoadU32(reinterpret_cast<const unsigned char *>(bytes.data()) + 4),
                       static_cast<std::uint8_t>(bytes[BlockTypeOffset])});
    return offset;
}

void TGameFile::SetFileObserver(IPlatformFileObserver *Observer)
{
    FFile->SetObserver(Observer);
}

std::string TGameFile::DamagedTailPath() const
{
    return FPath + ".damaged";
}

void TGameFile::KeepDamagedTail(std::uint64_t size)
{
    const std::string keep = DamagedTailPath();
    std::ofstream out(std::filesystem::path(std::u8string(keep.begin(), keep.end())), std::ios::binary | std::ios::app);
    std::vector<char> chunk(64 * 1024);
    for (std::uint64_t at = FEnd; out && at < size;) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - at));
        const std::size_t got = FFile->ReadAt(at, chunk.data(), want);
        if (got == 0)
            break;
        out.write(chunk.data(), static_cast<std::streamsize>(got));
        at += got;
    }
    out.flush();
    if (!out)
        throw EGameFileError("Cannot keep the damaged end of \"" + FPath + "\" in \"" + keep +
                             "\"; the new block was not written");
}

std::uint32_t TGameFile::WriteGameRecordToStream(std::uint32_t ParentOffset, const std::string &GUID,
                                                 const TGameRecord &r, TFlush flush)
{
    std::string block;
    block.reserve(SnapshotBlockLength);
    StoreU32(block, SnapshotBlockLength);
    StoreU32(block, ParentOffset);
    block += GuidField(GUID);
    block += static_cast<char>(btSnapshot);
    block.append(reinterpret_cast<const char *>(&r), sizeof r);
    return Append(block, flush);
}

std::uint32_t TGameFile::WriteActionToStream(std::uint32_t ParentOffset, const std::string &GUID,
                                             std::uint8_t BlockType, const std::string &DATA)
{
    if (BlockType == btSnapshot || !IsKnownType(BlockType))
        throw EGameFileError("Block type " + std::to_string(BlockType) + " is not a text block type");
    const std::string payload = Utf8ToUtf16le(DATA);
    if (payload.size() > 0xFFFFFFFFull - BlockHeaderSize)
        throw EGameFileError("Block text too long for \"" + FPath + "\"");
    std::string block;
    block.reserve(BlockHeaderSize + payload.size());
    StoreU32(block, static_cast<std::uint32_t>(BlockHeaderSize + payload.size()));
    StoreU32(block, ParentOffset);
    block += GuidField(GUID);
    block += static_cast<char>(BlockType);
    block += payload;
    return Append(block, TFlush::Now);
}

TGameFile::TBlock *TGameFile::FindBlock(std::uint32_t Offset)
{
    const auto at = std::lower_bound(FBlocks.begin(), FBlocks.end(), Offset,
                                     [](const TBlock &b, std::uint32_t o) { return b.Offset < o; });
    return at != FBlocks.end() && at->Offset == Offset ? &*at : nullptr;
}

void TGameFile::GetData(std::uint32_t Offset, std::string &GUID, std::string &Data, std::uint8_t &BlockType)
{
    const TBlock *block = FindBlock(Offset);
    if (!block)
        throw EGameFileError("No block at offset " + std::to_string(Offset) + " of \"" + FPath + "\"");
    TChunkReader reader(*FFile, FEnd, 0);
    const TBlockInfo b = ReadBlock(reader, Offset, {block->Length, block->ParentOffset, block->BlockType}, false);
    GUID = b.GUID;
    BlockType = b.BlockType;
    Data = b.Text;
}

void TGameFile::SetBlockType(std::uint32_t Offset, std::uint8_t BlockType)
{
    TBlock *block = FindBlock(Offset);
    if (!block)
        throw EGameFileError("No block at offset " + std::to_string(Offset) + " of \"" + FPath + "\"");
    // Only text blocks change type, and only among the text types: a snapshot read as text, or a
    // text read as a snapshot, would break every reader of the file after it.
    unsigned char current = 0;
    if (FFile->ReadAt(std::uint64_t{Offset} + BlockTypeOffset, &current, 1) != 1)
        throw EGameFileError("Cannot read the block at offset " + std::to_string(Offset) + " of \"" + FPath + "\"");
    if (!IsTextType(current) || !IsTextType(BlockType))
        throw EGameFileError("Block at offset " + std::to_string(Offset) + " of \"" + FPath +
                             "\" cannot change from type " + std::to_string(current) + " to " +
                             std::to_string(BlockType));
    const auto byte = static_cast<unsigned char>(BlockType);
    FFile->WriteAt(std::uint64_t{Offset} + BlockTypeOffset, &byte, 1);
    FFile->Flush();
    block->BlockType = BlockType;
}

TJournal TGameFile::ReadBlocks()
{
    return ReadKnownBlocks(true);
}

TJournal TGameFile::ReadTextBlocks()
{
    return ReadKnownBlocks(false);
}

TJournal TGameFile::ReadKnownBlocks(bool snapshots)
{
    const std::uint64_t size = FFile->Size();
    if (size != FEnd && !FDamaged) {
        // Bytes behind the last whole block that the opening walk did not see (a write that failed
        // half way): read the file as it now is, as a reader coming afresh would.
        TJournal journal = ReadJournal(*FFile, size);
        return journal;
    }
    // The blocks found when the file was opened, and those appended since: no second walk.
    TJournal journal;
    journal.Damaged = FDamaged;
    journal.Blocks.reserve(FBlocks.size());
    TChunkReader reader(*FFile, FEnd, PayloadChunk);
    for (const TBlock &b : FBlocks)
        journal.Blocks.push_back(ReadBlock(reader, b.Offset, {b.Length, b.ParentOffset, b.BlockType}, snapshots));
    return journal;
}

TSavedGameRead ReadSavedGameRecord(const std::string &path, TGameRecord &r)
{
    std::memset(static_cast<void *>(&r), 0, sizeof r);
    try {
        const auto file = TPlatformFile::Open(path, TPlatformFile::TMode::OpenExclusive);
        ReadRecordAt(*file, path, r);
        return {true, {}};
    } catch (const EGameFileMissing &) {
        return {false, {}}; // no game saved yet: nothing to say
    } catch (const EGameFileError &e) {
        std::memset(static_cast<void *>(&r), 0, sizeof r);
        return {false, e.what()};
    }
}

bool ReadGameRecord(const std::string &path, TGameRecord &r)
{
    return ReadSavedGameRecord(path, r).Read;
}

TJournal ReadJournalFile(const std::string &path, TGameRecord &r)
{
    const auto file = TPlatformFile::Open(path, TPlatformFile::TMode::OpenShared);
    char signature[GameFileSignatureSize] = {};
    if (file->ReadAt(0, signature, sizeof signature) != sizeof signature ||
        std::memcmp(signature, Signature, sizeof Signature) != 0)
        throw EGameFileError("\"" + path + "\" is not a game file: the signature \"GAME\" is missing");
    ReadRecordAt(*file, path, r);
    return ReadJournal(*file, file->Size());
}

// ---- UTF-8 <-> UTF-16LE ----

namespace {

void PutUnit(std::string &out, std::uint32_t u)
{
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
}

} // namespace

std::string Utf8ToUtf16le(const std::string &utf8)
{
    std::string out;
    out.reserve(utf8.size() * 2);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::uint32_t cp = NextUtf8(utf8, i);
        if (cp >= 0x10000) {
            PutUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
            PutUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            PutUnit(out, cp);
        }
    }
    return out;
}

std::string Utf16leToUtf8(const std::string &bytes)
{
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * k])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * k + 1])) << 8;
    };
    for (std::size_t k = 0; k < units; ++k) {
        const std::uint32_t u = unit(k);
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units && unit(k + 1) >= 0xDC00 && unit(k + 1) <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
            ++k;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, Utf8Replacement); // a lone surrogate
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}
