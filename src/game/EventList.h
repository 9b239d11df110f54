#pragma once

// The event list of the live game and the upload of its events. Every event (registered in the
// dialog, or the window's own start/end and player-return records) is appended to game.bin as an
// action block, listed as a row, and sent to "hockey-match/action"; each message of the backend's
// answer is stored as an answer block and shown in the list in place of, or after, the event's row.
//
// The list is an ordered collection of rows the window observes (OnRowsChanged); the window draws
// them, runs the spinner timer (AdvanceSpinner) between OnUploadStarted and OnUploadFinished, and
// owns the selection it passes to RemoveEvents. Rows have a stable Id: while a request waits the
// event loop runs, and rows may be inserted or removed under an upload in progress.

#include "backend/kestalAPI.h"
#include "game/GameEvents.h"
#include "game/GameFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum TRowStatus
{
    rsNotSent,
    rsUploading,
    rsSent
};
enum TRowGroup
{
    rgAdded = 0,
    rgDelivered = 1,
    rgAnswer = 2
};

// Images of the main window's action image list.
constexpr int ImageSent = 12;
constexpr int ImageNotSent = 13;
constexpr int ImageSpinFirst = 14;
constexpr int ImageSpinLast = 25;

inline constexpr const char *RemoveEventsQuestion =
    "Вы уверены что хотите удалить события?\n\nСтатистика по данному(ым) событию(ям) будет удалена полностью";
inline constexpr const char *EventActionPath = "hockey-match/action";
inline constexpr const char *RemoveEventPath = "hockey-match/remove-event";

struct TEventRow
{
    std::uint64_t Id = 0; // stable while rows move
    std::string Number;   // "Номер": the GUID, or the answer's 1-based position
    std::string DateTime; // "Дата время"
    std::string Event;    // "Событие"
    TRowStatus Status = rsNotSent;
    int Image = ImageNotSent; // status image: 13, 12, or a spinner frame 14..25
    int ActionIcon = -1;      // 0..6 by the action's first two characters, -1 none
    std::uint32_t Block = 0;  // file offset of the event's action block
    TRowGroup Group = rgAdded;
};

enum TRowChange
{
    rcInserted,
    rcChanged,
    rcRemoved
};

// What the viewer of one event is opened with.
struct TEventView
{
    std::string Title;
    TJSON Event;
};

class TEventList
{
  public:
    TEventList(TGameFile &file, THttpClient &http) : FFile(&file), FHttp(&http) {}

    // An upload runs; a second one asked for meanwhile is skipped.
    bool InUpload = false;

    std::function<void(TRowChange change, std::size_t index)> OnRowsChanged;
    std::function<void(std::uint64_t rowId)> OnUploadStarted;  // start the 35 ms spinner timer
    std::function<void(std::uint64_t rowId)> OnUploadFinished; // stop it

    const std::vector<TEventRow> &Rows() const { return FRows; }
    std::size_t Count() const { return FRows.size(); }
    const TEventRow &Row(std::size_t index) const { return FRows.at(index); }
    // Position of the row with this Id, or Count() when it is gone.
    std::size_t IndexOf(std::uint64_t rowId) const;

    // Appends the event as an action block (parent 0, type 160) at the end of the file and lists it.
    // Returns the block's offset.
    std::uint32_t AppendEvent(const std::string &GUID, const std::string &JSONText);

    // Adds the row of one block: an event row for an action block (160/161) at Offset, an answer
    // row for an answer block (176) of the event at Offset. Other types are ignored.
    void ParseEntry(std::uint32_t Offset, std::uint8_t BlockType, const std::string &GUID, const std::string &Str);
    // Rebuilds the rows of a resumed game from the file's blocks, in file order.
    void LoadJournal(const TJournal &journal);
    // The same from the game file itself, reading only what rows show (no snapshots): the resume.
    void LoadFromFile();

    // Sends one event and records the answers; true when the backend answered with a JSON array.
    // An error status is shown through the client's ParseErrors and gives false; a lost connection
    // (ESocketError) is raised.
    bool UploadEvent(std::uint32_t STREAMOFFSET, const std::string &GUIDSTR, std::uint32_t TIME,
                     const std::string &JSONEVENT);
    // Uploads the event of one row with status handling; does nothing while another upload runs or
    // when the row is not "not sent". Errors are raised after the row's state has been restored.
    void UIUploadEvent(std::size_t index);
    // The upload-last timer's work.
    void UploadLast();
    // "Отправить на сервер недоставленные данные ...": rows 0..N-1 as counted now, one after another.
    void ResendUndelivered();
    // "Удалить события ...": removes the events of the given rows on the backend, marks their blocks
    // removed, then drops the rows. A failing request stops there and leaves every row in the list.
    void RemoveEvents(const std::vector<std::size_t> &selected);
    // The event behind a row (an answer row shows its event).
    TEventView ViewEvent(std::size_t index);

    // One spinner step of the uploading row: 14..25, then 14 again.
    void AdvanceSpinner();

  private:
    void Changed(TRowChange change, std::size_t index);
    void FinishUpload(std::uint64_t rowId, bool ok);

    TGameFile *FFile;
    THttpClient *FHttp;
    std::vector<TEventRow> FRows;
    std::uint64_t FNextId = 1;
    std::uint64_t FSpinRow = 0;
};

// "time" (integer) and "action" (text) of an event text; false when it is no such object.
bool GetPrimaryDataAsVariables(const std::string &JSONSTR, std::uint32_t &Time, std::string &Action);
// The row text of an event (its time, a line break, its action) and its action icon.
std::string GetPrimaryData(const std::string &JSONSTR, int &ActionIcon);
// 0..6 for "1.".."6." and "0.", -1 for any other beginning.
int ActionIconOf(const std::string &action);
// Deletes every "<...>" pair; a "<" with no ">" after it ends the removal and stays.
std::string RemoveTags(std::string text);

// The window's own events. CommonEvents builds the start or end record, appends it and sends it at
// once; false (nothing done) when no GUID could be made. ReleasePlayerEvents builds the return of the
// penalised player PlayerID (looked up in team A, then team B, whose match wins) and appends it; true
// when a record was appended, and the caller then starts the upload-last timer.
bool CommonEvents(const std::string &mode, const TGameRecord &r, TEventList &list, const TGuidFn &newGuid = NewGUID);
bool ReleasePlayerEvents(const std::string &PlayerID, const TGameRecord &r, TEventList &list,
                         const TGuidFn &newGuid = NewGUID);
