#include "framework/EntryForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

#include "backend/kestalAPI.h"
#include "framework/EntryFormBindings.h"
#include "framework/uSelectReference.h"
#include "shell/ActionImages.h"
#include "shell/FontChoice.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"

namespace {

QString Q(const std::string &Text)
{
    return QString::fromStdString(Text);
}

std::string S(const QString &Text)
{
    return Text.toStdString();
}

// QDateTime <-> the program's day count (days since 30 December 1899, the fraction the time).
TDateTime ToDateTime(const QDate &Date, const QTime &Time)
{
    const TDateTime day = Date.isValid() ? EncodeDate(Date.year(), Date.month(), Date.day()) : 0;
    const TDateTime time = Time.isValid() ? EncodeTime(Time.hour(), Time.minute(), Time.second()) : 0;
    return day + time;
}

QDate DateOf(TDateTime Value)
{
    const TDateTimeParts parts = DecodeDateTime(Value);
    return QDate(parts.Year, parts.Month, parts.Day);
}

QTime TimeOf(TDateTime Value)
{
    const TDateTimeParts parts = DecodeDateTime(Value);
    return QTime(parts.Hour, parts.Minute, parts.Second);
}

// The window side of a binding: the control it shows and the signal that tells of its changes.
class TControlBinding
{
  public:
    virtual ~TControlBinding() = default;
    virtual QWidget *Control() const = 0;
    virtual void WatchChanges(QObject *Context, const std::function<void()> &Changed) = 0;
};

std::string ClassNameOf(const QObject *Control)
{
    return Control ? Control->metaObject()->className() : "(gone)";
}

class TLineEditBinding : public TBoundText, public TControlBinding
{
  public:
    explicit TLineEditBinding(QLineEdit *Edit) : FEdit(Edit) {}
    std::string ClassName() const override { return ClassNameOf(FEdit); }
    QWidget *Control() const override { return FEdit; }
    void WatchChanges(QObject *Context, const std::function<void()> &Changed) override
    {
        QObject::connect(FEdit, &QLineEdit::textChanged, Context, Changed);
    }

  protected:
    std::string Text() const override { return S(FEdit->text()); }
    void SetText(const std::string &Value) override { FEdit->setText(Q(Value)); }

  private:
    QPointer<QLineEdit> FEdit;
};

// A label shows text only: it is loaded and saved, but nobody types in it.
class TLabelBinding : public TBoundText, public TControlBinding
{
  public:
    explicit TLabelBinding(QLabel *Label) : FLabel(Label) {}
    std::string ClassName() const override { return ClassNameOf(FLabel); }
    QWidget *Control() const override { return FLabel; }
    void WatchChanges(QObject *, const std::function<void()> &) override {}

  protected:
    std::string Text() const override { return S(FLabel->text()); }
    void SetText(const std::string &Value) override { FLabel->setText(Q(Value)); }

  private:
    QPointer<QLabel> FLabel;
};

class TDateTimeBinding : public TBoundDateTime, public TControlBinding
{
  public:
    TDateTimeBinding(QDateTimeEdit *Edit, TKind Kind) : TBoundDateTime(Kind), FEdit(Edit) {}
    std::string ClassName() const override { return ClassNameOf(FEdit); }
    QWidget *Control() const override { return FEdit; }
    void WatchChanges(QObject *Context, const std::function<void()> &Changed) override
    {
        QObject::connect(FEdit, &QDateTimeEdit::dateTimeChanged, Context, Changed);
    }

  protected:
    TDateTime Value() const override { return ToDateTime(FEdit->date(), FEdit->time()); }
    void SetValue(TDateTime Value) override
    {
        if (Kind() == dtkDate)
            FEdit->setDate(DateOf(Value));
        else
            FEdit->setTime(TimeOf(Value));
    }

  private:
    QPointer<QDateTimeEdit> FEdit;
};

class TCheckBinding : public TBoundCheck, public TControlBinding
{
  public:
    explicit TCheckBinding(QCheckBox *Box) : FBox(Box) {}
    std::string ClassName() const override { return ClassNameOf(FBox); }
    QWidget *Control() const override { return FBox; }
    void WatchChanges(QObject *Context, const std::function<void()> &Changed) override
    {
        QObject::connect(FBox, &QCheckBox::toggled, Context, Changed);
    }

  protected:
    bool Checked() const override { return FBox->isChecked(); }
    void SetChecked(bool Value) override { FBox->setChecked(Value); }

  private:
    QPointer<QCheckBox> FBox;
};

class TSpinBinding : public TBoundInteger, public TControlBinding
{
  public:
    explicit TSpinBinding(QSpinBox *Spin) : FSpin(Spin) {}
    std::string ClassName() const override { return ClassNameOf(FSpin); }
    QWidget *Control() const override { return FSpin; }
    void WatchChanges(QObject *Context, const std::function<void()> &Changed) override
    {
        QObject::connect(FSpin, &QSpinBox::valueChanged, Context, Changed);
    }

  protected:
    std::int64_t Value() const override { return FSpin->value(); }
    void SetValue(std::int64_t Value) override
    {
        FSpin->setValue(static_cast<int>(std::clamp<std::int64_t>(Value, FSpin->minimum(), FSpin->maximum())));
    }

  private:
    QPointer<QSpinBox> FSpin;
};

class TDecimalBinding : public TBoundDecimal, public TControlBinding
{
  public:
    explicit TDecimalBinding(QDoubleSpinBox *Spin) : FSpin(Spin) {}
    std::string ClassName() const override { return ClassNameOf(FSpin); }
    QWidget *Control() const override { return FSpin; }
    void WatchChanges(QObject *Context, const std::function<void()> &Changed) override
    {
        QObject::connect(FSpin, &QDoubleSpinBox::valueChanged, Context, Changed);
    }

  protected:
    double Value() const override { return FSpin->value(); }
    void SetValue(double Value) override { FSpin->setValue(Value); }

  private:
    QPointer<QDoubleSpinBox> FSpin;
};

class TComboTextBinding : public TBoundText, public TControlBinding
{
  public:
    explicit TComboTextBinding(QComboBox *Combo) : FCombo(Combo) {}
    std::string ClassName() const override { return ClassNameOf(FCombo); }
    QWidget *Control() const override { return FCombo; }
    void WatchChanges(QObject *Context, const std::function<void()> &Changed) override
    {
        QObject::connect(FCombo, &QComboBox::currentTextChanged, Context, Changed);
    }

  protected:
    std::string Text() const override { return S(FCombo->currentText()); }
    void SetText(const std::string &Value) override { FCombo->setEditText(Q(Value)); }

  private:
    QPointer<QComboBox> FCombo;
};

class TComboListBinding : public TBoundChoice, public TControlBinding
{
  public:
    explicit TComboListBinding(QComboBox *Combo) : TBoundChoice(nsShownText), FCombo(Combo) {}
    std::string ClassName() const override { return ClassNameOf(FCombo); }
    QWidget *Control() const override { return FCombo; }
    void WatchChanges(QObject *Context, const std::function<void()> &Changed) override
    {
        QObject::connect(FCombo, &QComboBox::currentIndexChanged, Context, Changed);
    }

  protected:
    std::vector<std::string> Items() const override
    {
        std::vector<std::string> items;
        for (int i = 0; i < FCombo->count(); ++i)
            items.push_back(S(FCombo->itemText(i)));
        return items;
    }
    int ItemIndex() const override { return FCombo->currentIndex(); }
    void SetItemIndex(int Index) override { FCombo->setCurrentIndex(Index); }
    std::string ShownText() const override { return S(FCombo->currentText()); }

  private:
    QPointer<QComboBox> FCombo;
};

class TRadioBinding : public TBoundChoice, public TControlBinding
{
  public:
    explicit TRadioBinding(TRadioGroup *Group) : TBoundChoice(nsNoMember), FGroup(Group) {}
    std::string ClassName() const override { return ClassNameOf(FGroup); }
    QWidget *Control() const override { return FGroup; }
    void WatchChanges(QObject *Context, const std::function<void()> &Changed) override
    {
        QObject::connect(FGroup, &TRadioGroup::ItemIndexChanged, Context, Changed);
    }

  protected:
    std::vector<std::string> Items() const override
    {
        std::vector<std::string> items;
        for (const QString &item : FGroup->Items())
            items.push_back(S(item));
        return items;
    }
    int ItemIndex() const override { return FGroup->ItemIndex(); }
    void SetItemIndex(int Index) override { FGroup->SetItemIndex(Index); }

  private:
    QPointer<TRadioGroup> FGroup;
};

class TReferenceBinding : public TBoundReference, public TControlBinding
{
  public:
    explicit TReferenceBinding(TLinkReferenceField *Field) : FField(Field), FEdit(Field->Edit()) {}
    std::string ClassName() const override { return ClassNameOf(FEdit); }
    QWidget *Control() const override { return FEdit; }
    void WatchChanges(QObject *Context, const std::function<void()> &Changed) override
    {
        // The field's text changes with every choice; clearing an empty field changes no text.
        QObject::connect(FEdit, &QLineEdit::textChanged, Context, Changed);
        QObject::connect(FField, &TLinkReferenceField::Changed, Context, Changed);
    }

  protected:
    TLinkReference &Link() const override { return FField->Link; }
    void SetText(const std::string &Value) override { FEdit->setText(Q(Value)); }

  private:
    QPointer<TLinkReferenceField> FField;
    QPointer<QLineEdit> FEdit;
};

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
    FButtons = new QButtonGroup(this);
    FButtons->setExclusive(true);
    new QVBoxLayout(this);
    connect(FButtons, &QButtonGroup::idToggled, this, [this](int, bool Checked) {
        if (Checked)
            emit ItemIndexChanged(ItemIndex());
    });
}

void TRadioGroup::SetItems(const QStringList &Items)
{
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
    for (int i = 0; i < FButtons->buttons().size(); ++i)
        items << FButtons->button(i)->text();
    return items;
}

int TRadioGroup::ItemIndex() const
{
    return FButtons->checkedId();
}

void TRadioGroup::SetItemIndex(int Index)
{
    if (QAbstractButton *button = FButtons->button(Index)) {
        button->setChecked(true);
        return;
    }
    // Unchecking needs the group's exclusivity off for a moment.
    if (QAbstractButton *checked = FButtons->checkedButton()) {
        FButtons->setExclusive(false);
        checked->setChecked(false);
        FButtons->setExclusive(true);
        emit ItemIndexChanged(-1);
    }
}

// ---- TFormLoad ----

TFormLoad::TFormLoad(QWidget *Sender) : FMainForm(Sender), FTimer(new QTimer(this)), FFrame(ActionImageBusyFirst)
{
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
    FFrame = FFrame >= ActionImageBusyLast ? ActionImageBusyFirst : FFrame + 1;
    if (FMainSpinner)
        FMainSpinner->setPixmap(ActionImage(FFrame).pixmap(16, 16));
}

void TFormLoad::ReleaseComps()
{
    delete FMainPanel.data(); // its children, the spinner and the text, go with it
}

// ---- button bar ----

QDialogButtonBox *CreateDialogButtonBar(QWidget *Parent, const QString &Confirm, const QString &Cancel)
{
    auto *box = new QDialogButtonBox(Parent);
    box->setObjectName(QStringLiteral("ButtonBar"));
    auto *order = new TButtonOrderStyle;
    order->setParent(box);
    box->setStyle(order);
    QPushButton *confirm = nullptr;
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
    cancel->setAutoDefault(false);
    return box;
}

// ---- TEntryForm ----

TEntryForm::TEntryForm(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
    : QDialog(Owner), FCreateID(ID), FCreateCollection(CollectionName)
{
    setModal(true);
    ApplyFontChoice(this);
    FModify = false;
}

TEntryForm::~TEntryForm() = default;

void TEntryForm::FillFormEntry()
{
    if (FFilled)
        return;
    FFilled = true;
    _JsonID = FCreateID;
    _JsonDef.clear();
    std::string collection = FCreateCollection;
    if (!_JsonID.empty()) {
        InitEntryForm(false, collection, _JsonDef);
        _CollectionName = collection;
        GetEntry();
    } else {
        InitEntryForm(true, collection, _JsonDef);
    }
    _CollectionName = collection;
    WatchBoundControls();
}

void TEntryForm::GetEntry()
{
    if (_JsonID.empty())
        return;
    QPointer<TEntryForm> self(this);
    try {
        RequestEntryToControls(MainForm().MainHTTP(), _CollectionName, _JsonID, _JsonDef);
    } catch (const EProtocolError &e) {
        if (!self)
            return;
        MainForm().ParseErrors(e.Body, {});
        ShowLoadFailed(Q(e.Body));
    } catch (const std::exception &e) {
        if (!self)
            return;
        if (dynamic_cast<const ESocketError *>(&e))
            MainForm().MainHTTP().CloseConnection();
        ShowLoadFailed(Q(e.what()));
    }
}

void TEntryForm::ShowLoadFailed(const QString &Reason)
{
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
    std::unique_ptr<TBoundObject> binding;
    if (auto *edit = qobject_cast<QLineEdit *>(Control)) {
        if (TLinkReferenceField *field = ReferenceFieldOf(edit))
            binding = std::make_unique<TReferenceBinding>(field);
        else
            binding = std::make_unique<TLineEditBinding>(edit);
    } else if (auto *label = qobject_cast<QLabel *>(Control)) {
        binding = std::make_unique<TLabelBinding>(label);
    } else if (auto *time = qobject_cast<QTimeEdit *>(Control)) {
        binding = std::make_unique<TDateTimeBinding>(time, TBoundDateTime::dtkTime);
    } else if (auto *date = qobject_cast<QDateTimeEdit *>(Control)) {
        binding = std::make_unique<TDateTimeBinding>(date, TBoundDateTime::dtkDate);
    } else if (auto *check = qobject_cast<QCheckBox *>(Control)) {
        binding = std::make_unique<TCheckBinding>(check);
    } else if (auto *spin = qobject_cast<QSpinBox *>(Control)) {
        binding = std::make_unique<TSpinBinding>(spin);
    } else if (auto *decimal = qobject_cast<QDoubleSpinBox *>(Control)) {
        binding = std::make_unique<TDecimalBinding>(decimal);
    } else if (auto *combo = qobject_cast<QComboBox *>(Control)) {
        if (combo->isEditable())
            binding = std::make_unique<TComboTextBinding>(combo);
        else
            binding = std::make_unique<TComboListBinding>(combo);
    } else if (auto *group = qobject_cast<TRadioGroup *>(Control)) {
        binding = std::make_unique<TRadioBinding>(group);
    } else {
        throw std::logic_error("A " + ClassNameOf(Control) + " cannot be bound to a record member");
    }
    FAdapters.push_back(std::move(binding));
    return FAdapters.back().get();
}

void TEntryForm::BindControl(TFormDefinitions &FormDefinitions, const std::string &Name, QWidget *Control)
{
    FormDefinitions.push_back({Name, Bound(Control)});
}

void TEntryForm::WatchBoundControls()
{
    for (const TFormDefinition &binding : _JsonDef) {
        auto *control = dynamic_cast<TControlBinding *>(binding.Object);
        if (!control || !control->Control())
            continue;
        QObject *sender = control->Control();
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
    FSaveButton = box->findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName));
    if (FSaveButton)
        connect(FSaveButton, &QPushButton::clicked, this, [this] {
            try {
                Button1Click();
            } catch (const std::exception &e) {
                MainForm().ShowException(e);
            }
        });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return bar;
}

void TEntryForm::Button1Click()
{
    if (PutEntry())
        accept();
}

bool TEntryForm::PutEntry()
{
    if (FLoadFailed) {
        MainForm().Messages().Inform(this, QString::fromUtf8(LoadFailedText), TMessageIcon::Warning);
        return false;
    }
    if (FSaving)
        return false;

    QPointer<TEntryForm> self(this);
    bool result = false;
    {
        // Everything this save changed on the window is put back however it ends (also when it
        // raises), unless the window itself went away meanwhile.
        struct TRestore
        {
            QPointer<TEntryForm> Form;
            std::unique_ptr<TFormLoad> Strip;
            ~TRestore()
            {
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
            RequestSaveControls(MainForm().MainHTTP(), _CollectionName, _JsonID, newID, _JsonDef);
            if (!self)
                return false;
            _JsonID = newID;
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
    if (self && FCloseWaiting) {
        // The close the user asked for during the save, once the caller has seen the result (a
        // caller that closes the window itself after a successful save makes it unnecessary).
        FCloseWaiting = false;
        const int closeResult = FCloseResult;
        QTimer::singleShot(0, this, [this, closeResult] {
            if (isVisible())
                done(closeResult);
        });
    }
    return result;
}

void TEntryForm::CloseQuery(bool &) {}

bool TEntryForm::CloseQueryForm()
{
    bool canClose = true;
    if (FModify && !MainForm().Messages().Ask(this, QString::fromUtf8(UnsavedQuestion)))
        canClose = false;
    CloseQuery(canClose);
    return canClose;
}

void TEntryForm::done(int Result)
{
    // A close asked for while a save waits happens once the save has ended.
    if (FSaving) {
        FCloseWaiting = true;
        FCloseResult = Result;
        return;
    }
    if (!CloseQueryForm())
        return;
    QDialog::done(Result);
}

const TEntryFormFactory *EditorFactoryOf(const TEntryRecordClass &Descriptor)
{
    return dynamic_cast<const TEntryFormFactory *>(Descriptor.EntryClass.get());
}
