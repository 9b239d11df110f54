/*
 * Builds the scoreboard's labels (team line, two penalty benches, state box and statistics) and
 * serves as the name-to-label lookup: each label made by CreateVisualLabel is registered under its
 * object name, and SetText writes only to registered names, ignoring unknown ones and unchanged
 * text. The team line and the statistics are placed by hand and re-placed when their container is
 * resized, through eventFilter; the benches and the state box use layouts. Writing a bench row's
 * number restyles that whole row. AssignClickEventForTime needs fgamestate, so
 * VisualCreateAndSetStateLabels must run before it.
 */
#include "game/GameUI.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Fixed widths of the team line's middle (score, ":", score), in units of the score's digit width.
constexpr double CountDigits = 2.2, SepDigits = 0.9;
// These are the horizontal margin of the statistics, the y of the first caption, and the gap
// between blocks. Both VisualCreateStat and eventFilter use them, so positions at creation and
// after a resize agree.
constexpr int StatMargin = 10, StatFirstTop = 20, StatGap = 16;

const char *const BenchFrame = "QLabel { border: 1px solid #7a8699; background: #ffffff; color: #101820; }";
const char *const BenchFrameActive = "QLabel { border: 1px solid #b03030; background: #ffe3e3; color: #801010; }";
const char *const BenchHeader = "QLabel { background: #24364f; color: #ffffff; padding: 2px 6px; }";
const char *const TeamLine = "QLabel { background: #16233a; color: #ffffff; }";
const char *const TeamScore = "QLabel { background: #16233a; color: #ffd84a; }";
const char *const StateText = "QLabel { background: #16233a; color: #cfe0ff; }";
const char *const StateClock = "QLabel { background: #16233a; color: #ffd84a; }";
const char *const StatCaption = "QLabel { background: #d9e4f5; color: #16233a; }";

QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

// Indexed("fgamestat_deg", 1) gives "fgamestat_deg[1]", the form of the indexed names the tick
// writes.
std::string Indexed(const std::string &name, int i)
{
    return name + "[" + std::to_string(i) + "]";
}

} // namespace

// The form becomes this object's QObject parent, so the form owns it.
TGameUI::TGameUI(QWidget *Form) : QObject(Form), fform(Form) {}

QLabel *TGameUI::CreateVisualLabel(QWidget *Container, const char *name, double pointSize, bool bold)
{
    auto *label = new QLabel(Container);
    label->setObjectName(QString::fromLatin1(name));
    QFont f = label->font();
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    label->setFont(f);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    label->setVisible(true);
    Register(name, label);
    return label;
}

void TGameUI::Register(const std::string &name, QLabel *label)
{
    // Registering a name again replaces the earlier label.
    FElements[name] = label;
}

QLabel *TGameUI::Element(const std::string &name) const
{
    const auto it = FElements.find(name);
    return it == FElements.end() ? nullptr : it->second;
}

void TGameUI::SetText(const std::string &element, const std::string &text)
{
    QLabel *label = Element(element);
    if (!label)
        return;
    const QString value = Q(text);
    // Equal text returns early, so an unchanged bench number neither repaints nor restyles its
    // row.
    if (label->text() == value)
        return;
    label->setText(value);
    // Only number cells such as "fleft_l_pn_b_num[3]" trigger the restyle. Writing a time cell
    // never does, so a row's highlight follows its number alone.
    if (element.rfind("fleft_l_pn_", 0) == 0 && element.find("_num[") != std::string::npos)
        MarkRow(label);
}

// A bench row with a penalised player stands out, so the secretary sees at a glance who is off.
void TGameUI::MarkRow(QLabel *num)
{
    // The label is matched by pointer against both teams' number rows to find its team and row
    // index.
    for (auto *rows : {&fleft_l_pn_a_num, &fleft_l_pn_b_num}) {
        for (std::size_t i = 0; i < rows->size(); ++i) {
            if ((*rows)[i] != num)
                continue;
            // Text that is only whitespace counts as empty. The "  " placed in CreateBench
            // therefore leaves a row inactive.
            const bool active = !num->text().trimmed().isEmpty();
            auto &gutter = rows == &fleft_l_pn_a_num ? fleft_l_pn_a_gutter : fleft_l_pn_b_gutter;
            auto &time = rows == &fleft_l_pn_a_num ? fleft_l_pn_a_time : fleft_l_pn_b_time;
            for (QLabel *l : {gutter[i], num, time[i]})
                l->setStyleSheet(QString::fromLatin1(active ? BenchFrameActive : BenchFrame));
        }
    }
}

void TGameUI::VisualCreateAndSetTopLabels(QWidget *Container)
{
    ftop_parent = Container;
    ftop_l_cmd_a_name = CreateVisualLabel(Container, "ftop_l_cmd_a_name", 20, true);
    ftop_l_cmd_a_count = CreateVisualLabel(Container, "ftop_l_cmd_a_count", 30, true);
    ftop_l_cmd_sep = CreateVisualLabel(Container, "ftop_l_cmd_sep", 30, true);
    ftop_l_cmd_b_count = CreateVisualLabel(Container, "ftop_l_cmd_b_count", 30, true);
    ftop_l_cmd_b_name = CreateVisualLabel(Container, "ftop_l_cmd_b_name", 20, true);
    ftop_l_cmd_sep->setText(QStringLiteral(":"));
    ftop_l_cmd_a_name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ftop_l_cmd_b_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QLabel *l : {ftop_l_cmd_a_count, ftop_l_cmd_sep, ftop_l_cmd_b_count})
        l->setAlignment(Qt::AlignCenter);
    for (QLabel *l : {ftop_l_cmd_a_name, ftop_l_cmd_b_name})
        l->setStyleSheet(QString::fromLatin1(TeamLine));
    for (QLabel *l : {ftop_l_cmd_a_count, ftop_l_cmd_sep, ftop_l_cmd_b_count})
        l->setStyleSheet(QString::fromLatin1(TeamScore));
    // These margins keep each name clear of its score.
    ftop_l_cmd_a_name->setContentsMargins(0, 0, 12, 0);
    ftop_l_cmd_b_name->setContentsMargins(12, 0, 0, 0);
    Container->setMinimumHeight(ftop_l_cmd_a_count->sizeHint().height() + 24);
    // Through this filter, a resize of the container re-runs Update.
    Container->installEventFilter(this);
    Update();
}

void TGameUI::Update()
{
    // Before the top labels exist, there is nothing to place.
    if (!ftop_parent)
        return;
    const QRect r = ftop_parent->contentsRect();
    const int digit = ftop_l_cmd_a_count->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int count = static_cast<int>(digit * CountDigits) + 8;
    const int sep = static_cast<int>(digit * SepDigits);
    // For example, with a digit 20 px wide, count = 44 + 8 = 52 and sep = 18. In a width of 600,
    // each name gets (600 − 104 − 18) / 2 = 239, and the five widths sum to 600. In a container
    // too narrow for the middle, the names get 0.
    const int name = std::max(0, (r.width() - 2 * count - sep) / 2);
    int x = r.left();
    const auto place = [&](QLabel *l, int w) {
        l->setGeometry(x, r.top(), w, r.height());
        x += w;
    };
    place(ftop_l_cmd_a_name, name);
    place(ftop_l_cmd_a_count, count);
    place(ftop_l_cmd_sep, sep);
    place(ftop_l_cmd_b_count, count);
    place(ftop_l_cmd_b_name, name);
}

void TGameUI::CreateBench(QWidget *Container, QVBoxLayout *layout, char side)
{
    const std::string prefix = std::string("fleft_l_pn_") + side + "_";
    // Each of these is a reference to the side's own member, so assigning through it fills
    // fleft_l_pn_a_* or fleft_l_pn_b_*.
    QLabel *&header = side == 'a' ? fleft_l_pn_a_cmd : fleft_l_pn_b_cmd;
    TLabelArrays &gutter = side == 'a' ? fleft_l_pn_a_gutter : fleft_l_pn_b_gutter;
    TLabelArrays &num = side == 'a' ? fleft_l_pn_a_num : fleft_l_pn_b_num;
    TLabelArrays &time = side == 'a' ? fleft_l_pn_a_time : fleft_l_pn_b_time;
    QLabel *&extra = side == 'a' ? fleft_l_pn_a_extra : fleft_l_pn_b_extra;

    header = CreateVisualLabel(Container, (prefix + "cmd").c_str(), 12, true);
    header->setStyleSheet(QString::fromLatin1(BenchHeader));
    layout->addWidget(header);

    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < ScoreboardPenaltyRows; ++i) {
        gutter[i] = CreateVisualLabel(Container, Indexed(prefix + "gutter", i).c_str(), 12);
        num[i] = CreateVisualLabel(Container, Indexed(prefix + "num", i).c_str(), 16, true);
        time[i] = CreateVisualLabel(Container, Indexed(prefix + "time", i).c_str(), 16, true);
        // The gutter shows the row's 1-based place, from "1." to "6.".
        gutter[i]->setText(QStringLiteral("%1.").arg(i + 1));
        num[i]->setText(QStringLiteral("  "));
        gutter[i]->setAlignment(Qt::AlignCenter);
        num[i]->setAlignment(Qt::AlignCenter);
        time[i]->setAlignment(Qt::AlignCenter);
        gutter[i]->setFixedWidth(gutter[i]->fontMetrics().horizontalAdvance(QStringLiteral("00.")) + 10);
        // The widths come from sample texts, so a gutter fits two digits and a time fits
        // three-digit minutes. Column 1, the number, takes the spare width.
        time[i]->setFixedWidth(time[i]->fontMetrics().horizontalAdvance(QStringLiteral("000:00")) + 8);
        for (QLabel *l : {gutter[i], num[i], time[i]}) {
            l->setStyleSheet(QString::fromLatin1(BenchFrame));
            // All three cells take their height from the number's font, so each row's cells line
            // up.
            l->setMinimumHeight(num[i]->fontMetrics().height() + 4);
            grid->addWidget(l, i, l == gutter[i] ? 0 : l == num[i] ? 1 : 2);
        }
    }
    layout->addLayout(grid);

    // This label is made directly, not through CreateVisualLabel, so it is never registered and
    // SetText cannot reach it. Only SetExtraPenalties writes it, and it stays hidden until then.
    extra = new QLabel(Container);
    extra->setObjectName(Q(prefix + "extra"));
    QFont f = extra->font();
    f.setPointSizeF(12);
    f.setBold(true);
    extra->setFont(f);
    extra->setStyleSheet(QString::fromLatin1(BenchFrameActive));
    extra->setWordWrap(true);
    extra->setVisible(false);
    layout->addWidget(extra);
}

void TGameUI::VisualCreateAndSetPnLabels(QWidget *Container)
{
    auto *layout = new QVBoxLayout(Container);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    CreateBench(Container, layout, 'a');
    layout->addSpacing(8);
    CreateBench(Container, layout, 'b');
    layout->addStretch(1);
}

void TGameUI::SetExtraPenalties(TSide side, const std::vector<std::string> &items)
{
    QLabel *extra = side == sideA ? fleft_l_pn_a_extra : fleft_l_pn_b_extra;
    if (!extra)
        return;
    QStringList parts;
    for (const std::string &item : items)
        parts << Q(item);
    // Items are joined by three spaces. An empty list gives empty text and hides the label.
    const QString text = parts.join(QStringLiteral("   "));
    if (extra->text() != text)
        extra->setText(text);
    extra->setVisible(!items.empty());
}

void TGameUI::VisualCreateAndSetStateLabels(QWidget *Container)
{
    auto *grid = new QGridLayout(Container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    fgamehelper = CreateVisualLabel(Container, "fgamehelper", 14, true);
    fgamestate = CreateVisualLabel(Container, "fgamestate", 32, true);
    fgamehelpertime = CreateVisualLabel(Container, "fgamehelpertime", 14, true);
    fgametime = CreateVisualLabel(Container, "fgametime", 32, true);
    fgamehelper->setText(QStringLiteral("Игровое время"));
    fgamestate->setText(QStringLiteral("---"));
    fgamehelpertime->setText(QStringLiteral("Тайм"));
    fgametime->setText(QStringLiteral("---"));
    for (QLabel *l : {fgamehelper, fgamestate, fgamehelpertime, fgametime})
        l->setAlignment(Qt::AlignCenter);
    for (QLabel *l : {fgamehelper, fgamehelpertime})
        l->setStyleSheet(QString::fromLatin1(StateText));
    for (QLabel *l : {fgamestate, fgametime})
        l->setStyleSheet(QString::fromLatin1(StateClock));
    grid->addWidget(fgamehelper, 0, 0);
    grid->addWidget(fgamestate, 1, 0);
    grid->addWidget(fgamehelpertime, 0, 1);
    grid->addWidget(fgametime, 1, 1);
    // The clock column takes 7 parts of the width and the period column 3.
    grid->setColumnStretch(0, 7);
    grid->setColumnStretch(1, 3);
}

int TGameUI::VisualCreateStat(QWidget *Container, int Top, const QString &capt, TStatLabel &StatLabel,
                              const std::string &name)
{
    // Index 0 is the caption, 1 is team A's value and 2 is team B's.
    StatLabel[0] = CreateVisualLabel(Container, Indexed(name, 0).c_str(), 10, true);
    StatLabel[1] = CreateVisualLabel(Container, Indexed(name, 1).c_str(), 18, true);
    StatLabel[2] = CreateVisualLabel(Container, Indexed(name, 2).c_str(), 18, true);
    StatLabel[0]->setText(capt);
    StatLabel[0]->setStyleSheet(QString::fromLatin1(StatCaption));
    for (QLabel *l : StatLabel)
        l->setAlignment(Qt::AlignCenter);
    // The container and the address of the member array are kept, so that eventFilter can re-place
    // the labels on resize.
    FStats.emplace_back(Container, &StatLabel);
    const int captionHeight = StatLabel[0]->sizeHint().height() + 4;
    const int valueHeight = StatLabel[1]->fontMetrics().height() + 2;
    // For example, a contents width of 300 leaves 280, split into two 140-pixel value halves.
    const int width = std::max(0, Container->contentsRect().width() - 2 * StatMargin);
    StatLabel[0]->setGeometry(StatMargin, Top, width, captionHeight);
    StatLabel[1]->setGeometry(StatMargin, Top + captionHeight, width / 2, valueHeight);
    StatLabel[2]->setGeometry(StatMargin + width / 2, Top + captionHeight, width / 2, valueHeight);
    // Returns the y where the next block starts, so the calls in VisualCreateAndSetStats chain.
    return Top + captionHeight + valueHeight + StatGap;
}

void TGameUI::VisualCreateAndSetStats(QWidget *Container)
{
    int top = StatFirstTop;
    top = VisualCreateStat(Container, top, QStringLiteral("Штрафное время"), fgamestat_pen_time, "fgamestat_pen_time");
    top = VisualCreateStat(Container, top, QStringLiteral("Угловые"), fgamestat_deg, "fgamestat_deg");
    top = VisualCreateStat(Container, top, QStringLiteral("Свободные"), fgamestat_free, "fgamestat_free");
    top = VisualCreateStat(Container, top, QStringLiteral("12 метровые"), fgamestat_12m, "fgamestat_12m");
    top = VisualCreateStat(Container, top, QStringLiteral("Вне игры"), fgamestat_outgame, "fgamestat_outgame");
    top = VisualCreateStat(Container, top, QStringLiteral("Тайм-ауты"), fgamestat_timeouts, "fgamestat_timeouts");
    // The minimum height reaches the bottom of the last block plus one gap.
    Container->setMinimumHeight(top);
    Container->installEventFilter(this);
}

void TGameUI::AssignClickEventForTime(std::function<void()> fn)
{
    FClickTime = std::move(fn);
    // fgamestate must already exist here; it is created in VisualCreateAndSetStateLabels.
    fgamestate->setCursor(Qt::PointingHandCursor);
    fgamestate->installEventFilter(this);
}

bool TGameUI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fgamestate && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && FClickTime)
            FClickTime();
        // Returning false lets the label still receive the release after the callback runs.
        return false;
    }
    if (event->type() == QEvent::Resize) {
        if (watched == ftop_parent)
            Update();
        // The statistics follow their container's width.
        int top = StatFirstTop;
        for (auto &[container, stat] : FStats) {
            if (container != watched)
                continue;
            const int width = std::max(0, container->contentsRect().width() - 2 * StatMargin);
            const int captionHeight = (*stat)[0]->height();
            const int valueHeight = (*stat)[1]->height();
            (*stat)[0]->setGeometry(StatMargin, top, width, captionHeight);
            (*stat)[1]->setGeometry(StatMargin, top + captionHeight, width / 2, valueHeight);
            (*stat)[2]->setGeometry(StatMargin + width / 2, top + captionHeight, width / 2, valueHeight);
            top += captionHeight + valueHeight + StatGap;
        }
    }
    // Every event, including the resizes handled above, goes on to its normal handling.
    return QObject::eventFilter(watched, event);
}
