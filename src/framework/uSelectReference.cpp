/*
 * Builds the modal record picker and the read-only reference field that opens it. The picker loads
 * every row into a hidden full list. ApplySearch then fills the visible list with copies of the
 * matching rows, and these copies refer to the full list's keys. FChosen holds those key pointers,
 * so a choice survives rebuilds and rows hidden by the search. SelectionChanged mirrors the
 * visible selection into FChosen, and Selected reads it back against the full list. The reference
 * field runs the picker and writes the first chosen row into its link.
 */
#include "framework/uSelectReference.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/EntryForm.h"
#include "framework/QtListTargets.h"
#include "shell/FontChoice.h"
#include "shell/MainForm.h"

namespace {

const char *const FieldObjectName = "LinkReferenceField";

// Three dark dots along the lower part of a transparent 16-pixel square, used for the field's
// trailing button.
QIcon EllipsisIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    for (int dot = 0; dot < 3; ++dot)
        painter.drawEllipse(QRectF(2.0 + dot * 4.5, 10.0, 2.6, 2.6));
    return QIcon(pixmap);
}

// A ring at the upper left with a round-capped handle running toward the lower right corner, shown
// at the start of the search field.
QIcon MagnifierIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.8));
    painter.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10, 10), QPointF(14, 14));
    return QIcon(pixmap);
}

// toStdString yields UTF-8 bytes.
std::string S(const QString &Text)
{
    return Text.toStdString();
}

} // namespace

// ---- TfSelectReference ----

TfSelectReference::TfSelectReference(QWidget *Owner, const std::string &CollectionName, bool Multi, bool Editable,
                                     const std::string &Filters, const TFilterDataMethod &FilterDataMethod)
    : QDialog(Owner), FCollectionName(CollectionName), FMulti(Multi)
{
    setObjectName(QStringLiteral("fSelectReference"));
    setWindowTitle(QString::fromUtf8(SelectReferenceCaption));
    ApplyFontChoice(this);
    resize(460, 560);

    FSearch = new QLineEdit(this);
    FSearch->setObjectName(QStringLiteral("Search"));
    FSearch->setPlaceholderText(QString::fromUtf8(SearchHint));
    FSearch->setClearButtonEnabled(true);
    // Only a picture: the action is connected to nothing.
    FSearch->addAction(MagnifierIcon(), QLineEdit::LeadingPosition);
    FSearch->installEventFilter(this);

    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FAdd = FToolBar->addAction(QStringLiteral("Добавить запись ..."), this, &TfSelectReference::AddClick);
    FAdd->setObjectName(QStringLiteral("AddRecord"));
    FAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    FAdd->setToolTip(QStringLiteral("Добавить запись ... (Insert)"));
    FEdit = FToolBar->addAction(QStringLiteral("Изменить ..."), this, &TfSelectReference::EditClick);
    FEdit->setObjectName(QStringLiteral("EditRecord"));
    FEdit->setShortcut(QKeySequence(Qt::Key_F2));
    FEdit->setToolTip(QStringLiteral("Изменить ... (F2)"));
    // Deleting from the picker has no action; it is not offered.
    FDelete = FToolBar->addAction(QStringLiteral("Удалить ..."));
    FDelete->setObjectName(QStringLiteral("DeleteRecord"));
    FDelete->setVisible(false);
    // Tool buttons drop a trailing "..." from their captions unless told the text to show.
    for (QAction *action : {FAdd, FEdit, FDelete})
        action->setIconText(action->text());
    // Without Editable the toolbar is hidden and Add is disabled, so its Insert shortcut does
    // nothing. SelectionChanged keeps Edit in step with the toolbar's visibility.
    FToolBar->setVisible(Editable);
    FAdd->setEnabled(Editable);

    // Both lists start with one column, no header, no tree decoration and whole-row selection.
    // Only the visible list is ever shown. The full list is the store that ApplySearch copies
    // from.
    auto makeList = [this](const QString &Name) {
        auto *list = new QTreeWidget(this);
        list->setObjectName(Name);
        list->setColumnCount(1);
        list->setHeaderHidden(true);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->header()->setStretchLastSection(true);
        return list;
    };
    FListView = makeList(QStringLiteral("ListView"));
    // Single mode allows one selected row, so SelectionChanged keeps at most one key chosen there.
    FListView->setSelectionMode(Multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    FListView->setAlternatingRowColors(true);
    FFullList = makeList(QStringLiteral("FullList"));
    FFullList->hide();

    QDialogButtonBox *bar = CreateDialogButtonBar(this, QStringLiteral("Выбрать"), QStringLiteral("Отмена"));
    connect(bar, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bar, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FSearch);
    layout->addWidget(FToolBar);
    layout->addWidget(FListView, 1);
    layout->addWidget(FFullList);
    layout->addWidget(bar);
    setTabOrder(FSearch, FListView);

    connect(FSearch, &QLineEdit::textChanged, this, &TfSelectReference::ApplySearch);
    connect(FListView, &QTreeWidget::itemSelectionChanged, this, &TfSelectReference::SelectionChanged);
    // A double click on a row accepts the dialog with whatever is chosen at that moment.
    connect(FListView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *Item) {
        if (Item)
            accept();
    });

    // The rows are shown whatever happened while they were loaded; a path that cannot be read
    // still raises to the caller afterwards.
    struct TShowRows
    {
        // Its destructor runs when the constructor leaves, whether normally or while an exception
        // from the load passes out. ApplySearch therefore fills the visible list either way.
        TfSelectReference *Dialog;
        ~TShowRows() { Dialog->ApplySearch(); }
    } showRows{this};
    // The adapter lives only for the load and fills FFullList, which keeps the items and their
    // keys.
    TQtListView full(FFullList);
    // For a collection path, Filters is the record _ID whose array elements are read. Otherwise
    // the collection is listed with its _ID and name fields.
    if (IsCollectionPath(CollectionName))
        ReadNestedList(MainForm().MainHTTP(), full, CollectionName, FilterDataMethod, Filters);
    else
        RequestList(MainForm().MainHTTP(), full, CollectionName, 0, "_ID,name", Filters);
    // Runs while the visible list is still empty, so Edit and Delete start disabled. ApplySearch
    // calls it again once the rows are shown.
    SelectionChanged();
    FSearch->setFocus();
}

TfSelectReference::~TfSelectReference()
{
    // The visible rows refer to the keys of the full list's rows: they go first.
    FListView->clear();
}

void TfSelectReference::ApplySearch()
{
    // Matching ignores case by upper-casing both sides in the current locale: the search "smi"
    // finds a row with "Smith" in any column.
    const QLocale locale;
    const QString search = locale.toUpper(FSearch->text());
    // While FRebuilding is set, SelectionChanged ignores the signals raised by clear() and
    // setSelected. FChosen therefore keeps rows that are hidden or not yet reselected.
    FRebuilding = true;
    FListView->setUpdatesEnabled(false);
    FListView->clear();
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < FFullList->topLevelItemCount(); ++i) {
        auto *row = static_cast<TKeyedTreeItem *>(FFullList->topLevelItem(i));
        // An empty search passes every row; otherwise the scan stops at the first matching column.
        bool passes = search.isEmpty();
        for (int c = 0; !passes && c < row->columnCount(); ++c)
            passes = locale.toUpper(row->text(c)).contains(search);
        if (passes)
            rows << row->CopyReferring();
    }
    // The copies share keys with the full list's items, so the pointers in FChosen still match
    // them.
    FListView->addTopLevelItems(rows);
    QTreeWidgetItem *current = nullptr;
    for (QTreeWidgetItem *row : rows) {
        // Rows whose keys were chosen are selected again. The first of them becomes current
        // without changing the selection.
        if (FChosen.count(EntryKeyOf(row))) {
            row->setSelected(true);
            if (!current)
                current = row;
        }
    }
    if (current)
        FListView->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    FListView->setUpdatesEnabled(true);
    FRebuilding = false;
    // Typing narrows the list to what is meant: the first row is taken unless a chosen one shows,
    // so Enter chooses it.
    if (!current && !search.isEmpty() && !rows.isEmpty() && !FMulti)
        FListView->setCurrentItem(rows.first());
    // Scrolls only to a chosen row; the row taken by typing is already the first one.
    if (current)
        FListView->scrollToItem(current);
    // Called here because the signals raised while FRebuilding was set were ignored. This also
    // records a row just made current in single mode.
    SelectionChanged();
}

void TfSelectReference::MarkSelected(const std::string &IDS, const std::string &Name)
{
    const QString name = QString::fromStdString(Name);
    for (int i = 0; i < FListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = FListView->topLevelItem(i);
        const TEntryKey *key = EntryKeyOf(row);
        // A row matches by its key's ID or, when Name is given, by its caption. The reference
        // field passes an empty Name, so it matches by ID alone.
        const bool matches = (key && key->ID() == IDS) || (!Name.empty() && row->text(0) == name);
        if (!matches)
            continue;
        // In single mode the first match becomes current, which selects it alone, and the search
        // ends.
        if (!FMulti) {
            FListView->setCurrentItem(row);
            FListView->scrollToItem(row);
            return;
        }
        // Multi mode selects every match and keeps going, so the list ends scrolled to the last
        // match.
        row->setSelected(true);
        FListView->scrollToItem(row);
    }
}

std::vector<TSelectedRow> TfSelectReference::Selected() const
{
    std::vector<TSelectedRow> selected;
    // Walks the full list, not the visible one, so a chosen row hidden by the search is still
    // returned, in full-list order.
    for (int i = 0; i < FFullList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = FFullList->topLevelItem(i);
        const TEntryKey *key = EntryKeyOf(row);
        // A row without a key is never returned.
        if (!key || !FChosen.count(key))
            continue;
        // Column 0 gives the name and each further column adds one Further text: three columns
        // give two Further texts.
        TSelectedRow chosen{key->ID(), S(row->text(0)), {}};
        for (int c = 1; c < row->columnCount(); ++c)
            chosen.Further.push_back(S(row->text(c)));
        selected.push_back(std::move(chosen));
    }
    return selected;
}

void TfSelectReference::SelectionChanged()
{
    // Skipped during ApplySearch, which calls it once itself at the end.
    if (FRebuilding)
        return;
    // Single mode rebuilds FChosen from the visible selection alone. Multi mode updates only the
    // keys of visible rows, so chosen rows that are hidden stay chosen.
    if (!FMulti)
        FChosen.clear();
    for (int i = 0; i < FListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = FListView->topLevelItem(i);
        if (const TEntryKey *key = EntryKeyOf(row)) {
            if (row->isSelected())
                FChosen.insert(key);
            else
                FChosen.erase(key);
        }
    }
    const int selected = static_cast<int>(FListView->selectedItems().size());
    // Edit needs the toolbar to be shown (an editable picker) and exactly one selected row.
    FEdit->setEnabled(FToolBar->isVisibleTo(this) && selected == 1);
    // Delete follows any selection, though its action stays hidden.
    FDelete->setEnabled(selected >= 1);
}

void TfSelectReference::AddClick()
{
    try {
        if (MainForm().AddToReference(FListView, this, FFullList, FCollectionName)) {
            // The new row is the only one chosen.
            FChosen.clear();
            SelectionChanged();
        }
    } catch (const std::exception &e) {
        MainForm().ShowException(e);
    }
    // Whether the add succeeded, was refused or raised, focus returns to the picker's list.
    activateWindow();
    FListView->setFocus();
}

void TfSelectReference::EditClick()
{
    // Edits need exactly one selected visible row.
    const QList<QTreeWidgetItem *> selected = FListView->selectedItems();
    if (selected.size() != 1)
        return;
    try {
        MainForm().EditReference(selected.first(), this, FFullList, FCollectionName);
    } catch (const std::exception &e) {
        MainForm().ShowException(e);
    }
    activateWindow();
    FListView->setFocus();
}

bool TfSelectReference::eventFilter(QObject *Watched, QEvent *Event)
{
    // Up, Down and the page keys move through the list while the search field keeps the focus.
    if (Watched == FSearch && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The first navigation key, when no row is current, only makes the first row current.
            // Later keys reach the list unchanged.
            if (!FListView->currentItem() && FListView->topLevelItemCount() > 0)
                FListView->setCurrentItem(FListView->topLevelItem(0));
            else
                QApplication::sendEvent(FListView, Event);
            return true;
        }
        // Where several rows may be chosen, typing does not choose (each letter would), but Enter
        // after a search takes the row it found when none of the shown rows is chosen yet; the
        // dialog's default button then closes it as ever.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FMulti && !FSearch->text().isEmpty() &&
            FListView->selectedItems().isEmpty() && FListView->topLevelItemCount() > 0)
            FListView->setCurrentItem(FListView->currentItem() ? FListView->currentItem() : FListView->topLevelItem(0));
    }
    // Every other event continues to the base filter, so other keys, Enter included, still reach
    // the search field and then the dialog.
    return QDialog::eventFilter(Watched, Event);
}

// ---- TLinkReferenceField ----

TLinkReferenceField::TLinkReferenceField(QLineEdit *Edit, const std::string &CollectionName, const std::string &Filters)
    : QObject(Edit), Link({}, {}, CollectionName, Filters), FEdit(Edit)
{
    // The fixed object name is how ReferenceFieldOf finds this object among the edit's children.
    setObjectName(QString::fromLatin1(FieldObjectName));
    // The text changes only through the picker or Clear.
    FEdit->setReadOnly(true);
    FEllipsis = FEdit->addAction(EllipsisIcon(), QLineEdit::TrailingPosition);
    FEllipsis->setObjectName(QStringLiteral("EllipsisButton"));
    FEllipsis->setToolTip(QStringLiteral("Выбрать из справочника (F4)"));
    connect(FEllipsis, &QAction::triggered, this, &TLinkReferenceField::OpenPicker);
    FEdit->installEventFilter(this);
}

void TLinkReferenceField::Clear()
{
    // Clearing an empty field emits no Changed, so a repeated Delete does not mark the editor as
    // changed.
    if (Link.ID().empty() && Link.Name().empty() && FEdit->text().isEmpty())
        return;
    Link.SetLinkReference({}, {});
    FEdit->clear();
    emit Changed();
}

void TLinkReferenceField::OpenPicker()
{
    try {
        // A single-selection picker on the link's collection and filters, editable as the link
        // allows, with no filter data method.
        TfSelectReference picker(FEdit, Link.CollectionName(), false, Link.EditableRefList(), Link.Filters());
        // Marks the current record by its ID only.
        picker.MarkSelected(Link.ID(), {});
        if (picker.exec() != QDialog::Accepted)
            return;
        const std::vector<TSelectedRow> chosen = picker.Selected();
        // Accepting with nothing chosen leaves the link and the text as they were.
        if (chosen.empty())
            return;
        // The name goes with the identifier, so whoever reads the link later reads the chosen record.
        Link.SetLinkReference(chosen.front().ID, chosen.front().Name);
        FEdit->setText(QString::fromStdString(chosen.front().Name));
        emit Changed();
    } catch (const std::exception &e) {
        MainForm().ShowException(e);
    }
}

bool TLinkReferenceField::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FEdit && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
            Clear();
            return true;
        }
        // F4, or Down with Alt held, opens the picker; Down alone goes on to the base filter.
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            OpenPicker();
            return true;
        }
    } else if (Watched == FEdit && Event->type() == QEvent::MouseButtonDblClick) {
        OpenPicker();
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}

TLinkReference *AttachLinkReference(QLineEdit *Edit, const std::string &CollectionName, const std::string &Filters)
{
    // Deletes any field already found on Edit before attaching the new one.
    delete ReferenceFieldOf(Edit);
    // The field is a child of Edit, and the returned link is a member of that field.
    return &(new TLinkReferenceField(Edit, CollectionName, Filters))->Link;
}

TLinkReferenceField *ReferenceFieldOf(const QLineEdit *Edit)
{
    // Only direct children with the fixed name count; a null Edit gives nullptr.
    return Edit ? Edit->findChild<TLinkReferenceField *>(QString::fromLatin1(FieldObjectName),
                                                         Qt::FindDirectChildrenOnly)
                : nullptr;
}

TLinkReference *LinkOfEdit(const QLineEdit *Edit)
{
    TLinkReferenceField *field = ReferenceFieldOf(Edit);
    return field ? &field->Link : nullptr;
}
