#pragma once

// What a record editor's controls do with the JSON members bound to them, without the controls.
// Each kind of control the editors bind (a text field, a date or time picker, a check box, a spin
// edit, a combo box, a radio group, a reference field) has one class here that holds the whole
// rule of its load and its save; the window layer (framework/EntryForm.h) derives from it and only
// says how to read and write its widget. The editors' texts live here too.

#include <optional>
#include <string>
#include <vector>

#include "backend/kestalRecords.h"

// The title mark of unsaved changes and the texts of the editor base.
inline constexpr const char *ModifyMark = " *";
inline constexpr const char *UnsavedQuestion = "Имеются несохраненные данные, выйти без сохранения?";
inline constexpr const char *LoadFailedText =
    "Запись не загружена: сохранение отключено, чтобы не затереть данные на сервере";
inline constexpr const char *BusyStripText = "Загрузка ...";

// The title as it reads with Modify set to Modify: marked once at the end while modified, cut just
// before the first mark when saved (a title carrying the mark for another reason is cut there too).
std::string TitleWithModifyMark(const std::string &Title, bool Modify);

// Labeled edit, label, combo box with free text: the value's text in, a JSON string out. An object
// or array has no text a field could show, and saving an empty text over it would destroy it, so it
// fails the binding instead (the field keeps its designed text).
class TBoundText : public TBoundObject
{
  public:
    void SetFromJSON(const TJSON &Value) override;
    std::optional<TJSON> GetToJSON() const override;

  protected:
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string &Value) = 0;
};

// Date picker: the value's text read with JSONToDateTime; saved as "yyyy-mm-dd" (date kind) or
// "hh:nn:ss" (time kind).
class TBoundDateTime : public TBoundObject
{
  public:
    enum TKind
    {
        dtkDate,
        dtkTime
    };
    explicit TBoundDateTime(TKind Kind) : FKind(Kind) {}
    TKind Kind() const { return FKind; }
    void SetFromJSON(const TJSON &Value) override;
    std::optional<TJSON> GetToJSON() const override;

  protected:
    virtual TDateTime Value() const = 0;
    virtual void SetValue(TDateTime Value) = 0;

  private:
    TKind FKind;
};

// Check box: JSON true or false only.
class TBoundCheck : public TBoundObject
{
  public:
    void SetFromJSON(const TJSON &Value) override;
    std::optional<TJSON> GetToJSON() const override;

  protected:
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool Value) = 0;
};

// Integer spin edit: a JSON number (a fraction is dropped); saved as an integer.
class TBoundInteger : public TBoundObject
{
  public:
    void SetFromJSON(const TJSON &Value) override;
    std::optional<TJSON> GetToJSON() const override;

  protected:
    virtual std::int64_t Value() const = 0;
    virtual void SetValue(std::int64_t Value) = 0;
};

// Decimal spin edit: a JSON number, kept with its fraction (cutting it on load would write the
// cut value back on the next save); saved as the number.
class TBoundDecimal : public TBoundObject
{
  public:
    void SetFromJSON(const TJSON &Value) override;
    std::optional<TJSON> GetToJSON() const override;

  protected:
    virtual double Value() const = 0;
    virtual void SetValue(double Value) = 0;
};

// A choice among fixed item texts: the combo box that only offers its list, and the radio group.
// Loading selects the first item whose text equals the value's text and leaves the selection alone
// when none does. Saving gives the selected item's text; with nothing selected the combo box gives
// its shown text and the radio group no member at all.
class TBoundChoice : public TBoundObject
{
  public:
    enum TNoneSelected
    {
        nsShownText,
        nsNoMember
    };
    explicit TBoundChoice(TNoneSelected NoneSelected) : FNoneSelected(NoneSelected) {}
    void SetFromJSON(const TJSON &Value) override;
    std::optional<TJSON> GetToJSON() const override;

  protected:
    virtual std::vector<std::string> Items() const = 0;
    virtual int ItemIndex() const = 0; // -1: none
    virtual void SetItemIndex(int Index) = 0;
    virtual std::string ShownText() const { return {}; }

  private:
    TNoneSelected FNoneSelected;
};

// Reference field: a text field showing the name of the link it carries. The link loads and saves
// as a bound link reference does; the field then shows the link's name (empty for null).
class TBoundReference : public TBoundObject
{
  public:
    void SetFromJSON(const TJSON &Value) override;
    std::optional<TJSON> GetToJSON() const override;

  protected:
    virtual TLinkReference &Link() const = 0;
    virtual void SetText(const std::string &Value) = 0;
};
