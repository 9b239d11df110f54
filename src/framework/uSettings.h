#pragma once

// The settings dialog and the saving of control states.
//
// A control takes part in SaveFormSettings/LoadFormSettings when its tag (SetTag) is above zero;
// it is stored under its object name, in the type of its exact class (a subclass does not count):
//   QTreeWidget with check boxes (one boolean per row, named by the row's second column),
//   checkable QToolButton (boolean), QPlainTextEdit, QTextEdit, QLineEdit (string),
//   QDateEdit ("yyyy-mm-dd"), QTimeEdit ("hh:nn"), QCheckBox (boolean), TRadioGroup (index),
//   QComboBox (index; editable ones their text), QSlider and QSpinBox (integer),
//   QTableWidget as a value list (column 0 the key, column 1 the value; one string per row).
// The rules of names, types and defaults are framework/FormSettings.h.

#include <QDialog>

#include "framework/FormSettings.h"

class QLineEdit;
class QPushButton;

void SetTag(QObject *Control, int Tag);
int TagOf(const QObject *Control);

// Over the given store, or the main window's settings.
void SaveFormSettings(QWidget *Form, TRegSettings &Settings);
void LoadFormSettings(QWidget *Form, const TRegSettings &Settings);
void SaveFormSettings(QWidget *Form);
void LoadFormSettings(QWidget *Form);

// The setting with the statistics site's address ("http://host"; the pages add their path).
inline constexpr const char *StatsHostSetting = "stats_host";
inline constexpr const char *BackendPathSetting = "backend_path";

// "Настройки программы": the backend's address (backend_path) and the statistics site's address
// (stats_host). "Сохранить" stores both and makes the backend address the one of the next request.
class TfSettings : public QDialog
{
    Q_OBJECT

  public:
    explicit TfSettings(QWidget *Owner = nullptr);

  private:
    void Button1Click();
    void Button3Click();

    QLineEdit *FBackendPath;
    QLineEdit *FStatsHost;
};
