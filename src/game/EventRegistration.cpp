/*
 * Carries the registration dialog's logic. Send checks the selection, builds the event record once
 * and appends it once. The helpers turn page captions into event kinds, format player entries and
 * the default-time link, and keep the no-early-return box in step with the chosen wording.
 */
#include "game/EventRegistration.h"

TEventRegistration::TEventRegistration(TGameLogic &game, TGameFile &file, TEventList &list, std::uint32_t regTime,
                                       const IClock &clock, const TGuidFn &newGuid)
    : GUIDSTR(newGuid()), REGTIME(regTime), PRETIME(clock.Now()), FGame(game), FFile(file), FList(list), FClock(clock)
{
}

std::string TEventRegistration::Send(const EventSelection &selection)
{
    // An empty JSONEVENT means nothing has been built yet. A failing check returns its message
    // before anything is touched.
    if (JSONEVENT.empty()) {
        if (std::string message = CheckEvent(selection, FGame); !message.empty())
            return message;
        EventSelection sel = selection;
        // The elapsed time of a match event is measured from when the dialog was created, not from
        // the click.
        sel.OpenedAt = PRETIME;
        TGameFileSnapshot snapshot(FFile);
        // Kept at once: the effects are applied, so a retry after a failed write must not apply them again.
        JSONEVENT = BuildEvent(sel, FGame, snapshot, GUIDSTR, FClock);
    }
    if (!FAppended) {
        STREAMOFFSET = FList.AppendEvent(GUIDSTR, JSONEVENT);
        // This is set only after AppendEvent returns, so an append that throws is retried on the
        // next Send without building again.
        FAppended = true;
    }
    return {};
}

const std::array<const char *, 7> PageCaptions = {
    ActionCode::Goals,        ActionCode::Penalties,    ActionCode::GameEvents, ActionCode::Time,
    ActionCode::Substitution, ActionCode::PenaltyShots, FreeMessagePageCaption,
};

std::optional<TEventKind> PageByCaption(const std::string &caption)
{
    std::string plain;
    for (char c : caption)
        if (c != '&')
            plain += c;
    // The matching position becomes the TEventKind, so PageCaptions must keep that enum's order.
    for (std::size_t i = 0; i < PageCaptions.size(); ++i)
        if (plain == PageCaptions[i])
            return static_cast<TEventKind>(i);
    return std::nullopt;
}

std::string PlayerEntryText(const TPlayer &player)
{
    // Example: number 7, a goalkeeper who is also captain, gives "7. <name> (в) (к)".
    std::string text = std::to_string(player.Num) + ". " + player.Name.Get();
    if (player.is_goalkeeper)
        text += " (в)";
    if (player.is_Captain)
        text += " (к)";
    return text;
}

std::string DefaultTimeLinkCaption(std::uint32_t regTime)
{
    return "Значение по умолчанию: <A HREF=\"" + std::to_string(regTime) + "\">" +
           TGameLogic::SecondsToMinSec(regTime) + "</A>";
}

void TNoEarlyReturnRule::WordingChosen(const std::string &wording)
{
    if (FUserClicked)
        return;
    // rfind at position 0 is a prefix test. Only wording 13 checks the box, and another wording
    // clears only a box that this rule checked.
    if (wording.rfind("13. ", 0) == 0) {
        if (!Checked) {
            Checked = true;
            FByRule = true;
        }
    } else if (FByRule) {
        Checked = false;
        FByRule = false;
    }
}

void TNoEarlyReturnRule::UserClicked(bool checked)
{
    Checked = checked;
    FUserClicked = true;
    FByRule = false;
}
