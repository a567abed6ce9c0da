#pragma once
// What the program asks of the printer: the printer dialog, a picture printed
// on the printer chosen there, or on a PDF file. The printer lives in a plugin
// beside the program, loaded at the first print (PrintService), so that a
// start that prints nothing does not load the printing library.

#include "PrintService.h"

#include <QtPlugin>

class PrintPlugin {
public:
    virtual ~PrintPlugin() = default;

    // The printer dialog over `parent`; the printer chosen stays set for Print().
    virtual PrintService::Choice Choose(QWidget* parent) = 0;
    // As PrintService::print, on the printer last chosen (the system's default
    // before any dialog).
    virtual bool Print(const QImage& picture, QPageLayout::Orientation orientation, int copies, QString& error) = 0;
    // The same pages into the PDF file `path`.
    virtual bool PrintToPdf(const QString& path, const QImage& picture, QPageLayout::Orientation orientation,
                            int copies, QString& error) = 0;
};

#define TESSARO_PRINT_PLUGIN_IID "net.tessaro.PrintPlugin/1.0"
Q_DECLARE_INTERFACE(PrintPlugin, TESSARO_PRINT_PLUGIN_IID)
