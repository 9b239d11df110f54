/*
 * Builds the page that lists recently completed protocols in groups, with a print button, a resume
 * button and a notice line. Load fetches the rows flat, takes them back out of the list, and
 * passes their IDs and two column texts, with the saved game read from SavedGameFileName, to
 * LayOutRecentGames. It then hangs each row under the group the layout chose and marks the saved
 * rows. The buttons and row activation do no work here: they emit signals with the protocol ID,
 * and for an open also the group header's text.
 */
#include "shell/uRecentGamesPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "framework/QtListTargets.h"
#include "shell/ListViewEx.h"
#include "shell/PageActions.h"
#include "shell/PageWidgets.h"
#include "shell/RecentGames.h"

namespace {
// Positions in a row of the "protocols" descriptor: caption "num", then the further texts.
constexpr int ColumnTournament = 1;
constexpr int ColumnName = 2;
// The column that receives SavedGameMark on saved rows; the tournament and name columns only feed
// the layout.
constexpr int ColumnCompleted = 5;

// Converts by the string's length rather than up to a terminating zero, so the whole std::string
// is taken.
QString Text(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

TRecentGamesPage::TRecentGamesPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageMain"));
    auto *caption = new QLabel(QStringLiteral("Последние игры/протоколы "), this);
    caption->setObjectName(QStringLiteral("recentGamesCaption"));
    // The caption's text takes the palette's highlight colour, so it follows the current style.
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    caption->setPalette(palette);
    QFont captionFont = caption->font();
    captionFont.setBold(true);
    caption->setFont(captionFont);

    FPrint = PageButton(this, QStringLiteral("Печатать протокол"), QStringLiteral("printProtocol"),
                        QStringLiteral("Печать протокола выбранной игры (Ctrl+P)"));
    // Each Load sets this caption again, together with the enabled state, tooltip and accessible
    // name, from the layout's resume fields.
    FResume = PageButton(this, QString::fromUtf8(ResumeCaption), QStringLiteral("resumeGame"));
    FNotice = new QLabel(this);
    FNotice->setObjectName(QStringLiteral("savedGameNotice"));
    FNotice->setWordWrap(true);
    FNotice->setTextFormat(Qt::PlainText);
    QPalette noticePalette = FNotice->palette();
    noticePalette.setColor(QPalette::WindowText, QColor(0xb0, 0x10, 0x10));
    FNotice->setPalette(noticePalette);
    // Stays hidden until a Load brings a non-empty notice.
    FNotice->hide();

    FList = new TListViewEx(this);
    FList->setObjectName(QStringLiteral("recentGames"));
    FList->setAccessibleName(QStringLiteral("Последние игры/протоколы"));
    FList->SetGrouped(true);
    FList->setRootIsDecorated(true);

    auto *bar = new QHBoxLayout;
    bar->addWidget(caption);
    bar->addStretch(1);
    bar->addWidget(FPrint);
    bar->addWidget(FResume);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(FNotice);
    layout->addWidget(FList, 1);

    connect(FList, &QTreeWidget::itemSelectionChanged, this, &TRecentGamesPage::UpdateActions);
    // A double click or Enter.
    connect(FList, &QTreeWidget::itemActivated, this, &TRecentGamesPage::OpenCurrent);
    // Fires only while focus is inside this page, and it goes through click(), which does nothing
    // while Print is disabled.
    auto *print = new QShortcut(QKeySequence::Print, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(print, &QShortcut::activated, FPrint, &QPushButton::click);
    connect(FPrint, &QPushButton::clicked, this, [this] {
        const QList<QTreeWidgetItem *> rows = FList->selectedItems();
        // Prints only when exactly one row is selected and that row carries an entry key;
        // otherwise nothing is emitted.
        if (rows.size() == 1)
            if (const TEntryKey *key = EntryKeyOf(rows.front()))
                emit PrintRequested(Text(key->ID()));
    });
    connect(FResume, &QPushButton::clicked, this, &TRecentGamesPage::ResumeRequested);
    setTabOrder(FList, FPrint);
    setTabOrder(FPrint, FResume);
    UpdateActions();
}

void TRecentGamesPage::DefineColumns(const TEntryRecordClass &Protocols)
{
    TQtListView target(FList);
    Protocols.FillListColumns(target);
    FitColumnsToHeaders(FList);
}

void TRecentGamesPage::Load(const TEntryRecordClass &Protocols)
{
    TQtListView target(FList);
    // Clearing first, and refreshing the buttons, means a failed load leaves an empty list with
    // Print disabled, while resume and notice keep the previous Load's state.
    target.ClearRows();
    UpdateActions();
    if (!LoadList(target, Protocols.CollectionName(), -20, Protocols.GetFieldList(), "completed=1",
                  "play_date=desc,play_time=desc", MapBy(&Protocols)))
        return;
    // Loaded flat in the order received; now into their groups.
    FList->setUpdatesEnabled(false);
    // takeChildren detaches every top-level row without deleting it; the index of each row here is
    // the index the layout's GroupOfRow and SavedRows refer to.
    const QList<QTreeWidgetItem *> rows = FList->invisibleRootItem()->takeChildren();
    std::vector<TRecentGameRow> games;
    for (const QTreeWidgetItem *row : rows) {
        const TEntryKey *key = EntryKeyOf(row);
        // A row without a key still gets an entry, with an empty ID, so the indices stay aligned.
        games.push_back({key ? key->ID() : std::string(), row->text(ColumnTournament).toStdString(),
                         row->text(ColumnName).toStdString()});
    }
    const TRecentGamesView view = LayOutRecentGames(games, ReadSavedGame(SavedGameFileName));
    std::vector<QTreeWidgetItem *> groups;
    for (const std::string &header : view.Groups)
        groups.push_back(FList->AddGroup(Text(header)));
    // Each row goes under the group whose index the layout gave it, so every GroupOfRow value must
    // be below the number of headers.
    for (qsizetype i = 0; i < rows.size(); ++i)
        groups[view.GroupOfRow[i]]->addChild(rows[i]);
    for (int row : view.SavedRows) {
        // Saved rows get the mark in the completed column and are drawn as marked.
        rows[row]->setText(ColumnCompleted, QString::fromUtf8(SavedGameMark));
        TListViewEx::SetRowMarked(rows[row], true);
    }
    FList->expandAll();
    FList->Sort();
    FList->setUpdatesEnabled(true);

    FResume->setText(Text(view.ResumeCaption));
    FResume->setAccessibleName(FResume->text());
    FResume->setEnabled(view.ResumeEnabled);
    FResume->setToolTip(Text(view.ResumeHint));
    FNotice->setText(Text(view.Notice));
    FNotice->setVisible(!view.Notice.empty());
    // The first row received becomes current without being selected, so keyboard navigation starts
    // there while Print stays disabled.
    if (!FList->currentItem() && !rows.isEmpty())
        FList->setCurrentItem(rows.front(), 0, QItemSelectionModel::NoUpdate);
    UpdateActions();
}

void TRecentGamesPage::UpdateActions()
{
    FPrint->setEnabled(ActionEnabled(paPrintProtocol, SelectedCount(FList)));
}

void TRecentGamesPage::OpenCurrent()
{
    QTreeWidgetItem *row = FList->currentItem();
    // After Load the top-level rows are group headers, so a row without a parent is a header and
    // opens nothing; the row must also be selected.
    if (!row || !row->parent() || !row->isSelected())
        return;
    if (const TEntryKey *key = EntryKeyOf(row))
        emit OpenRequested(Text(key->ID()), row->parent()->text(0));
}
