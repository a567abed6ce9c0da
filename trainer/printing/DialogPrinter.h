#pragma once
// The printing library's side of PrintPlugin: the only code of the trainer
// that links it.

#include "PrintPlugin.h"

#include <QObject>
#include <QPrinter>

class DialogPrinter : public QObject, public PrintPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TESSARO_PRINT_PLUGIN_IID)
    Q_INTERFACES(PrintPlugin)
public:
    PrintService::Choice Choose(QWidget* parent) override;
    bool Print(const QImage& picture, QPageLayout::Orientation orientation, int copies, QString& error) override;
    bool PrintToPdf(const QString& path, const QImage& picture, QPageLayout::Orientation orientation, int copies,
                    QString& error) override;

private:
    QPrinter m_printer{QPrinter::HighResolution};
};
