#include "PrintService.h"

#include "Forms.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

bool PaintPages(QPrinter& printer, const QImage& picture, QPageLayout::Orientation orientation, int copies,
                QString& error)
{
    if (copies <= 0)
        return true;
    printer.setPageOrientation(orientation);
    // The copies are printed page by page, so the printer must not repeat them.
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = "Printer error";
        return false;
    }
    for (int i = 0; i < copies; ++i) {
        if (i > 0 && !printer.newPage()) {
            error = "Printer error";
            return false;
        }
        const QRect page = painter.viewport();
        QSize size = picture.size();
        size.scale(page.size(), Qt::KeepAspectRatio);
        painter.setViewport(page.x(), page.y(), size.width(), size.height());
        painter.setWindow(picture.rect());
        painter.drawImage(0, 0, picture);
        painter.setViewport(page);
        painter.setWindow(page);
    }
    return painter.end();
}

class DialogPrint : public PrintService {
public:
    Choice choose(QWidget* parent) override
    {
        NestedLoop nested;
        QPrintDialog dialog(&m_printer, parent);
        Choice c;
        c.accepted = dialog.exec() == QDialog::Accepted;
        c.orientation = m_printer.pageLayout().orientation();
        c.copies = m_printer.copyCount();
        return c;
    }

    bool print(const QImage& picture, QPageLayout::Orientation orientation, int copies, QString& error) override
    {
        return PaintPages(m_printer, picture, orientation, copies, error);
    }

private:
    QPrinter m_printer{QPrinter::HighResolution};
};

std::unique_ptr<PrintService>& store()
{
    static std::unique_ptr<PrintService> s;
    return s;
}

}  // namespace

PrintService& PrintService::current()
{
    auto& s = store();
    if (!s)
        s = std::make_unique<DialogPrint>();
    return *s;
}

void PrintService::install(std::unique_ptr<PrintService> service)
{
    store() = std::move(service);
}

PrintService::Choice ScriptedPrint::choose(QWidget*)
{
    NestedLoop nested;
    ++dialogs;
    return choice;
}

bool ScriptedPrint::print(const QImage& picture, QPageLayout::Orientation orientation, int copies, QString& error)
{
    orientations << orientation;
    pictures << picture;
    if (pdfPath.isEmpty()) {
        error = "Printer error";
        return false;
    }
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    if (!PaintPages(printer, picture, orientation, copies, error))
        return false;
    pagesPrinted += qMax(0, copies);
    return true;
}
