#pragma once
// The printer dialog and the printer. Printing goes through the installed
// service, so tests choose a PDF file and an answer instead of a real dialog.
// The printer itself is a plugin of the program (PrintPlugin), loaded at the
// first print; without it printing is refused with a message and the rest of
// the program goes on.

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <memory>

class QWidget;

class PrintService {
public:
    struct Choice {
        bool accepted = false;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        int copies = 1;
    };

    virtual ~PrintService() = default;

    // Shows the printer dialog; the printer chosen stays set for print().
    virtual Choice choose(QWidget* parent) = 0;
    // Prints the picture `copies` times, one page each, fitted to the page in
    // the orientation given. False, with the reason in `error`, when nothing
    // could be printed.
    virtual bool print(const QImage& picture, QPageLayout::Orientation orientation, int copies, QString& error) = 0;

    static PrintService& current();
    static void install(std::unique_ptr<PrintService> service);

    // The plugin's file name, looked for in the program's plugin folder.
    static constexpr const char* kPluginFile = "tessaro-print.so";
};

// Renders onto the PDF printer `pdfPath` (a test's file), through the plugin as
// a real print would go, and answers the dialog with `choice`; records every
// dialog shown.
class ScriptedPrint : public PrintService {
public:
    Choice choose(QWidget* parent) override;
    bool print(const QImage& picture, QPageLayout::Orientation orientation, int copies, QString& error) override;

    QString pdfPath;
    Choice choice{true, QPageLayout::Portrait, 1};
    int dialogs = 0;
    int pagesPrinted = 0;
    QList<QPageLayout::Orientation> orientations;
    QList<QImage> pictures;  // each picture printed, as it went to the page
};
