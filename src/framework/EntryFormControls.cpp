/*
 * Adapts each bindable Qt widget to the JSON rules of the binding classes: every adapter inherits
 * one rule class for the load and save, and TControlBinding for reaching its widget and hearing
 * its changes. MakeControlBinding picks the adapter by the widget's class with qobject_cast, and
 * the editor base keeps what it returns. Each adapter holds its widget through a QPointer, which
 * turns null once the widget is destroyed, so ClassName then gives "(gone)" instead of reading a
 * deleted object. Dates and times cross between Qt and the program's day count through ToDateTime,
 * DateOf and TimeOf.
 */
#include "framework/EntryFormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTimeEdit>

#include <algorithm>
#include <stdexcept>

#include "framework/EntryForm.h"
#include "framework/EntryFormBindings.h"
#include "framework/uSelectReference.h"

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
    // An invalid date or time adds 0 rather than failing; with the day count and its time
    // fraction, 31 December 1899 at 12:00 gives 1 + 0.5 = 1.5.
    const TDateTime day = Date.isValid() ? EncodeDate(Date.year(), Date.month(), Date.day()) : 0;
    const TDateTime time = Time.isValid() ? EncodeTime(Time.hour(), Time.minute(), Time.second()) : 0;
    return day + time;
}

QDate DateOf(TDateTime Value)
{
    // Both helpers decode the whole value and keep only their own parts, so DateOf drops the time
    // and TimeOf the day.
    const TDateTimeParts parts = DecodeDateTime(Value);
    return QDate(parts.Year, parts.Month, parts.Day);
}

QTime TimeOf(TDateTime Value)
{
    const TDateTimeParts parts = DecodeDateTime(Value);
    return QTime(parts.Hour, parts.Minute, parts.Second);
}

std::string ClassNameOf(const QObject *Control)
{
    return Control ? Control->metaObject()->className() : "(gone)";
}

// A plain text field: its text is loaded and saved as is, and every textChanged, typed or set by
// code, reaches the watcher.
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
    // Nothing is connected, so a label never marks the window modified, even when code changes it.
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
    // QDateEdit, QDateTimeEdit and QTimeEdit all come here; Kind decides whether the date or the
    // time is loaded and saved.
    TDateTimeBinding(QDateTimeEdit *Edit, TKind Kind) : TBoundDateTime(Kind), FEdit(Edit) {}
    std::string ClassName() const override { return ClassNameOf(FEdit); }
    QWidget *Control() const override { return FEdit; }
    void WatchChanges(QObject *Context, const std::function<void()> &Changed) override
    {
        QObject::connect(FEdit, &QDateTimeEdit::dateTimeChanged, Context, Changed);
    }

  protected:
    TDateTime Value() const override { return ToDateTime(FEdit->date(), FEdit->time()); }
    // Only the part of the kind is set, so the other part the edit shows keeps its designed value.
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
        // The value is clamped to the spin box's range before the narrowing to int, so 5000000000
        // in a box limited to 0..999 loads as 999 instead of overflowing.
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

// An editable combo box is a text field: setEditText shows the loaded text whether or not the list
// holds it, and the saved value is whatever the box shows.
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

// A combo box limited to its list: loading selects a matching item, and with none selected saving
// sends currentText, the shown text.
class TComboListBinding : public TBoundChoice, public TControlBinding
{
  public:
    explicit TComboListBinding(QComboBox *Combo) : TBoundChoice(nsShownText), FCombo(Combo) {}
    std::string ClassName() const override { return ClassNameOf(FCombo); }
    QWidget *Control() const override { return FCombo; }
    void WatchChanges(QObject *Context, const std::function<void()> &Changed) override
    {
        // currentIndexChanged also fires on the SetItemIndex of a load, which happens before the
        // base connects here, so the load marks nothing.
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

// A radio group: with no option selected (ItemIndex -1) the member is left out of the save.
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
    // Keeps both the field, which owns the link, and its edit, which shows the link's name and is
    // the control the window sees.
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
    // Only the shown name is written here; the link itself is loaded and saved by TBoundReference
    // through Link().
    void SetText(const std::string &Value) override { FEdit->setText(Q(Value)); }

  private:
    QPointer<TLinkReferenceField> FField;
    QPointer<QLineEdit> FEdit;
};

} // namespace

// Tries the widget's classes from the most specific: a line edit first as a reference field, then
// as plain text, and QTimeEdit before QDateTimeEdit, since QTimeEdit is a QDateTimeEdit and would
// otherwise load as a date; QDateEdit falls to the date kind.
std::unique_ptr<TBoundObject> MakeControlBinding(QWidget *Control)
{
    std::unique_ptr<TBoundObject> binding;
    if (auto *edit = qobject_cast<QLineEdit *>(Control)) {
        // A line edit that AttachLinkReference made a reference field binds its link, not its
        // text.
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
        // Editability is read once, here: a combo box made editable after binding keeps the list
        // adapter.
        if (combo->isEditable())
            binding = std::make_unique<TComboTextBinding>(combo);
        else
            binding = std::make_unique<TComboListBinding>(combo);
    } else if (auto *group = qobject_cast<TRadioGroup *>(Control)) {
        binding = std::make_unique<TRadioBinding>(group);
    } else {
        // Any other widget, or a null Control, ends here; ClassNameOf names a null one "(gone)".
        throw std::logic_error("A " + ClassNameOf(Control) + " cannot be bound to a record member");
    }
    return binding;
}
