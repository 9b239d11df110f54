/*
 * Checks the game file against a hand-made byte image made of a four-byte signature, the raw game
 * record right after it, and a journal of blocks. Each block is an 85-byte header (a length at
 * byte 0, a 76-byte GUID field from byte 8, the type at byte 84) followed by UTF-16 text or a
 * record snapshot. The tests write through TGameFile and compare the bytes, read the image back,
 * change block types in place and reopen the file to carry on. They also spoil the image to see
 * where reading stops, check that one open writer excludes other writers, and check that readers
 * say why they fail.
 */
#include "HandMadeGameFile.h"

#include "game/GameFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace handmade;

namespace {

// The record of the hand-made file, built through the structure.
TGameRecord SameRecord(std::uint32_t total)
{
    // Builds the record the hand-made image holds; only total differs between uses, with 5000 for
    // the main record and 4000 for the snapshot block.
    TGameRecord r;
    // Zeroing the whole struct first also zeroes padding and unused string bytes, which the
    // byte-for-byte and memcmp comparisons both see.
    std::memset(static_cast<void *>(&r), 0, sizeof r);
    r.Tournament.Set("t1");
    r.Protocol.Set("p42");
    TTeam &a = r.Team_a;
    a.ID.Set("ta");
    a.Name.Set("Енисей");
    a.PrimaryTrainer.ID.Set("c1");
    a.PrimaryTrainer.Name.Set("Тренер");
    a.Score = {3, 270, 120, 4, 0, 0, 0, 1};
    a.Players[0].ID.Set("pa7");
    a.Players[0].Name.Set("Игрок");
    a.Players[0].Num = 7;
    a.Players[0].is_Captain = 1;
    a.Players[1].ID.Set("pa1");
    // Negative values such as this -1, the -5 below and timeouts of -1 prove that signed fields
    // come back unchanged.
    a.Players[1].Num = -1;
    a.Players[1].is_goalkeeper = 1;
    a.PlayersCount = 2;
    // Slot 1 rather than slot 0 is filled, so reading back Deletions[1] shows that slot positions
    // are kept.
    TDeletion &d = a.Deletions[1];
    d.Active = 1;
    d.Player.ID.Set("pa7");
    d.Player.Num = 7;
    d.SecondsLeft = -5;
    d.DeleteSeconds = 300;
    d.DisableReleasePlayerAfterGoal = 1;
    r.Team_b.ID.Set("tb");
    r.Team_b.Name.Set("Динамо");
    r.Team_b.Score.Score = 1;
    r.Rules.period_cnt = 3;
    r.Rules.period_1_dur = 2700;
    r.Rules.overtime = 1;
    r.Rules.overtime_2_dur = 600;
    r.Rules.timeouts = -1;
    r.Rules.deletes_b_dur = 600;
    r.Rules.exit_deleted_on_goal = 1;
    r.State = gsPaused;
    r.period_index = 101;
    r.TotalGameTime = total;
    r.PeriodTime = 123;
    r.PausedTime = 45;
    r.NotifiesPassed = 7;
    return r;
}

// Both texts hold non-ASCII letters and the answer also a CR LF pair; they are 9 and 16 UTF-16
// units, hence the 18- and 32-byte payloads expected below.
const std::string ActionJson = "{\"a\":\"ё\"}";
const std::string AnswerJson = "1|00:10\r\nПринято";

// Appends the image's three blocks in its order, and each write must return the offset the image
// gives it, with the answer naming the action as its parent. ASSERT_EQ in a void helper only
// leaves the helper, so the caller carries on after a failure.
void WriteSameJournal(TGameFile &f)
{
    ASSERT_EQ(f.WriteActionToStream(0, Guid1, btAction, ActionJson), ActionAt);
    ASSERT_EQ(f.WriteGameRecordToStream(0, Guid2, SameRecord(4000)), SnapshotAt);
    ASSERT_EQ(f.WriteActionToStream(ActionAt, Guid1, btAnswer, AnswerJson), AnswerAt);
}

} // namespace

TEST(GameFileLayout, EngineWritesExactlyTheHandMadeBytes)
{
    TTempDir dir("layout");
    {
        // The inner scope destroys the file object before the bytes are read, so all it wrote is
        // on disk and the file is released.
        auto f = TGameFile::Create(dir / "game.bin", SameRecord(5000));
        WriteSameJournal(*f);
    }
    const std::string written = Read(dir / "game.bin");
    const std::string expected = File();
    // Sizes are compared first so the loop never indexes past the written string, and a mismatch
    // names the first differing byte.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(written[i], expected[i]) << "first difference at byte " << i;
}

TEST(GameFileLayout, HandMadeFileReadsBack)
{
    TTempDir dir("readback");
    Write(dir / "game.bin", File());
    TGameRecord r;
    auto f = TGameFile::Open(dir / "game.bin", r);
    // The record is read back as raw bytes, padding included, from just after the four-byte
    // signature.
    EXPECT_EQ(std::memcmp(&r, File().data() + 4, sizeof r), 0);
    EXPECT_EQ(r.Team_a.Name.Get(), "Енисей");
    EXPECT_EQ(r.Team_a.Players[1].Num, -1);
    EXPECT_EQ(r.Team_a.Deletions[1].SecondsLeft, -5);
    EXPECT_EQ(r.Rules.timeouts, -1);
    EXPECT_EQ(r.period_index, 101u);

    const TJournal j = f->ReadBlocks();
    EXPECT_FALSE(j.Damaged);
    ASSERT_EQ(j.Blocks.size(), 3u);
    struct Expected
    {
        std::uint32_t offset, length, parent;
        std::string guid;
        std::uint8_t type;
        std::string text;
    };
    // Lengths follow from the payloads: 85 + 18 for the action, 85 + 32 for the answer, and 11477
    // = 85 + 11392 record bytes for the snapshot, which has no text.
    const Expected expected[] = {
        {ActionAt, 85 + 18, 0, Guid1, btAction, ActionJson},
        {SnapshotAt, 11477, 0, Guid2, btSnapshot, ""},
        {AnswerAt, 85 + 2 * 16, ActionAt, Guid1, btAnswer, AnswerJson},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const TBlockInfo &b = j.Blocks[i];
        EXPECT_EQ(b.Offset, expected[i].offset) << i;
        EXPECT_EQ(b.Length, expected[i].length) << i;
        EXPECT_EQ(b.ParentOffset, expected[i].parent) << i;
        EXPECT_EQ(b.GUID, expected[i].guid) << i;
        EXPECT_EQ(b.BlockType, expected[i].type) << i;
        EXPECT_EQ(b.Text, expected[i].text) << i;
        // Only a snapshot block gets a parsed Record; text blocks leave it null.
        EXPECT_EQ(b.Record != nullptr, expected[i].type == btSnapshot) << i;
    }
    EXPECT_EQ(j.Blocks[1].Record->TotalGameTime, 4000u);
    EXPECT_EQ(j.Blocks[1].Record->Team_b.Name.Get(), "Динамо");
}

TEST(GameFileBlocks, GetDataAndSetBlockTypeTouchOnlyTheirBlock)
{
    TTempDir dir("blocks");
    Write(dir / "game.bin", File());
    TGameRecord r;
    auto f = TGameFile::Open(dir / "game.bin", r);
    std::string guid, data;
    std::uint8_t type = 0;
    // GetData fills all three outputs from the block that starts at the given offset.
    f->GetData(AnswerAt, guid, data, type);
    EXPECT_EQ(guid, Guid1);
    EXPECT_EQ(data, AnswerJson);
    EXPECT_EQ(type, btAnswer);
    f->GetData(SnapshotAt, guid, data, type);
    EXPECT_EQ(data, "") << "a snapshot is never taken as text";
    EXPECT_EQ(type, btSnapshot);

    // SetBlockType rewrites only the type byte at header offset 84, so the file must equal the
    // image with that one byte changed.
    f->SetBlockType(ActionAt, btDelivered);
    std::string expected = File();
    expected[ActionAt + 84] = static_cast<char>(btDelivered);
    EXPECT_EQ(Read(dir / "game.bin"), expected);
    f->SetBlockType(ActionAt, btRemoved);
    expected[ActionAt + 84] = static_cast<char>(btRemoved);
    EXPECT_EQ(Read(dir / "game.bin"), expected);

    // Appends still go to the end after the in-place changes.
    const std::uint32_t next = f->WriteActionToStream(0, Guid2, btAction, "x");
    EXPECT_EQ(next, expected.size());
    f->GetData(next, guid, data, type);
    EXPECT_EQ(data, "x");

    // No block starts at any of these: 0 and 4 lie in the signature and record, ActionAt + 1 and
    // SnapshotAt - 1 inside the action block, next + 87 is the end of the file (the "x" block is
    // 85 + 2 bytes) and 0xFFFFFFF0 is far past it.
    for (std::uint32_t bad : {0u, 4u, ActionAt + 1, SnapshotAt - 1, next + 87, 0xFFFFFFF0u}) {
        EXPECT_THROW(f->GetData(bad, guid, data, type), EGameFileError) << bad;
        EXPECT_THROW(f->SetBlockType(bad, btRemoved), EGameFileError) << bad;
    }
    // Refused changes: a snapshot block's type, a change into the snapshot type, and the unknown
    // value 0x11.
    EXPECT_THROW(f->SetBlockType(SnapshotAt, btRemoved), EGameFileError);
    EXPECT_THROW(f->SetBlockType(ActionAt, btSnapshot), EGameFileError);
    EXPECT_THROW(f->SetBlockType(ActionAt, 0x11), EGameFileError);
    // Only the prefix is compared because the "x" block was appended after the image.
    EXPECT_EQ(Read(dir / "game.bin").substr(0, expected.size()), expected) << "refused calls wrote nothing";
}

TEST(GameFileBlocks, TextsKeepEveryCharacterAndGuidFieldIsAlways76Bytes)
{
    TTempDir dir("texts");
    TGameRecord r{};
    auto f = TGameFile::Create(dir / "game.bin", r);
    // The texts cover an empty string, a CR LF pair, a character outside the BMP and a long
    // payload, all written with an empty GUID.
    const std::string texts[] = {"", "строка\r\nвторая", "мяч ⚽ и 😀", std::string(5000, 'z')};
    std::vector<std::uint32_t> offsets;
    for (const std::string &t : texts)
        offsets.push_back(f->WriteActionToStream(0, "", btAction, t));
    const std::string bytes = Read(dir / "game.bin");
    EXPECT_EQ(offsets[1] - offsets[0], 85u) << "an empty text is a bare header";
    // The third text has nine code points, and one extra unit for the surrogate pair makes 10
    // units, or 20 bytes after the header.
    EXPECT_EQ(offsets[3] - offsets[2], 85u + 2 * 10) << "😀 takes two UTF-16 code units";
    EXPECT_EQ(bytes.substr(offsets[0] + 8, 76), std::string(76, '\0')) << "an empty GUID is padded";
    const TJournal j = f->ReadBlocks();
    ASSERT_EQ(j.Blocks.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(j.Blocks[i].Text, texts[i]);
        EXPECT_EQ(j.Blocks[i].GUID, "");
    }
    // The text writer refuses the snapshot type; snapshots go through WriteGameRecordToStream.
    EXPECT_THROW(f->WriteActionToStream(0, Guid1, btSnapshot, "x"), EGameFileError);
}

TEST(GameFileResume, RecordAndJournalContinueAcrossReopening)
{
    TTempDir dir("resume");
    const std::string path = dir / "game.bin";
    TGameRecord saved = SameRecord(5000);
    {
        auto f = TGameFile::Create(path, saved);
        WriteSameJournal(*f);
        // WriteGameToStream rewrites the main record in place and adds no block, so the journal
        // counts the three blocks plus the action that follows.
        saved.TotalGameTime = 5100;
        f->WriteGameToStream(saved);
        f->WriteActionToStream(0, Guid2, btAction, "после записи");
    }
    TGameRecord r;
    auto f = TGameFile::Open(path, r);
    // Open returns the main record last written, not the snapshot's 4000 or the first 5000.
    EXPECT_EQ(std::memcmp(&r, &saved, sizeof r), 0);
    EXPECT_EQ(f->ReadBlocks().Blocks.size(), 4u);
    const std::uint32_t at = f->WriteActionToStream(0, Guid1, btAction, "ещё");
    // The new block ends the file: 85 header bytes plus 6 bytes for the three UTF-16 units of
    // "ещё".
    EXPECT_EQ(at, Read(path).size() - 85 - 6);
    const TJournal j = f->ReadBlocks();
    ASSERT_EQ(j.Blocks.size(), 5u);
    EXPECT_EQ(j.Blocks[3].Text, "после записи");
    EXPECT_EQ(j.Blocks[4].Text, "ещё");

    TGameRecord main;
    // The writer is released first, since ReadGameRecord fails while the file is held open.
    f.reset();
    EXPECT_TRUE(ReadGameRecord(path, main));
    EXPECT_EQ(main.TotalGameTime, 5100u);
}

TEST(GameFileResume, OnlySignatureAndRecordGiveAnEmptyJournal)
{
    TTempDir dir("bare");
    Write(dir / "game.bin", "XXXX" + Record(77)); // the signature is not checked on resume
    TGameRecord r;
    auto f = TGameFile::Open(dir / "game.bin", r);
    EXPECT_EQ(r.TotalGameTime, 77u);
    // With nothing after the record the journal is empty, and that is not damage.
    const TJournal j = f->ReadBlocks();
    EXPECT_TRUE(j.Blocks.empty());
    EXPECT_FALSE(j.Damaged);
}

TEST(GameFileDamage, StopsAtTheFirstDamagedBlockAndNewBlocksStayReadable)
{
    // Each case spoils a copy of the image and gives where reading must stop, how many whole
    // blocks stay before that point and a word of the reason.
    struct Case
    {
        const char *what;
        std::uint32_t damagedAt;
        std::size_t blocksKept;
        const char *reason;
        void (*spoil)(std::string &);
    };
    // Traced: cutting 3 bytes leaves the answer's length past the end, cutting at AnswerAt + 40
    // leaves fewer than 85 header bytes, 84 and 0 are below the header, 11477 + 200 and 0xFFFFFFFF
    // run past the end, and 4 junk bytes form a short header at the old size with all 3 blocks
    // kept.
    const Case cases[] = {
        {"last block cut short", AnswerAt, 2, "past the end", [](std::string &f) { f.resize(f.size() - 3); }},
        {"header cut short", AnswerAt, 2, "header cut short", [](std::string &f) { f.resize(AnswerAt + 40); }},
        {"length below 85", SnapshotAt, 1, "below the header", [](std::string &f) { PutU32(f, SnapshotAt, 84); }},
        {"length zero", ActionAt, 0, "below the header", [](std::string &f) { PutU32(f, ActionAt, 0); }},
        {"length beyond the end", SnapshotAt, 1, "past the end",
         [](std::string &f) { PutU32(f, SnapshotAt, 11477 + 200); }},
        {"huge length", ActionAt, 0, "past the end", [](std::string &f) { PutU32(f, ActionAt, 0xFFFFFFFFu); }},
        {"garbage after the last block", static_cast<std::uint32_t>(File().size()), 3, "header cut short",
         [](std::string &f) { f += "junk"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir("damage");
        const std::string path = dir / "game.bin";
        std::string bytes = File();
        c.spoil(bytes);
        Write(path, bytes);

        TGameRecord r;
        // The read-only ReadJournalFile and ReadBlocks of an opened file must report the same
        // damage.
        const TJournal fromTool = ReadJournalFile(path, r);
        EXPECT_EQ(r.TotalGameTime, 5000u);
        auto f = TGameFile::Open(path, r);
        const TJournal j = f->ReadBlocks();
        for (const TJournal *journal : {&fromTool, &j}) {
            EXPECT_EQ(journal->Blocks.size(), c.blocksKept);
            ASSERT_TRUE(journal->Damaged);
            EXPECT_EQ(journal->Damaged->Offset, c.damagedAt);
            // All bytes from the damaged offset to the end are ignored, so IgnoredBytes is the
            // spoilt size minus that offset.
            EXPECT_EQ(journal->Damaged->IgnoredBytes, bytes.size() - c.damagedAt);
            EXPECT_NE(journal->Damaged->Reason.find(c.reason), std::string::npos) << journal->Damaged->Reason;
        }
        // The next append lands at the damaged offset, not at the end of the file.
        EXPECT_EQ(f->EndOffset(), c.damagedAt);

        // The damaged tail gives way to the next block, which then reads back; the bytes cut are
        // kept aside, since whole blocks may lie behind a single spoilt one.
        EXPECT_EQ(f->WriteActionToStream(0, Guid1, btAction, "новое"), c.damagedAt);
        // The kept-aside file holds exactly the bytes that were cut.
        EXPECT_EQ(Read(f->DamagedTailPath()), bytes.substr(c.damagedAt));
        const TJournal after = f->ReadBlocks();
        EXPECT_FALSE(after.Damaged);
        ASSERT_EQ(after.Blocks.size(), c.blocksKept + 1);
        EXPECT_EQ(after.Blocks.back().Text, "новое");
    }
}

TEST(GameFileDamage, BlocksWhoseLengthFitsAreKeptAndPassedOverWhateverTheirContents)
{
    // A block we cannot use, yet whose Length lies within the file, is no damage: the events behind
    // it (here an undelivered one and its answer) must still be read, resent and kept.
    struct Case
    {
        const char *what;
        std::string block;
        const char *note;
        std::string text; // what a text block reads as
    };
    const std::string twoChars = Utf16(u"ok");
    // Each strange block's length fits: unknown types 0x11 and 0, snapshots of 100 and 11393 bytes
    // where 11392 are expected, and a 5-byte text whose odd last byte is dropped so it reads as
    // "ok".
    const Case cases[] = {
        {"unknown type", BlockHeader(85 + 10, 0, Guid2, 0x11) + std::string(10, 'x'), "unknown block type 17", ""},
        {"unknown type, bare header", BlockHeader(85, 0, "", 0), "unknown block type 0", ""},
        {"snapshot too short", BlockHeader(85 + 100, 0, Guid2, 208) + Record(1).substr(0, 100), "snapshot of 100", ""},
        {"snapshot too long", BlockHeader(11477 + 1, 0, Guid2, 208) + Record(1) + "x", "snapshot of 11393", ""},
        {"odd text length", BlockHeader(85 + 5, 0, Guid2, 176) + twoChars + "\x01", "odd length 5", "ok"},
    };
    const std::uint32_t strangeAt = ActionAt;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir("skip");
        const std::string path = dir / "game.bin";
        // The event begins right after the strange block, whatever that block's size.
        const auto eventAt = static_cast<std::uint32_t>(strangeAt + c.block.size());
        // The image holds the signature, a record with total 5000, the strange block, an action
        // carrying ActionText (which reads as ActionJson) and an answer whose parent is that
        // action.
        const std::string bytes = "GAME" + Record(5000) + c.block +
                                  BlockHeader(85 + static_cast<std::uint32_t>(ActionText.size()), 0, Guid1, 160) +
                                  ActionText + BlockHeader(85 + 4, eventAt, Guid1, 176) + Utf16(u"ok");
        Write(path, bytes);

        TGameRecord r;
        const TJournal fromTool = ReadJournalFile(path, r);
        auto f = TGameFile::Open(path, r);
        const TJournal j = f->ReadBlocks();
        for (const TJournal *journal : {&fromTool, &j}) {
            EXPECT_FALSE(journal->Damaged) << journal->Damaged->Reason;
            ASSERT_EQ(journal->Blocks.size(), 3u);
            const TBlockInfo &strange = journal->Blocks[0];
            EXPECT_EQ(strange.Offset, strangeAt);
            EXPECT_EQ(strange.Length, c.block.size());
            EXPECT_NE(strange.Note.find(c.note), std::string::npos) << strange.Note;
            EXPECT_EQ(strange.Text, c.text);
            EXPECT_EQ(strange.Record, nullptr) << "a payload of the wrong size is never taken as a record";
            EXPECT_EQ(journal->Blocks[1].Offset, eventAt);
            EXPECT_EQ(journal->Blocks[1].Text, ActionJson);
            EXPECT_EQ(journal->Blocks[1].Note, "");
            EXPECT_EQ(journal->Blocks[2].ParentOffset, eventAt);
        }
        // The event behind it can be read, delivered and followed by new blocks; nothing is cut.
        std::string guid, data;
        std::uint8_t type = 0;
        f->GetData(eventAt, guid, data, type);
        EXPECT_EQ(data, ActionJson);
        f->SetBlockType(eventAt, btDelivered);
        // Nothing counts as damage, so the end offset is the file size and the append goes there,
        // with no tail file and every earlier byte unchanged.
        EXPECT_EQ(f->EndOffset(), bytes.size());
        EXPECT_EQ(f->WriteActionToStream(0, Guid1, btAction, "новое"), bytes.size());
        EXPECT_FALSE(std::filesystem::exists(f->DamagedTailPath()));
        EXPECT_EQ(Read(path).substr(0, strangeAt + c.block.size()), bytes.substr(0, strangeAt + c.block.size()));
        EXPECT_EQ(f->ReadBlocks().Blocks.size(), 4u);
        // Blocks that read as no text refuse a type change; the odd-length case reads as "ok", so
        // it is left out of this check.
        if (c.text.empty()) {
            EXPECT_THROW(f->SetBlockType(strangeAt, btRemoved), EGameFileError) << "only text blocks change type";
        }
    }
}

TEST(GameFileDamage, TailThatCannotBeKeptAsideIsNotCut)
{
    TTempDir dir("damage-kept");
    const std::string path = dir / "game.bin";
    std::string bytes = File();
    PutU32(bytes, ActionAt, 84); // every block behind the first one is still whole
    Write(path, bytes);
    TGameRecord r;
    auto f = TGameFile::Open(path, r);
    std::filesystem::create_directory(f->DamagedTailPath()); // no file can be written there
    // The append would cut the damaged tail, but keeping that tail aside fails, so the call throws
    // and the file stays byte for byte as it was.
    EXPECT_THROW(f->WriteActionToStream(0, Guid1, btAction, "новое"), EGameFileError);
    EXPECT_EQ(Read(path), bytes);
}

TEST(GameFileDamage, FilesTooShortForTheRecordAreRefused)
{
    TTempDir dir("short");
    // 0 and 3 bytes lack even the full signature, and 11395 is one byte short of signature plus
    // record (4 + 11392).
    for (std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{11395}}) {
        const std::string path = dir / "game.bin";
        Write(path, File().substr(0, size));
        TGameRecord r;
        EXPECT_THROW(TGameFile::Open(path, r), EGameFileError) << size;
        EXPECT_THROW(ReadJournalFile(path, r), EGameFileError) << size;
        // A non-zero value first, so the check below shows that the failed read cleared the
        // record.
        r.TotalGameTime = 99;
        const TSavedGameRead saved = ReadSavedGameRecord(path, r);
        EXPECT_FALSE(saved.Read) << size;
        EXPECT_NE(saved.Reason.find("not a game file"), std::string::npos) << saved.Reason;
        EXPECT_EQ(r.TotalGameTime, 0u) << "a failed read leaves a zero record";
    }
    // Open takes any signature, but ReadJournalFile refuses a file whose first byte differs, and
    // its error names the file.
    std::string noSignature = File();
    noSignature[0] = 'X';
    Write(dir / "other.bin", noSignature);
    TGameRecord r;
    try {
        ReadJournalFile(dir / "other.bin", r);
        ADD_FAILURE() << "a file without the signature was taken as a game file";
    } catch (const EGameFileError &e) {
        EXPECT_NE(std::string(e.what()).find("other.bin"), std::string::npos) << e.what();
    }
}

TEST(GameFileOwnership, OneWriterAtATime)
{
    TTempDir dir("lock");
    const std::string path = dir / "game.bin";
    TGameRecord r = SameRecord(5000);
    // The writer holds the file from Create until it is destroyed.
    auto writer = TGameFile::Create(path, r);
    writer->WriteActionToStream(0, Guid1, btAction, "{}");
    const std::string before = Read(path);

    TGameRecord other;
    // A second Open or Create on the held path throws.
    EXPECT_THROW(TGameFile::Open(path, other), EGameFileError);
    EXPECT_THROW(TGameFile::Create(path, other), EGameFileError);
    EXPECT_EQ(Read(path), before) << "a refused create must not truncate the game in progress";
    // The main window's reader is denied while the game is open, and says so.
    const TSavedGameRead held = ReadSavedGameRecord(path, other);
    EXPECT_FALSE(held.Read);
    EXPECT_NE(held.Reason.find("in use"), std::string::npos) << held.Reason;
    EXPECT_NE(held.Reason.find(path), std::string::npos) << held.Reason;
    EXPECT_FALSE(ReadGameRecord(path, other));
    EXPECT_EQ(ReadJournalFile(path, other).Blocks.size(), 1u) << "the support tool only reads";

    // Once the writer is released, every reader and a new Open succeed.
    writer.reset();
    const TSavedGameRead free = ReadSavedGameRecord(path, other);
    EXPECT_TRUE(free.Read);
    EXPECT_EQ(free.Reason, "");
    EXPECT_EQ(other.TotalGameTime, 5000u);
    EXPECT_TRUE(ReadGameRecord(path, other));
    EXPECT_NO_THROW(TGameFile::Open(path, other));
}

TEST(GameFileOwnership, NoSavedGameIsSilentAnUnreadableOneSaysWhy)
{
    TTempDir dir("saved");
    TGameRecord r = SameRecord(5000);
    // A missing file, or a missing folder above it, gives Read false, an empty Reason and a zeroed
    // record.
    const TSavedGameRead none = ReadSavedGameRecord(dir / "game.bin", r);
    EXPECT_FALSE(none.Read);
    EXPECT_EQ(none.Reason, "") << "no game saved yet is nothing to report";
    EXPECT_EQ(r.TotalGameTime, 0u);
    EXPECT_EQ(ReadSavedGameRecord(dir / "no-such-folder/game.bin", r).Reason, "");

    std::filesystem::create_directory(dir / "folder.bin"); // exists, but no file can be read from it
    const TSavedGameRead folder = ReadSavedGameRecord(dir / "folder.bin", r);
    EXPECT_FALSE(folder.Read);
    // Unlike a missing file, a path that exists but cannot be read gives a reason that names it.
    EXPECT_NE(folder.Reason.find("folder.bin"), std::string::npos) << folder.Reason;
}

TEST(GameFileOwnership, ErrorsNameThePath)
{
    TTempDir dir("errors");
    const std::string missing = dir / "no-such-folder/game.bin";
    TGameRecord r{};
    // The unary plus turns each captureless lambda into a plain function pointer, so the braced
    // list has a single element type.
    for (auto attempt : {+[](const std::string &p, TGameRecord &rec) { TGameFile::Create(p, rec); },
                         +[](const std::string &p, TGameRecord &rec) { TGameFile::Open(p, rec); },
                         +[](const std::string &p, TGameRecord &rec) { ReadJournalFile(p, rec); }}) {
        try {
            // The folder does not exist, so each call must throw a std::runtime_error whose text
            // holds the full path.
            attempt(missing, r);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &e) {
            EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
        }
    }
}
