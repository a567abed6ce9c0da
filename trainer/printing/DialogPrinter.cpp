/*
 * Prints a picture on a number of pages, on a printer picked in a dialog or into a PDF file.
 * Choose sets up the member printer and Print draws on that same one, so the picked device carries
 * over between the calls; PrintToPdf makes its own printer.
 */
#include "DialogPrinter.h"

#include <QPainter>
#include <QPrintDialog>

namespace {

bool PaintPages(QPrinter& printer, const QImage& picture, QPageLayout::Orientation orientation, int copies,
                QString& error)
{
    // No copies counts as success, and no print job is begun.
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
        // The largest size that fits: an 800 x 600 picture on a 3000 x 4000 page becomes 3000 x
        // 2250, at the top left.
        size.scale(page.size(), Qt::KeepAspectRatio);
        painter.setViewport(page.x(), page.y(), size.width(), size.height());
        painter.setWindow(picture.rect());
        painter.drawImage(0, 0, picture);
        // The next copy reads its page size from the viewport, so the full page has to be put
        // back.
        painter.setViewport(page);
        painter.setWindow(page);
    }
    return painter.end();
}

}  // namespace

PrintService::Choice DialogPrinter::Choose(QWidget* parent)
{
    QPrintDialog dialog(&m_printer, parent);
    PrintService::Choice c;
    c.accepted = dialog.exec() == QDialog::Accepted;
    c.orientation = m_printer.pageLayout().orientation();
    c.copies = m_printer.copyCount();
    return c;
}

bool DialogPrinter::Print(const QImage& picture, QPageLayout::Orientation orientation, int copies, QString& error)
{
    return PaintPages(m_printer, picture, orientation, copies, error);
}

bool DialogPrinter::PrintToPdf(const QString& path, const QImage& picture, QPageLayout::Orientation orientation,
                               int copies, QString& error)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return PaintPages(printer, picture, orientation, copies, error);
}
