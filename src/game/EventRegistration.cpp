#include "game/EventRegistration.h"

TEventRegistration::TEventRegistration(TGameLogic &game, TGameFile &file, TEventList &list, std::uint32_t regTime,
                                       const IClock &clock, const TGuidFn &newGuid)
    : GUIDSTR(newGuid()), REGTIME(regTime), PRETIME(clock.Now()), FGame(game), FFile(file), FList(list),
      FClock(clock)
{
}

std::string TEventRegistration::Send(const EventSelection &selection)
{
    if (JSONEVENT.empty()) {
        if (std::string message = CheckEvent(selection, FGame); !message.empty())
            return message;
        EventSelection sel = selection;
        sel.OpenedAt = PRETIME;
        TGameFileSnapshot snapshot(FFile);
        // Kept at once: the effects are applied, so a retry after a failed write must not apply them again.
        JSONEVENT = BuildEvent(sel, FGame, snapshot, GUIDSTR, FClock);
    }
    if (!FAppended) {
        STREAMOFFSET = FList.AppendEvent(GUIDSTR, JSONEVENT);
        FAppended = true;
    }
    return {};
}
