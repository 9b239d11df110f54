/*
 * Implements the two typing-friendly controls of the registration dialog. TPlayerList keeps
 * FPlayers parallel to its rows, one row lower when the no-player entry leads. It turns digit keys
 * into a shirt-number search held in FTyped and timed by FLastKey. TChoiceGroup puts one radio
 * button per caption into a QButtonGroup whose ids are the indexes, reports every check as Chosen,
 * and filters key presses on its buttons to jump to a caption starting with the typed character.
 */
#include "game/RegEventWidgets.h"

#include "game/EventRegistration.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

namespace {

// A digit typed more than this many ms after the previous one starts a new number instead of
// extending it.
constexpr qint64 TypingPauseMs = 1000;

} // namespace

// ---- TPlayerList -------------------------------------------------------------------------------------

TPlayerList::TPlayerList(bool allowNone, QWidget *parent) : QListWidget(parent), FAllowNone(allowNone)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.2); // read at a glance while the play goes on
    setFont(f);
    connect(this, &QListWidget::itemSelectionChanged, this, &TPlayerList::SelectionChanged);
    FLastKey.start();
}

void TPlayerList::Fill(const TTeam *team)
{
    // Blocks itemSelectionChanged so that rebuilding the list emits no PlayerChosen.
    const QSignalBlocker block(this);
    clear();
    FPlayers.clear();
    FTyped.clear();
    if (!team)
        return;
    if (FAllowNone)
        addItem(QString::fromUtf8(NoPlayerEntry));
    // Only the first MaxPlayers entries of Players are used, even if PlayersCount says more.
    const std::uint32_t used = std::min<std::uint32_t>(team->PlayersCount, MaxPlayers);
    for (std::uint32_t i = 0; i < used; ++i) {
        FPlayers.push_back(team->Players[i]);
        addItem(QString::fromStdString(PlayerEntryText(team->Players[i])));
    }
}

std::optional<TPlayer> TPlayerList::Chosen() const
{
    const QList<QListWidgetItem *> items = selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    // With FAllowNone, row 0 is the no-player entry and row r holds FPlayers[r - 1]; selecting
    // that entry gives -1, and so nullopt.
    const int at = row(items.first()) - (FAllowNone ? 1 : 0);
    if (at < 0 || at >= static_cast<int>(FPlayers.size()))
        return std::nullopt;
    return FPlayers[static_cast<std::size_t>(at)];
}

void TPlayerList::SelectionChanged()
{
    // "Не назначено" chosen: no player at all.
    if (FAllowNone && item(0) && item(0)->isSelected()) {
        // Blocked so that clearing the selection does not re-enter this slot; PlayerChosen still
        // follows, and Chosen() then gives nullopt.
        const QSignalBlocker block(this);
        clearSelection();
    }
    emit PlayerChosen();
}

bool TPlayerList::ChooseNumber(int number)
{
    for (std::size_t i = 0; i < FPlayers.size(); ++i) {
        if (FPlayers[i].Num != number)
            continue;
        // Shifted past the no-player entry. The row is made current and selected, which emits
        // PlayerChosen through SelectionChanged.
        const int at = static_cast<int>(i) + (FAllowNone ? 1 : 0);
        setCurrentRow(at);
        item(at)->setSelected(true);
        scrollToItem(item(at));
        return true;
    }
    return false;
}

void TPlayerList::keyboardSearch(const QString &search)
{
    // Letters still find a player by the start of the entry, as in any list.
    bool digits = !search.isEmpty();
    for (QChar c : search)
        digits &= c.isDigit();
    // Digit-only searches are left to the number search in keyPressEvent, so the built-in search
    // does not also jump to an entry whose text starts with those digits.
    if (!digits)
        QListWidget::keyboardSearch(search);
}

void TPlayerList::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Ctrl and Alt combinations keep their usual list meaning and leave FTyped as it is.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QListWidget::keyPressEvent(event);
        return;
    }
    if (text.size() == 1 && text[0].isDigit()) {
        // Typing 1 then 2 within a second gives 12 and selects number 12. A pause, or a fourth
        // digit, starts over: typing 1, 2, 3, 4 ends at 4.
        if (FLastKey.elapsed() > TypingPauseMs || FTyped.size() >= 3)
            FTyped.clear();
        FLastKey.restart();
        FTyped += text;
        // A number with no player leaves the selection as it was.
        ChooseNumber(FTyped.toInt());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace && !FTyped.isEmpty()) {
        // Backspace on 12 goes back to 1. On a single digit it empties FTyped and keeps the
        // current selection.
        FTyped.chop(1);
        FLastKey.restart();
        if (!FTyped.isEmpty())
            ChooseNumber(FTyped.toInt());
        event->accept();
        return;
    }
    // Any other key ends the number being typed.
    FTyped.clear();
    QListWidget::keyPressEvent(event);
}

// ---- TChoiceGroup -----------------------------------------------------------------------------------

TChoiceGroup::TChoiceGroup(const QString &title, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(title, parent), FGroup(new QButtonGroup(this))
{
    auto *grid = new QGridLayout(this);
    // Buttons fill the columns top to bottom: 7 captions in 2 columns give 4 rows, with indexes
    // 0–3 in the first column and 4–6 in the second.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        b->installEventFilter(this);
        // The id equals the index into FButtons, which Checked, CheckedText and eventFilter rely
        // on.
        FGroup->addButton(b, i);
        FButtons.push_back(b);
        grid->addWidget(b, i % rows, i / rows);
    }
    // A click, an arrow key, a digit or the program: every way of checking a button chooses it.
    connect(FGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // Only the newly checked button reports; the unchecking of the previous one is ignored.
        if (on)
            emit Chosen(id);
    });
}

int TChoiceGroup::Checked() const
{
    return FGroup->checkedId();
}

QString TChoiceGroup::CheckedText() const
{
    const int at = Checked();
    return at < 0 ? QString() : FButtons[static_cast<std::size_t>(at)]->text();
}

void TChoiceGroup::SetChecked(int index)
{
    // An out-of-range index, such as -1, clears every button.
    if (index < 0 || index >= Count()) {
        Clear();
        return;
    }
    // Emits Chosen only when the button was not already checked, because setChecked on a checked
    // button toggles nothing.
    FButtons[static_cast<std::size_t>(index)]->setChecked(true);
}

void TChoiceGroup::Clear()
{
    // An exclusive group will not uncheck its checked button, so exclusivity is dropped while
    // clearing and restored afterwards. Unchecking emits no Chosen.
    FGroup->setExclusive(false);
    for (QRadioButton *b : FButtons)
        b->setChecked(false);
    FGroup->setExclusive(true);
}

QRadioButton *TChoiceGroup::Button(int index) const
{
    return FButtons.at(static_cast<std::size_t>(index));
}

int TChoiceGroup::Count() const
{
    return static_cast<int>(FButtons.size());
}

void TChoiceGroup::FocusChoice()
{
    const int at = Checked();
    // A checked but disabled button is passed over for the first enabled, visible one; if there is
    // none, the focus stays where it is.
    if (at >= 0 && FButtons[static_cast<std::size_t>(at)]->isEnabled()) {
        FButtons[static_cast<std::size_t>(at)]->setFocus(Qt::TabFocusReason);
        return;
    }
    for (QRadioButton *b : FButtons)
        if (b->isEnabled() && b->isVisible()) {
            b->setFocus(Qt::TabFocusReason);
            return;
        }
}

bool TChoiceGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Only a single digit or letter without Ctrl or Alt is handled here; other keys, arrows
    // included, get the button's normal handling.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || text.size() != 1 ||
        !(text[0].isDigit() || text[0].isLetter()))
        return QGroupBox::eventFilter(watched, event);
    // The next button after the current one whose caption starts with the digit (two wordings share 8)
    // or, in any letter case, with the letter: "Н" is the one period start the game allows now.
    const int from = Checked();
    for (int step = 1; step <= Count(); ++step) {
        // The search starts after the checked button and wraps. With 5 buttons and button 3
        // checked it tries 4, 0, 1, 2, 3; with none checked (-1) it tries 0 to 4.
        const int i = (std::max(from, -1) + step + Count()) % Count();
        QRadioButton *b = FButtons[static_cast<std::size_t>(i)];
        if (b->isEnabled() && b->isVisible() && b->text().trimmed().startsWith(text, Qt::CaseInsensitive)) {
            b->setFocus(Qt::TabFocusReason);
            // Checking emits Chosen through idToggled, and returning true consumes the key.
            b->setChecked(true);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
