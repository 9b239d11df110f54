/*
 * Builds the parts the main window's pages share. PageButton makes the buttons, and MapBy turns
 * one descriptor into the format method of a load. LoadList runs a list load and reports whether
 * it is still the newest load into its target. The two QTreeWidget helpers widen columns to fit
 * their captions and count the selected rows.
 */
#include "shell/PageWidgets.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include "backend/kestalAPI.h"
#include "shell/MainForm.h"

QPushButton *PageButton(QWidget *Parent, const QString &Caption, const QString &Name, const QString &Hint)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(Name);
    button->setAccessibleName(Caption);
    // Enter on the focused button presses it, as Space does (the main window has no default button).
    button->setAutoDefault(true);
    if (!Hint.isEmpty())
        button->setToolTip(Hint);
    return button;
}

TMapMethod MapBy(const TEntryRecordClass *Descriptor)
{
    // The descriptor pointer is captured by value, so it must stay valid for as long as any load
    // formats with this method.
    return [Descriptor](int Index, const TJSON &Input, std::string &Result) {
        Descriptor->FormatValue(Index, Input, Result);
    };
}

bool LoadList(TRowTarget &Target, const std::string &CollectionName, int Limit, const std::string &Columns,
              const std::string &Filters, const std::string &OrderBy, const TMapMethod &MapMethod)
{
    // LatestLoad is read before the request. After it, the count must be exactly one higher, e.g.
    // 7 before and 8 after. If a second load began meanwhile, the count reaches 9 and the answer
    // is false.
    const unsigned before = Target.LatestLoad();
    RequestList(MainForm().MainHTTP(), Target, CollectionName, Limit, Columns, Filters, OrderBy, MapMethod);
    return !Target.IsGone() && Target.LatestLoad() == before + 1;
}

void FitColumnsToHeaders(QTreeWidget *List)
{
    const QHeaderView *header = List->header();
    const QFontMetrics metrics(header->font());
    const int room = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) + 18; // the arrow's place
    for (int c = 0; c < List->columnCount(); ++c) {
        // Hidden columns are skipped, and so are stretched ones, because the header sets a
        // stretched column's width itself.
        if (List->isColumnHidden(c) || header->sectionResizeMode(c) == QHeaderView::Stretch)
            continue;
        const int wanted = metrics.horizontalAdvance(List->headerItem()->text(c)) + room;
        // Only ever widens, so a column already wider than its caption keeps its width.
        if (List->columnWidth(c) < wanted)
            List->setColumnWidth(c, wanted);
    }
}

int SelectedCount(const QTreeWidget *List)
{
    return static_cast<int>(List->selectedItems().size());
}
