#pragma once

// The registration dialog's work without its widgets: it holds the event's GUID (made when the
// dialog is created), the default time and the opening moment, and on "Отправить" checks the
// selection, builds the record once, appends it to the game file and the event list. The dialog
// then starts the window's upload-last timer and closes with OK.

#include "game/Clock.h"
#include "game/EventChecks.h"
#include "game/EventList.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The dialog's pages in order; the current page gives the selection's kind.
extern const std::array<const char *, 7> PageCaptions; // in TEventKind order
// The page named by the opener, compared with every "&" removed; none when no page has that caption.
std::optional<TEventKind> PageByCaption(const std::string &caption);

// A player list entry: shirt number, ". ", name, then " (в)" for a goalkeeper, " (к)" for the captain.
std::string PlayerEntryText(const TPlayer &player);
inline constexpr const char *NoPlayerEntry = "Не назначено";

// The link that puts the default time back: Значение по умолчанию: <A HREF="600">10:00</A>
std::string DefaultTimeLinkCaption(std::uint32_t regTime);

// "Запрет дострочного выхода на поле (обоюдное удаление)" follows wording 13 until the secretary
// clicks the box himself; after that the wordings leave it alone.
struct TNoEarlyReturnRule
{
    bool Checked = false;
    void WordingChosen(const std::string &wording);
    void UserClicked(bool checked);

  private:
    bool FByRule = false;
    bool FUserClicked = false;
};

class TEventRegistration
{
  public:
    TEventRegistration(TGameLogic &game, TGameFile &file, TEventList &list, std::uint32_t regTime,
                       const IClock &clock = SystemClock(), const TGuidFn &newGuid = NewGUID);

    std::string GUIDSTR;            // empty when no GUID could be made; the event is still recorded
    std::string JSONEVENT;          // the built record's text; empty until built
    std::uint32_t REGTIME;          // the default event time
    IClock::TimePoint PRETIME;      // when the dialog was created
    std::uint32_t STREAMOFFSET = 0; // the event's action block

    // "Отправить": the message of the first failing check (nothing changed), or empty when the event
    // is in the file and the list. Once built, a further call builds nothing again; it only
    // finishes what an earlier failure (e.g. a file error) left undone.
    std::string Send(const EventSelection &selection);
    bool Built() const { return !JSONEVENT.empty(); }
    bool Appended() const { return FAppended; }

  private:
    TGameLogic &FGame;
    TGameFile &FFile;
    TEventList &FList;
    const IClock &FClock;
    bool FAppended = false;
};
