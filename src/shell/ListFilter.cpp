/*
 * Fills a visible list with the full list's rows that pass a search, and finds a visible row's
 * twin in the full list. Apply joins and upper-cases each full row once into a TSearchIndex, and
 * reuses that index until Invalidate is called or the row count changes; passing rows are copied
 * in full-list order. FindTwin builds a TRowIdentity for every full row on each call and lets
 * FindTwinRow choose.
 */
#include "shell/ListFilter.h"

#include <QLocale>
#include <algorithm>
#include <numeric>
#include <QTreeWidget>

#include "framework/QtListTargets.h"

QString LocaleUpper(const QString &Text)
{
    return QLocale().toUpper(Text);
}

std::vector<std::string> UpperRowTexts(const QTreeWidgetItem *Item)
{
    std::vector<std::string> texts;
    const int columns = Item->columnCount();
    texts.reserve(columns);
    for (int c = 0; c < columns; ++c)
        texts.push_back(LocaleUpper(Item->text(c)).toStdString());
    return texts;
}

void CopyListItem(const QTreeWidgetItem *From, QTreeWidgetItem *To)
{
    // Runs over the wider of the two rows; where From lacks a column, Qt returns an empty text, an
    // invalid value and a null icon, so To's extra columns are cleared.
    const int columns = std::max(From->columnCount(), To->columnCount());
    for (int c = 0; c < columns; ++c) {
        To->setText(c, From->text(c));
        To->setData(c, Qt::TextAlignmentRole, From->data(c, Qt::TextAlignmentRole));
        To->setData(c, Qt::ForegroundRole, From->data(c, Qt::ForegroundRole));
        To->setIcon(c, From->icon(c));
    }
}

namespace {
// The row's texts joined as the search index keeps them, upper-cased in one go.
std::string UpperRowJoined(const QTreeWidgetItem *Item, const QLocale &Locale)
{
    QString joined;
    joined.reserve(160);
    const int columns = Item->columnCount();
    for (int c = 0; c < columns; ++c) {
        joined += Item->text(c);
        // Every text, the last one included, is followed by the separator, which is the layout
        // TSearchIndex::Add builds.
        joined += QLatin1Char(TSearchIndex::Separator);
    }
    return Locale.toUpper(joined).toStdString();
}

TRowIdentity IdentityOf(const QTreeWidgetItem *Item)
{
    TRowIdentity identity;
    if (const TEntryKey *key = EntryKeyOf(Item))
        identity.ID = key->ID();
    for (int c = 0; c < Item->columnCount(); ++c)
        identity.Texts.push_back(Item->text(c).toStdString());
    return identity;
}
} // namespace

QTreeWidgetItem *FindTwin(const QTreeWidget *Full, const QTreeWidgetItem *Row)
{
    if (!Full || !Row)
        return nullptr;
    std::vector<TRowIdentity> rows;
    rows.reserve(Full->topLevelItemCount());
    for (int i = 0; i < Full->topLevelItemCount(); ++i)
        rows.push_back(IdentityOf(Full->topLevelItem(i)));
    const int twin = FindTwinRow(rows, IdentityOf(Row));
    return twin < 0 ? nullptr : Full->topLevelItem(twin);
}

void TListFilter::Apply(QTreeWidget *Full, QTreeWidget *Visible, const QString &Search)
{
    const int count = Full->topLevelItemCount();
    std::vector<std::size_t> passing;
    if (Search.isEmpty()) {
        // Every row: the index is built when the first character is typed, not with every load.
        passing.resize(static_cast<std::size_t>(count));
        std::iota(passing.begin(), passing.end(), std::size_t{0});
    } else {
        // An edit that keeps the row count is only seen after Invalidate; without it the old texts
        // are searched.
        if (FStale || FIndex.Size() != static_cast<std::size_t>(count)) {
            FIndex.Clear();
            const QLocale locale;
            for (int i = 0; i < count; ++i)
                FIndex.AddJoined(UpperRowJoined(Full->topLevelItem(i), locale));
            FStale = false;
        }
        passing = FIndex.Matching(LocaleUpper(Search).toStdString());
    }

    // Repaints stay off while the list is emptied and refilled, and the copies go in with one
    // call.
    Visible->setUpdatesEnabled(false);
    Visible->clear();
    QList<QTreeWidgetItem *> copies;
    copies.reserve(static_cast<qsizetype>(passing.size()));
    for (std::size_t row : passing) {
        QTreeWidgetItem *from = Full->topLevelItem(static_cast<int>(row));
        // A keyed row makes its own copy; any other row gets a new TKeyedTreeItem filled by
        // CopyListItem.
        if (auto *keyed = dynamic_cast<TKeyedTreeItem *>(from)) {
            copies.append(keyed->CopyReferring());
        } else {
            auto *copy = new TKeyedTreeItem();
            CopyListItem(from, copy);
            copies.append(copy);
        }
    }
    Visible->addTopLevelItems(copies);
    Visible->setUpdatesEnabled(true);
}
