/*
 * Sends the printer dialog and printing through one replaceable service, created on first use
 * unless another was installed. The real service fetches the printer plugin for both calls, the
 * scripted one only to print into its PDF file. choose() comes before print(), because the plugin
 * keeps the printer picked there.
 */
#include "PrintService.h"

#include "Forms.h"
#include "LibraryOnUse.h"
#include "PrintPlugin.h"

namespace {

constexpr const char* kPrinterError = "Printer error";

PrintPlugin* plugin(QString& error)
{
    return LibraryOnUse::Plugin<PrintPlugin>(PrintService::kPluginFile, error);
}

class PluginPrint : public PrintService {
public:
    Choice choose(QWidget* parent) override
    {
        NestedLoop nested;
        QString error;
        PrintPlugin* printer = plugin(error);
        if (!printer) {
            LibraryOnUse::Refuse("The printing component of the trainer could not be loaded, so nothing can be "
                                 "printed. Reinstalling the exam restores it.",
                                 error, QString());
            // A default Choice has accepted false, so a plugin that fails to load looks like a
            // cancelled dialog to the caller.
            return {};
        }
        return printer->Choose(parent);
    }

    bool print(const QImage& picture, QPageLayout::Orientation orientation, int copies, QString& error) override
    {
        // The loader's own reason stays in `why`; the caller gets only the general printer error.
        QString why;
        PrintPlugin* printer = plugin(why);
        if (!printer) {
            error = kPrinterError;
            return false;
        }
        return printer->Print(picture, orientation, copies, error);
    }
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
        s = std::make_unique<PluginPrint>();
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
    // Recorded before any check, so a refused print is listed too, while pagesPrinted grows only
    // on success.
    orientations << orientation;
    pictures << picture;
    if (pdfPath.isEmpty()) {
        error = kPrinterError;
        return false;
    }
    PrintPlugin* printer = plugin(error);
    if (!printer || !printer->PrintToPdf(pdfPath, picture, orientation, copies, error))
        return false;
    pagesPrinted += qMax(0, copies);
    return true;
}
