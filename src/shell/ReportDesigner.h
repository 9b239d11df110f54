#pragma once

// The designer of the protocol's template: its HTML source on the left, the values it can name in
// the middle (Enter or a double click puts "{{name}}" at the cursor), and the printed pages on the
// right, rendered again a moment after each change with the values of the last printed protocol
// (or made-up ones before the first print). "Сохранить" writes the same file and closes; a template
// with a problem is saved only when the secretary confirms; closing with unsaved changes asks first.
//
// Object names for tests: "templateSource", "templateProblem", "dataNames", "dataFilter",
// "templatePreview", "dataSourceLine"; the property "previewHtml" holds the last expanded page.

#include <QDialog>

#include <memory>

#include "shell/ReportDataset.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPrintPreviewWidget;
class QPrinter;
class QTimer;
class TReportDocument;

class TfReportDesigner : public QDialog
{
    Q_OBJECT

  public:
    // Data: the values to preview with; Printed tells whether they are a printed protocol's.
    TfReportDesigner(QWidget *Parent, const QString &TemplatePath, const QString &Source, TReportDataset Data,
                     bool Printed);
    ~TfReportDesigner() override;

    bool Modified() const { return FModified; }

  public slots:
    void accept() override; // saves, closes when the file was written
    void reject() override; // asks before dropping changes

  private:
    void RefreshPreview();
    void FillNames();
    void FilterNames(const QString &Text);
    bool Save();

    QString FPath;
    TReportDataset FData;
    bool FModified = false;
    QPlainTextEdit *FSource = nullptr;
    QLabel *FProblem = nullptr;
    QLineEdit *FFilter = nullptr;
    QListWidget *FNames = nullptr;
    QPrintPreviewWidget *FPreview = nullptr;
    QTimer *FRefresh = nullptr;
    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<TReportDocument> FDocument;
};
