/*
 * Builds the page for one reference collection: a hidden full list receives every loaded row, and
 * TListFilter copies those matching the search text into the visible list. Load remembers the
 * descriptor, resets search and sort when the collection changes, builds the columns of both
 * lists, loads the full list and filters it. Adding and editing are only requested through
 * signals. TSearchKeys lets the search box drive the visible list from the keyboard.
 * FullListChanged must follow any change to the full list's rows.
 */
#include "shell/uReferenceListPage.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <functional>

#include "framework/QtListTargets.h"
#include "shell/ListViewEx.h"
#include "shell/PageActions.h"
#include "shell/PageWidgets.h"
#include "shell/ShellIcons.h"

namespace {
// Down moves from the search box into the list, Enter opens the row the search put first,
// Escape clears the box.
class TSearchKeys : public QObject
{
  public:
    // Parented to the search box, so it is destroyed with the box; Open is what Enter runs.
    TSearchKeys(QLineEdit *Box, QTreeWidget *List, std::function<void()> Open)
        : QObject(Box), FBox(Box), FList(List), FOpen(std::move(Open))
    {
    }

  protected:
    // Only key presses are looked at, and returning true consumes the key, so the box does not
    // handle it too.
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_PageDown) {
            FList->setFocus();
            // ApplyFilter makes the first row current without selecting it; selecting it here
            // enables Edit as soon as the user arrives in the list.
            if (!FList->currentItem() && FList->topLevelItemCount() > 0)
                FList->setCurrentItem(FList->topLevelItem(0));
            else if (FList->currentItem())
                FList->currentItem()->setSelected(true);
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FList->currentItem()) {
            // The selection is narrowed to the current row before Open, because EditCurrent acts
            // only when exactly one row is selected.
            FList->clearSelection();
            FList->currentItem()->setSelected(true);
            FList->setFocus();
            FOpen();
            return true;
        }
        // Escape is consumed only when there is text to clear; with an empty box it passes on.
        if (key == Qt::Key_Escape && !FBox->text().isEmpty()) {
            FBox->clear();
            return true;
        }
        return false;
    }

  private:
    QLineEdit *FBox;
    QTreeWidget *FList;
    std::function<void()> FOpen;
};
} // namespace

TReferenceListPage::TReferenceListPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageReferenceList"));
    FAdd = PageButton(this, QStringLiteral("Добавить запись ..."), QStringLiteral("addRecord"),
                      QStringLiteral("Новая запись справочника (Insert)"));
    FEdit = PageButton(this, QStringLiteral("Изменить ..."), QStringLiteral("editRecord"),
                       QStringLiteral("Изменить выбранную запись (Enter)"));
    FDelete = PageButton(this, QStringLiteral("Удалить ..."), QStringLiteral("deleteRecord"));
    FDelete->hide(); // deleting from these pages is not offered

    FSearch = new QLineEdit(this);
    FSearch->setObjectName(QStringLiteral("searchBox"));
    FSearch->setPlaceholderText(QString::fromUtf8(SearchHint));
    FSearch->setAccessibleName(QStringLiteral("Поиск"));
    FSearch->setToolTip(QStringLiteral("Поиск по всем столбцам (Ctrl+F)"));
    FSearch->setClearButtonEnabled(true);
    FSearch->setMinimumWidth(280);
    QAction *magnifier = FSearch->addAction(ShellIcon(siSearch), QLineEdit::LeadingPosition);
    magnifier->setObjectName(QStringLiteral("searchMagnifier"));
    magnifier->setToolTip(QStringLiteral("Поиск (Ctrl+F)"));
    connect(magnifier, &QAction::triggered, FSearch, [this] { FSearch->setFocus(); });

    FList = new TListViewEx(this);
    FList->setObjectName(QStringLiteral("referenceList"));
    // Holds every loaded row; the filter reads it, and it is never shown.
    FFull = new QTreeWidget(this);
    FFull->setObjectName(QStringLiteral("referenceFullList"));
    FFull->hide();
    // The lambda reaches the page's own EditCurrent, so Enter in the box follows the same
    // single-selection rule as the Edit button.
    FSearch->installEventFilter(new TSearchKeys(FSearch, FList, [this] { EditCurrent(); }));

    auto *bar = new QHBoxLayout;
    bar->addWidget(FAdd);
    bar->addWidget(FEdit);
    bar->addWidget(FDelete);
    bar->addStretch(1);
    bar->addWidget(FSearch);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(FList, 1);

    connect(FSearch, &QLineEdit::textChanged, this, &TReferenceListPage::ApplyFilter);
    connect(FList, &QTreeWidget::itemSelectionChanged, this, &TReferenceListPage::UpdateActions);
    connect(FList, &QTreeWidget::itemActivated, this, &TReferenceListPage::EditCurrent); // double click, Enter
    connect(FAdd, &QPushButton::clicked, this, &TReferenceListPage::AddRequested);
    connect(FEdit, &QPushButton::clicked, this, &TReferenceListPage::EditCurrent);
    // Anywhere in the main window while the page shows, the navigation tree included.
    auto *add = new QShortcut(QKeySequence(Qt::Key_Insert), this, nullptr, nullptr, Qt::WindowShortcut);
    // Insert clicks the button, so it does nothing while Add is disabled.
    connect(add, &QShortcut::activated, FAdd, &QPushButton::click);
    // Ctrl+F and F3 reach the box only while focus is inside this page, unlike Insert; selecting
    // all lets new typing replace the old search.
    for (const QKeySequence &keys : {QKeySequence(QKeySequence::Find), QKeySequence(Qt::Key_F3)}) {
        auto *find = new QShortcut(keys, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(find, &QShortcut::activated, FSearch, [this] {
            FSearch->setFocus();
            FSearch->selectAll();
        });
    }
    setTabOrder(FSearch, FList);
    setTabOrder(FList, FAdd);
    setTabOrder(FAdd, FEdit);
    UpdateActions();
}

void TReferenceListPage::Load(const TEntryRecordClass &Descriptor)
{
    FDescriptor = &Descriptor;
    // When the collection changes, the search is cleared with signals blocked, so ApplyFilter does
    // not run against the old rows, and sorting is reset. Reloading the same collection keeps both
    // the search text and the sort.
    if (Descriptor.CollectionName() != FCollection) {
        const QSignalBlocker quiet(FSearch);
        FSearch->clear();
        FCollection = Descriptor.CollectionName();
        FList->SetSortColumn(0);
        FList->SetSortOrder(soNone);
    }
    TQtListView visible(FList);
    TQtListView full(FFull);
    // Both lists need the same columns, because the filter copies rows from one into the other.
    Descriptor.FillListColumns(visible);
    Descriptor.FillListColumns(full);
    FitColumnsToHeaders(FList);
    // The filter is invalidated before the full list is refilled.
    FFilter.Invalidate();
    UpdateActions();
    // On a failed load the method returns before filtering, so the visible list keeps its earlier
    // rows.
    if (!LoadList(full, Descriptor.CollectionName(), 1, Descriptor.GetFieldList(), {}, {}, MapBy(&Descriptor)))
        return;
    ApplyFilter();
}

void TReferenceListPage::ApplyFilter()
{
    FFilter.Apply(FFull, FList, FSearch->text());
    // The order the user chose by a header click survives a new search text.
    FList->Sort();
    if (FList->topLevelItemCount() > 0)
        FList->setCurrentItem(FList->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    UpdateActions();
}

void TReferenceListPage::UpdateActions()
{
    const int selected = SelectedCount(FList);
    FAdd->setEnabled(ActionEnabled(paAddRecord, selected));
    FEdit->setEnabled(ActionEnabled(paEditRecord, selected));
    FDelete->setEnabled(ActionEnabled(paDeleteRecord, selected));
}

void TReferenceListPage::EditCurrent()
{
    const QList<QTreeWidgetItem *> rows = FList->selectedItems();
    // No row or several selected rows emit nothing.
    if (rows.size() == 1)
        emit EditRequested(rows.front());
}
