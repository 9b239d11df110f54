/*
 * Provides the base entry dialog and its helpers: a radio group that works by item index, a busy
 * strip with a spinner shown over a window, and a button bar that puts confirm left of cancel.
 * TEntryForm fills itself once through FillFormEntry: InitEntryForm builds controls and bindings
 * into _JsonDef, a non-empty ID loads the record through GetEntry, and the bound controls are then
 * watched so that edits mark the window modified. PutEntry disables the window while the bound
 * values are sent and takes the returned ID. A close asked for during a save waits until the save
 * ends, and unsaved changes ask before closing.
 */
#include "framework/EntryForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

#include "backend/kestalAPI.h"
#include "framework/EntryFormBindings.h"
#include "framework/EntryFormControls.h"
#include "shell/ActionImages.h"
#include "shell/FontChoice.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"
#include "shell/ScreenFit.h"

namespace {

QString Q(const std::string &Text)
{
    return QString::fromStdString(Text);
}

std::string S(const QString &Text)
{
    return Text.toStdString();
}

// Keeps the confirm button left of the cancel button whatever the desktop's habit is.
class TButtonOrderStyle : public QProxyStyle
{
  public:
    int styleHint(StyleHint Hint, const QStyleOption *Option, const QWidget *Widget,
                  QStyleHintReturn *Return) const override
    {
        if (Hint == SH_DialogButtonLayout)
            return QDialogButtonBox::WinLayout;
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
};

} // namespace

// ---- TRadioGroup ----

TRadioGroup::TRadioGroup(const QString &Caption, QWidget *Parent) : QGroupBox(Caption, Parent)
{
    // Exclusive, so at most one button is checked; the layout is attached to the group box and
    // SetItems fills it.
    FButtons = new QButtonGroup(this);
    FButtons->setExclusive(true);
    new QVBoxLayout(this);
    // idToggled fires for both the unchecked and the newly checked button; only the checked one
    // emits, so one change gives one signal.
    connect(FButtons, &QButtonGroup::idToggled, this, [this](int, bool Checked) {
        if (Checked)
            emit ItemIndexChanged(ItemIndex());
    });
}

void TRadioGroup::SetItems(const QStringList &Items)
{
    // Removes and deletes the old buttons; new buttons get ids 0..n-1 in list order, which Items
    // and ItemIndex rely on.
    for (QAbstractButton *button : FButtons->buttons()) {
        FButtons->removeButton(button);
        delete button;
    }
    for (int i = 0; i < Items.size(); ++i) {
        auto *button = new QRadioButton(Items[i], this);
        FButtons->addButton(button, i);
        layout()->addWidget(button);
    }
}

QStringList TRadioGroup::Items() const
{
    QStringList items;
    // Looks buttons up by the ids 0..n-1 that SetItems gave them.
    for (int i = 0; i < FButtons->buttons().size(); ++i)
        items << FButtons->button(i)->text();
    return items;
}

int TRadioGroup::ItemIndex() const
{
    // QButtonGroup gives -1 when no button is checked.
    return FButtons->checkedId();
}

void TRadioGroup::SetItemIndex(int Index)
{
    // An index with a button checks it; any other index, such as -1, clears the selection instead.
    if (QAbstractButton *button = FButtons->button(Index)) {
        button->setChecked(true);
        return;
    }
    // Unchecking needs the group's exclusivity off for a moment.
    if (QAbstractButton *checked = FButtons->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for that one call; -1 is emitted by hand because no button reports checked.
        FButtons->setExclusive(false);
        checked->setChecked(false);
        FButtons->setExclusive(true);
        emit ItemIndexChanged(-1);
    }
}

// ---- TFormLoad ----

TFormLoad::TFormLoad(QWidget *Sender) : FMainForm(Sender), FTimer(new QTimer(this)), FFrame(ActionImageBusyFirst)
{
    // The strip is a child of Sender, placed over its top edge at full width and raised above its
    // other children.
    auto *panel = new QFrame(Sender);
    panel->setObjectName(QStringLiteral("FormLoadPanel"));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    panel->setPalette(palette);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 2, 6, 2);
    auto *spinner = new QLabel(panel);
    spinner->setFixedSize(16, 16);
    auto *label = new QLabel(QString::fromUtf8(BusyStripText), panel);
    layout->addWidget(spinner);
    layout->addWidget(label, 1);
    panel->setGeometry(0, 0, Sender->width(), panel->sizeHint().height());
    panel->raise();
    panel->show();
    FMainPanel = panel;
    FMainSpinner = spinner;
    FMainLabel = label;
    // Shows the first frame right away instead of waiting 50 ms for the first tick.
    NextFrame();
    FTimer->setInterval(50);
    connect(FTimer, &QTimer::timeout, this, &TFormLoad::NextFrame);
    FTimer->start();
}

TFormLoad::~TFormLoad()
{
    Terminate();
    ReleaseComps();
}

void TFormLoad::Terminate()
{
    FTimer->stop();
}

void TFormLoad::NextFrame()
{
    // Steps through the busy images and wraps from ActionImageBusyLast back to
    // ActionImageBusyFirst.
    FFrame = FFrame >= ActionImageBusyLast ? ActionImageBusyFirst : FFrame + 1;
    if (FMainSpinner)
        FMainSpinner->setPixmap(ActionImage(FFrame).pixmap(16, 16));
}

void TFormLoad::ReleaseComps()
{
    // FMainPanel is a QPointer, so it is null if Sender already deleted the panel, and deleting
    // null does nothing.
    delete FMainPanel.data(); // its children, the spinner and the text, go with it
}

// ---- button bar ----

QDialogButtonBox *CreateDialogButtonBar(QWidget *Parent, const QString &Confirm, const QString &Cancel)
{
    auto *box = new QDialogButtonBox(Parent);
    box->setObjectName(QStringLiteral("ButtonBar"));
    // The proxy style is parented to the box, so it lives and dies with the box, and it affects
    // only this box's button order.
    auto *order = new TButtonOrderStyle;
    order->setParent(box);
    box->setStyle(order);
    QPushButton *confirm = nullptr;
    // An empty Confirm gives a bar with only the cancel button, and no button is made default.
    if (!Confirm.isEmpty()) {
        confirm = box->addButton(Confirm, QDialogButtonBox::AcceptRole);
        confirm->setObjectName(QString::fromLatin1(ConfirmButtonName));
    }
    QPushButton *cancel = box->addButton(Cancel, QDialogButtonBox::RejectRole);
    cancel->setObjectName(QString::fromLatin1(CancelButtonName));
    if (confirm) {
        // Both of one size: the wider caption decides.
        const int width = std::max(confirm->sizeHint().width(), cancel->sizeHint().width());
        confirm->setMinimumWidth(width);
        cancel->setMinimumWidth(width);
        confirm->setDefault(true);
        confirm->setAutoDefault(true);
    }
    // Cancel never takes Enter; Enter goes to confirm when it exists.
    cancel->setAutoDefault(false);
    return box;
}

// ---- TEntryForm ----

TEntryForm::TEntryForm(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
    : QDialog(Owner), FCreateID(ID), FCreateCollection(CollectionName)
{
    setModal(true);
    ApplyFontChoice(this);
    // A new window starts unmodified; SetModify is not used here because no title exists yet.
    FModify = false;
}

TEntryForm::~TEntryForm() = default;

void TEntryForm::FillFormEntry()
{
    // Guards against a second fill, which would rebuild the bindings and watch the controls twice.
    if (FFilled)
        return;
    FFilled = true;
    _JsonID = FCreateID;
    _JsonDef.clear();
    std::string collection = FCreateCollection;
    if (!_JsonID.empty()) {
        InitEntryForm(false, collection, _JsonDef);
        // Set before GetEntry, because GetEntry reads _CollectionName.
        _CollectionName = collection;
        GetEntry();
    } else {
        InitEntryForm(true, collection, _JsonDef);
    }
    _CollectionName = collection;
    // Runs after loading, so filling the controls from the backend does not mark the window
    // modified.
    WatchBoundControls();
}

void TEntryForm::GetEntry()
{
    if (_JsonID.empty())
        return;
    // self becomes null if the window was destroyed during the request; in that case nothing more
    // is touched.
    QPointer<TEntryForm> self(this);
    try {
        RequestEntryToControls(MainForm().MainHTTP(), _CollectionName, _JsonID, _JsonDef);
    } catch (const EProtocolError &e) {
        if (!self)
            return;
        // The backend's error body goes to the main window's error display, and the form is marked
        // as failed to load.
        MainForm().ParseErrors(e.Body, {});
        ShowLoadFailed(Q(e.Body));
    } catch (const std::exception &e) {
        if (!self)
            return;
        // After a socket error the shared connection is closed.
        if (dynamic_cast<const ESocketError *>(&e))
            MainForm().MainHTTP().CloseConnection();
        ShowLoadFailed(Q(e.what()));
    }
}

void TEntryForm::ShowLoadFailed(const QString &Reason)
{
    // A window that failed to load cannot save: the save button is disabled and PutEntry refuses.
    FLoadFailed = true;
    if (FSaveButton)
        FSaveButton->setEnabled(false);
    if (FLoadFailedLabel) {
        FLoadFailedLabel->setToolTip(Reason);
        FLoadFailedLabel->show();
    }
}

TBoundObject *TEntryForm::Bound(QWidget *Control)
{
    // FAdapters owns each binding, so the raw pointer stored in a form definition stays valid as
    // long as the form does.
    FAdapters.push_back(MakeControlBinding(Control));
    return FAdapters.back().get();
}

void TEntryForm::BindControl(TFormDefinitions &FormDefinitions, const std::string &Name, QWidget *Control)
{
    FormDefinitions.push_back({Name, Bound(Control)});
}

void TEntryForm::WatchBoundControls()
{
    for (const TFormDefinition &binding : _JsonDef) {
        // Only control bindings are watched; plain bound objects and bindings without a control
        // are skipped.
        auto *control = dynamic_cast<TControlBinding *>(binding.Object);
        if (!control || !control->Control())
            continue;
        QObject *sender = control->Control();
        // Each handler captures its own control as sender, which OnChangeObject matches against
        // the bindings.
        control->WatchChanges(this, [this, sender] { OnChangeObject(sender); });
    }
}

void TEntryForm::OnChangeObject(QObject *Sender)
{
    for (const TFormDefinition &binding : _JsonDef) {
        auto *control = dynamic_cast<TControlBinding *>(binding.Object);
        if (control && control->Control() == Sender) {
            SetModify(true);
            return;
        }
    }
}

void TEntryForm::SetModify(bool Value)
{
    FModify = Value;
    // TitleWithModifyMark adds or removes the mark in the title; the title is set only when the
    // text actually changes.
    const QString title = Q(TitleWithModifyMark(S(windowTitle()), Value));
    if (title != windowTitle())
        setWindowTitle(title);
}

QWidget *TEntryForm::CreateButtonBar(const QString &Confirm, const QString &Cancel)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("EntryButtonBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    FLoadFailedLabel = new QLabel(QString::fromUtf8(LoadFailedText), bar);
    FLoadFailedLabel->setObjectName(QStringLiteral("LoadFailed"));
    FLoadFailedLabel->setWordWrap(true);
    QPalette palette = FLoadFailedLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(0xb0, 0x20, 0x10));
    FLoadFailedLabel->setPalette(palette);
    FLoadFailedLabel->hide();
    QDialogButtonBox *box = CreateDialogButtonBar(bar, Confirm, Cancel);
    layout->addWidget(FLoadFailedLabel, 1);
    layout->addWidget(box, 0, Qt::AlignRight | Qt::AlignBottom);
    // The confirm button is found by its object name; a bar built without Confirm has none, so no
    // save handler is connected.
    FSaveButton = box->findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName));
    if (FSaveButton)
        connect(FSaveButton, &QPushButton::clicked, this, [this] {
            try {
                Button1Click();
            } catch (const std::exception &e) {
                // Exceptions from a save are shown by the main window instead of escaping the Qt
                // slot.
                MainForm().ShowException(e);
            }
        });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return bar;
}

void TEntryForm::Button1Click()
{
    // The dialog closes only when PutEntry reports a stored record.
    if (PutEntry())
        accept();
}

bool TEntryForm::PutEntry()
{
    if (FLoadFailed) {
        MainForm().Messages().Inform(this, QString::fromUtf8(LoadFailedText), TMessageIcon::Warning);
        return false;
    }
    // A second request while a save is running is refused.
    if (FSaving)
        return false;

    QPointer<TEntryForm> self(this);
    bool result = false;
    {
        // Everything this save changed on the window is put back however it ends (also when it
        // raises), unless the window itself went away meanwhile.
        struct TRestore
        {
            // Form is a QPointer, so the restore step skips the window if it was destroyed during
            // the save.
            QPointer<TEntryForm> Form;
            std::unique_ptr<TFormLoad> Strip;
            ~TRestore()
            {
                // The busy strip is removed first, then the cursor is restored and the window
                // enabled again.
                Strip.reset();
                QApplication::restoreOverrideCursor();
                if (Form) {
                    Form->setEnabled(true);
                    Form->FSaving = false;
                }
            }
        } restore{self, std::make_unique<TFormLoad>(this)};
        FSaving = true;
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);

        try {
            std::string newID;
            // newID receives the ID the backend gives back; an empty newID counts as a failed
            // save.
            RequestSaveControls(MainForm().MainHTTP(), _CollectionName, _JsonID, newID, _JsonDef);
            if (!self)
                return false;
            _JsonID = newID;
            // Stops the spinner once the answer has arrived; the strip itself is removed when
            // restore ends.
            restore.Strip->Terminate();
            if (!_JsonID.empty()) {
                result = true;
                SetModify(false);
            }
        } catch (const EProtocolError &e) {
            if (self)
                MainForm().ParseErrors(e.Body, {});
        }
    }
    // This runs after restore, so FSaving is false again and done can close the window.
    if (self && FCloseWaiting) {
        // The close the user asked for during the save, once the caller has seen the result (a
        // caller that closes the window itself after a successful save makes it unnecessary).
        FCloseWaiting = false;
        const int closeResult = FCloseResult;
        // Queued to the next event-loop turn, so the caller sees the result first; if the caller
        // already closed the window, isVisible prevents a second close.
        QTimer::singleShot(0, this, [this, closeResult] {
            if (isVisible())
                done(closeResult);
        });
    }
    return result;
}

void TEntryForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event); // centres the window over its owner
    if (!FPlaced) {
        FPlaced = true;
        // Runs on the first show only, after QDialog has centred the window, and keeps it on
        // screen.
        KeepWindowOnScreen(this);
    }
}

// Empty hook that subclasses override to veto a close by setting the flag to false.
void TEntryForm::CloseQuery(bool &) {}

bool TEntryForm::CloseQueryForm()
{
    bool canClose = true;
    // Asks only when the window is modified; a refusal still passes through CloseQuery, which sees
    // the flag as false.
    if (FModify && !MainForm().Messages().Ask(this, QString::fromUtf8(UnsavedQuestion)))
        canClose = false;
    CloseQuery(canClose);
    return canClose;
}

void TEntryForm::done(int Result)
{
    // A close asked for while a save waits happens once the save has ended.
    if (FSaving) {
        // Remembers the result; PutEntry calls done with it once the save has ended.
        FCloseWaiting = true;
        FCloseResult = Result;
        return;
    }
    // Every close path (accept, reject, Escape) comes through here, so each one is checked for
    // unsaved changes.
    if (!CloseQueryForm())
        return;
    QDialog::done(Result);
}

const TEntryFormFactory *EditorFactoryOf(const TEntryRecordClass &Descriptor)
{
    // Returns null when the descriptor's EntryClass is not an editor factory or is empty.
    return dynamic_cast<const TEntryFormFactory *>(Descriptor.EntryClass.get());
}
